// kvwin32: the run-time program. Everything it does is in kvwin32/StartUp.h; unattended runs
// and the test driver are in testdriver/TestRun.h.
#include <string>
#include <vector>

#include "kvwin32/StartUp.h"
#include "testdriver/TestRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  kv::ReadTestRun(args);
  return kv::TestRunStatus(kv::RunKvWin32(args));
}
