// Paired timing: a path and its raw baseline take turns, a few runs of one and then as many of the
// other, so that both see the same state of the machine. On a shared machine the speed drifts by a
// fifth and more over seconds (other tenants, clock changes); benchmarks timed one after the other
// then compare different machines. The first run of every turn is not counted: it pays for what
// the other side left behind (the allocator's heap, the page cache), which a program doing one of
// the two over and over would not see. The figure is the median over the turns of each turn's
// ratio (the median run of the path's turn over the median run of the baseline's turn next to
// it): a turn's pair shares the state of the machine at the time, which a ratio of medians taken
// over the whole benchmark would mix across the drift, and a few slow turns cannot move it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace paired {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Each iteration of state is one turn of each (the order flipping every iteration), runsPerTurn
// runs long; path and baseline return how many milliseconds their run took by their own clock
// (for runs that end with work of their own that must not count). Reports, as counters, the
// median milliseconds of a run of each ("path_ms", "raw_ms") and the median of the turns' ratios
// ("ratio").
template <class Path, class Baseline>
void RunSelfTimed(benchmark::State& state, int runsPerTurn, Path&& path, Baseline&& baseline) {
    std::vector<double> pathMs, rawMs, ratios;
    // The counted runs of one turn go to all (for the overall medians); returns the turn's median.
    auto turn = [runsPerTurn](auto& f, std::vector<double>& all) {
        std::vector<double> counted;
        for (int i = 0; i < runsPerTurn; ++i) {
            const double ms = f();
            if (i > 0) counted.push_back(ms);
        }
        all.insert(all.end(), counted.begin(), counted.end());
        return Median(counted);
    };
    bool pathFirst = true;
    for (auto _ : state) {
        double p = 0, r = 0;
        if (pathFirst) {
            p = turn(path, pathMs);
            r = turn(baseline, rawMs);
        } else {
            r = turn(baseline, rawMs);
            p = turn(path, pathMs);
        }
        if (r > 0) ratios.push_back(p / r);
        pathFirst = !pathFirst;
    }
    state.counters["path_ms"] = Median(pathMs);
    state.counters["raw_ms"] = Median(rawMs);
    state.counters["ratio"] = Median(ratios);
}

// The same for runs timed whole, from their call to their return.
template <class Path, class Baseline>
void Run(benchmark::State& state, int runsPerTurn, Path&& path, Baseline&& baseline) {
    auto timed = [](auto& f) {
        return [&f] {
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            f();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
    };
    RunSelfTimed(state, runsPerTurn, timed(path), timed(baseline));
}

}  // namespace paired
