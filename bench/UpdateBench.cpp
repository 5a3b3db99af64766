// tovupddb on an SQLite alias: the walk over 24 unchanged tables against 24 raw opens plus
// DescribeTable (in this process and in a fresh one), and two columns added to a table of
// 100,000 rows against the engine's AlterTable. A run of the program includes its start, so
// each program counter has its baseline run beside it in the same iteration (under the same
// load) and the share of the step itself is the difference:
//   BM_UpdateWalkUnchanged   walk_cpu_ms = update_cpu_ms - start_only_cpu_ms (a run that
//                            attaches and stops before the first table); compare with the CPU
//                            time of BM_RawOpensAndDescribe (hot, in this process) and with
//                            raw_cold_cpu_ms (the same opens in a fresh process, less one that
//                            only opens its database), which it also measures beside each walk
//                            as BM_RawOpensAndDescribeCold does: walk_over_raw is the median of
//                            the iterations' walk_cpu_ms / raw_cold_cpu_ms.
//   BM_UpdateAddsTwoColumns  added_columns_cpu_ms = update_cpu_ms - walk_over_large_cpu_ms (the
//                            same walk when the table already has every column); compare with
//                            the CPU time of BM_AlterTableAddsTwoColumns.
// The counters are the program's own CPU time per run, medians over the iterations (the CPU
// column is the benchmark's own).
// The walk, its start and its baselines run on Firebird too (...Firebird): the server's share
// is in neither the program's CPU time nor the raw opens'. They need the server of
// scripts/firebird start, KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR, and root to read the SYSDBA
// password; without them they are skipped with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "BenchAlias.h"
#include "Median.h"
#include "library/structure/Structure.h"
#include "db/Driver.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "support/ProgramRun.h"

