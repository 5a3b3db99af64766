// The customer program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's customer button, then cases/<case>.script on the
// customer card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in, PROTAB row 1 (automatic numbering, counter 1000, settings
// flag 3 so that no save stamps today's date), no customers, contacts, caller-ID rows or
// documents, the lookup lists in the shared directory, and the caller-ID switch on;
// cases/<case>.sql changes the tables first, and cases/<case>.drivers names the drivers a case
// runs on. The "set var" lines a script starts with run in the main menu before the button, as
// a program that hands a customer over sets its variables before it chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Cp1252.h"
#include "db/Database.h"
#include "install/Install.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class CustomerProgram : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvkunden-", KV_KUNDEN_JET, "Kunden.JET")) return;
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nCALLERIDAUSWERTUNG=WAHR\r\n"));
    // The caller-ID table is none of the system start's.
    for (const auto& entry : kv::install::ReadTableEntries(kvtest::InstalledFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "CALLERID_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    const struct {
      const char* file;
      const char* lines;
    } lists[] = {{"BRANCHE.TAB", "Handel\r\nHandwerk\r\nIndustrie\r\n"},
                 {"PROF_RF.TAB", "GmbH\r\nKG\r\n"},
                 {"PROF_KF.TAB", "keine\r\n"},
                 {"PROF_ZW.TAB", "Lastschrift\r\n"},
                 {"PROF_EW.TAB", "steigend\r\n"},
                 {"PROF_AL.TAB", "gut\r\n"},
                 {"FA-VER-D.TAB", "ab Werk\r\nfrei Haus\r\n"},
                 {"FA-ZAL-D.TAB", "30 Tage netto\r\n14 Tage 2% Skonto\r\n"},
                 {"FA-VER-E.TAB", "ex works\r\n"},
                 {"FA-ZAL-E.TAB", "30 days net\r\n"},
                 {"PA_ADRES.TAB", "Herrn\r\nFrau\r\n"},
                 {"PA_BRIEF.TAB", "Sehr geehrte Damen und Herren,\r\nSehr geehrter Herr\r\nSehr geehrte Frau\r\n"},
                 {"PA_FAMIL.TAB", "ledig\r\nverheiratet\r\n"},
                 {"PA_FUNKT.TAB", "Einkauf\r\nGeschäftsführung\r\n"}};
    for (const auto& list : lists) Write(std::string("DATEN/") + list.file, list.lines);
  }

  void PrepareTables(const std::string& name) {
    for (const char* table : {"KU_DATEI", "PA_DATEI", "CI_DATEI", "FA_DATEI"}) Db().ExecSql(std::string("DELETE FROM ") + table);
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 1");
    AddProtab(1, "PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN, PROTAB_ZAHL1, PROTAB_TEXT1",
              {db::Value::Int(1000), db::Value::Text("J"), db::Value::Text("NNJ"), db::Value::Float(5000),
               db::Value::Text("Kategorie")});
    // The case files are UTF-8; the engine takes Windows-1252 text.
    for (const std::string& statement : kvtest::GoldenCaseStatements(fs::path(KV_KUNDEN_CASES) / (name + ".sql")))
      Db().ExecSql(base::Utf8ToCp1252(statement));
  }

  // The leading "set var" lines (and comments) run in the main menu, the rest on the card.
  kvtest::ProgramRun RunCase(const std::string& script) {
    std::string before, after = script;
    while (after.rfind("set var ", 0) == 0 || after.rfind("#", 0) == 0) {
      const std::size_t end = after.find('\n');
      before += after.substr(0, end + 1);
      after.erase(0, end == std::string::npos ? after.size() : end + 1);
    }
    return RunInstalled(LoginAndPress("hm_b_kunden", before) + after);
  }
};

TEST_P(CustomerProgram, EveryCaseLeavesItsTranscript) {
  const fs::path cases(KV_KUNDEN_CASES);
  RunEveryCase(
      cases, [&](const std::string& name) { PrepareTables(name); },
      [&](const std::string& name) { return RunCase(kvtest::ReadExpected((cases / (name + ".script")).string())); });
}

// Both pages of the card on a read customer, as pictures: the card's size, and pages that
// differ (the contact page shows its browser and buttons where the address page has fields).
TEST_P(CustomerProgram, BothPagesOfTheCardAreCaptured) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_ORT) VALUES (4711, 'MEIER', "
               "'Meier GmbH', 'Köln')");
  const std::string address = dir + "/kundenadresse.png", contacts = dir + "/ansprechpartner.png";
  const kvtest::ProgramRun run = RunCase(
      "set text ku_kartei___ku_d_suchkode MEIER\nclick ku_kartei___ku_b_lesen\ncapture ku_kartei " + address +
      "\nselect ku_kartei___ku_kartei_register1 1\nraise ku_kartei___ku_kartei_register1 Click\ncapture ku_kartei " +
      contacts + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  kvtest::CapturedImage first(address), second(contacts);
  for (kvtest::CapturedImage* page : {&first, &second}) {
    EXPECT_GE(page->Width(), 780);
    EXPECT_GE(page->Height(), 540);
  }
  int differing = 0;
  for (int y = 80; y < 400; y += 4)
    for (int x = 20; x < 760; x += 4) differing += first.Pixel(x, y) != second.Pixel(x, y) ? 1 : 0;
  EXPECT_GT(differing, 500);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CustomerProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
