// pqv-bench: every benchmark of the project in one run, then the ratio of each
// measured procedure to its yardstick measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Pairs of (benchmark, yardstick) whose ratio of times is printed at the end.
const std::pair<const char*, const char*> kRatios[] = {
    {"BM_Utf8ToNarrowInPlace/as_started", "BM_IconvOneCall"},
    {"BM_Utf8ToNarrowInPlace/after_freed_top", "BM_IconvOneCall"},
    {"BM_Utf8ToNarrowInPlace/program_heap", "BM_IconvOneCall"},
    {"BM_ListReader", "BM_MemchrListPage"},
    {"BM_PostReader", "BM_MemchrPostPage"},
};

// Whether a run ended without figures: Google Benchmark 1.8 and later say so in
// `skipped`, earlier releases in `error_occurred`.
template <class Run>
bool Skipped(const Run& run) {
    if constexpr (requires { run.skipped; }) {
        return static_cast<unsigned>(run.skipped) != 0;
    } else {
        return run.error_occurred;
    }
}

// Prints as usual and keeps each benchmark's real time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (Skipped(run) || run.iterations == 0) continue;
            if (run.run_type != Run::RT_Iteration) continue;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, yardstick] : kRatios) {
        auto m = reporter.times.find(measured);
        auto y = reporter.times.find(yardstick);
        if (m == reporter.times.end() || y == reporter.times.end() || y->second <= 0) continue;
        std::printf("ratio %s / %s = %.2fx\n", measured, yardstick, m->second / y->second);
    }
    benchmark::Shutdown();
    return 0;
}
