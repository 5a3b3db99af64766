// A keystroke in the search dialog on 100,000 customers against the raw work it stands on:
// the table's nearest search plus a repaint of the same data grid. SQLite, and Firebird when
// KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR are set (scripts/firebird) and the SYSDBA password
// file can be read; else that half is skipped with the reason.
#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/FieldCache.h"
#include "data/forms/SearchDialog.h"
#include "db/Session.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSearchBenchRows = 100000;

std::string SearchBenchEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string CustomerName(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Kunde %06d", i);
  return text;
}

struct SearchBenchSetup {
  explicit SearchBenchSetup(const std::string& driver) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvsearchbench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = driver;
    alias.params["PATH"] = dir;
    std::string password;
    if (driver == "firebird") {
      if (SearchBenchEnv("KV_FIREBIRD_HOST").empty() || SearchBenchEnv("KV_FIREBIRD_DBDIR").empty())
        throw std::runtime_error("KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR must be set (scripts/firebird)");
      const db::fb::Credentials login = db::fb::ReadCredentialsFile(db::fb::kSysdbaPasswordFile);
      server = {SearchBenchEnv("KV_FIREBIRD_HOST"),
                SearchBenchEnv("KV_FIREBIRD_DBDIR") + "/kv_search_bench_" + std::to_string(getpid()) + ".fdb",
                login.user, login.password};
      db::fb::Connection::Create(server).Detach();
      alias.params["SERVER NAME"] = server.server + ":" + server.path;
      alias.params["USER NAME"] = login.user;
      password = login.password;
    }
    config.AddAlias(alias);
    config.privateDir = dir;
    session = std::make_unique<db::Session>(config);
    if (!password.empty()) session->GetDatabase("BENCH").SetParam("PASSWORD", password);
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
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= kSearchBenchRows; ++i)
      database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?, ?)",
                       {db::Value::Int(i), db::Value::Text(CustomerName(i)), db::Value::Float(i)});
    database.Commit();
    root = std::make_unique<vcl::TComponent>(nullptr);
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    kv::TheFieldCache().SetRoot(root.get());
    kv::SetEngineSession(session.get());
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("KUNDEN");
    file->SetIndexName("NAME");
    file->SetActive(true);
  }
  ~SearchBenchSetup() {
    root.reset();
    kv::TheFieldCache().SetRoot(nullptr);
    kv::SetEngineSession(nullptr);
    session.reset();
    if (!server.path.empty()) {
      try {
        db::fb::Connection::Attach(server).Drop();
      } catch (const std::exception&) {
        // The file stays in the benchmark directory; nothing else is lost.
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::string dir;
  db::fb::ConnectParams server;
  db::EngineConfig config;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<vcl::TComponent> root;
  kv::TDatenDatei* file = nullptr;
};

// Two keys far apart, so that every keystroke moves the record.
const std::string kSearchKeys[] = {"Kunde 012345", "Kunde 087654"};

bool SearchBenchReady(benchmark::State& state, std::unique_ptr<SearchBenchSetup>& setup, const std::string& driver) {
  try {
    vcl::Application().Initialize();
    setup = std::make_unique<SearchBenchSetup>(driver);
    return true;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
}

void BM_RawNearestAndRepaint(benchmark::State& state, const std::string& driver) {
  std::unique_ptr<SearchBenchSetup> setup;
  if (!SearchBenchReady(state, setup, driver)) return;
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
    table.FindNearest({db::Value::Text(kSearchKeys[i++ & 1])});
    grid->DataChanged();
    grid->Repaint();
  }
  grid->SetRowSource(nullptr);
}

void BM_SearchKeystroke(benchmark::State& state, const std::string& driver) {
  std::unique_ptr<SearchBenchSetup> setup;
  if (!SearchBenchReady(state, setup, driver)) return;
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