namespace {

using kvbench::Median;

// CPU time of the finished child processes so far, in milliseconds.
double ChildCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The program's CPU time per run, by counter: the median over the iterations (a loaded
// machine makes single runs stray), the median of the iterations' differences of two
// counters, and the median of the iterations' ratios of two differences. Each counter is
// timed once per iteration.
class UpdateCpu {
public:
  explicit UpdateCpu(benchmark::State& state) : m_state(state) {}
  ~UpdateCpu() {
    for (const auto& [name, runs] : m_runs) m_state.counters[name] = Median(runs);
    for (const Difference& d : m_differences) m_state.counters[d.name] = Median(Differences(d));
    for (const Ratio& r : m_ratios) {
      const std::vector<double> of = Differences(Named(r.of)), over = Differences(Named(r.over));
      std::vector<double> ratios;
      for (std::size_t i = 0; i < of.size() && i < over.size(); ++i)
        if (over[i] > 0) ratios.push_back(of[i] / over[i]);
      m_state.counters[r.name] = Median(ratios);
    }
  }
  template <class Run>
  void Timed(const std::string& counter, Run run) {
    const double before = ChildCpuMs();
    run();
    m_runs[counter].push_back(ChildCpuMs() - before);
  }
  void AddDifference(std::string name, std::string of, std::string less) {
    m_differences.push_back({std::move(name), std::move(of), std::move(less)});
  }
  // Two differences of the same iteration share its load; figures of two benchmarks a few
  // minutes apart do not, and on a shared machine their quotient moved by a quarter.
  void AddRatio(std::string name, std::string of, std::string over) {
    m_ratios.push_back({std::move(name), std::move(of), std::move(over)});
  }

private:
  struct Difference {
    std::string name, of, less;
  };
  struct Ratio {
    std::string name, of, over;
  };
  const Difference& Named(const std::string& name) const {
    for (const Difference& d : m_differences)
      if (d.name == name) return d;
    throw std::logic_error("no difference " + name);
  }
  std::vector<double> Differences(const Difference& d) {
    const std::vector<double>& of = m_runs[d.of];
    const std::vector<double>& less = m_runs[d.less];
    std::vector<double> differences;
    for (std::size_t i = 0; i < of.size() && i < less.size(); ++i) differences.push_back(of[i] - less[i]);
    return differences;
  }
  benchmark::State& m_state;
  std::map<std::string, std::vector<double>> m_runs;
  std::vector<Difference> m_differences;
  std::vector<Ratio> m_ratios;
};

const char* const kWalk[][2] = {
    {"ROVAZAD_DATEI", "FA_DATEI"},       {"ROVAZADPOS_DATEI", "FA_POS"},   {"BESTELL_DATEI", "BE_DATEI"},
    {"BESTELLPOS_DATEI", "BE_POS"},      {"LIEFERANTEN_DATEI", "LI_DATEI"}, {"KUNDEN_DATEI", "KU_DATEI"},
    {"SERIEN_DATEI", "SE_DATEI"},        {"PROTAB_DATEI", "PROTAB"},       {"LAGER_DATEI", "LA_DATEI"},
    {"ARTIKEL_DATEI", "AK_DATEI"},       {"ANFRAGE_DATEI", "AN_DATEI"},    {"ANFRAGEPOS_DATEI", "AN_POS"},
    {"KONZEPT_DATEI", "KO_DATEI"},       {"RABATT_DATEI", "RB_DATEI"},     {"FIBU_DATEI", "FI_DATEI"},
    {"EINGANG_DATEI", "ER_DATEI"},       {"GUTSCHRIFT_DATEI", "GU_DATEI"}, {"PARTNER_DATEI", "PA_DATEI"},
    {"KASSEN_DATEI", "KA_DATEI"},        {"PLZ_DATEI", "plz"},             {"STATISTIK_DATEI", "PR_STATI"},
    {"DRUCKFELD_DATEI", "PR_Feld"},      {"NOTIZ_DATEI", "NZ_Datei"},      {"CALLERID_DATEI", "CI_Datei"},
};

// The description of a walked table: a key and six fields named after the table.
std::vector<std::string> Description(const std::string& table) {
  const std::string t = kvlib::structure::Upper(table);
  return {t + "_NR Integer", t + "_NAME varchar(30)", t + "_BETRAG decimal(16,2)", t + "_DATUM Date",
          t + "_MENGE Float",  t + "_FLAG BOOLEAN",     t + "_TEXT Blob(10,1)"};
}

class UpdateAlias {
public:
  explicit UpdateAlias(const std::string& driver = "sqlite")
      : m_alias(driver, "updbench", "TESTDB"), m_empty(driver, "updbenchleer", "LEER") {
    m_dir = m_alias.dir;
    std::filesystem::create_directories(m_dir + "/arbeit");
    std::string text;
    for (const kvbench::BenchAlias* a : {&m_alias, &m_empty}) {
      text += "[" + a->alias.name + "]\nDRIVER=" + driver + "\n";
      for (const auto& [key, value] : a->alias.params) text += key + "=" + value + "\n";
    }
    std::ofstream(m_dir + "/kvdb.cfg") << text;
    Ini(Kind());
    m_session = m_alias.NewSession();
    MakeMetafile();
  }
  ~UpdateAlias() { m_session.reset(); }

  // The kind of database TOV.INI names for a walk on this driver.
  std::string Kind() const { return m_alias.OnServer() ? "SQL-INTERBASE" : "NOSQL-PARADOX"; }

  db::Database& Db() { return m_session->OpenDatabase("TESTDB"); }
  std::unique_ptr<db::Session> NewSession() const { return m_alias.NewSession(); }

  void Ini(const std::string& kind, const std::string& metafile = "TESTDB") {
    std::ofstream(m_dir + "/arbeit/TOV.INI") << "SHARE_DIR=" << m_dir << "\r\nLOCAL_DIR=" << m_dir
                                             << "\r\nALIASSHARE=TESTDB\r\nALIASMETAFILE=" << metafile
                                             << "\r\nDATABASE=" << kind << "\r\n";
  }

  // A run that stops before the first table, yet pays what a walk pays once: the client
  // library's set-up, the attach (or the open of the SQLite file) and the first query. Its
  // metafile alias is a database without the Database table, whose absence ends the run with
  // its error. A run that stopped at the database kind instead would leave those costs to the
  // walk's difference, which would then be more than the walk.
  void StartOnlyIni() { Ini(Kind(), m_empty.alias.name); }

