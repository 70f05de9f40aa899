// A console reporter that also keeps each run's real time per iteration, so that a benchmark
// program can print the ratio of a path to its raw baseline at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) perIteration_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints time(a) / time(b) for two runs named as the reporter names them.
    void PrintRatio(const char* what, const std::string& a, const std::string& b) {
        if (perIteration_.count(a) && perIteration_.count(b))
            std::printf("%-42s %.3f\n", what, perIteration_[a] / perIteration_[b]);
    }

private:
    std::map<std::string, double> perIteration_;
};
