// kvwin32: the run-time program. Everything it does is in kvwin32/StartUp.h.
#include <string>
#include <vector>

#include "kvwin32/StartUp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return kv::RunKvWin32(args);
}
