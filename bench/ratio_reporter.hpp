// A console reporter that also keeps each benchmark's real time per iteration and its counters, so
// that a benchmark program can print the ratio of a path to its raw baseline at the end: of two
// benchmarks' times, or a ratio a paired benchmark counted itself (paired_timing.hpp). With
// repetitions the medians are used: single runs of these paths vary by a fifth from one run to the
// next on a busy machine (the rasterizer's threads share the cores with everything else).
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that piped output (and the ratios after it) stays plain.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            if (r.run_type != Run::RT_Aggregate && r.iterations == 0) continue;
            Kept& k = r.run_type == Run::RT_Aggregate ? median_[r.run_name.str()] : last_[r.run_name.str()];
            k.realTime = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters) k.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints time(a) / time(b) for two benchmarks named as the reporter names their runs.
    void PrintRatio(const char* what, const std::string& a, const std::string& b) {
        const Kept* ka = Find(a);
        const Kept* kb = Find(b);
        if (ka && kb && ka->realTime > 0 && kb->realTime > 0) std::printf("%-42s %.3f\n", what, ka->realTime / kb->realTime);
    }
    // Prints a counter of one benchmark.
    void PrintCounter(const char* what, const std::string& benchmark, const std::string& counter) {
        const Kept* k = Find(benchmark);
        if (!k) return;
        if (auto c = k->counters.find(counter); c != k->counters.end()) std::printf("%-42s %.3f\n", what, c->second);
    }

private:
    struct Kept {
        double realTime = 0;
        std::map<std::string, double> counters;
    };
    const Kept* Find(const std::string& name) const {
        if (auto m = median_.find(name); m != median_.end()) return &m->second;
        if (auto l = last_.find(name); l != last_.end()) return &l->second;
        return nullptr;
    }
    std::map<std::string, Kept> median_, last_;
};

// The arguments of a benchmark program with these defaults in front, which the command line can
// override: five repetitions of every benchmark in random order (so that a slow spell of the
// machine does not land on one side of a ratio), reported as their aggregates.
inline std::vector<char*> WithRepeatedRuns(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repetitions, interleaving, aggregates};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return args;
}

// Runs the program's benchmarks with those defaults, reporting to reporter, whose medians the
// program then prints.
inline void RunWithRepeatedRuns(int argc, char** argv, RatioReporter& reporter) {
    std::vector<char*> args = WithRepeatedRuns(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

