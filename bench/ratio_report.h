#pragma once
// Runs the registered benchmarks and then prints each ratio between two of them, measured in the
// same run, against its goal.

#include <string>
#include <vector>

namespace kurvix::bench {

struct Ratio {
    std::string label;
    std::string numerator;  // benchmark names
    std::string denominator;
    double goal;  // the ratio should stay at or below it
    // If set, the ratio is this counter of the numerator, which measures it against the
    // denominator itself, iteration by iteration: the median of its repetitions.
    std::string counter;
    // If set, both benchmarks carry `counter`, each against a floor timed beside it: the ratio
    // is that of their medians, which a change in the machine's pace between them leaves alone.
    bool counterOfBoth = false;
};

// Returns the process exit code.
int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace kurvix::bench