  // The walked tables, empty, in the start-only run's metafile database too, once a run made
  // them: the attach reads the database's schema, and one of fewer tables would leave that
  // share in the walk's difference, while the raw baseline's session-only run pays it whole.
  void MirrorTablesIntoStartOnlyDatabase() {
    const std::unique_ptr<db::Session> session = m_empty.NewSession();
    db::Database& target = session->OpenDatabase(m_empty.alias.name);
    for (const auto& entry : kWalk) target.CreateTable(Db().DescribeTable(entry[1]));
  }

  // The benchmark's own connection closed, so that its checkpoint of what it wrote is not
  // taken for the program's work.
  void CloseOwnConnection() { Db().Close(); }

  kvtest::ProgramRun Update() { return Run(KV_TOVUPDDB, {}); }

  // bench_update_raw_opens on the walked tables, or with `tables` false only its session and
  // database.
  kvtest::ProgramRun RawOpens(bool tables) {
    std::vector<std::string> arguments = {"TESTDB"};
    if (tables)
      for (const auto& entry : kWalk) arguments.emplace_back(entry[1]);
    return Run(KV_UPDATE_RAW_OPENS, std::move(arguments));
  }

  // KU_DATEI anew with `rows` rows, lacking the last `lacking` fields of its description.
  void CustomersLackingColumns(int rows, std::size_t lacking) {
    db::Database& database = Db();
    if (database.TableExists("KU_DATEI")) database.DropTable("KU_DATEI");
    db::TableDef def;
    def.name = "KU_DATEI";
    for (const std::string& line : Description("KU_DATEI")) {
      db::FieldDef f;
      f.name = kvlib::structure::LineName(line);
      if (!db::ParseColumnType(line.substr(line.find(' ') + 1), f)) throw std::runtime_error(line);
      def.fields.push_back(f);
    }
    def.fields.resize(def.fields.size() - lacking);
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {def.fields.front().name};
    def.indexes = {primary};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    const auto insert = database.PrepareSql("INSERT INTO KU_DATEI (KU_DATEI_NR, KU_DATEI_NAME) VALUES (?, ?)");
    for (int i = 1; i <= rows; ++i) {
      insert->Reset();
      insert->Bind(1, db::Value::Int(i));
      insert->Bind(2, db::Value::Text("Kunde " + std::to_string(i)));
      while (insert->Step()) {
      }
    }
    database.Commit();
  }

private:
  // A program run as tovupddb is: the same environment, directory and process wrapper.
  kvtest::ProgramRun Run(const std::string& program, std::vector<std::string> arguments) {
    Db().Close();
    kvtest::RunOptions options;
    options.arguments = std::move(arguments);
    options.environment = {{"KV_ENGINE_CONFIG", m_dir + "/kvdb.cfg"}, {"KV_UNATTENDED", "1"}};
    if (m_alias.OnServer()) {
      options.environment.emplace_back("ISC_USER", m_alias.server.user);
      options.environment.emplace_back("ISC_PASSWORD", m_alias.server.password);
    }
    options.workingDir = m_dir + "/arbeit";
    options.scripted = false;
    kvtest::ProgramRun run = kvtest::RunProgram(program, "", options);
    if (run.status != 0) throw std::runtime_error(std::filesystem::path(program).filename().string() + ": " + run.errors);
    return run;
  }

  void MakeMetafile() {
    db::TableDef def;
    def.name = "Database";
    def.fields = {{"DB_D_DATEINAME", db::ftString, 25}, {"DB_D_KEYANZAHL", db::ftInteger},
                  {"DB_D_DATEISTRUKTUR", db::ftMemo}, {"DB_D_STRUKTUR_PDX", db::ftMemo},
                  {"DB_D_STRUKTUR_SQL", db::ftMemo}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"DB_D_DATEINAME"};
    db::IndexDef byName;
    byName.name = "DB_D_Dateiname";
    byName.fields = {"DB_D_DATEINAME"};
    byName.caseInsensitive = true;
    def.indexes = {primary, byName};
    Db().CreateTable(def);
    db::TableCursor rows(*m_session, "TESTDB", "Database");
    rows.Open();
    for (const auto& entry : kWalk) {
      std::string text;
      for (const std::string& line : Description(entry[1])) text += line + "\r\n";
      rows.Insert();
      rows.SetFieldByName("DB_D_DATEINAME", db::Value::Text(entry[0]));
      rows.SetFieldByName("DB_D_KEYANZAHL", db::Value::Int(1));
      rows.SetFieldByName("DB_D_STRUKTUR_PDX", db::Value::Text(text));
      rows.SetFieldByName("DB_D_STRUKTUR_SQL", db::Value::Text(text));
      rows.Post();
    }
  }

