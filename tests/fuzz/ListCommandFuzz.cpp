// libFuzzer target for the list-command parser: the input is a command text, run on a list
// of three entries with a current index taken from the input's length. Files go to a
// scratch directory: drive C: leads there, and so does the working directory while a
// command runs; between inputs it is the fuzzer's again, whose corpus paths may be relative.
// A command must run or raise without a crash, and a raised one must leave the list as it
// was. Run: build-fuzz/bin/fuzz_list_command.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "base/WinPath.h"
#include "controls/ListCommands.h"
#include "core/KeywordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string scratch = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    std::string dir = (std::filesystem::temp_directory_path() / "kvlistfuzz-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) abort();
    base::WinPathSettings settings;
    settings.installRoot = dir;
    base::SetWinPathSettings(settings);
    return dir;
  }();
  static const int fuzzerDir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fuzzerDir < 0 || chdir(scratch.c_str()) != 0) abort();
  const std::string command(reinterpret_cast<const char*>(data), size);
  vcl::TStringList list;
  for (const char* entry : {"eins", "zwei", "drei"}) list.Add(entry);
  const std::string before = list.Text();
  try {
    kv::ExecuteListCommand("Liste", command, list, "Items", static_cast<int>(size % 5) - 1);
  } catch (const std::exception&) {
    if (list.Text() != before && fchdir(fuzzerDir) == 0) __builtin_trap();
  }
  if (fchdir(fuzzerDir) != 0) abort();
  return 0;
}
