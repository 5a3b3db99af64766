// A scratch installation for driver runs of a program as the first of a run, on SQLite or on
// the Firebird test server: root/tov beside kvdb.cfg, the owner-only tovlogin.cfg and
// TOV.INI, with the shared directory DATEN/ (C:\DATEN), the local LOKAL/ (C:\LOKAL) and the
// Windows directory windows/. The tables the system start opens are made from the
// installation's table list: the shared ones on the test's database, which the shared alias
// and the four overriding it all name, the local ones on SQLite in LOKAL/. They are made once
// for all tests of the program and copied into each installation (support/TableTemplates.h).
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "support/TableTemplates.h"

namespace kvtest {

inline std::string InstalledFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The data files the system start opens.
inline const std::set<std::string>& StartTables() {
  static const std::set<std::string> tables = {
      "KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "PROTAB_DATEI",    "ARTIKEL_DATEI",   "ROVAZAD_DATEI", "ROVAZADPOS_DATEI",
      "BESTELL_DATEI", "BESTELLPOS_DATEI",  "DRUCKFELD_DATEI", "STATISTIK_DATEI", "LAGER_DATEI",   "SERIEN_DATEI",
      "ANFRAGE_DATEI", "ANFRAGEPOS_DATEI",  "RABATT_DATEI",    "FIBU_DATEI",      "PARTNER_DATEI"};
  return tables;
}

// Creates the start tables of tableRows in the session: the local ones on LOCALDB, the shared
// ones on TESTDB.
inline void CreateStartTables(db::Session& session, const std::string& tableRows) {
  for (const auto& entry : kv::install::ReadTableEntries(InstalledFileText(tableRows)))
    if (StartTables().count(entry.dataFile) != 0)
      session.OpenDatabase(entry.alias == "TOVLOKAL" ? "LOCALDB" : "TESTDB").CreateTable(kv::install::TableDefOf(entry));
}

// The cost the installations hash their users' passwords with: libsodium's least
// (support/TestPassword.h), since every case's start checks one. A production login file names
// none.
inline constexpr unsigned long kTestPasswordPasses = 1;
inline constexpr unsigned long kTestPasswordKiB = 8;

class ScratchInstallation : public ::testing::TestWithParam<const char*>, protected TemplateAlias {
protected:
  // The title tov gives itself, which its version marker VERSION.CHK holds.
  static constexpr const char* kTovTitle = "korvane v4.13b";

  // The installation with `program` as its tov; false when the driver is skipped or failed.
  bool SetUpInstallation(const char* prefix, const std::string& program, const std::string& tableRows) {
    SetUpAliasWithTables(
        GetParam(), prefix, "start", tableRows, [&](db::Session& s) { CreateStartTables(s, tableRows); }, false);
    if (IsSkipped() || HasFatalFailure()) return false;
    m_tableRows = tableRows;
    root = dir + "/inst";
    std::filesystem::create_directories(root + "/DATEN");
    std::filesystem::create_directories(root + "/LOKAL");
    std::filesystem::create_directories(root + "/windows");  // C:\WINDOWS
    std::filesystem::copy_file(program, root + "/tov");

    CopyFiles(tablesTemplate + "/local", root + "/LOKAL");
    // The local tables are this version's: the main menu's first start leaves them alone.
    Write("LOKAL/VERSION.CHK", std::string(kTovTitle) + "\r\n");
    config.AddAlias(SqliteAlias("LOCALDB", root + "/LOKAL"));
    session = NewSession();
    session->OpenDatabase("LOCALDB");
    session->OpenDatabase("TESTDB");

    const db::AliasDef& shared = *config.FindAlias("TESTDB");
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVKUNDE", "TOVARTIKEL", "TOVLAGER", "TOVLIEFER"}) {
      text += std::string("[") + name + "]\nDRIVER=" + shared.driver + "\n";
      for (const auto& [key, value] : shared.params) text += key + "=" + value + "\n";
    }
    text += "[TOVLOKAL]\nDRIVER=sqlite\nPATH=" + root + "/LOKAL\n";
    Write("kvdb.cfg", text);
    return true;
  }
  void TearDown() override {
    session.reset();
    TearDownAlias();
  }

  bool Sql() const { return std::string(GetParam()) == "firebird"; }
  db::Database& Db() { return session->OpenDatabase("TESTDB"); }

  enum class PasswordCostLines { Test, None };

  // The installation's login file, with the server's login on Firebird and the test's
  // password cost.
  void WriteLogin(const std::string& lines, bool withServer = true, PasswordCostLines cost = PasswordCostLines::Test) {
    std::string text = lines;
    if (cost == PasswordCostLines::Test)
      text += "PASSWORD_PASSES=" + std::to_string(kTestPasswordPasses) + "\nPASSWORD_MEMORY=" +
              std::to_string(kTestPasswordKiB) + "\n";
    if (withServer && !ServerPassword().empty())
      text += "SQL_USER=" + config.FindAlias("TESTDB")->Param("USER NAME") + "\nSQL_PASSWORD=" + ServerPassword() + "\n";
    const std::string file = root + "/tovlogin.cfg";
    Write("tovlogin.cfg", text);
    chmod(file.c_str(), 0600);
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(root + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& relative) const { return InstalledFileText(root + "/" + relative); }

  // TOV.INI of the program directory for this driver, with more lines.
  std::string Settings(const std::string& more = "") const {
    return std::string("[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\nWINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\n") +
           "DATABASE=" + (Sql() ? "SQL-INTERBASE" : "NOSQL-PARADOX") + "\r\n" + more;
  }
  // More tables of the installation's list than the start's, on the test's database.
  void CreateTables(const std::set<std::string>& dataFiles) {
    for (const auto& entry : kv::install::ReadTableEntries(InstalledFileText(m_tableRows)))
      if (dataFiles.count(entry.dataFile) != 0) Db().CreateTable(kv::install::TableDefOf(entry));
  }
  // Row n of PROTAB with the given columns' values.
  void AddProtab(int n, const std::string& columns, const std::vector<db::Value>& values) {
    std::string marks = "?";
    for (std::size_t i = 0; i < values.size(); ++i) marks += ", ?";
    std::vector<db::Value> all = {db::Value::Int(n)};
    all.insert(all.end(), values.begin(), values.end());
    Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, " + columns + ") VALUES (" + marks + ")", all);
  }

  // tov run by the test driver in the installation, with its engine configuration.
  ProgramRun RunInstalled(const std::string& script, std::vector<std::string> arguments = {}) const {
    RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.arguments = std::move(arguments);
    options.workingDir = root;
    return RunProgram(root + "/tov", script, options);
  }

  std::unique_ptr<db::Session> session;
  std::string root;

private:
  std::string m_tableRows;  // the installation's list of tables
};

}  // namespace kvtest
