// One set-up per driver (the benchmark's range(0): 0 sqlite, 1 firebird), made at its first
// use and kept for every benchmark after it: filling the tables over the server takes longer
// than the measurements. A set-up that cannot be made (no server, say) skips every benchmark
// of its driver with the reason. Clear() frees them, from main while the run-time's own
// objects still exist.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <map>
#include <memory>
#include <string>

namespace kvbench {

inline const char* const kDriverNames[] = {"sqlite", "firebird"};

// Setup is constructed from the driver's name.
template <class Setup>
class DriverSetups {
public:
  Setup* Get(benchmark::State& state) {
    const int driver = static_cast<int>(state.range(0));
    if (!m_setups.count(driver) && !m_failures.count(driver)) {
      try {
        m_setups[driver] = std::make_unique<Setup>(kDriverNames[driver]);
      } catch (const std::exception& e) {
        m_failures[driver] = e.what();
      }
    }
    state.SetLabel(kDriverNames[driver]);
    if (m_failures.count(driver)) {
      state.SkipWithError(m_failures[driver].c_str());
      return nullptr;
    }
    return m_setups[driver].get();
  }
  void Clear() { m_setups.clear(); }

private:
  std::map<int, std::unique_ptr<Setup>> m_setups;
  std::map<int, std::string> m_failures;
};

}  // namespace kvbench
