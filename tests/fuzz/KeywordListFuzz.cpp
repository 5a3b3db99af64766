// libFuzzer target for the keyword list reader: any bytes as block A must load without a
// crash or a read past the end, and every line's words must then look up. Built with
// -DKV_FUZZ=ON under clang (CC=clang CXX=clang++); run: build-fuzz/bin/fuzz_keyword_list.
#include "core/KeywordList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto list = kv::KeywordList::FromText(bytes);
  for (const std::string_view line : kv::SplitListLines(bytes)) {
    (void)list.ToEnglish(line);
    (void)list.ToGerman(line);
  }
  (void)kv::NameToIdentifier(bytes);
  return 0;
}
