// tovupddb run by the test driver on alias TESTDB of either driver: TOV.INI in the run's
// working directory names TESTDB as the shared and the metafile alias and the database kind
// of the driver (SQLite plays the Paradox tables); Database.db holds the descriptions the
// test writes. A Firebird run takes its login from ISC_USER and ISC_PASSWORD.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/structure/Structure.h"
#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"

namespace updatetest {

// One data file of the walk and the description the test gives it.
struct Described {
  std::string dataFile;  // v_datendatei
  std::string table;     // as the definitions form names it
  int keyCount = 1;
  std::vector<std::string> lines;
};

// The 24 data files with small descriptions of their own: the first key field as the
// dictionary names it, further keys and fields named after the table.
std::vector<Described> WalkDescriptions();

inline constexpr const char* kClosing =
    "Die Dateistruktur Ihrer Datendateien wurde gem\xE4\xDF der aktuellen Programmvorgabe ver\xE4ndert.";

class UpdateFixture : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    workDir = dir + "/arbeit";
    std::filesystem::create_directories(workDir);
    CreateMetafile();
    WriteEngineConfig();
    WriteIni("");
  }

  bool Firebird() const { return GetParam() == "firebird"; }
  std::string Kind() const { return Firebird() ? "SQL-INTERBASE" : "NOSQL-PARADOX"; }

  // TOV.INI with the test's alias and kind; `lines` come after (a later line wins).
  void WriteIni(const std::string& lines) { WriteIniAt(workDir + "/TOV.INI", lines); }
  void WriteIniAt(const std::string& path, const std::string& lines) {
    std::ofstream(path, std::ios::binary) << "SHARE_DIR=" << dir << "\r\nLOCAL_DIR=" << dir
                                          << "\r\nALIASSHARE=TESTDB\r\nDATABASE=" << Kind() << "\r\n" << lines;
  }

  void CreateMetafile();
  // A row of Database.db; both descriptions get the same lines.
  void AddRow(const std::string& name, int keyCount, const std::string& pdx, const std::string& sql);
  void AddRow(const Described& d);
  void AddRows(const std::vector<Described>& all) {
    for (const Described& d : all) AddRow(d);
  }

  // The update, once; the test's own connection is closed meanwhile, so that the program
  // alters what no one else holds.
  kvtest::ProgramRun Update();

  db::TableDef Describe(const std::string& table) { return Db().DescribeTable(kvlib::structure::TableWithoutExtension(table)); }
  bool Exists(const std::string& table) { return Db().TableExists(kvlib::structure::TableWithoutExtension(table)); }
  int CountRows(const std::string& table);

  std::string workDir;
};

// The lines of a transcript that are messages.
std::vector<std::string> Messages(const std::string& transcript);

}  // namespace updatetest
