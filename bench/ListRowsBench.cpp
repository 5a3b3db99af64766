// A list box filled from a data file as the modules fill it: 10,000 rows of a data file over
// a SELECT, stepped with "Nächster", each row's NAME read through FieldText and written to
// NeuerEintrag through the property service into a shown list, against the engine's own
// scan of the same SELECT plus one batch of the same items (target: within 2x). On an SQLite
// alias and on Firebird (KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and the server login as the
// record services' benchmark reads it; skipped with the reason without them).
// Run: build-rel/bin/bench_list_rows.
#include "controls/ListControls.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/VariableServices.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "vcl/Forms.h"

#include "EngineSetup.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kListRows = 10000;
const char* const kListDrivers[] = {"sqlite", "firebird"};
const char* const kSelect = "SELECT * FROM KUNDEN ORDER BY NR";

struct ListRowsSetup : kvbench::EngineSetup {
  explicit ListRowsSetup(const std::string& driver) : EngineSetup(driver, "list_rows_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    database.ExecSql("CREATE TABLE KUNDEN (NR INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30))");
    if (alias.OnServer()) {
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kListRows) +
                            ") DO BEGIN INSERT INTO KUNDEN (NR, NAME) VALUES (:I, 'Kunde ' || :I); I = I + 1; END END");
    } else {
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (int i = 1; i <= kListRows; ++i)
        database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?)", {db::Value::Int(i), db::Value::Text("Kunde " + std::to_string(i))});
      database.Commit();
    }
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("SQL_Datei");
    file->SetDatabaseName("BENCH");
    file->SetField("NAME");
  }
  kv::TDatenDatei* file = nullptr;
};

ListRowsSetup* ListSetupFor(benchmark::State& state) {
  static const bool prepared = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::CreateFormDesigner();
    kv::RegisterPropertyEditors();
    return true;
  }();
  (void)prepared;
  // Freed before the engine's and the field cache's own statics (made by the first setup)
  // go: an exit handler registered after them runs first.
  static auto* setups = new std::map<std::string, std::unique_ptr<ListRowsSetup>>;
  const std::string driver = kListDrivers[state.range(0)];
  auto& setup = (*setups)[driver];
  try {
    if (!setup) setup = std::make_unique<ListRowsSetup>(driver);
    static const bool cleanup = (std::atexit([] { setups->clear(); }), true);
    (void)cleanup;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  state.SetLabel(driver);
  kv::SetEngineSession(setup->session.get());  // the measured setup's
  kv::TheFieldCache().SetRoot(setup->root.get());
  return setup.get();
}

struct ShownList {
  ShownList() : form(std::make_unique<vcl::TForm>(nullptr)) {
    form->SetBounds(0, 0, 400, 300);
    list = new kv::TKVListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(0, 0, 200, 200);
    form->Show();
  }
  std::unique_ptr<vcl::TForm> form;
  kv::TKVListBox* list = nullptr;
};

void BM_ListFromDataFile(benchmark::State& state) {
  ListRowsSetup* s = ListSetupFor(state);
  if (!s) return;
  for (auto _ : state) {
    state.PauseTiming();
    ShownList shown;
    state.ResumeTiming();
    s->file->SetSQLSelect(kSelect);
    for (s->file->SetOrder("Erster"); !s->file->EoF(); s->file->SetOrder("Nächster"))
      kv::BindProperty(*shown.list, "NeuerEintrag").SetValue(s->file->FieldText());
    vcl::Application().ProcessMessages();
    benchmark::DoNotOptimize(shown.list);
  }
}

void BM_ScanPlusOneBatch(benchmark::State& state) {
  ListRowsSetup* s = ListSetupFor(state);
  if (!s) return;
  db::QueryCursor cursor(*s->session, "BENCH");
  cursor.SetSql(kSelect);
  for (auto _ : state) {
    state.PauseTiming();
    ShownList shown;
    state.ResumeTiming();
    vcl::TStringList lines;
    cursor.Open();
    for (; !cursor.Eof(); cursor.Next()) lines.Add(cursor.FieldByName("NAME").AsText());
    cursor.Close();
    shown.list->Items()->Assign(lines);
    vcl::Application().ProcessMessages();
    benchmark::DoNotOptimize(shown.list);
  }
}

BENCHMARK(BM_ListFromDataFile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPlusOneBatch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
