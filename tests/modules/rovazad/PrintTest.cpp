// The order card's documents on paper: tov on a scratch installation (SQLite and the Firebird
// test server) with a cupsd of the test's own, whose spool keeps every job's PDF; the card
// reads a stored document and prints it through its kind's report models, and the PDFs are
// read back. The print status of the header row is read after the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/QueryCursor.h"
#include "support/CardProgram.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;

class DocumentPrint : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvdruck-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI", "KASSEN_DATEI"});
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\n");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_EINSTELLUNGEN",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7), db::Value::Text(Letters({}))});
    // The head's blocks apart: the address at 40/100, the date block at 450/100.
    AddProtab(5, "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_TEXT9",
              {db::Value::Float(40), db::Value::Float(100), db::Value::Float(450), db::Value::Float(100),
               db::Value::Text("Versand GmbH, Hafenstr. 1, 20457 Hamburg")});
    printing = cups.Start();
  }

  // The order row's settings letters: "N" but at the positions given.
  static std::string Letters(const std::vector<int>& on) {
    std::string letters(69, 'N');
    for (int p : on) letters[static_cast<std::size_t>(p - 1)] = 'J';
    return letters;
  }
  void SetLetters(const std::vector<int>& on) {
    Db().ExecSql("UPDATE PROTAB SET PROTAB_EINSTELLUNGEN = ? WHERE PROTAB_NUMMER = 3", {db::Value::Text(Letters(on))});
  }

  // A stored document of two positions; columns and values after the common ones.
  void AddDocument(int number, int kind, const std::string& columns, const std::string& values) {
    Db().ExecSql(
        "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_KUNDENNUMMER, "
        "FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOBRUTTO, "
        "FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_AUSDRUCKSTATUS, FA_D_MAXPOSITIONEN" + columns +
        ") VALUES (" + std::to_string(number) + ", " + std::to_string(kind) + ", " + (kind == 10 ? "4" : "2") +
        ", '03.12.2026', 4711, 'Meier KG', 'Ringstr. 5', '50667', 'Köln', 100, 119, 2.38, 'EUR', 1, 'J', 2" +
        values + ")");
    for (int pos : {1, 2})
      Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {db::Value::Text(std::to_string(number) + "/" + std::to_string(pos) + "Z"), db::Value::Int(number),
                    db::Value::Int(pos), db::Value::Text("ART-" + std::to_string(pos)), db::Value::Float(pos * 5),
                    db::Value::Float(10), db::Value::Float(pos * 50)});
  }

  // The card reads each document and prints it (Drucken) or previews it; every question
  // answered yes.
  static std::string PrintSteps(int number, bool preview = false) {
    return "set var fa_d_nummer " + std::to_string(number) + "\nclick fa_kartei___fa_b_lesen\n" +
           (preview ? "raise fa_kartei___fa_ml_druckvorschau Click\nclick PreviewForm___SBDone\n"
                    : "set var v_ausgabe Drucken\nraise fa_kartei___fa_ml_druck_vorgang Click\n");
  }

  kvtest::ProgramRun Run(const std::string& steps) { return RunInstalled(LoginAndPress("hm_b_auftragswesen") + steps); }

  // Every printed page's lines, job after job.
  std::vector<std::vector<std::string>> PrintedPages() const {
    std::vector<std::vector<std::string>> pages;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true)) pages.push_back(kvtest::PdfPageLines(page));
    return pages;
  }

  std::string Status(int number) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT FA_D_AUSDRUCKSTATUS FROM FA_DATEI WHERE FA_D_NUMMER = " + std::to_string(number));
    cursor.Open();
    return cursor.Eof() ? "(keine Zeile)" : cursor.Field(0).AsText();
  }

  kvtest::PrivateCups cups;
  bool printing = false;
};

#define SKIP_WITHOUT_CUPS() \
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)"

// An invoice and its payment sentence with due dates moved off the weekend, the domestic
// shipping line, the address block; printed, it is no longer waiting. A preview alone leaves
// the invoice waiting.
TEST_P(DocumentPrint, AnInvoiceWithItsPaymentSentencePrintsAndIsNoLongerWaiting) {
  SKIP_WITHOUT_CUPS();
  const std::string terms = ", FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_VERSANDBEDINGUNGEN, FA_D_SPRACHE, FA_D_ABTEILUNG";
  AddDocument(815, 3, terms, ", '14 Tage 2% Skonto 30 Tage netto', 'Lieferung erfolgt frei Haus', 'Deutsch', ''");
  AddDocument(816, 3, terms, ", '14 Tage 2% Skonto 30 Tage netto', 'frei Haus', 'Deutsch', ''");
  const kvtest::ProgramRun run = Run(PrintSteps(815) + PrintSteps(816, true));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 1u) << run.output;
  const std::vector<std::string>& page = pages[0];
  EXPECT_THAT(page, Contains("Rechnung Nr.: 815"));
  EXPECT_THAT(page, Contains("Zahlbar mit 2% Skonto= 2,38 EUR (Zahlung 116,62 EUR) bis 17.12.2026 oder bis 04.01.2027 "
                             "ohne Abzug."));
  EXPECT_THAT(page, Contains("Lieferung erfolgte frei Haus"));
  EXPECT_THAT(page, Contains("Versand GmbH, Hafenstr. 1, 20457 Hamburg"));
  EXPECT_EQ(Status(815), "N");
  EXPECT_EQ(Status(816), "J");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DocumentPrint, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
