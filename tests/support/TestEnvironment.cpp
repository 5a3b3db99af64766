// Linked into every test program, so that a test binary run on its own behaves as under ctest:
// Qt draws offscreen, and LeakSanitizer ignores what system libraries keep until exit.
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libfbclient\n"
         "leak:libavutil\n"
         "leak:libavformat\n"
         "leak:libavcodec\n";
}

namespace {

const bool kOffscreen = [] {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

}  // namespace
