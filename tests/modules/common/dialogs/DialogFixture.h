// The small-dialog test program "dialoge" (kvdialoge) on a fresh alias TOVDATEN, once per
// driver: the system table and the customer table made from the data dictionary, rows
// written and read back through a session of the test's own, and a scratch directory that
// stands in for the shared directory v_alias.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"

namespace dialogtest {

inline std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The steps that call one library procedure by name, and those that show one dialog model as
// its callers do (load, show modally, delete); the steps after them run while it is open.
inline std::string CallStep(const std::string& procedure) {
  return "set text dialoge_main___e_aufruf " + procedure + "\nclick dialoge_main___b_aufruf\n";
}
inline std::string ShowStep(const std::string& model) {
  return "set text dialoge_main___e_modell " + model + "\nclick dialoge_main___b_zeigen\n";
}

class DialogProgram : public ::testing::TestWithParam<const char*>, protected dbtest::TestAlias {
protected:
  void SetUp() override {
    SetUpAlias(GetParam(), "kvdialoge-");
    if (IsSkipped() || HasFatalFailure()) return;
    session = NewSession();
    for (const auto& entry : kv::install::ReadTableEntries(FileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "PROTAB_DATEI" || entry.dataFile == "KUNDEN_DATEI")
        Db().CreateTable(kv::install::TableDefOf(entry));
    const db::AliasDef& alias = *config.FindAlias("TESTDB");
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
      text += std::string("[") + name + "]\nDRIVER=" + alias.driver + "\n";
      for (const auto& [key, value] : alias.params) text += key + "=" + value + "\n";
    }
    configFile = dir + "/kvdb.cfg";
    std::ofstream(configFile, std::ios::binary) << text;
  }
  void TearDown() override {
    session.reset();
    TearDownAlias();
  }

  db::Database& Db() { return session->OpenDatabase("TESTDB"); }

  void Sql(const std::string& statement, const std::vector<db::Value>& values = {}) { Db().ExecSql(statement, values); }

  // A query's rows, values joined by "|", numbers as integers.
  std::vector<std::string> Rows(const std::string& select) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql(select);
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next()) {
      std::string row;
      for (int i = 0; i < cursor.FieldCount(); ++i) {
        const db::Value& value = cursor.Field(i);
        const bool number = value.kind() == db::Value::Kind::Int || value.kind() == db::Value::Kind::Float;
        row += (i ? "|" : "") + (number ? std::to_string(value.AsInt()) : value.AsText());
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The shared directory as v_alias names it, with its closing slash.
  std::string Shared() const { return dir + "/"; }

  kvtest::ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
    }
    return kvtest::RunProgram(KV_DIALOGE, "set var v_database SQL-INTERBASE\nset var v_alias " + Shared() + "\n" + script,
                              options);
  }

  std::unique_ptr<db::Session> session;
  std::string configFile;
};

}  // namespace dialogtest
