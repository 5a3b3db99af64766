// One set-up of a benchmark program at a time, made for a driver and size on first use and
// kept for the benchmarks after it; none, with the benchmark skipped for the reason, when it
// cannot be made (no server, say). Setup is constructed from (driver, rows).
#pragma once

#include "vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>

namespace kvbench {

template <typename Setup>
Setup* KeptSetup(benchmark::State& state, const std::string& driver, int rows) {
  static std::map<std::string, std::unique_ptr<Setup>> setups;
  const std::string key = driver + std::to_string(rows);
  try {
    vcl::Application().Initialize();
    // One table at a time: the field cache and the session are the process's.
    if (!setups.count(key)) {
      setups.clear();
      setups[key] = std::make_unique<Setup>(driver, rows);
      // The last table's form is left to the end of the process: Qt statics that later
      // benchmarks first touched are gone before any exit hook registered here would run.
      static const int left = std::atexit([] {
        for (auto& entry : setups) (void)entry.second.release();
      });
      (void)left;
    }
    return setups[key].get();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

}  // namespace kvbench
