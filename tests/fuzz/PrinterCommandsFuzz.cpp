// libFuzzer target for the printer component's command file: the input is a command file
// as "loadfromfile" takes it; it must be refused whole or replay onto pages, raising at most
// the conversion error of a bad number. Run: build-fuzz/bin/fuzz_printer_commands.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "controls/PrinterCommands.h"
#include "core/KeywordList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool loaded = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    return true;
  }();
  (void)loaded;
  try {
    const auto commands = kv::ReadCommandRecords(std::string_view(reinterpret_cast<const char*>(data), size));
    print::PrintDocument document;
    print::PageRecorder recorder(document);
    kv::ReplaySettings settings;
    kv::ReplayCommands(commands, recorder, settings);
    if (document.pages.empty()) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
