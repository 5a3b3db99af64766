// libFuzzer target for the list-command parser: the input is a command text, run on a list
// of three entries with a current index taken from the input's length. Files go to a
// scratch directory (the working directory and drive C: both lead there). A command must
// run or raise without a crash, and a raised one must leave the list as it was. Run:
// build-fuzz/bin/fuzz_list_command.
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
  static const bool ready = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    std::string dir = (std::filesystem::temp_directory_path() / "kvlistfuzz-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) abort();
    base::WinPathSettings settings;
    settings.installRoot = dir;
    base::SetWinPathSettings(settings);
    return true;
  }();
  (void)ready;
  const std::string command(reinterpret_cast<const char*>(data), size);
  vcl::TStringList list;
  for (const char* entry : {"eins", "zwei", "drei"}) list.Add(entry);
  const std::string before = list.Text();
  try {
    kv::ExecuteListCommand("Liste", command, list, "Items", static_cast<int>(size % 5) - 1);
  } catch (const std::exception&) {
    if (list.Text() != before) __builtin_trap();
  }
  return 0;
}
