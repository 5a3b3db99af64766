// What the two demo programs share: the program file of the other one, beside the demo's
// executable, and the unattended run. With KV_DEMO_AUTO naming a file, each program
// clicks its own button through its timer and notes every step in that file, so that a
// test can run the demo without anyone at the screen.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace demo {

inline std::string AutoLog() {
  const char* file = std::getenv("KV_DEMO_AUTO");
  return file != nullptr ? file : "";
}

inline bool Unattended() { return !AutoLog().empty(); }

inline void Note(const std::string& line) {
  if (!Unattended()) return;
  std::ofstream out(AutoLog(), std::ios::app | std::ios::binary);
  out << line << '\n';
}

// The KVStart text that chains to the program, keeping the definitions form and with it
// every named variable.
inline std::string ChainTo(const char* program) {
  std::error_code ec;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (executable.parent_path() / (std::string(program) + ".jet")).string() + " DEFINITIONEN";
}

}  // namespace demo
