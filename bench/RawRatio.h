// A benchmark's time per item against a raw baseline measured earlier in the same run, so
// that a busy machine moves both sides alike: the raw side stores its time under a baseline
// name and the benchmark's range(0) (the driver), the other reports it as raw_ns with its
// ratio x_raw (wall time, the server's work included) and x_raw_cpu (this thread's CPU
// time, steadier on a busy machine, the client's work only). Run the raw one first (the
// default order does when it is registered first).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <time.h>
#include <utility>

namespace kvbench {

// Raw times per item (wall, this thread's CPU) by baseline name and driver.
struct PerItem {
  double wall = 0, cpu = 0;
};
inline std::map<std::pair<std::string, int>, PerItem>& RawTimes() {
  static std::map<std::pair<std::string, int>, PerItem> times;
  return times;
}

inline double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
inline double WallNs() {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times the loop body per item; stores it as a baseline or reports it against one: x_raw
// in wall time (the server's work included), x_raw_cpu in this thread's CPU time (steadier
// on a busy machine, the client's work only).
class Timed {
public:
  Timed(benchmark::State& state, std::string baseline, bool isRaw, int itemsPerIteration = 1)
      : m_state(state), m_baseline(std::move(baseline)), m_raw(isRaw), m_items(itemsPerIteration) {
    Start();
  }
  // A second baseline reported beside the first as <name>_ns, x_<name> and x_<name>_cpu.
  Timed& Also(std::string baseline) {
    m_also = std::move(baseline);
    return *this;
  }
  // Around the state's own PauseTiming and ResumeTiming.
  void Pause() {
    m_state.PauseTiming();
    Stop();
  }
  void Resume() {
    Start();
    m_state.ResumeTiming();
  }
  ~Timed() {
    Stop();
    const double items = static_cast<double>(m_state.iterations()) * m_items;
    if (items <= 0) return;
    const PerItem mine{m_measured.wall / items, m_measured.cpu / items};
    const auto key = std::make_pair(m_baseline, static_cast<int>(m_state.range(0)));
    if (m_raw) {
      RawTimes()[key] = mine;
      return;
    }
    if (!m_also.empty()) {
      const auto also = RawTimes().find(std::make_pair(m_also, key.second));
      if (also != RawTimes().end()) {
        m_state.counters[m_also + "_ns"] = also->second.wall;
        m_state.counters["x_" + m_also] = mine.wall / also->second.wall;
        m_state.counters["x_" + m_also + "_cpu"] = mine.cpu / also->second.cpu;
      }
    }
    const auto it = RawTimes().find(key);
    if (it == RawTimes().end()) return;
    m_state.counters["raw_ns"] = it->second.wall;
    m_state.counters["x_raw"] = mine.wall / it->second.wall;
    m_state.counters["x_raw_cpu"] = mine.cpu / it->second.cpu;
  }

private:
  void Start() {
    m_wallStart = WallNs();
    m_cpuStart = ThreadCpuNs();
  }
  void Stop() {
    m_measured.wall += WallNs() - m_wallStart;
    m_measured.cpu += ThreadCpuNs() - m_cpuStart;
  }

  benchmark::State& m_state;
  std::string m_baseline;
  std::string m_also;
  bool m_raw;
  int m_items;
  double m_wallStart = 0, m_cpuStart = 0;
  PerItem m_measured;
};

}  // namespace kvbench
