// libFuzzer target for the run-time's settings file: any bytes give settings and messages,
// never a crash. Whatever the reader lets through has no control character, every drive,
// share and Windows directory is an absolute native directory, every program row has a
// command, and the result maps Windows paths. Run: build-fuzz/bin/fuzz_run_settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/RunSettings.h"

namespace {

bool CleanText(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
  return true;
}

bool AbsoluteDirectory(const std::string& s) { return !s.empty() && s.front() == '/' && CleanText(s); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  base::RunSettings start;
  start.paths.installRoot = "/inst";
  start.processes = base::DefaultProcessSettings();
  const base::RunSettings s = base::ParseRunSettings(text, "/inst/kvwin32.cfg", "/inst", start);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  if (s.messages.size() > lines) __builtin_trap();
  for (const auto& [letter, dir] : s.paths.drives)
    if (!AbsoluteDirectory(dir) || !((letter >= 'A' && letter <= 'Z'))) __builtin_trap();
  if (!s.paths.windowsDir.empty() && !AbsoluteDirectory(s.paths.windowsDir)) __builtin_trap();
  if (!CleanText(s.paths.windowsDirName) || s.paths.windowsDirName.size() < 4) __builtin_trap();
  for (const base::WinShare& share : s.paths.shares)
    if (share.server.empty() || share.share.empty() || !AbsoluteDirectory(share.directory)) __builtin_trap();
  for (const base::ProgramMapping& row : s.processes.programs) {
    if (row.windowsName.empty() || row.command.empty() || row.command.front().empty()) __builtin_trap();
    for (const std::string& word : row.command)
      if (!CleanText(word)) __builtin_trap();
  }
  for (const char* path : {"C:\\TOV\\TOV.INI", "\\\\SERVER\\DATEN\\X.DB", "%windir%\\TOVPFAD.INI", "D:WINDOWS\\X"})
    (void)base::TryMapWinPath(path, s.paths);
  return 0;
}
