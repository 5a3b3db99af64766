// The raw side of the card benchmarks: every field of a row bound as text, as a card binds it,
// and the two selects of a document read back (its header, then its positions).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "db/QueryCursor.h"

namespace kvbench {

// The bytes bound, so that the work is not optimised away.
inline std::size_t BindRow(db::QueryCursor& cursor, std::vector<std::string>& texts) {
  std::size_t bytes = 0;
  for (int f = 0; f < cursor.FieldCount(); ++f) {
    texts[static_cast<std::size_t>(f)] = cursor.Field(f).AsText();
    bytes += texts[static_cast<std::size_t>(f)].size();
  }
  return bytes;
}

inline void RawReadDocument(db::Session& session, int number) {
  db::QueryCursor header(session, "TOVDATEN"), positions(session, "TOVDATEN");
  std::vector<std::string> texts(512);
  header.SetSql("SELECT * FROM FA_DATEI WHERE FA_D_NUMMER = ?");
  header.SetParams({db::Value::Int(number)});
  header.Open();
  benchmark::DoNotOptimize(BindRow(header, texts));
  header.Close();
  positions.SetSql("SELECT * FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? ORDER BY FA_D_POSNUMMER");
  positions.SetParams({db::Value::Int(number)});
  for (positions.Open(); !positions.Eof(); positions.Next()) benchmark::DoNotOptimize(BindRow(positions, texts));
  positions.Close();
}

}  // namespace kvbench
