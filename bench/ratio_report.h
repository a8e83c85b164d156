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
};

// Returns the process exit code.
int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace kurvix::bench
