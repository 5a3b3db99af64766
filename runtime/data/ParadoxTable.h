// Paradox table files (".db" with its memo file ".mb") as older form streams carry them in
// "DataTable" and "StrucTable": the field definitions and the values of the first record.
// Only read; the system writes table bytes of its own engine.
#pragma once

#include "db/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

struct ParadoxField {
  std::string name;
  db::TFieldType type = db::ftUnknown;
  int size = 0;           // as the engine gives it: alpha length, BCD digits, memo part, else 0
  std::string firstText;  // the value in the first record as text ("" without records)
};

// Whether the bytes begin like a Paradox data file and hold its whole header.
bool LooksLikeParadoxTable(std::span<const std::uint8_t> bytes);

// Reads the table file (and the memo file when memoFile is not empty); raises
// vcl::EFilerError with the reason when it cannot be read.
std::vector<ParadoxField> ReadParadoxTable(const std::string& tableFile, const std::string& memoFile);

}  // namespace kv
