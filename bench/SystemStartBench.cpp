// The system start and the chain around it, through the test program kvsystemstart in a
// scratch installation (the program as "tov", HAUPTMEN's stand-in in the shared directory),
// against the engine's own calls in this process:
//   SystemStart         gl_ladesysteminidatei on SQLite, run again by "Neu starten": a run
//                       of kStartsPerRun starts less a run of none, divided by kStartsPerRun;
//   StartBaseline       18 raw opens plus reading TOV.INI, TOV-LTZ.INI and TOVDATEI.INI;
//   ChainCloseReopen    hauptmenue -> HAUPTMEN -> hauptmenue on Firebird, with the files closed
//                       before each chain and the 17 reopened by gl_opendatabase (per round);
//   BareChain           the same round on a Paradox installation (SQLite), which keeps its
//                       files open;
//   RawOpens17          the 17 files' tables opened on the Firebird server.
// The raw opens go through the aliases the start gives the files (TOVKUNDE, TOVLIEFER,
// TOVARTIKEL, TOVLAGER beside TOVDATEN and TOVLOKAL), over connections already made, as the
// starts after the first and gl_opendatabase open them, and read each table's first row as a
// data file's open does. A program run reports, beside its time, the CPU time of the program
// (child_cpu_ms, per step), to be set against the raw opens' CPU time; the server's share is
// in neither.
// The Firebird half needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read the SYSDBA
// password; without them it is skipped with the reason.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchAlias.h"
#include "db/Database.h"
#include "db/TableCursor.h"
#include "install/Install.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartsPerRun = 20;
constexpr int kRoundsPerRun = 10;

// The start's eighteen data files; PLZ_DATEI is named but not opened.
const std::set<std::string> kStartFiles = {
    "KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "PROTAB_DATEI",    "PLZ_DATEI",        "ARTIKEL_DATEI", "ROVAZAD_DATEI",
    "ROVAZADPOS_DATEI", "BESTELL_DATEI", "BESTELLPOS_DATEI", "DRUCKFELD_DATEI", "STATISTIK_DATEI", "LAGER_DATEI",
    "SERIEN_DATEI",  "ANFRAGE_DATEI",     "ANFRAGEPOS_DATEI", "RABATT_DATEI",     "FIBU_DATEI",    "PARTNER_DATEI"};

// The aliases that override the shared one, each with the data files the start opens on it.
const std::vector<std::pair<std::string, std::set<std::string>>> kOwnAliases = {
    {"TOVKUNDE", {"KUNDEN_DATEI", "PARTNER_DATEI"}},
    {"TOVLIEFER", {"LIEFERANTEN_DATEI"}},
    {"TOVARTIKEL", {"ARTIKEL_DATEI"}},
    {"TOVLAGER", {"LAGER_DATEI"}}};

std::string StartAliasOf(const std::string& dataFile, const std::string& alias) {
  for (const auto& [own, files] : kOwnAliases)
    if (files.count(dataFile) != 0) return own;
  return alias;
}

