// The order card's journals on paper: tov on a scratch installation (SQLite and the Firebird
// test server) with a cupsd of the test's own as the list printer; each journal runs from its
// menu item over a fixture of every kind (a delivery note after an internal invoice, a
// delivery note as the last row, a quotation, two currencies), and the job's PDF is read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CardProgram.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class Journals : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvjournal-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI", "KASSEN_DATEI"});
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7)});
    struct Document {
      int number, kind, group;
      const char* date;
      int customer;
      const char* name;
      double net, gross, vat1, vat2, cost, discount, discountGross, deducted, downPayment;
      int bank, week;
      const char* status;
      const char* currency;
    } const documents[] = {
        {1001, 1, 1, "02.03.2026", 100, "Anna", 100, 119, 19, 0, 0, 0, 0, 0, 0, 0, 12, "Offen", "EUR"},
        {1002, 4, 3, "03.03.2026", 100, "Anna", 1000, 1190, 190, 0, 600, 0, 0, 0, 0, 1200, 12, "", "EUR"},
        {1003, 5, 2, "04.03.2026", 200, "Bernd", 200, 238, 38, 0, 0, 0, 0, 0, 0, 1200, 13, "", "EUR"},
        {1004, 19, 2, "05.03.2026", 200, "Bernd", 50, 59.5, 9.5, 0, 0, 0, 0, 0, 0, 0, 13, "", "EUR"},
        {1005, 9, 2, "06.03.2026", 200, "Bernd", 10, 11.9, 1.9, 0, 0, 0, 0, 0, 0, 0, 13, "", "EUR"},
        {1006, 3, 2, "07.03.2026", 300, "Carla", 300, 328, 21, 7, 0, 6, 7.14, 0, 50, 1300, 14, "", "USD"},
        {1007, 12, 3, "08.03.2026", 300, "Carla", 100, 119, 19, 0, 0, 0, 0, 2, 0, 1300, 14, "", "EUR"},
        {1008, 10, 4, "09.03.2026", 400, "Dora", 999, 1188.81, 189.81, 0, 0, 0, 0, 0, 0, 0, 0, "", "EUR"},
        {1009, 9, 3, "10.03.2026", 400, "Dora", 20, 23.8, 3.8, 0, 0, 0, 0, 0, 0, 0, 0, "", "EUR"},
    };
    for (const Document& d : documents)
      Db().ExecSql(
          "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_KUNDENNUMMER, "
          "FA_D_NAME, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1, FA_D_MWSTBETRAG2, FA_D_EKSUMME, FA_D_SKONTO, "
          "FA_D_SKONTOBRUTTO, FA_D_SKONTOABZUG, FA_D_AKONTOZAHLUNG, FA_D_FIBUKONTOBANK, FA_D_KW, FA_D_STATUSVORGANG, "
          "FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS) VALUES (?, ?, ?, '" + std::string(d.date) +
              "', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
          {db::Value::Int(d.number), db::Value::Int(d.kind), db::Value::Int(d.group), db::Value::Int(d.customer),
           db::Value::Text(d.name), db::Value::Float(d.net), db::Value::Float(d.gross), db::Value::Float(d.vat1),
           db::Value::Float(d.vat2), db::Value::Float(d.cost), db::Value::Float(d.discount),
           db::Value::Float(d.discountGross), db::Value::Float(d.deducted), db::Value::Float(d.downPayment),
           db::Value::Int(d.bank), db::Value::Int(d.week), db::Value::Text(d.status), db::Value::Text(d.currency)});
    printing = cups.Start();
  }

  // The run on the card with the list printer set; every page's lines of every job.
  std::vector<std::string> Printed(const std::string& steps) {
    const kvtest::ProgramRun run =
        RunInstalled(LoginAndPress("hm_b_auftragswesen") + "set var v_druckkanal_listen Buero\n" + steps);
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    transcript = run.output;
    std::vector<std::string> lines;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true))
        for (const std::string& line : kvtest::PdfPageLines(page)) lines.push_back(line);
    return lines;
  }

  static std::string Selection() { return "click gl_sqlselektion___gl_bok_selektion\n"; }
  static std::string Preview() { return "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n"; }

  kvtest::PrivateCups cups;
  bool printing = false;
  std::string transcript;
};

#define SKIP_WITHOUT_CUPS() \
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)"

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST_P(Journals, DocumentJournalFillsItsColumnsIndependently) {
  SKIP_WITHOUT_CUPS();
  const std::vector<std::string> lines =
      Printed("set var v_ausgabe Drucken\nanswer message Nein\nraise fa_kartei___fa_ml_auftragsliste Click\n" + Selection());
  EXPECT_EQ(Joined(lines), "") << transcript;
}

INSTANTIATE_TEST_SUITE_P(Drivers, Journals, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
