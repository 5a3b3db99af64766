// Record layouts of version-3 data files, built from definition lines (the file itself does
// not describe its fields). One line per field: "NAME 30" (alpha), "BETRAG 10 N 2"
// (numeric, ten digits of which two are decimals), "POS(3) 5 N" (array of three).
// Key fields are found by the byte offset each field really occupies in the record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct TFieldDef {
  bool isKey = false;
  bool isAlpha = true;
  std::uint16_t length = 0;    // characters (alpha) or integer digits (numeric)
  std::uint16_t decimals = 0;
  std::string name;
  std::uint32_t offset = 0;    // where the field starts in the record data
};

struct TIndexDef {
  std::uint16_t number = 0;    // the file's 1-based index whose key starts at the field
  std::string name;
};

struct Kv3Layout {
  std::vector<TFieldDef> fields;
  std::vector<TIndexDef> indexes;
};

// One parsed line before it is expanded into fields; false for a line that describes none.
struct Kv3DefinitionLine {
  std::string name;
  std::uint32_t count = 1;
  std::uint16_t length = 0;
  bool isAlpha = true;
  std::uint16_t decimals = 0;
};
[[nodiscard]] bool ParseDefinitionLine(std::string_view line, Kv3DefinitionLine& parsed);

// Bytes one element of the line occupies in a record: alpha its length, numeric
// 2 + 2 x (integer groups + decimal groups).
std::uint32_t ElementSize(const Kv3DefinitionLine& line);

// keyOffsets: the key offset of each index of the file, index 1 first.
Kv3Layout BuildLayout(std::span<const std::string> lines, std::span<const std::uint16_t> keyOffsets);

}  // namespace kv
