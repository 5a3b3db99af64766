// A keystroke in the search dialog on 100,000 customers against the raw work it stands on:
// the table's nearest search plus a repaint of the same data grid. SQLite, and Firebird when
// KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR are set (scripts/firebird) and the SYSDBA password
// file can be read; else that half is skipped with the reason.
#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/FieldCache.h"
#include "data/forms/SearchDialog.h"
#include "db/Session.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"

#include "EngineSetup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Both ways of filling the table use this count. It still fits the six digits of the padded names.
constexpr int kSearchBenchRows = 100000;

// Zeros pad the number to six digits, so that the names sort as text in the order of their
// numbers: 12345 gives "Kunde 012345". The server's block builds the same text with LPAD, and the
// search keys rely on it, so the three must change together.
std::string CustomerName(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Kunde %06d", i);
  return text;
}

// Makes and fills the table first, and only then opens the data file on its NAME index.
struct SearchBenchSetup : kvbench::EngineSetup {
  explicit SearchBenchSetup(const std::string& driver) : EngineSetup(driver, "search_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    db::IndexDef name;
    name.name = "NAME";
    name.fields = {"NAME"};
    name.caseInsensitive = true;
    def.indexes = {primary, name};
    database.CreateTable(def);
    if (alias.OnServer()) {
      // The server runs the whole loop itself, which saves a round trip for each of the 100,000
      // rows. The counter serves as number, name and turnover alike, as in the client's loop
      // below.
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kSearchBenchRows) +
                            ") DO BEGIN INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (:I, 'Kunde ' || LPAD(:I, 6, '0'), :I);"
                            " I = I + 1; END END");
    } else {
      // One transaction around all the inserts; without it SQLite would commit each row on its
      // own.
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (int i = 1; i <= kSearchBenchRows; ++i)
        database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?, ?)",
                         {db::Value::Int(i), db::Value::Text(CustomerName(i)), db::Value::Float(i)});
      database.Commit();
    }
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("KUNDEN");
    // The index is chosen before the file is opened. The raw benchmark's search passes a single
    // text as key, which fits NAME and not the numeric primary key.
    file->SetIndexName("NAME");
    file->SetActive(true);
  }
  kv::TDatenDatei* file = nullptr;
};

// Two keys far apart, so that every keystroke moves the record.
const std::string kSearchKeys[] = {"Kunde 012345", "Kunde 087654"};

// The baseline moves the data file's own table cursor and paints a grid of its own, with no dialog
// in between.
void BM_RawNearestAndRepaint(benchmark::State& state, const std::string& driver) {
  vcl::Application().Initialize();
  const auto setup = kvbench::SetUpOrSkip<SearchBenchSetup>(state, driver);
  if (!setup) return;
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 700, 400);
  auto* grid = new vcl::TCustomDBGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(8, 80, 680, 236);
  kv::DataRowSource rows(*setup->file);
  grid->SetRowSource(&rows);
  form.Show();
  db::TableCursor& table = *setup->file->Table();
  int i = 0;
  for (auto _ : state) {
    // The lowest bit of the counter switches between the two keys: 0 takes customer 12345, 1 takes
    // 87654, then 12345 again.
    table.FindNearest({db::Value::Text(kSearchKeys[i++ & 1])});
    // The cursor was moved directly and not through the grid, so the grid is told of the change
    // before it paints.
    grid->DataChanged();
    grid->Repaint();
  }
  // The row source is declared after the form and so is destroyed before it; the grid must let go
  // of it while both still exist.
  grid->SetRowSource(nullptr);
}

// Hands the dialog's search field the whole key as one edit, with the same two keys as the
// baseline. The repaint is forced inside the loop, so that painting counts on both sides.
void BM_SearchKeystroke(benchmark::State& state, const std::string& driver) {
  vcl::Application().Initialize();
  const auto setup = kvbench::SetUpOrSkip<SearchBenchSetup>(state, driver);
  if (!setup) return;
  kv::TSearchDialogForm form(nullptr, *setup->file);
  form.Show();
  int i = 0;
  for (auto _ : state) {
    form.SearchChars().TextEdited(kSearchKeys[i++ & 1]);
    form.Grid().Repaint();
  }
}

BENCHMARK_CAPTURE(BM_RawNearestAndRepaint, sqlite, std::string("sqlite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, sqlite, std::string("sqlite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawNearestAndRepaint, firebird, std::string("firebird"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, firebird, std::string("firebird"))->Unit(benchmark::kMicrosecond);

}  // namespace
