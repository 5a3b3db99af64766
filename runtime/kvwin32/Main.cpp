// kvwin32: the run-time program. Everything it does is in core/StartUp.h.
#include <string>
#include <vector>

#include "core/StartUp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return kv::RunKvWin32(args);
}
