// The incremental search field and the lookup combo against their bare work in the same run:
// a keystroke in the search field on 100,000 rows beside the cursor's nearest search alone;
// the lookup combo's drop-down of 10,000 rows, shown and painted, beside a scan of those rows
// that makes one list item per row and column. SQLite, and Firebird when KV_FIREBIRD_HOST and
// KV_FIREBIRD_DBDIR are set (else that half is skipped).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>

#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/controls/KVLookupCombo.h"
#include "data/controls/ZuwachsSuchfeld.h"
#include "db/Session.h"
#include "vcl/Forms.h"

#include "EngineSetup.h"
#include "KeptSetup.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSearchRows = 100000;
constexpr int kLookupRows = 10000;

// NAME: "Kunde" and the row number spread over the key range, so that the name index is
// not the insertion order.
std::string CustomerName(int nr) {
  char name[24];
  std::snprintf(name, sizeof name, "Kunde%06d", (nr * 7919) % 1000003);
  return name;
}

// One customer table of rows rows per driver and size, open in a data file, kept for the run.
struct CustomerSetup : kvbench::EngineSetup {
  CustomerSetup(const std::string& driver, int rows) : EngineSetup(driver, "lookup_search" + std::to_string(rows)) {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"ORT", db::ftString, 20}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    db::IndexDef byName;
    byName.name = "KUNDEN_NAME";
    byName.fields = {"NAME"};
    def.indexes = {primary, byName};
    database.CreateTable(def);
    if (alias.OnServer()) {
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(rows) +
                            ") DO BEGIN INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (:I, 'Kunde' || "
                            "LPAD(MOD(:I * 7919, 1000003), 6, '0'), 'Ort ' || MOD(:I, 97)); I = I + 1; END END");
    } else {
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (int r = 1; r <= rows; ++r)
        database.ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (?, ?, ?)",
                         {db::Value::Int(r), db::Value::Text(CustomerName(r)), db::Value::Text("Ort " + std::to_string(r % 97))});
      database.Commit();
    }
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    auto* flags = new kv::TSpeicher(sys);
    flags->SetName("SystemMemory");
    flags->SetFieldDescLines({"gefunden;Wahrheit;0;Falsch", "eindeutig;Wahrheit;0;Falsch"});
    order = new kv::TSatz(defs);
    order->SetName("Auftrag");
    order->SetFieldDescLines({"KUNDE;alpha;30;"});
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("KUNDEN");
    file->SetActive(true);
    form = new vcl::TForm(root.get());
    form->SetName("Auftragsform");
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    vcl::Application().ProcessMessages();
  }
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* order = nullptr;
  vcl::TForm* form = nullptr;
};

CustomerSetup* SetupFor(benchmark::State& state, const std::string& driver, int rows) {
  return kvbench::KeptSetup<CustomerSetup>(state, driver, rows);
}

// What is typed: growing prefixes of names spread over the table.
std::vector<std::string> TypedTexts() {
  std::vector<std::string> typed;
  for (int nr = 1; nr <= 64; ++nr) {
    const std::string name = CustomerName(nr * 1499);
    for (std::size_t length = 6; length <= name.size(); ++length) typed.push_back(name.substr(0, length));
  }
  return typed;
}

// Bare: the nearest search of the typed text in the name index.
void BM_RawNearestSearch(benchmark::State& state, const std::string& driver) {
  CustomerSetup* setup = SetupFor(state, driver, kSearchRows);
  if (!setup) return;
  setup->file->SelectIndexKeepingRecord("KUNDEN_NAME");
  db::TableCursor& table = *setup->file->Table();
  const std::vector<std::string> typed = TypedTexts();
  std::size_t n = 0;
  for (auto _ : state) {
    table.FindNearest({db::Value::Text(typed[n++ % typed.size()])});
    benchmark::DoNotOptimize(table.Field(1));
  }
}

// The search field on NAME: each typed text positions the file and tells its controls.
void BM_SearchFieldKeystroke(benchmark::State& state, const std::string& driver) {
  CustomerSetup* setup = SetupFor(state, driver, kSearchRows);
  if (!setup) return;
  auto* search = new kv::TZuwachsSuchfeld(setup->form);
  search->SetName("Suche");
  search->SetParent(setup->form);
  search->SetSearchField("NAME");
  search->SetDataFileName("Kunden_Datei");
  const std::vector<std::string> typed = TypedTexts();
  std::size_t n = 0;
  for (auto _ : state) {
    search->TextEdited(typed[n++ % typed.size()]);
    benchmark::DoNotOptimize(setup->file->Table()->Field(1));
  }
  delete search;
}

// Bare: every row read from the start, one list item per row and shown column.
void BM_RawScanIntoItems(benchmark::State& state, const std::string& driver) {
  CustomerSetup* setup = SetupFor(state, driver, kLookupRows);
  if (!setup) return;
  db::TableCursor& table = *setup->file->Table();
  const int name = table.FieldIndex("NAME"), nr = table.FieldIndex("NR");
  for (auto _ : state) {
    QStandardItemModel items(0, 2);
    for (table.First(); !table.Eof(); table.Next())
      items.appendRow({new QStandardItem(QString::fromLatin1(table.Field(name).AsText().c_str())),
                       new QStandardItem(QString::number(table.Field(nr).AsInt()))});
    benchmark::DoNotOptimize(items.rowCount());
  }
}

// The lookup combo's drop-down over the file, two columns, opened and painted, then closed.
void BM_LookupComboDropDown(benchmark::State& state, const std::string& driver) {
  CustomerSetup* setup = SetupFor(state, driver, kLookupRows);
  if (!setup) return;
  auto* combo = new kv::TKVLookupCombo(setup->form);
  combo->SetName("KundenWahl");
  combo->SetParent(setup->form);
  combo->SetLookupFile("Kunden_Datei");
  combo->SetLookupDataField("NAME");
  combo->SetDataSetName("Auftrag");
  combo->SetDataField("KUNDE");
  combo->VisibleFields()->SetText("NAME;20\r\nNR;6\r\n");
  for (auto _ : state) {
    setup->file->Table()->First();
    combo->DropDown();
    vcl::Application().ProcessMessages();
    combo->CloseUp(false);
  }
  delete combo;
}

#define KV_LOOKUP_SEARCH_BENCHES(driver)                                                                   \
  BENCHMARK_CAPTURE(BM_RawNearestSearch, driver, std::string(#driver))->Unit(benchmark::kMicrosecond);     \
  BENCHMARK_CAPTURE(BM_SearchFieldKeystroke, driver, std::string(#driver))->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_RawScanIntoItems, driver, std::string(#driver))->Unit(benchmark::kMicrosecond);     \
  BENCHMARK_CAPTURE(BM_LookupComboDropDown, driver, std::string(#driver))->Unit(benchmark::kMicrosecond)

KV_LOOKUP_SEARCH_BENCHES(sqlite);
KV_LOOKUP_SEARCH_BENCHES(firebird);

}  // namespace
