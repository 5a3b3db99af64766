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

// Whether a line holds every part, in this order.
bool LineHolds(const std::string& line, const std::vector<const char*>& parts) {
  std::string::size_type at = 0;
  for (const char* part : parts) {
    at = line.find(part, at);
    if (at == std::string::npos) return false;
    at += std::string(part).size();
  }
  return true;
}

// The lists of the card's menu on the list printer (no print dialog), read back from the jobs'
// PDFs: the rows' own figures, which the transcripts only show for the last row.
class PrintedLists : public ArticleLists {
protected:
  // The entries run over the tables of cases/listen/<tables>.sql; the printed lines.
  std::vector<std::string> Print(const char* tables, const std::vector<const char*>& printEntries,
                                 const std::vector<const char*>& previewEntries) {
    kvtest::PrivateCups cups;
    if (!cups.Start()) {
      noCups = true;
      return {};
    }
    PrepareTables((fs::path(KV_ARTIKEL_CASES) / "listen" / (std::string(tables) + ".sql")).string());
    const std::string select = "click gl_sqlselektion___gl_bok_selektion\nclick gl_infozeile___gl_b_infozeile_weiter\n";
    std::string script = "set var v_druckkanal_listen Buero\nset var v_ausgabe Drucken\n";
    for (const char* entry : printEntries) script += std::string("raise ak_kartei___") + entry + " Click\n" + select;
    for (const char* entry : previewEntries)
      script += std::string("raise ak_kartei___") + entry + " Click\n" + select +
                "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n";
    const kvtest::ProgramRun run = RunCase(script);
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    return PrintedLines(cups);
  }
  bool noCups = false;

  static void ExpectRows(const std::vector<std::string>& lines, const std::vector<std::vector<const char*>>& rows) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const auto& row : rows) {
      bool found = false;
      for (const std::string& line : lines) found = found || LineHolds(line, row);
      EXPECT_TRUE(found) << row.front() << "\n" << all;
    }
  }
};

TEST_P(PrintedLists, StockValuationAndBillOfMaterialsLists) {
  const std::vector<std::string> lines =
      Print("lagerlisten", {"ak_ml_ekbewertungsliste_v", "ak_ml_vkbewertungsliste_v", "ak_ml_gesamtbestandsliste_d"},
            {"ak_ml_lagerbestand_v", "ak_ml_lager_inventur_zaehlliste_vorschau", "ak_ml_stuecklistenjournal_v",
             "ak_ml_stueckliste_bestand_v"});
  if (noCups) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  ExpectRows(lines, {
      // Valuation at purchase prices: per hundred, per thousand, order stock as stock.
      {"Bewertungsliste mit EK-Werten"},
      {"ArtikelNr.", "Bezeichnung", "Lagerbestand", "St\xFC" "ckpreis", "EK-Wert", "Auftragsbestand"},
      {"H-1", "Schrauben", "250", "8,00", "20,00", "0"},
      {"T-1", "Scheiben", "250", "8,00", "2,00"},
      {"I-1", "Muttern", "8", "1,00", "8,00", "3"},
      {"Gesamtsumme bisher in EUR", "34,50"},
      {"Anzahl: 7 Artikel."},
      {"Bewertungsliste mit VK-Werten"},
      {"H-1", "Schrauben", "250", "10,00", "25,00"},
      {"Gesamtsumme bisher in EUR", "52,50"},
      // The stock list flags M-1 (4 of 5) and not M-2 (5 of 5).
      {"Bestandsliste mit VK-Werten"},
      {"M-1", "Nieten", "4", "1,00", "4,00", "5", "!! ->"},
      {"M-2", "Stifte", "5", "1,00", "5,00", "5"},
      // Total stock: I-1 available 5 + 2, M-1 4 + 0 - 1 and flagged.
      {"I-1", "Muttern", "5", "3", "2", "0", "7"},
      {"M-1", "Nieten", "4", "1", "0", "5", "3", "!! ->"},
      {"Inventur-Z\xE4hlliste"},
      {"X-1", "Rohteil X", "10"},
      // The journal and the raw-part list: A-1's components; X-1 needed 2 × 3 times.
      {"St\xFC" "cklisten-Journal"},
      {"A-1", "2", "X-1", "Rohteil X"},
      {"Rohteile-Bestandsliste"},
      {"A-1", "2", "X-1", "Rohteil X", "10", "6", "4"},
  });
  for (const std::string& line : lines) {
    EXPECT_FALSE(LineHolds(line, {"M-2", "!! ->"})) << line;
    EXPECT_FALSE(LineHolds(line, {"Dienstleistung"})) << line;  // keeps no stock
  }
}

TEST_P(PrintedLists, PriceLists) {
  const std::vector<std::string> lines =
      Print("preislisten", {"ak_ml_preisliste", "ak_ml_ekliste", "ak_ml_grosshandelsliste", "ak_ml_aliste"}, {});
  if (noCups) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  ExpectRows(lines, {
      {"VK-Preisliste"},
      // A-1 on the scales of group 12, its print group B-2 below it (a hair above zero: 0,00).
      {"A-1", "Becher weiss"},
      {"1", "10", "25", "50", "100", "250", "500", "1000"},
      {"4,50", "4,25", "0,00", "EUR"},
      {"Tasse", "3,46", "3,00", "0,00", "0,00", "0,00", "0,00", "0,00", "2,00", "EUR"},
      {"KAT:Geschirr"},
      // C-3 of the missing group 11 takes the nearest group's quantities (12).
      {"C-3"},
      {"7,00", "0,00", "USD"},
      {"EK-Preisliste"},
      {"A-1", "Becher"},
      {"2,00", "1,80", "0,00", "EUR"},
      {"Grosshandelsliste"},
      {"Artikelliste"},
      {"B-2", "Tasse"},
  });
}

INSTANTIATE_TEST_SUITE_P(Drivers, PrintedLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
