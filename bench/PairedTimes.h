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

// Wall and CPU seconds of one piece of work.
struct Took {
  double wall = 0, cpu = 0;
};

inline Took operator-(Took a, Took b) { return {a.wall - b.wall, a.cpu - b.cpu}; }

// The raw side, run in this process, on both clocks.
inline Took Timed(const std::function<void()>& run) {
  const double cpuBefore = ProcessCpuSeconds();
  const double wall = Seconds(run);
  return {wall, ProcessCpuSeconds() - cpuBefore};
}

// A program run of an installation: its wall seconds and the program's own CPU seconds.
template <class Installation>
Took RunOf(Installation& installation, const std::string& steps) {
  const double wall = installation.Run(steps);
  return {wall, installation.lastRunCpuSeconds};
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

// A wall pair and a CPU pair of the same iterations; each is divided by the pieces of work the
// runs did (saves, checks, moves ...).
struct PairedRuns {
  PairedTimes wall, cpu{Clock::Cpu};

  void Add(benchmark::State& state, Took module, Took raw, int pieces = 1) {
    wall.Add(state, module.wall / pieces, raw.wall / pieces);
    cpu.Add(state, module.cpu / pieces, raw.cpu / pieces);
  }
  void Report(benchmark::State& state, const std::string& unit) const {
    wall.Report(state, unit);
    cpu.Report(state, unit, true);
  }
};

}  // namespace kvbench
