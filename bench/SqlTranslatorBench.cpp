// The translation of one module select with its value written in, against a table of 100
// fields as the order positions have: what a select costs before it is prepared when its
// text was not translated before (each saved document's number makes a new text).
#include "db/SqlTranslator.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

db::TableDef Positions() {
  db::TableDef def;
  def.name = "FA_POS";
  for (int f = 0; f < 100; ++f) def.fields.push_back({"FA_D_POSFELD" + std::to_string(f), db::ftString, 40});
  def.fields.push_back({"FA_D_POSAUFTRAGSNUMMER", db::ftInteger});
  def.fields.push_back({"FA_D_POSNUMMER", db::ftInteger});
  return def;
}

void BM_TranslateSelect(benchmark::State& state) {
  const db::TableDef positions = Positions();
  // The engine's lookup hands out a copy of the table's definition, as this one does.
  const db::TableLookup lookup = [&](std::string_view name) -> std::optional<db::TableDef> {
    if (name != "FA_POS") return std::nullopt;
    return positions;
  };
  int document = 2001;
  for (auto _ : state) {
    const std::string sql = "Select * from FA_POS Where FA_D_POSAUFTRAGSNUMMER = " + std::to_string(document++) +
                            " order by FA_D_POSNUMMER";
    benchmark::DoNotOptimize(db::TranslateSql(sql, db::SqlDialect::Sqlite, lookup));
  }
}
BENCHMARK(BM_TranslateSelect);

}  // namespace
