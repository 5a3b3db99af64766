// The phases of a benchmark iteration timed one by one in the process's CPU time, reported
// as medians per phase and as medians of the iterations' quotients of two phases: the raw
// side runs beside the project's in the same iteration, so a loaded machine moves both
// alike, where the quotient of two benchmarks' figures minutes apart moves by a quarter.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Median.h"

namespace kvbench {

class PairedPhases {
public:
  explicit PairedPhases(benchmark::State& state) : m_state(state) {}
  ~PairedPhases() {
    for (const auto& [name, times] : m_times) m_state.counters[name + "_ms"] = Median(times);
    for (const auto& [name, of, over] : m_ratios) {
      const std::vector<double>& a = m_times[of];
      const std::vector<double>& b = m_times[over];
      std::vector<double> quotients;
      for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0) quotients.push_back(a[i] / b[i]);
      m_state.counters[name] = Median(quotients);
    }
  }
  PairedPhases(const PairedPhases&) = delete;
  PairedPhases& operator=(const PairedPhases&) = delete;

  template <class Run>
  void Timed(const std::string& phase, Run run) {
    const double before = CpuMs();
    run();
    m_times[phase].push_back(CpuMs() - before);
  }
  // `name` reports the median of phase `of` over phase `over`.
  void AddRatio(std::string name, std::string of, std::string over) {
    m_ratios.push_back({std::move(name), std::move(of), std::move(over)});
  }

private:
  struct Ratio {
    std::string name, of, over;
  };
  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  }
  benchmark::State& m_state;
  std::map<std::string, std::vector<double>> m_times;
  std::vector<Ratio> m_ratios;
};

}  // namespace kvbench