  kvbench::BenchAlias m_alias;
  kvbench::BenchAlias m_empty;
  std::string m_dir;
  std::unique_ptr<db::Session> m_session;
};

// The 24 tables made by a first run, then runs that change nothing.
void UpdateWalkUnchanged(benchmark::State& state, const std::string& driver) {
  const auto alias = kvbench::SetUpOrSkip<UpdateAlias>(state, driver);
  if (!alias) return;
  alias->Update();
  // A walk that still finds something to change (or to report) measures more than the walk.
  if (alias->Update().errors.find("Meldung") != std::string::npos) {
    state.SkipWithError("the second run still reports or changes something");
    return;
  }
  alias->MirrorTablesIntoStartOnlyDatabase();
  UpdateCpu cpu(state);
  cpu.AddDifference("walk_cpu_ms", "update_cpu_ms", "start_only_cpu_ms");
  cpu.AddDifference("raw_cold_cpu_ms", "raw_opens_cpu_ms", "session_only_cpu_ms");
  cpu.AddRatio("walk_over_raw", "walk_cpu_ms", "raw_cold_cpu_ms");
  for (auto _ : state) {
    state.PauseTiming();
    alias->StartOnlyIni();
    cpu.Timed("start_only_cpu_ms", [&] { alias->Update(); });
    alias->Ini(alias->Kind());
    // The cold baseline of BM_RawOpensAndDescribeCold beside each walk, under its load.
    cpu.Timed("session_only_cpu_ms", [&] { alias->RawOpens(false); });
    cpu.Timed("raw_opens_cpu_ms", [&] { alias->RawOpens(true); });
    state.ResumeTiming();
    cpu.Timed("update_cpu_ms", [&] { alias->Update(); });
  }
}
void BM_UpdateWalkUnchanged(benchmark::State& state) { UpdateWalkUnchanged(state, "sqlite"); }
BENCHMARK(BM_UpdateWalkUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_UpdateWalkUnchangedFirebird(benchmark::State& state) { UpdateWalkUnchanged(state, "firebird"); }
BENCHMARK(BM_UpdateWalkUnchangedFirebird)->Unit(benchmark::kMillisecond)->Iterations(10);

void UpdateStartOnly(benchmark::State& state, const std::string& driver) {
  const auto alias = kvbench::SetUpOrSkip<UpdateAlias>(state, driver);
  if (!alias) return;
  alias->Update();
  alias->MirrorTablesIntoStartOnlyDatabase();
  alias->StartOnlyIni();
  UpdateCpu cpu(state);
  for (auto _ : state) cpu.Timed("update_cpu_ms", [&] { alias->Update(); });
}
void BM_UpdateStartOnly(benchmark::State& state) { UpdateStartOnly(state, "sqlite"); }
BENCHMARK(BM_UpdateStartOnly)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_UpdateStartOnlyFirebird(benchmark::State& state) { UpdateStartOnly(state, "firebird"); }
BENCHMARK(BM_UpdateStartOnlyFirebird)->Unit(benchmark::kMillisecond)->Iterations(10);

// The baseline of the walk: what it must do at least, in a session of its own as a run has.
void RawOpensAndDescribe(benchmark::State& state, const std::string& driver) {
  const auto alias = kvbench::SetUpOrSkip<UpdateAlias>(state, driver);
  if (!alias) return;
  alias->Update();
  for (auto _ : state) {
    const std::unique_ptr<db::Session> session = alias->NewSession();
    for (const auto& entry : kWalk) {
      db::TableCursor cursor(*session, "TESTDB", entry[1]);
      cursor.Open();
      db::TableDef def = session->OpenDatabase("TESTDB").DescribeTable(entry[1]);
      benchmark::DoNotOptimize(def);
    }
  }
}
void BM_RawOpensAndDescribe(benchmark::State& state) { RawOpensAndDescribe(state, "sqlite"); }
BENCHMARK(BM_RawOpensAndDescribe)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_RawOpensAndDescribeFirebird(benchmark::State& state) { RawOpensAndDescribe(state, "firebird"); }
BENCHMARK(BM_RawOpensAndDescribeFirebird)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same baseline measured as the walk is: a fresh process that opens, describes and ends,
// less one that only opens its session and database (raw_cold_cpu_ms = raw_opens_cpu_ms -
// session_only_cpu_ms). The hot loop above runs with code, the engine's globals and the
// allocator warm, where the walk runs once in a new process and pays its first calls, page
// faults and lazy binding; only a cold baseline compares like with like.
void RawOpensAndDescribeCold(benchmark::State& state, const std::string& driver) {
  const auto alias = kvbench::SetUpOrSkip<UpdateAlias>(state, driver);
  if (!alias) return;
  alias->Update();
  UpdateCpu cpu(state);
  cpu.AddDifference("raw_cold_cpu_ms", "raw_opens_cpu_ms", "session_only_cpu_ms");
  for (auto _ : state) {
    state.PauseTiming();
    cpu.Timed("session_only_cpu_ms", [&] { alias->RawOpens(false); });
    state.ResumeTiming();
    cpu.Timed("raw_opens_cpu_ms", [&] { alias->RawOpens(true); });
  }
}
void BM_RawOpensAndDescribeCold(benchmark::State& state) { RawOpensAndDescribeCold(state, "sqlite"); }
BENCHMARK(BM_RawOpensAndDescribeCold)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_RawOpensAndDescribeColdFirebird(benchmark::State& state) { RawOpensAndDescribeCold(state, "firebird"); }
BENCHMARK(BM_RawOpensAndDescribeColdFirebird)->Unit(benchmark::kMillisecond)->Iterations(10);

// The walk over the same rows when the table already has every column, on its own
// (BM_UpdateAddsTwoColumns runs it beside each of its runs as its baseline).
void BM_UpdateWalkOverLargeCustomers(benchmark::State& state) {
  UpdateAlias alias;
  alias.Update();
  UpdateCpu cpu(state);
  for (auto _ : state) {
    state.PauseTiming();
    alias.CustomersLackingColumns(static_cast<int>(state.range(0)), 0);
    alias.CloseOwnConnection();
    state.ResumeTiming();
    cpu.Timed("update_cpu_ms", [&] { alias.Update(); });
  }
}
BENCHMARK(BM_UpdateWalkOverLargeCustomers)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UpdateAddsTwoColumns(benchmark::State& state) {
  UpdateAlias alias;
  alias.Update();
  UpdateCpu cpu(state);
  cpu.AddDifference("added_columns_cpu_ms", "update_cpu_ms", "walk_over_large_cpu_ms");
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    alias.CustomersLackingColumns(rows, 0);
    alias.CloseOwnConnection();
    cpu.Timed("walk_over_large_cpu_ms", [&] { alias.Update(); });
    alias.CustomersLackingColumns(rows, 2);
    alias.CloseOwnConnection();
    state.ResumeTiming();
    cpu.Timed("update_cpu_ms", [&] { alias.Update(); });
  }
}
BENCHMARK(BM_UpdateAddsTwoColumns)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AlterTableAddsTwoColumns(benchmark::State& state) {
  UpdateAlias alias;
  alias.Update();
  const std::vector<std::string> lines = Description("KU_DATEI");
  std::vector<db::AlterClause> clauses;
  for (std::size_t i = lines.size() - 2; i < lines.size(); ++i) {
    db::AlterClause c;
    c.add = true;
    c.field.name = kvlib::structure::LineName(lines[i]);
    if (!db::ParseColumnType(lines[i].substr(lines[i].find(' ') + 1), c.field)) throw std::runtime_error(lines[i]);
    clauses.push_back(c);
  }
  for (auto _ : state) {
    state.PauseTiming();
    alias.CustomersLackingColumns(static_cast<int>(state.range(0)), 2);
    state.ResumeTiming();
    alias.Db().AlterTable("KU_DATEI", clauses);
    // A run ends with its connection closed, which folds what the statement wrote into the file.
    alias.CloseOwnConnection();
  }
}
BENCHMARK(BM_AlterTableAddsTwoColumns)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
