// Table-file bytes as form streams carry them ("DataTable" of record buffers, "StrucTable" of
// data files): our engine's one-table database file in streams this system writes, a Paradox
// table (and its memo file) in older ones. The table is written to temporary files, its field
// definitions and first record taken as FieldDesc lines, and the files removed again.
#pragma once

#include "db/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

struct ConvertedTable {
  std::vector<std::string> fieldDescLines;  // "NAME;type word;size;first record's text"
};

// files receives every temporary path used (already removed where possible), so that the
// owner can remove leftovers. Raises vcl::EFilerError for bytes of no known table format.
ConvertedTable ConvertDataTable(std::span<const std::uint8_t> bytes, std::vector<std::string>& files);

// The field definitions of the table in such bytes (length-prefixed, as above).
db::TableDef ReadTableDefinition(std::span<const std::uint8_t> bytes);
// The bytes of a one-table database file holding an empty table of that structure.
std::vector<std::uint8_t> EmptyTableFileBytes(const db::TableDef& def);

// "DataTable" bytes of a table: the 4-byte little-endian length and the database file.
std::vector<std::uint8_t> DataTableBytes(const std::string& databaseFile);

}  // namespace kv
