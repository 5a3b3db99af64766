// The article program's lists, sheets and picture exports: the golden cases of cases/listen/
// (the tables of ArtikelCasesTest's cases: no articles, price-scale groups 10 and 12) on both
// drivers, and the lists printed on the list printer of a cupsd of the test's own, read back
// from the jobs' PDFs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/Database.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class ArticleLists : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvaklisten-", KV_ARTIKEL_JET, "Artikel.JET")) return;
    fs::copy_file(KV_LIEFERAN_JET, root + "/DATEN/LIEFERAN.JET");
  }

  void PrepareTables(const std::string& sqlFile) {
    for (const char* table : {"AK_DATEI", "LA_DATEI", "RB_DATEI"}) Db().ExecSql(std::string("DELETE FROM ") + table);
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 6 OR PROTAB_NUMMER >= 10");
    const char* scale = "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_ZAHL5, PROTAB_ZAHL6, PROTAB_ZAHL7, "
                        "PROTAB_ZAHL8";
    AddProtab(10, scale,
              {db::Value::Float(1), db::Value::Float(5), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50),
               db::Value::Float(100), db::Value::Float(250), db::Value::Float(500)});
    AddProtab(12, scale,
              {db::Value::Float(1), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50), db::Value::Float(100),
               db::Value::Float(250), db::Value::Float(500), db::Value::Float(1000)});
    for (const std::string& statement : kvtest::GoldenCaseStatements(sqlFile)) Db().ExecSql(statement);
  }

  kvtest::ProgramRun RunCase(const std::string& script) { return RunThroughMenu("hm_b_artikel", script); }

  // Every line of the PDFs the private cupsd received.
  static std::vector<std::string> PrintedLines(const kvtest::PrivateCups& cups) {
    std::vector<std::string> lines;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true))
        for (const std::string& line : kvtest::PdfPageLines(page)) lines.push_back(line);
    return lines;
  }
};

TEST_P(ArticleLists, EveryCaseLeavesItsTranscript) {
  const fs::path cases = fs::path(KV_ARTIKEL_CASES) / "listen";
  RunEveryCase(
      cases, [&](const std::string& name) { PrepareTables((cases / (name + ".sql")).string()); },
      [&](const std::string& name) { return RunCase(kvtest::ReadExpected((cases / (name + ".script")).string())); });
}

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
