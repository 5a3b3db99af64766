// The customer search list over 10,000 customers whose search field all hold the characters,
// against the raw work in the same iteration (PairedPhases.h):
// - the list: the address search's statement built by the search rules, run in a data file
//   without a table under the search list's eight column definitions, and a table browser
//   bound to it until its first page is painted and its bar set on the loop's next turn;
// - the raw side: the same statement through a plain cursor, and the first screen of its rows
//   filled into a plain table view and painted.
// SQLite, and Firebird when the test server is reachable (BenchAlias.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "data/DBBrowser.h"
#include "data/DataFile.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "library/search/SearchRules.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"
#include "vcl/WidgetProbe.h"

#include "EngineSetup.h"
#include "KeptSetup.h"
#include "PairedPhases.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCustomers = 10000;
constexpr int kScreenRows = 20;
constexpr const char* kCharacters = "unde";

// The search list's column definitions, as the definitions form holds them.
const char* const kColumns =
    "KU_D_NUMMER;\"Nummer\";\"\";\"\";6\r\nKU_D_SUCHKODE;\"SUCHKODE\";\"\";\"\";10\r\n"
    "KU_D_NAME;\"Name\";\"\";\"\";25\r\nKU_D_PLZ;\"PLZ\";\"\";\"\";7\r\nKU_D_ORT;\"Ort\";\"\";\"\";25\r\n"
    "KU_D_VERTRETERNR;\"Vertreter\";\"\";\"\";3\r\nKU_D_TELEFON;\"Telefon\";\"\";\"\";15\r\n"
    "KU_D_TELEFAX;\"Telefax\";\"\";\"\";15\r\n";

std::string Statement() {
  const auto& search = kvlib::search::AddressSearchOf(kvlib::search::AddressArea::Kunden);
  std::string text;
  for (const std::string& line : kvlib::search::AddressSearchLines(search, kCharacters)) text += line + "\r\n";
  return text;
}

struct SearchListSetup : kvbench::EngineSetup {
  SearchListSetup(const std::string& driver, int rows) : EngineSetup(driver, "search_list_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "KU_DATEI";
    def.fields = {{"KU_D_NUMMER", db::ftInteger},      {"KU_D_SUCHKODE", db::ftString, 8},
                  {"KU_D_NAME", db::ftString, 35},     {"KU_D_PLZ", db::ftString, 10},
                  {"KU_D_ORT", db::ftString, 35},      {"KU_D_VERTRETERNR", db::ftInteger},
                  {"KU_D_TELEFON", db::ftString, 30},  {"KU_D_TELEFAX", db::ftString, 30},
                  {"KU_D_SUCHFELD", db::ftString, 80}, {"KU_D_INFO", db::ftString, 80}};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= rows; ++i) {
      const std::string n = std::to_string(i);
      database.ExecSql("INSERT INTO KU_DATEI VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {db::Value::Int(i), db::Value::Text("K" + n), db::Value::Text("Kunde " + n),
                        db::Value::Text(std::to_string(10000 + i)), db::Value::Text(i % 2 ? "Bonn" : "Celle"),
                        db::Value::Int(i % 9), db::Value::Text("0228 " + n), db::Value::Text("0228 9" + n),
                        db::Value::Text("kunde " + n + " bonn"), db::Value::Text("nicht in der Liste")});
    }
    database.Commit();
    Attach();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    file = new kv::TDatenDatei(defs);
    file->SetName("SQL_Datei");
    file->SetDatabaseName("BENCH");
    form = new vcl::TForm(root.get());
    form->SetName("GL_SQLSuche");
    form->SetBounds(0, 0, 694, 480);
    form->Show();
    vcl::Application().ProcessMessages();
  }
  kv::TDatenDatei* file = nullptr;
  vcl::TForm* form = nullptr;
};

SearchListSetup* SetupFor(benchmark::State& state, const std::string& driver) {
  return kvbench::KeptSetup<SearchListSetup>(state, driver, kCustomers);
}

// The list as gl_sqlsuche_start shows it: statement and columns into the data file, the
// statement run, the browser bound, painted, and its bar read on the loop's next turn.
int ShowList(SearchListSetup& setup) {
  setup.file->SetActive(false);
  vcl::TStringList sql;
  sql.SetText(Statement());
  setup.file->SetSQL(&sql);
  vcl::TStringList columns;
  columns.SetText(kColumns);
  setup.file->SetVisibleFields(&columns);
  setup.file->SetActive(true);
  std::unique_ptr<kv::TDBBrowser> browser(new kv::TDBBrowser(setup.form));
  browser->SetParent(setup.form);
  browser->SetBounds(8, 8, 670, 19 * (kScreenRows + 1) + 2);
  browser->SetDataFileName("SQL_Datei");
  vcl::Application().ProcessMessages();
  browser->Repaint();
  vcl::Application().ProcessMessages();
  return vcl::ProbeVerticalBar(*browser).max;
}

// The same statement through a plain cursor, its first screen of rows into a plain view.
int RawList(db::QueryCursor& cursor, QStandardItemModel& model, QTableView& view) {
  cursor.Close();
  cursor.SetSql(Statement());
  cursor.Open();
  int count = 0;
  for (; !cursor.Eof() && count < kScreenRows; cursor.Next(), ++count)
    for (int c = 0; c < 8; ++c)
      model.setData(model.index(count, c), QString::fromLatin1(cursor.Field(c).AsText().c_str()));
  view.viewport()->repaint();
  return count;
}

void BM_CustomerSearchList(benchmark::State& state, const std::string& driver) {
  SearchListSetup* setup = SetupFor(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "BENCH");
  QStandardItemModel model(kScreenRows, 8);
  QTableView view;
  view.setModel(&model);
  view.resize(670, 19 * (kScreenRows + 1) + 2);
  view.verticalHeader()->setDefaultSectionSize(19);
  view.show();
  QApplication::processEvents();
  // The statement finds every customer, and the list stands on rows.
  cursor.SetSql(Statement());
  cursor.Open();
  int found = 0;
  for (; !cursor.Eof(); cursor.Next()) ++found;
  ShowList(*setup);
  if (found != kCustomers || setup->file->EoF() || RawList(cursor, model, view) != kScreenRows)
    return state.SkipWithError("the statement finds other rows than every customer");
  kvbench::PairedPhases phases(state);
  phases.AddRatio("list_over_raw", "list", "raw");
  for (auto _ : state) {
    phases.Timed("list", [&] { benchmark::DoNotOptimize(ShowList(*setup)); });
    phases.Timed("raw", [&] { benchmark::DoNotOptimize(RawList(cursor, model, view)); });
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_CustomerSearchList, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CustomerSearchList, firebird, std::string("firebird"))->Unit(benchmark::kMillisecond);
