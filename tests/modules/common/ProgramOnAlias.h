// A test program of the shared procedures on a fresh alias TOVDATEN (TOVLOKAL is the same
// database), once per driver: the tables it needs made from the data dictionary, rows written
// and read back through a session of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace commontest {

inline std::string FileText(const std::string& path) { return kvtest::ScratchDir::Read(path); }

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The steps that call one library procedure by name from the program's main form.
inline std::string CallStep(const std::string& mainForm, const std::string& procedure) {
  return "set text " + mainForm + "___e_aufruf " + procedure + "\nclick " + mainForm + "___b_aufruf\n";
}

class ProgramOnAlias : public ::testing::TestWithParam<const char*>, protected dbtest::TestAlias {
protected:
  // The program file, the prefix of its scratch directory and the data files whose tables it needs.
  ProgramOnAlias(std::string program, std::string scratchPrefix, std::vector<std::string> dataFiles)
      : m_program(std::move(program)), m_scratchPrefix(std::move(scratchPrefix)), m_dataFiles(std::move(dataFiles)) {}

  void SetUp() override {
    SetUpAlias(GetParam(), m_scratchPrefix);
    if (IsSkipped() || HasFatalFailure()) return;
    session = NewSession();
    for (const auto& entry : kv::install::ReadTableEntries(FileText(KV_DATABASE_ROWS)))
      for (const std::string& dataFile : m_dataFiles)
        if (entry.dataFile == dataFile) Db().CreateTable(kv::install::TableDefOf(entry));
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

  // The steps every run begins with.
  virtual std::string ScriptStart() const { return "set var v_database SQL-INTERBASE\n"; }

  kvtest::ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
    }
    return kvtest::RunProgram(m_program, ScriptStart() + script, options);
  }

  std::unique_ptr<db::Session> session;
  std::string configFile;

private:
  std::string m_program;
  std::string m_scratchPrefix;
  std::vector<std::string> m_dataFiles;
};

}  // namespace commontest
