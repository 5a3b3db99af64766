// The main menu's return road, through tov in a scratch installation (SQLite) with the
// customer program's stand-in as KUNDEN.JET, which returns at once; every run logs in first:
//   MenuReturnRoad   the "Kunden" button, the chain into the stand-in, its return and the
//                    menu's return road up to the enabled menu (per round): a run of
//                    kRoundsPerRun rounds less a run of none, divided by kRoundsPerRun.
// Its baseline is bench_system_start's BM_BareChain, the run-time's chain round on the same
// kind of installation.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BenchAlias.h"
#include "db/Database.h"
#include "install/Install.h"
#include "library/Password.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRoundsPerRun = 10;
constexpr const char* kMenuBenchPassword = "Bank-Menue-1";

const std::set<std::string> kMenuBenchFiles = {
    "KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "PROTAB_DATEI",    "ARTIKEL_DATEI",   "ROVAZAD_DATEI", "ROVAZADPOS_DATEI",
    "BESTELL_DATEI", "BESTELLPOS_DATEI",  "DRUCKFELD_DATEI", "STATISTIK_DATEI", "LAGER_DATEI",   "SERIEN_DATEI",
    "ANFRAGE_DATEI", "ANFRAGEPOS_DATEI",  "RABATT_DATEI",    "FIBU_DATEI",      "PARTNER_DATEI", "NOTIZ_DATEI"};

std::string MenuBenchText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MenuInstallation {
public:
  MenuInstallation() : m_alias("sqlite", "mainmenu_bench", "TOVDATEN") {
    root = m_alias.dir + "/inst";
    fs::create_directories(root + "/DATEN");
    fs::create_directories(root + "/LOKAL");
    fs::create_directories(root + "/windows");  // C:\WINDOWS, where the login keeps TOVPFAD.INI
    fs::copy_file(KV_TOV, root + "/tov");
    fs::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    fs::copy_file(KV_KUNDEN_JET, root + "/DATEN/KUNDEN.JET");
    db::AliasDef local;
    local.name = "TOVLOKAL";
    local.driver = "sqlite";
    local.params["PATH"] = root + "/LOKAL";
    m_alias.config.AddAlias(local);
    session = m_alias.NewSession();
    for (const auto& entry : kv::install::ReadTableEntries(MenuBenchText(KV_DATABASE_ROWS)))
      if (kMenuBenchFiles.count(entry.dataFile) != 0)
        session->OpenDatabase(entry.alias).CreateTable(kv::install::TableDefOf(entry));
    session->OpenDatabase("TOVDATEN")
        .ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERPASSWORT) "
                 "VALUES (2, 'erika', 'Erika', ?)",
                 {db::Value::Text(kvmod::HashPassword(kMenuBenchPassword))});
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVKUNDE", "TOVARTIKEL", "TOVLAGER", "TOVLIEFER"}) {
      text += std::string("[") + name + "]\nDRIVER=sqlite\n";
      for (const auto& [key, value] : m_alias.alias.params) text += key + "=" + value + "\n";
    }
    text += "[TOVLOKAL]\nDRIVER=sqlite\nPATH=" + root + "/LOKAL\n";
    Write("kvdb.cfg", text);
    Write("tovlogin.cfg", "DEFAULT_USER=2\n");
    chmod((root + "/tovlogin.cfg").c_str(), 0600);
    Write("TOV.INI", "[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\nWINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\n"
                     "DATABASE=NOSQL-PARADOX\r\n");
  }
  ~MenuInstallation() { session.reset(); }

  double Run(const std::string& script) const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    const auto begin = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run = kvtest::RunProgram(root + "/tov", script, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    if (run.status != 0 || run.output.find("error") != std::string::npos || run.output.find("message") != std::string::npos)
      throw std::runtime_error("tov: " + run.output + run.errors);
    return took.count();
  }

  std::string root;
  std::unique_ptr<db::Session> session;

private:
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }

  kvbench::BenchAlias m_alias;
};

void BM_MenuReturnRoad(benchmark::State& state) {
  try {
    MenuInstallation installation;
    const std::string prefix = std::string("set text zugangsmodell___v_alpha1 erika\nraise zugangsmodell___v_alpha1 Exit\n"
                                           "set text zugangsmodell___v_alpha2 ") +
                               kMenuBenchPassword + "\nclick zugangsmodell___b_zugangsmodell_ok\nset var v_alpha5 ZURUECK\n";
    std::string script = prefix;
    for (int i = 0; i < kRoundsPerRun; ++i) script += "click hauptmenue___hm_b_kunden\n";
    installation.Run(prefix);
    for (auto _ : state) {
      const double none = installation.Run(prefix);
      const double all = installation.Run(script);
      state.SetIterationTime((all - none) / kRoundsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_MenuReturnRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
