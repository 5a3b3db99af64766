// A program's time and its raw baseline's, taken in the same iteration so that a busy machine
// moves both alike, reported as their medians and the median of the iterations' quotients.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Median.h"

namespace kvbench {

// Wall seconds of one run.
inline double Seconds(const std::function<void()>& run) {
  const auto begin = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// CPU seconds of this process so far, for a raw side run in this process beside a program's
// CPU time.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Which clock a pair of times was taken with.
enum class Clock { Wall, Cpu };

struct PairedTimes {
  explicit PairedTimes(Clock taken = Clock::Wall) : clock(taken) {}

  Clock clock;
  std::vector<double> module, raw, quotients;

  // The iteration's time is the module's wall time. Only a wall pair sets it: the library adds
  // up every SetIterationTime of an iteration, so a CPU pair setting it too made the time
  // column the sum of the module's wall and CPU seconds.
  void Add(benchmark::State& state, double moduleSeconds, double rawSeconds) {
    module.push_back(moduleSeconds);
    raw.push_back(rawSeconds);
    if (rawSeconds > 0) quotients.push_back(moduleSeconds / rawSeconds);
    if (clock == Clock::Wall) state.SetIterationTime(moduleSeconds);
  }
  // Counters module_<unit>, raw_<unit> and x_raw, with "_cpu" after module, raw and x_raw for
  // CPU times; `unit` is "ms" or "us".
  void Report(benchmark::State& state, const std::string& unit, bool cpu = false) const {
    const double scale = unit == "us" ? 1e6 : 1e3;
    const std::string kind = cpu || clock == Clock::Cpu ? "_cpu" : "";
    state.counters["module" + kind + "_" + unit] = Median(module) * scale;
    state.counters["raw" + kind + "_" + unit] = Median(raw) * scale;
    state.counters["x_raw" + kind] = Median(quotients);
  }
};

}  // namespace kvbench
