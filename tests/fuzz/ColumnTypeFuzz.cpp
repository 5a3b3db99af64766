// libFuzzer target for the column-type readers: the engine's ParseColumnType and the update's
// description lines. A type the engine reads must read back from the word it declares, and
// every line the update lets through, as every live column type it writes, must be one the
// engine reads. Run: build-fuzz/bin/fuzz_column_type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/structure/Structure.h"
#include "db/Types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  db::FieldDef def;
  if (db::ParseColumnType(input, def)) {
    db::FieldDef back;
    if (!db::ParseColumnType(db::ColumnTypeText(def), back) || back.type != def.type) __builtin_trap();
  }
  const std::string line = "FELD " + input;
  if (kvlib::structure::ValidDescriptionLine(line)) {
    db::FieldDef engine;
    if (!db::ParseColumnType(input, engine)) __builtin_trap();
  }
  const int fieldSize = size > 0 ? static_cast<unsigned char>(input[0]) - 8 : 0;
  for (const char* word : {"alpha", "Zahl", "num", "Memo", "Graphik", "W\xE4hrung", "BCD", "Datum", "Zeit",
                           "DatumZeit", "Wahrheit"}) {
    const auto type = kvlib::structure::LiveColumnType(word, fieldSize);
    if (type && !kvlib::structure::ValidDescriptionLine("FELD " + *type)) __builtin_trap();
  }
  kvlib::structure::LiveColumnType(input, fieldSize);
  kvlib::structure::VarcharLength(input);
  return 0;
}
