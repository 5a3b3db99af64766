// A scratch installation of tov with the main menu for the benchmarks that run programs
// through the test driver: the tables named made, a user who logs in with the password, the
// configuration tov reads, and timed runs of tov with a script.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchAlias.h"
#include "db/Database.h"
#include "install/Install.h"
#include "library/Password.h"
#include "support/ProgramRun.h"

namespace kvbench {

// CPU seconds (user and system) of this process's children that have ended so far.
inline double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The tables of the main menu's login, reminders and notes, with the extra ones named.
inline std::set<std::string> MenuDataFiles(std::initializer_list<std::string> extra) {
  std::set<std::string> files = {"KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "PROTAB_DATEI",     "ARTIKEL_DATEI",
                                 "ROVAZAD_DATEI", "ROVAZADPOS_DATEI",  "BESTELL_DATEI",    "BESTELLPOS_DATEI",
                                 "DRUCKFELD_DATEI", "STATISTIK_DATEI", "LAGER_DATEI",      "SERIEN_DATEI",
                                 "ANFRAGE_DATEI", "ANFRAGEPOS_DATEI",  "RABATT_DATEI",     "FIBU_DATEI",
                                 "PARTNER_DATEI", "NOTIZ_DATEI"};
  files.insert(extra.begin(), extra.end());
  return files;
}

struct InstallationOptions {
  std::string driver = "sqlite";
  std::string stem;                   // names the temporary directory
  std::set<std::string> dataFiles;    // the tables made, by their data file
  std::vector<std::pair<std::string, std::string>> programs;  // program file, path below DATEN
  std::string password;
  int loginRow = 2;
  std::optional<int> loginHierarchy;  // none: the column is left empty
  std::string iniExtra;               // lines of TOV.INI after DATABASE=
};

class ProgramInstallation {
public:
  explicit ProgramInstallation(const InstallationOptions& options)
      : m_options(options), m_alias(options.driver, options.stem, "TOVDATEN") {
    root = m_alias.dir + "/inst";
    // windows stands for C:\WINDOWS, where the login keeps TOVPFAD.INI.
    for (const char* dir : {"/DATEN", "/LOKAL", "/windows"}) std::filesystem::create_directories(root + dir);
    std::filesystem::copy_file(KV_TOV, root + "/tov");
    std::filesystem::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    for (const auto& [file, target] : options.programs) std::filesystem::copy_file(file, root + "/DATEN/" + target);
    db::AliasDef local;
    local.name = "TOVLOKAL";
    local.driver = "sqlite";
    local.params["PATH"] = root + "/LOKAL";
    m_alias.config.AddAlias(local);
    session = m_alias.NewSession();
    std::ifstream rows(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rowsText;
    rowsText << rows.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rowsText.str()))
      if (options.dataFiles.count(entry.dataFile) != 0)
        session->OpenDatabase(entry.alias).CreateTable(kv::install::TableDefOf(entry));
    const std::string hash = kvmod::HashPassword(options.password);
    if (options.loginHierarchy)
      Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERHIRACHIE, "
                   "PROTAB_USERPASSWORT) VALUES (?, 'erika', 'Erika', ?, ?)",
                   {db::Value::Int(options.loginRow), db::Value::Int(*options.loginHierarchy), db::Value::Text(hash)});
    else
      Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERPASSWORT) "
                   "VALUES (?, 'erika', 'Erika', ?)",
                   {db::Value::Int(options.loginRow), db::Value::Text(hash)});
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVKUNDE", "TOVARTIKEL", "TOVLAGER", "TOVLIEFER"}) {
      text += std::string("[") + name + "]\nDRIVER=" + options.driver + "\n";
      for (const auto& [key, value] : m_alias.alias.params) text += key + "=" + value + "\n";
    }
    text += "[TOVLOKAL]\nDRIVER=sqlite\nPATH=" + root + "/LOKAL\n";
    Write("kvdb.cfg", text);
    // The local tables are this version's: the main menu's first start leaves them alone.
    Write("LOKAL/VERSION.CHK", "korvane v4.13b\r\n");
    std::string login = "DEFAULT_USER=" + std::to_string(options.loginRow) + "\n";
    if (m_alias.OnServer()) login += "SQL_USER=" + m_alias.server.user + "\nSQL_PASSWORD=" + m_alias.server.password + "\n";
    Write("tovlogin.cfg", login);
    chmod((root + "/tovlogin.cfg").c_str(), 0600);
    Write("TOV.INI", std::string("[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\n"
                                 "WINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\nDATABASE=") +
                         (m_alias.OnServer() ? "SQL-INTERBASE" : "NOSQL-PARADOX") + "\r\n" + options.iniExtra);
  }
  ~ProgramInstallation() { session.reset(); }

  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }

  // A session of its own, whose connections start without cached pages as tov's do.
  std::unique_ptr<db::Session> NewSession() const { return m_alias.NewSession(); }

  // The steps that log the user in.
  std::string LoginSteps() const {
    return "set text zugangsmodell___v_alpha1 erika\nraise zugangsmodell___v_alpha1 Exit\n"
           "set text zugangsmodell___v_alpha2 " +
           m_options.password + "\nclick zugangsmodell___b_zugangsmodell_ok\n";
  }

  // Seconds of one run of tov with the whole script; a run that fails or reports an error (or,
  // with messagesFail, shows a message) throws.
  double RunScript(const std::string& script, bool messagesFail) const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    const double cpuBefore = ChildCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run = kvtest::RunProgram(root + "/tov", script, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    lastRunCpuSeconds = ChildCpuSeconds() - cpuBefore;
    if (run.status != 0 || run.output.find("error") != std::string::npos ||
        (messagesFail && run.output.find("message") != std::string::npos))
      throw std::runtime_error("tov: " + run.output + run.errors);
    return took.count();
  }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string root;
  std::unique_ptr<db::Session> session;
  // The CPU seconds of the last run: on a loaded machine steadier than its wall time, for runs
  // that wait for no disk or server.
  mutable double lastRunCpuSeconds = 0;

private:
  InstallationOptions m_options;
  BenchAlias m_alias;
};

}  // namespace kvbench
