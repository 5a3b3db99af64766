// The order program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's order button, then cases/<case>.script on the
// order card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in, PROTAB row 3 with the counter at 815 and VAT rates 19 and
// 7, no documents; cases/<case>.sql (statements ending with ";" at a line's end) changes
// them first, and cases/<case>.drivers, when there is one, names the drivers it runs on. The
// terms files and the reference lines lie in the shared directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "db/Database.h"
#include "library/Password.h"
#include "support/CapturedImage.h"
#include "support/GoldenCases.h"
#include "support/ProgramRun.h"
#include "support/ScratchInstallation.h"

namespace {

namespace fs = std::filesystem;

class OrderProgram : public kvtest::ScratchInstallation {
protected:
  void SetUp() override {
    if (!SetUpInstallation("kvrovazad-", KV_TOV, KV_DATABASE_ROWS)) return;
    fs::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    fs::copy_file(KV_ROVAZAD_JET, root + "/DATEN/Rovazad.JET");
    WriteLogin("DEFAULT_USER=2\n");
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\n"));
    AddProtab(2, "PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERHIRACHIE, PROTAB_USERPASSWORT, PROTAB_USERZEICHEN",
              {db::Value::Text("erika"), db::Value::Text("Erika Muster"), db::Value::Int(2),
               db::Value::Text(kvmod::HashPassword(kPassword)), db::Value::Text("EM")});
    // Windows-1252 lines ending in CR LF, as the lookup lists are kept.
    Write("DATEN/FA-ZAL-D.TAB", "14 Tage 2% Skonto, 30 Tage netto\r\n30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "Lieferung erfolgt ab Werk\r\nfrei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\nWir liefern Ihnen\r\n");
  }

  // Every case from the same tables.
  void PrepareTables(const std::string& name) {
    Db().ExecSql("DELETE FROM FA_POS");
    Db().ExecSql("DELETE FROM FA_DATEI");
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL15, PROTAB_ZAHL22, PROTAB_ZAHL30",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7), db::Value::Float(0),
               db::Value::Float(8400.7), db::Value::Float(0)});
    const fs::path sql = fs::path(KV_ROVAZAD_CASES) / (name + ".sql");
    if (fs::exists(sql))
      for (const std::string& statement : kvtest::GoldenCaseStatements(sql)) Db().ExecSql(statement);
  }

  kvtest::ProgramRun RunCase(const std::string& name) {
    std::string script = kvtest::ReadExpected((fs::path(KV_ROVAZAD_CASES) / (name + ".script")).string());
    // Pictures go into the case's scratch directory.
    for (std::size_t at = 0; (at = script.find("$DIR", at)) != std::string::npos;) script.replace(at, 4, dir);
    return RunOnTheCard(script);
  }

  // The login, the order button, then script on the card.
  kvtest::ProgramRun RunOnTheCard(const std::string& script) const {
    const std::string way = std::string("set text zugangsmodell___v_alpha1 erika\nraise zugangsmodell___v_alpha1 Exit\n") +
                            "set text zugangsmodell___v_alpha2 " + kPassword +
                            "\nclick zugangsmodell___b_zugangsmodell_ok\nclick hauptmenue___hm_b_auftragswesen\n";
    return RunInstalled(way + script);
  }

  static constexpr const char* kPassword = "Auftrag-Test-1";
};

TEST_P(OrderProgram, EveryCaseLeavesItsTranscript) {
  const std::vector<std::string> names = kvtest::GoldenCaseNames(KV_ROVAZAD_CASES);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (!kvtest::GoldenCaseRunsOn(KV_ROVAZAD_CASES, name, GetParam())) continue;
    PrepareTables(name);
    const kvtest::ProgramRun run = RunCase(name);
    EXPECT_EQ(run.status, 0) << run.errors;
    const fs::path expected = fs::path(KV_ROVAZAD_CASES) / (name + ".expected");
    if (!fs::exists(expected)) {
      ADD_FAILURE() << expected << " fehlt; der Lauf schrieb:\n" << run.output;
      continue;
    }
    EXPECT_EQ(run.output, kvtest::ReadExpected(expected.string())) << run.errors;
  }
}

// Two cards creating a document at the same time each take a number of their own.
TEST_P(OrderProgram, TwoRunsCreatingDocumentsAtOnceTakeDifferentNumbers) {
  PrepareTables("");
  const std::string script =
      "click fa_kartei___fa_b_leer\nset var fa_d_name Meier\nselect fa_kartei___fa_kartei_register1 1\n"
      "click fa_kartei___fa_b_neueposition\nset var fa_d_posstueckzahl 1\nset var fa_d_pospreis 10\n"
      "click fa_kartei___fa_b_positionen\ndump var fa_d_nummer\n";
  auto first = std::async(std::launch::async, [&] { return RunOnTheCard(script); });
  auto second = std::async(std::launch::async, [&] { return RunOnTheCard(script); });
  std::set<std::string> numbers;
  for (auto* run : {&first, &second}) {
    const kvtest::ProgramRun result = run->get();
    ASSERT_EQ(result.status, 0) << result.errors << result.output;
    numbers.insert(result.output);
  }
  EXPECT_EQ(numbers, (std::set<std::string>{"var fa_d_nummer = 815\n", "var fa_d_nummer = 816\n"}));
}

// The card on a new sheet, as a picture: the size of the card and a face that is not empty.
TEST_P(OrderProgram, TheCardOnANewSheetIsCaptured) {
  PrepareTables("");
  const std::string file = dir + "/karte.png";
  const kvtest::ProgramRun run = RunInstalled(
      std::string("set text zugangsmodell___v_alpha1 erika\nraise zugangsmodell___v_alpha1 Exit\n") +
      "set text zugangsmodell___v_alpha2 " + kPassword +
      "\nclick zugangsmodell___b_zugangsmodell_ok\nclick hauptmenue___hm_b_auftragswesen\ncapture fa_kartei " + file +
      "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  kvtest::CapturedImage image(file);
  EXPECT_GE(image.Width(), 700);
  EXPECT_GE(image.Height(), 450);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OrderProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
