#pragma once
// Latency samples reported as benchmark counters: mean, p50, p90, p99 and
// the longest, each for the figure and for its floor, and their ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

inline void reportLatency(benchmark::State &state, const std::string &name, std::vector<double> samplesUs) {
  if (samplesUs.empty()) return;
  std::sort(samplesUs.begin(), samplesUs.end());
  const auto at = [&](double q) {
    return samplesUs[static_cast<std::size_t>(q * static_cast<double>(samplesUs.size() - 1))];
  };
  state.counters[name + "_mean_us"] =
      std::accumulate(samplesUs.begin(), samplesUs.end(), 0.0) / static_cast<double>(samplesUs.size());
  state.counters[name + "_p50_us"] = at(0.50);
  state.counters[name + "_p90_us"] = at(0.90);
  state.counters[name + "_p99_us"] = at(0.99);
  state.counters[name + "_max_us"] = samplesUs.back();
}

// The figure and its floor, measured in the same run.
inline void reportAgainstFloor(benchmark::State &state, std::vector<double> figureUs, std::vector<double> floorUs) {
  reportLatency(state, "figure", figureUs);
  reportLatency(state, "floor", floorUs);
  for (const char *figure : {"mean", "p50", "p90", "p99", "max"}) {
    const std::string floor = std::string("floor_") + figure + "_us";
    if (state.counters.count(floor) && state.counters[floor] > 0)
      state.counters[std::string("ratio_") + figure] =
          state.counters[std::string("figure_") + figure + "_us"] / state.counters[floor];
  }
}
