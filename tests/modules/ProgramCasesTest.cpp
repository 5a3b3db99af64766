// Every golden-file case under tests/modules: <program>/<case>.script run through the test
// driver against its program, the transcript compared with <case>.expected. A folder that
// names no program of CMakeLists.txt fails, so that no case lies there unrun.
//
// Each case runs with an engine configuration of its own: alias TESTDB on an empty SQLite
// database in a scratch folder, and a private folder. When the program's folder holds
// tables.sql, its statements (each ending with ";" at the end of a line) are executed on
// TESTDB first, through the engine, so the tables are made as the driver makes them. A
// program whose folder holds server-login takes the server's login from the environment:
// its cases run a second time on a fresh database of the test run's Firebird server when
// KV_FIREBIRD_HOST names one, with the same transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "db/Database.h"
#include "db/Session.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string program;  // the folder's name
  std::string name;     // the script's name without ".script"
  fs::path script;
  std::string driver = "sqlite";
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.program << "/" << c.name << " (" << c.driver << ")"; }

std::map<std::string, std::string> Programs() {
  std::map<std::string, std::string> programs;
  const std::string list = KV_PROGRAM_CASES;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t bar = std::min(list.find('|', from), list.size());
    const std::string entry = list.substr(from, bar - from);
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) programs[entry.substr(0, equals)] = entry.substr(equals + 1);
    from = bar + 1;
  }
  return programs;
}

std::vector<Case> FindCases() {
  std::vector<Case> cases;
  for (const auto& folder : fs::directory_iterator(KV_CASES_DIR)) {
    if (!folder.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (file.path().extension() != ".script") continue;
      const Case c{folder.path().filename().string(), file.path().stem().string(), file.path()};
      cases.push_back(c);
      if (fs::exists(folder.path() / "server-login") && !fbtest::Env("KV_FIREBIRD_HOST").empty()) {
        cases.push_back(c);
        cases.back().driver = "firebird";
      }
    }
  }
  std::sort(cases.begin(), cases.end(),
            [](const Case& a, const Case& b) { return std::tie(a.script, a.driver) < std::tie(b.script, b.driver); });
  return cases;
}

std::string TestName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.program + "_" + info.param.name;
  if (info.param.driver != "sqlite") name += "_" + info.param.driver;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// The statements of tables.sql, each ending with ";" at the end of a line.
std::vector<std::string> SetUpStatements(const fs::path& file) {
  std::vector<std::string> statements;
  std::string statement, line;
  std::ifstream in(file, std::ios::binary);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    if (line.back() == ';') {
      statement.erase(statement.size() - 2);  // ";\n"
      statements.push_back(statement);
      statement.clear();
    }
  }
  if (!statement.empty()) statements.push_back(statement);
  return statements;
}

class ProgramCase : public ::testing::TestWithParam<Case>, protected dbtest::TestAlias {
protected:
  void TearDown() override { TearDownAlias(); }

  // The case's engine configuration, with its tables; returns the configuration file.
  std::string PrepareEngine(const Case& c) {
    std::string text = "PRIVATEDIR=" + scratch.MakeDir("privat") + "\n[TESTDB]\nDRIVER=" + c.driver + "\n";
    if (c.driver == "sqlite") {
      text += "PATH=" + scratch.MakeDir("daten") + "\n";
    } else {
      // A fresh server database; the login goes to the program by the environment only.
      SetUpAlias(c.driver, "kvcase-");
      if (IsSkipped() || HasFatalFailure()) return {};
      for (const auto& [key, value] : config.FindAlias("TESTDB")->params) text += key + "=" + value + "\n";
    }
    const std::string file = scratch.Write("kvdb.cfg", text);
    const fs::path tables = c.script.parent_path() / "tables.sql";
    if (fs::exists(tables)) {
      db::Session session(db::EngineConfig::Load(file));
      Login(session);
      db::Database& testDb = session.OpenDatabase("TESTDB");
      for (const std::string& statement : SetUpStatements(tables)) testDb.ExecSql(statement);
    }
    return file;
  }

  kvtest::ScratchDir scratch;
};

TEST_P(ProgramCase, LeavesTheExpectedTranscript) {
  const Case& c = GetParam();
  const auto programs = Programs();
  const auto program = programs.find(c.program);
  ASSERT_NE(program, programs.end()) << "tests/modules/" << c.program << ": kein Programm in CMakeLists.txt";
  fs::path expected = c.script;
  expected.replace_extension(".expected");
  ASSERT_TRUE(fs::exists(expected)) << expected << " fehlt";
  kvtest::RunOptions options;
  const std::string configFile = PrepareEngine(c);
  if (IsSkipped() || HasFatalFailure()) return;
  options.environment = {{"KV_ENGINE_CONFIG", configFile}};
  if (!ServerPassword().empty()) {
    options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
    options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
  }
  const kvtest::ProgramRun run = kvtest::RunProgram(program->second, kvtest::ReadExpected(c.script.string()), options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, kvtest::ReadExpected(expected.string())) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Golden, ProgramCase, ::testing::ValuesIn(FindCases()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramCase);

}  // namespace
