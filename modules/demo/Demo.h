// What the two demo programs share: their own variables of the definitions form, and the
// KVStart text that chains to the other program beside the demo's executable, keeping the
// definitions form and with it every named variable.
#pragma once

#include <filesystem>
#include <string>

#include "startup/Variables.h"

namespace demo {

inline constexpr kvmod::IntVar v_runde{"v_runde"};
inline constexpr kvmod::CharVar v_gruss{"v_gruss"};

inline std::string ChainTo(const char* program) {
  std::error_code ec;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (executable.parent_path() / (std::string(program) + ".jet")).string() + " DEFINITIONEN";
}

}  // namespace demo
