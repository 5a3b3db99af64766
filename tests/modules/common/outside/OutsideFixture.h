// The outside test program "aussen" (kvaussen) in a scratch installation: drive C is the
// folder c/, the Windows directory C:\WINDOWS its windows/, and the program table sends the
// opener, the mail program, the phone dialler and a browser to one recording script that
// appends its tag and arguments ("open|mailto:a@b.de") to a log. The caller-ID tests add the
// alias TOVDATEN on the driver with the caller-ID, customer, contact, supplier and prospect
// tables made from the data dictionary.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"
#include "support/AwaitFile.h"
#include "support/ProgramRun.h"

namespace outsidetest {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The steps that call one library procedure by name.
inline std::string CallStep(const std::string& procedure) {
  return "set text aussen_main___e_aufruf " + procedure + "\nclick aussen_main___b_aufruf\n";
}

inline bool SameNoCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

class OutsideProgram : public ::testing::TestWithParam<const char*>, protected dbtest::TestAlias {
protected:
  void SetUp() override {
    SetUpAlias(GetParam(), "kvaussen-");
    if (IsSkipped() || HasFatalFailure()) return;
    log = dir + "/starts.log";
    WriteFile(dir + "/rec.sh",
              "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
              // One write per line: starts running at once never mix their lines.
              "printf '%s\\n' \"$line\" >> \"" + log + "\"\n");
    std::filesystem::permissions(dir + "/rec.sh", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(dir + "/c/TOVDATEN");
    std::filesystem::create_directories(dir + "/c/TOVLOKAL");
    std::filesystem::create_directories(dir + "/windows");
    const std::string rec = dir + "/rec.sh";
    WriteFile(dir + "/kvwin32.cfg", "[DRIVES]\nC=c\n[WINDOWS]\nNAME=C:\\WINDOWS\nPATH=windows\n[PROGRAMS]\n"
                                    "OEFFNER.EXE=" + rec + " open\nMAILTO=" + rec + " mail\nDIALER.EXE=" + rec +
                                    " dialer\nSTOEBER.EXE=" + rec + " browser\n[VERBS]\nOEFFNER.EXE=open\n");
    const db::AliasDef& alias = *config.FindAlias("TESTDB");
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
      text += std::string("[") + name + "]\nDRIVER=" + alias.driver + "\n";
      for (const auto& [key, value] : alias.params) text += key + "=" + value + "\n";
    }
    configFile = dir + "/kvdb.cfg";
    WriteFile(configFile, text);
  }
  void TearDown() override {
    session.reset();
    TearDownAlias();
  }

  // The tables of the caller-ID look-up.
  void MakeCallerTables() {
    session = NewSession();
    for (const auto& entry : kv::install::ReadTableEntries(FileText(KV_DATABASE_ROWS)))
      for (const char* file : {"CALLERID_DATEI", "KUNDEN_DATEI", "PARTNER_DATEI", "LIEFERANTEN_DATEI", "SERIEN_DATEI"})
        if (SameNoCase(entry.dataFile, file)) Db().CreateTable(kv::install::TableDefOf(entry));
  }

  db::Database& Db() { return session->OpenDatabase("TESTDB"); }
  void Sql(const std::string& statement) { Db().ExecSql(statement, {}); }

  kvtest::ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.workingDir = dir;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
    }
    return kvtest::RunProgram(KV_AUSSEN,
                              "set var v_alias C:\\TOVDATEN\\\nset var v_aliaslokal C:\\TOVLOKAL\\\n"
                              "set var v_alias_s_name TOVDATEN\n" + script,
                              options);
  }

  // The finished lines of the log, sorted.
  std::vector<std::string> LogLines() const { return kvtest::FinishedLogLines(log); }

  // The started programs run on their own: wait until count lines stand in the log.
  std::vector<std::string> AwaitLogLines(std::size_t count) const { return kvtest::AwaitLogLines(log, count); }

  std::unique_ptr<db::Session> session;
  std::string configFile;
  std::string log;
};

}  // namespace outsidetest
