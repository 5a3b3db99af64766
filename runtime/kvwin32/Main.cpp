// kvwin32: the run-time program. Everything it does is in kvwin32/StartUp.h; unattended runs
// and the test driver are in testdriver/TestRun.h.
#include <malloc.h>

#include <string>
#include <vector>

#include "kvwin32/StartUp.h"
#include "testdriver/TestRun.h"

int main(int argc, char** argv) {
  // A print's page images and its preview window's buffers take megabytes each: given back to
  // the system at every free, the next print faulted them in page by page again.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  std::vector<std::string> args(argv, argv + argc);
  kv::ReadTestRun(args);
  return kv::TestRunStatus(kv::RunKvWin32(args));
}
