#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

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
            if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
                continue;
            const double time = run.GetAdjustedRealTime();
            const auto [it, added] = nanoseconds.emplace(run.benchmark_name(), time);
            if (!added && time < it->second) it->second = time;
        }
    }
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int RunAndReportRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-60s %8s %6s\n", "ratio", "measured", "goal");
    for (const Ratio& ratio : ratios) {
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
