// libFuzzer target for the ASCII import's reader: the first two bytes are the separator and
// the delimiter (a blank byte stands for an empty one), the rest the file. Every record must
// come out without a crash, the reading must end, and no value may be longer than the file.
// Run: build-fuzz/bin/fuzz_ascii_import.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/AsciiRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string separator = all[0] == ' ' ? std::string() : std::string(1, all[0]);
  const std::string delimiter = all[1] == ' ' ? std::string() : std::string(1, all[1]);
  const std::string_view bytes = all.substr(2);
  kv::AsciiRecordReader reader(bytes, separator, delimiter);
  std::vector<std::string> values;
  std::size_t records = 0;
  while (reader.Next(values)) {
    // Each record takes at least one byte of the file.
    if (++records > bytes.size()) __builtin_trap();
    for (const std::string& value : values)
      if (value.size() > bytes.size()) __builtin_trap();
  }
  return 0;
}
