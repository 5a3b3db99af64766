// Every golden-file case under tests/modules: <program>/<case>.script run through the test
// driver against its program, the transcript compared with <case>.expected. A folder that
// names no program of CMakeLists.txt fails, so that no case lies there unrun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  std::string program;  // the folder's name
  std::string name;     // the script's name without ".script"
  fs::path script;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.program << "/" << c.name; }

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
      cases.push_back({folder.path().filename().string(), file.path().stem().string(), file.path()});
    }
  }
  std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.script < b.script; });
  return cases;
}

std::string TestName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.program + "_" + info.param.name;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

class ProgramCase : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramCase, LeavesTheExpectedTranscript) {
  const Case& c = GetParam();
  const auto programs = Programs();
  const auto program = programs.find(c.program);
  ASSERT_NE(program, programs.end()) << "tests/modules/" << c.program << ": kein Programm in CMakeLists.txt";
  fs::path expected = c.script;
  expected.replace_extension(".expected");
  ASSERT_TRUE(fs::exists(expected)) << expected << " fehlt";
  const kvtest::ProgramRun run = kvtest::RunProgram(program->second, kvtest::ReadExpected(c.script.string()));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, kvtest::ReadExpected(expected.string())) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Golden, ProgramCase, ::testing::ValuesIn(FindCases()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramCase);

}  // namespace
