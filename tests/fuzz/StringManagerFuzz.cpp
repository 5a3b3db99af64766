// libFuzzer target for the string manager's Order: the input's first line is the text, its
// second TextPart, the rest the command. Any command must run or raise without a crash, and
// a raised one must leave Text, TextPart and Pos as they were. Run:
// build-fuzz/bin/fuzz_string_manager.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "controls/StringManager.h"
#include "core/KeywordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    return true;
  }();
  (void)loaded;
  std::string input(reinterpret_cast<const char*>(data), size);
  auto cutLine = [&input] {
    const std::size_t end = input.find('\n');
    std::string line = input.substr(0, end);
    input.erase(0, end == std::string::npos ? input.size() : end + 1);
    return line;
  };
  const std::string text = cutLine();
  const std::string part = cutLine();
  kv::TStringManager manager(nullptr);
  manager.SetText(text);
  manager.SetTextPart(part);
  manager.SetPos(static_cast<int>(size % 7) - 2);
  const int pos = manager.Pos();
  try {
    manager.SetOrder(input);
  } catch (const std::exception&) {
    if (manager.Text() != text || manager.TextPart() != part || manager.Pos() != pos) __builtin_trap();
  }
  return 0;
}
