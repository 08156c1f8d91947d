#pragma once
// Per-iteration latency samples reported as benchmark counters (mean, p99).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

inline void reportLatency(benchmark::State &state, std::vector<double> samplesUs) {
  if (samplesUs.empty()) return;
  std::sort(samplesUs.begin(), samplesUs.end());
  const double mean = std::accumulate(samplesUs.begin(), samplesUs.end(), 0.0) / static_cast<double>(samplesUs.size());
  const auto at = [&](double q) { return samplesUs[static_cast<std::size_t>(q * static_cast<double>(samplesUs.size() - 1))]; };
  state.counters["mean_us"] = mean;
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}
