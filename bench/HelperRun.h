// The helper test program (kvhelfer, which calls a library procedure by name) run by a
// benchmark on its bench alias: the engine file that puts TOVDATEN and TOVLOKAL on the alias,
// and one run of a script, timed on the wall clock. The Firebird login goes to the program
// through its environment, never its command line.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

#include "BenchAlias.h"

namespace kvbench {

inline void WriteHelperEngineFile(const BenchAlias& alias, const std::string& driver) {
  std::string text;
  for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
    text += std::string("[") + name + "]\nDRIVER=" + driver + "\n";
    for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
  }
  std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
}

// Seconds of one run of kvhelfer with this script (UTF-8, as the test driver reads it).
inline double RunHelper(const BenchAlias& alias, const std::string& script) {
  const std::string file = alias.dir + "/schritte.txt";
  std::ofstream(file, std::ios::binary) << script;
  std::string command = "KV_ENGINE_CONFIG='" + alias.dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + file +
                        "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
  if (!alias.server.password.empty()) {
    setenv("KV_TEST_USER", alias.server.user.c_str(), 1);
    setenv("KV_TEST_PASSWORD", alias.server.password.c_str(), 1);
  }
  command += " '" + std::string(KV_HELFER) + "' >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("kvhelfer failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace kvbench
