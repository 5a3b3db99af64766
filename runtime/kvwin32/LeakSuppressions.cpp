// Sanitizer builds only: LeakSanitizer ignores what system libraries keep until exit (the
// font configuration of every shown window), so a run's exit status stays its own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libfbclient\n"
         "leak:libavutil\n"
         "leak:libavformat\n"
         "leak:libavcodec\n";
}
