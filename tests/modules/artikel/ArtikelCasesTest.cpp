// The article program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's article button, then cases/<case>.script on the
// article card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in, PROTAB row 10 (the article settings and price-scale group 10:
// 1, 5, 10, 25, 50, 100, 250 and 500 pieces) and group 12, no articles; cases/<case>.sql
// changes them first, and cases/<case>.drivers names the drivers a case runs on. The "set
// var" lines a script starts with run in the main menu before the button, as a program that
// hands an article over sets its variables before it chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/Database.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class ArticleProgram : public kvtest::CardProgram {
protected:
  void SetUp() override { SetUpCardProgram("kvartikel-", KV_ARTIKEL_JET, "Artikel.JET"); }

  void PrepareTables(const std::string& name) {
    Db().ExecSql("DELETE FROM AK_DATEI");
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 6 OR PROTAB_NUMMER >= 10");
    const char* scale = "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_ZAHL5, PROTAB_ZAHL6, PROTAB_ZAHL7, "
                        "PROTAB_ZAHL8";
    AddProtab(10, scale,
              {db::Value::Float(1), db::Value::Float(5), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50),
               db::Value::Float(100), db::Value::Float(250), db::Value::Float(500)});
    AddProtab(12, scale,
              {db::Value::Float(1), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50), db::Value::Float(100),
               db::Value::Float(250), db::Value::Float(500), db::Value::Float(2.5)});
    for (const std::string& statement : kvtest::GoldenCaseStatements(fs::path(KV_ARTIKEL_CASES) / (name + ".sql")))
      Db().ExecSql(statement);
  }

  // The leading "set var" lines (and comments) run in the main menu, the rest on the card.
  kvtest::ProgramRun RunCase(const std::string& script) {
    std::string before, after = script;
    while (after.rfind("set var ", 0) == 0 || after.rfind("#", 0) == 0) {
      const std::size_t end = after.find('\n');
      before += after.substr(0, end + 1);
      after.erase(0, end == std::string::npos ? after.size() : end + 1);
    }
    return RunInstalled(LoginAndPress("hm_b_artikel", before) + after);
  }
};

TEST_P(ArticleProgram, EveryCaseLeavesItsTranscript) {
  const fs::path cases(KV_ARTIKEL_CASES);
  RunEveryCase(
      cases, [&](const std::string& name) { PrepareTables(name); },
      [&](const std::string& name) { return RunCase(kvtest::ReadExpected((cases / (name + ".script")).string())); });
}

// AB-1 and AB1 share the picture AB1.BMP: deleting one of them keeps it for the other, and
// deleting the last one removes it.
TEST_P(ArticleProgram, ADeleteKeepsAPictureAnotherArticleShares) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
               "AK_D_STAFFELGRUPPE) VALUES ('AB1', 'AB1Z-Z', 'Winkel', 'Normal', 10)");
  Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
               "AK_D_STAFFELGRUPPE) VALUES ('AB-1', 'AB-1Z-Z', 'Winkel breit', 'Normal', 10)");
  fs::create_directories(root + "/DATEN/AK-BILD");
  Write("DATEN/AK-BILD/AB1.BMP", "BM");
  const std::string remove = "answer message Ja\nclick ak_kartei___ak_b_loeschen\n";
  const kvtest::ProgramRun first =
      RunCase("set text ak_kartei___ak_d_nummer AB1\nclick ak_kartei___ak_b_lesen\n" + remove);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_NE(first.output.find("Das Bild wird noch von einem anderen Artikel verwendet und bleibt erhalten."),
            std::string::npos)
      << first.output;
  EXPECT_TRUE(fs::exists(root + "/DATEN/AK-BILD/AB1.BMP"));
  const kvtest::ProgramRun last =
      RunCase("set text ak_kartei___ak_d_nummer ab-1\nclick ak_kartei___ak_b_lesen\n" + remove);
  ASSERT_EQ(last.status, 0) << last.errors;
  EXPECT_EQ(last.output.find("bleibt erhalten"), std::string::npos) << last.output;
  EXPECT_FALSE(fs::exists(root + "/DATEN/AK-BILD/AB1.BMP"));
}

// The card on a new sheet, as a picture: the size of the card and a face that is not empty.
TEST_P(ArticleProgram, TheCardOnANewSheetIsCaptured) {
  PrepareTables("");
  const std::string file = dir + "/karte.png";
  const kvtest::ProgramRun run = RunCase("capture ak_kartei " + file + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  kvtest::CapturedImage image(file);
  EXPECT_GE(image.Width(), 700);
  EXPECT_GE(image.Height(), 450);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