double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string StartBenchText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One installation of the start program: the shared alias TOVDATEN (and the four that
// override it) on the benchmark's alias, TOVLOKAL in LOKAL, the tables of the eighteen files,
// a few PROTAB rows and settings files with a line for every kind of key.
class StartInstallation {
public:
  explicit StartInstallation(const std::string& driver) : m_alias(driver, "systemstart_bench", "TOVDATEN") {
    root = m_alias.dir + "/inst";
    fs::create_directories(root + "/DATEN");
    fs::create_directories(root + "/LOKAL");
    fs::copy_file(KV_SYSTEMSTART, root + "/tov");
    fs::copy_file(KV_SYSTEMSTART_JET, root + "/DATEN/systemstart.jet");
    fs::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");

    db::AliasDef local;
    local.name = "TOVLOKAL";
    local.driver = "sqlite";
    local.params["PATH"] = root + "/LOKAL";
    m_alias.config.AddAlias(local);
    for (const auto& own : kOwnAliases) {
      db::AliasDef alias = m_alias.alias;
      alias.name = own.first;
      m_alias.config.AddAlias(alias);
    }
    session = m_alias.NewSession();
    if (m_alias.OnServer())
      for (const auto& own : kOwnAliases) session->GetDatabase(own.first).SetParam("PASSWORD", m_alias.server.password);
    for (const auto& entry : kv::install::ReadTableEntries(StartBenchText(KV_DATABASE_ROWS))) {
      if (kStartFiles.count(entry.dataFile) == 0) continue;
      const db::TableDef def = kv::install::TableDefOf(entry);
      session->OpenDatabase(entry.alias).CreateTable(def);
      tables.push_back({StartAliasOf(entry.dataFile, entry.alias), def.name, entry.dataFile});
    }
    Shared().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERNAME) VALUES (2, 'Erika Muster')");
    Shared().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT8) VALUES (5, 'Gruss')");
    Shared().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL11, PROTAB_TEXT10) VALUES (6, 1.5, 'C:\\ABLAGE\\')");
    Shared().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT10) VALUES (20, 'info@muster.de')");

    std::string text;
    for (const char* name : {"TOVDATEN", "TOVKUNDE", "TOVARTIKEL", "TOVLAGER", "TOVLIEFER"}) {
      text += std::string("[") + name + "]\nDRIVER=" + driver + "\n";
      for (const auto& [key, value] : m_alias.alias.params) text += key + "=" + value + "\n";
    }
    text += "[TOVLOKAL]\nDRIVER=sqlite\nPATH=" + root + "/LOKAL\n";
    Write("kvdb.cfg", text);
    // The server's login reaches the program only through the installation's login file.
    std::string login = "DEFAULT_USER=2\n";
    if (m_alias.OnServer()) login += "SQL_USER=" + m_alias.server.user + "\nSQL_PASSWORD=" + m_alias.server.password + "\n";
    Write("tovlogin.cfg", login);
    chmod((root + "/tovlogin.cfg").c_str(), 0600);

    Write("TOV.INI", std::string("[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\n") +
                         "WINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\nDATABASE=" +
                         (m_alias.OnServer() ? "SQL-INTERBASE" : "NOSQL-PARADOX") +
                         "\r\nALIASKUNDE=TOVKUNDE\r\nALIASARTIKEL=TOVARTIKEL\r\nALIASLAGER=TOVLAGER\r\n"
                         "ALIASLIEFERANT=TOVLIEFER\r\nUSERNAME=  Muster GmbH  \r\nFAXDEVICE=Fax 1\r\n");
    Write("LOKAL/TOV.INI", "FAXDEVICE=Fax Lokal\r\nUSERNAME=Lokal\r\n");
    Write("LOKAL/TOV-LTZ.INI", "Kunde=  10001 Meier  \r\nARTIKEL=A-7\r\nROVAZAD=F-1\r\nANGEBOT=AN-2\r\n"
                               "LIEFERANT=L-4\r\nBESTELLUNG=B-5\r\nINTERESSENT=I-6\r\nEINGANGSRECHNUNG=E-7\r\n");
    Write("LOKAL/TOVDATEI.INI", "kunden_datei=KU_DATEI\r\nRabatt_Datei:RB_DATEI\r\n");
  }
  // The session goes first; the alias drops the server's database after it.
  ~StartInstallation() { session.reset(); }

  db::Database& Shared() { return session->OpenDatabase("TOVDATEN"); }

  struct Took {
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // the program's CPU time
  };
  // One run of the program through the script.
  Took Run(const std::string& script) const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    const double cpuBefore = ChildCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run = kvtest::RunProgram(root + "/tov", script, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    if (run.status != 0 || run.output.find("error") != std::string::npos || run.output.find("message") != std::string::npos)
      throw std::runtime_error("tov: " + run.output + run.errors);
    return {took.count(), ChildCpuSeconds() - cpuBefore};
  }

  // The start's tables opened through its aliases, each first row read; PLZ_DATEI only when
  // asked for (the start names it, gl_opendatabase does not). The session's connections stay.
  void OpenTables(bool withPlz) {
    std::vector<std::unique_ptr<db::TableCursor>> open;
    for (const StartTable& file : tables) {
      if (!withPlz && file.dataFile == "PLZ_DATEI") continue;
      open.push_back(std::make_unique<db::TableCursor>(*session, file.alias, file.table));
      open.back()->Open();
      if (!open.back()->IsEmpty()) benchmark::DoNotOptimize(open.back()->Field(0));
    }
  }

  std::string root;
  std::unique_ptr<db::Session> session;
  struct StartTable {
    std::string alias, table, dataFile;
  };
  std::vector<StartTable> tables;

private:
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }

  kvbench::BenchAlias m_alias;
};

// A run of `count` times the script's step less a run of none, per step.
void ProgramSteps(benchmark::State& state, const char* driver, const std::string& prefix, const std::string& step,
                  int count) {
  try {
    StartInstallation installation(driver);
    std::string script = prefix;
    for (int i = 0; i < count; ++i) script += step;
    installation.Run(prefix);  // warm the page cache and the server
    double cpu = 0;
    for (auto _ : state) {
      const StartInstallation::Took none = installation.Run(prefix);
      const StartInstallation::Took all = installation.Run(script);
      state.SetIterationTime((all.seconds - none.seconds) / count);
      cpu += (all.cpuSeconds - none.cpuSeconds) / count;
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_SystemStart(benchmark::State& state) {
  ProgramSteps(state, "sqlite", "", "click hauptmenue___b_neustart\n", kStartsPerRun);
}
BENCHMARK(BM_SystemStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine's part of a start: the settings files read whole, every table opened.
void BM_StartBaseline(benchmark::State& state) {
  try {
    StartInstallation installation("sqlite");
    const std::string local = installation.root + "/LOKAL/";
    installation.OpenTables(true);  // the connections, as the first start made them
    for (auto _ : state) {
      std::size_t bytes = 0;
      for (const char* file : {"TOV.INI", "TOV-LTZ.INI", "TOVDATEI.INI"}) bytes += StartBenchText(local + file).size();
      benchmark::DoNotOptimize(bytes);
      installation.OpenTables(true);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_StartBaseline)->Unit(benchmark::kMillisecond);

const char* const kChainPrefix = "set var v_alpha5 systemstart\n";
const char* const kChainRound = "click hauptmenue___b_weiter\n";

void BM_ChainCloseReopen(benchmark::State& state) {
  if (std::getenv("KV_FIREBIRD_HOST") == nullptr) {
    state.SkipWithError("KV_FIREBIRD_HOST is not set (scripts/firebird)");
    return;
  }
  ProgramSteps(state, "firebird", kChainPrefix, kChainRound, kRoundsPerRun);
}
BENCHMARK(BM_ChainCloseReopen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareChain(benchmark::State& state) { ProgramSteps(state, "sqlite", kChainPrefix, kChainRound, kRoundsPerRun); }
BENCHMARK(BM_BareChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawOpens17(benchmark::State& state) {
  if (std::getenv("KV_FIREBIRD_HOST") == nullptr) {
    state.SkipWithError("KV_FIREBIRD_HOST is not set (scripts/firebird)");
    return;
  }
  try {
    StartInstallation installation("firebird");
    installation.OpenTables(false);  // the connections, which a chain keeps
    for (auto _ : state) installation.OpenTables(false);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawOpens17)->Unit(benchmark::kMillisecond);

}  // namespace
