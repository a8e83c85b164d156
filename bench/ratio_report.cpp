/*
 * Runs the registered benchmarks and prints a table of ratios beside their goals.
 * RecordingReporter gathers times and counters during the run; RunAndReportRatios then looks each
 * ratio up by name, dividing two times or taking medians of a counter. A ratio whose data is
 * absent, as when a filter left its benchmark out, gets no row.
 */
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace kurvix::bench {
namespace {

// The console output as usual, plus the time per iteration of every benchmark, by name: the
// fastest of its repetitions, since other work on the machine only ever adds time.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Keeps failed runs, and the means and medians the library adds over repetitions, out
            // of the records.
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            // The time comes in the unit the benchmark was registered with, so both sides of a
            // time ratio need the same unit.
            const double time = run.GetAdjustedRealTime();
            // By the benchmark's own name, whichever way it is timed.
            const std::string benchmark = run.run_name.function_name;
            const auto [it, added] = nanoseconds.emplace(benchmark, time);
            if (!added && time < it->second) it->second = time;
            for (const auto& [name, counter] : run.counters)
                counters[benchmark + "/" + name].push_back(counter.value);
        }
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, std::vector<double>> counters;  // by benchmark/counter
};

// Sorts its own copy and needs at least one value: 3, 1, 2 gives 2, and 4, 1, 3, 2 gives (2 + 3) /
// 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-60s %8s %6s\n", "ratio", "measured", "goal");
    for (const Ratio& ratio : ratios) {
        if (!ratio.counter.empty()) {
            const auto found = reporter.counters.find(ratio.numerator + "/" + ratio.counter);
            if (found == reporter.counters.end()) continue;
            double value = Median(found->second);
            // Medians of 1.5 and 1.25 give 1.2, within a goal of 1.25. Without the flag the
            // counter is already the ratio, and the denominator's name is not looked up.
            if (ratio.counterOfBoth) {
                const auto below = reporter.counters.find(ratio.denominator + "/" + ratio.counter);
                if (below == reporter.counters.end()) continue;
                value /= Median(below->second);
            }
            std::printf("%-60s %8.3f %6.2f %s\n", ratio.label.c_str(), value, ratio.goal,
                        value <= ratio.goal ? "ok" : "OVER");
            continue;
        }
        const auto top = reporter.nanoseconds.find(ratio.numerator);
        const auto bottom = reporter.nanoseconds.find(ratio.denominator);
        if (top == reporter.nanoseconds.end() || bottom == reporter.nanoseconds.end()) continue;
        const double value = top->second / bottom->second;
        std::printf("%-60s %8.3f %6.2f %s\n", ratio.label.c_str(), value, ratio.goal,
                    value <= ratio.goal ? "ok" : "OVER");
    }
    return 0;
}

}  // namespace kurvix::bench
