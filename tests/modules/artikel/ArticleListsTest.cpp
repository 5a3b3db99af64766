// The article program's lists, sheets and picture exports: the golden cases of cases/listen/
// (the tables of ArtikelCasesTest's cases: no articles, price-scale groups 10 and 12) on both
// drivers, and the lists printed on the list printer of a cupsd of the test's own, read back
// from the jobs' PDFs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "db/Database.h"
#include "SheetRules.h"
#include "StockValueRules.h"
#include "support/AwaitFile.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/SmallBitmap.h"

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
    for (const std::string& statement : kvtest::GoldenCaseStatements(sqlFile)) Db().ExecSql(base::Utf8ToCp1252(statement));
    // The pictures the cases' articles have: "ab 12" looks for AB12.BMP, "breit-1" for BREIT1.BMP.
    fs::create_directories(root + "/DATEN/AK-BILD");
    for (const char* picture : {"AB12", "BREIT1"}) Write(std::string("DATEN/AK-BILD/") + picture + ".BMP", kvtest::SmallBitmap());
  }

  kvtest::ProgramRun RunCase(const std::string& script) { return RunThroughMenu("hm_b_artikel", script); }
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
    return cups.PrintedLines();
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

// Rows that share print-group articles and scale groups each show their own: a group article
// printed on several rows and as a row, a missing one twice, a scale group kept, left and
// taken again.
TEST_P(PrintedLists, SalesPriceListRowsSharingGroups) {
  const std::vector<std::string> lines = Print("preisgruppen", {"ak_ml_preisliste"}, {});
  if (noCups) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  const char* const scale12[] = {"1", "10", "25", "50", "100", "250", "500", "1000"};
  const char* const scale10[] = {"1", "5", "10", "25", "50", "100", "250", "500"};
  const std::vector<const char*> alpha = {"Alpha", "1,25", "1,20", "0,00", "EUR"};
  const std::vector<const char*> beta = {"Beta", "3,50", "3,25", "0,00", "EUR"};
  // The printed lines in this order, one after the other.
  const std::vector<std::vector<const char*>> expected = {
      {"A-1", "Alpha lang"}, {std::begin(scale12), std::end(scale12)}, {"1,25", "1,20", "0,00", "EUR"}, beta, beta,
      {"B-2", "Beta lang"},  {std::begin(scale12), std::end(scale12)}, {"3,50", "3,25", "0,00", "EUR"}, alpha,
      {"C-3", "Gamma lang"}, {std::begin(scale10), std::end(scale10)}, {"5,75", "0,00", "USD"},         alpha, beta,
      {"D-4", "Delta lang"}, {std::begin(scale12), std::end(scale12)}, {"7,50", "0,00", "EUR"},
  };
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  std::size_t at = 0;
  while (at < lines.size() && !LineHolds(lines[at], expected.front())) ++at;
  ASSERT_LE(at + expected.size(), lines.size()) << all;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(LineHolds(lines[at + i], expected[i])) << i << "\n" << all;
  // D-4's missing group and its empty second one print no block.
  EXPECT_EQ(at + expected.size(), lines.size()) << all;
}

// The picture and text export for internet pages: P-1 and R-3 have pictures, Q-2 has none.
class PictureExport : public ArticleLists {
protected:
  void SetUp() override {
    ArticleLists::SetUp();
    if (IsSkipped()) return;
    PrepareTables("");
    const char* columns = "(AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_BEZEICHNUNG, AK_D_EBEZEICHNUNG, "
                          "AK_D_INFO, AK_D_LAGERCODE, AK_D_STAFFELGRUPPE, AK_D_VKPREIS1, AK_D_BILDBREITE, AK_D_BILDHOEHE)";
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns +
                 " VALUES ('P-1', 'P-1Z-Z', 'Korb', 'Korb aus\r\nWeide ~geflochten', 'Basket\r\nwillow', "
                 "'KAT:Alt\r\nkat:klein\r\nMAT:Weide\r\nSYN:Kiepe\r\nKAT:Neu', 'Normal', 10, 12.5, 2, 1)");
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns +
                 " VALUES ('Q-2', 'Q-2Z-Z', 'Deckel', 'Deckel', '', '', 'Normal', 10, 3, 0, 0)");
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns +
                 " VALUES ('r 3', 'R 3Z-Z', 'Gr\xF6\xDF" "e', 'Gr\xF6\xDF" "e XL', 'Size', '', 'Normal', 10, 0.1, 2, 1)");
    fs::create_directories(root + "/DATEN/AK-BILD");
    fs::create_directories(root + "/EXPORT");
    Write("DATEN/AK-BILD/P1.BMP", kvtest::SmallBitmap());
    Write("DATEN/AK-BILD/R3.BMP", kvtest::SmallBitmap());
    Write("DATEN/LEER.BMP", kvtest::SmallBitmap());
    // The export program records its arguments.
    Write("rec.sh", "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
                    "printf '%s\\n' \"$line\" >> \"" + root + "/starts.log\"\n");
    fs::permissions(root + "/rec.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[PROGRAMS]\nTOVPCSQL.EXE=" + root + "/rec.sh tovpcsql\n");
  }
};

TEST_P(PictureExport, ArtikelTxtTheListedPicturesAndTheExportProgram) {
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\EXPORT\\\r\n"));
  const kvtest::ProgramRun run =
      RunCase("raise ak_kartei___ak_b_grafikexport_internet Click\ndump prop gl_sqlselektion Caption\n"
              "click gl_sqlselektion___gl_bok_selektion\ndump rows TOVLOKAL PR_STATI\ndump var ak_d_nummer\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion Caption = Selektion f\xFCr Artikel-Bild und Textexport f\xFCr Internetseiten\n"
            "rows TOVLOKAL PR_STATI\n"
            "  ST_D_INDEXZAHL|ST_D_ALPHA1|ST_D_NUM1|ST_D_ZAHL1|ST_D_ZAHL2|ST_D_ZAHL3|ST_D_ZAHL4|ST_D_ZAHL5|ST_D_NUM2|"
            "ST_D_NUM3|ST_D_NUM4|ST_D_NUM5|ST_D_ALPHA2|ST_D_ALPHA3|ST_D_ALPHA4|ST_D_ALPHA5\n"
            "  |P1|0||||||0|0|0|0||||\n  |R3|0||||||0|0|0|0||||\nvar ak_d_nummer = \n");
  // Field 3 the first English line, 4 and 5 the texts without line breaks ("~" as it stands),
  // 6 to 8 material, synonyms and the last category ("kat:" is none), 9 the price as stored.
  EXPECT_EQ(Read("EXPORT/Artikel.TXT"),
            "P-1~Korb~Basket~Korb ausWeide ~geflochten~Basketwillow~Weide~Kiepe~Neu~12,5~P1\r\n"
            "r 3~Gr\xF6\xDF" "e~Size~Gr\xF6\xDF" "e XL~Size~~~~0,1~R3\r\n");
  const std::vector<std::string> starts = kvtest::AwaitLogLines(root + "/starts.log", 1);
  EXPECT_EQ(starts, (std::vector<std::string>{"tovpcsql|" + root + "/EXPORT|JPG"}));
}

// Without BMP_DIR the local directory takes the file and the program's argument, and a
// selection without any picture starts the program all the same.
TEST_P(PictureExport, WithoutBmpDirTheLocalDirectoryIsUsed) {
  Db().ExecSql("DELETE FROM AK_DATEI WHERE AK_D_NUMMER <> 'Q-2'");
  const kvtest::ProgramRun run = RunCase("raise ak_kartei___ak_b_grafikexport_internet Click\n"
                                         "click gl_sqlselektion___gl_bok_selektion\ndump var v_bitmappfad\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_bitmappfad = C:\\\\LOKAL\\\\\n");  // the transcript doubles backslashes
  EXPECT_EQ(Read("LOKAL/Artikel.TXT"), "");
  EXPECT_EQ(kvtest::AwaitLogLines(root + "/starts.log", 1), (std::vector<std::string>{"tovpcsql|" + root + "/LOKAL|JPG"}));
}

// An export directory that does not exist: the save fails with the run-time's message, no
// file stands half written and the export program is not started.
TEST_P(PictureExport, AnExportDirectoryThatIsNotThereStartsNothing) {
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\FEHLT\\\r\n"));
  const kvtest::ProgramRun run = RunCase("raise ak_kartei___ak_b_grafikexport_internet Click\n"
                                         "click gl_sqlselektion___gl_bok_selektion\ndump var ak_d_nummer\n");
  EXPECT_NE(run.output.find("error: Datei C:"), std::string::npos) << run.output << run.errors;
  EXPECT_NE(run.output.find("FEHLT"), std::string::npos) << run.output << run.errors;
  EXPECT_NE(run.output.find("Artikel.TXT kann nicht erstellt werden"), std::string::npos) << run.output << run.errors;
  EXPECT_FALSE(fs::exists(root + "/FEHLT"));
  EXPECT_FALSE(fs::exists(root + "/starts.log"));
}

// The card's own picture: exported alone (no Artikel.TXT), a hint without one; removed after
// the question, the sizes back to 400 × 400 and the placeholder shown. P-1's picture is also
// that of "p1" and stays.
TEST_P(PictureExport, TheCardsPictureAloneAndItsRemoval) {
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\EXPORT\\\r\n"));
  Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
               "AK_D_STAFFELGRUPPE) VALUES ('p1', 'P1Z-Z', 'Korb klein', 'Normal', 10)");
  const std::string page = "select ak_kartei___ak_kartei_register1 3\n", back = "select ak_kartei___ak_kartei_register1 0\n";
  const kvtest::ProgramRun run = RunCase(
      "set text ak_kartei___ak_d_nummer Q-2\nclick ak_kartei___ak_b_lesen\n" + page + "click ak_kartei___ak_b_grafikexport\n"
      "dump prop ak_kartei___ak_phinweis Caption\n" + back + "set text ak_kartei___ak_d_nummer r 3\n"
      "click ak_kartei___ak_b_lesen\n" + page + "click ak_kartei___ak_b_grafikexport\ndump rows TOVLOKAL PR_STATI\n"
      "answer message Nein\nclick ak_kartei___ak_b_grafik_loeschen\n"
      "answer message Ja\nclick ak_kartei___ak_b_grafik_loeschen\ndump var ak_d_bildbreite\ndump var ak_d_bildhoehe\n"
      "dump var ka_d_belegtyp\n" + back + "set text ak_kartei___ak_d_nummer P-1\nclick ak_kartei___ak_b_lesen\n" + page +
      "answer message Ja\nclick ak_kartei___ak_b_grafik_loeschen\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::string question = "message Warnung: Soll die Grafik vom Artikel Nr. ";
  const std::string removed = "message Information: Das Bild wurde aus dem Artikelstamm entfernt.... -> OK\n";
  EXPECT_EQ(run.output,
            "prop ak_kartei___ak_phinweis Caption =  Keine Grafik zum Export vorhanden......\n"
            "rows TOVLOKAL PR_STATI\n"
            "  ST_D_INDEXZAHL|ST_D_ALPHA1|ST_D_NUM1|ST_D_ZAHL1|ST_D_ZAHL2|ST_D_ZAHL3|ST_D_ZAHL4|ST_D_ZAHL5|ST_D_NUM2|"
            "ST_D_NUM3|ST_D_NUM4|ST_D_NUM5|ST_D_ALPHA2|ST_D_ALPHA3|ST_D_ALPHA4|ST_D_ALPHA5\n"
            "  |R3|0||||||0|0|0|0||||\n" +
                question + "r 3 tats\xE4" "chlich gel\xF6scht werden ? -> Nein\n" + question +
                "r 3 tats\xE4" "chlich gel\xF6scht werden ? -> Ja\n" + removed +
                "var ak_d_bildbreite = 400\nvar ak_d_bildhoehe = 400\nvar ka_d_belegtyp = N\n" + question +
                "P-1 tats\xE4" "chlich gel\xF6scht werden ? -> Ja\n"
                "message Information: Das Bild wird noch von einem anderen Artikel verwendet und bleibt erhalten. -> OK\n" +
                removed);
  EXPECT_FALSE(fs::exists(root + "/EXPORT/Artikel.TXT"));
  EXPECT_FALSE(fs::exists(root + "/DATEN/AK-BILD/R3.BMP"));
  EXPECT_TRUE(fs::exists(root + "/DATEN/AK-BILD/P1.BMP"));
  EXPECT_EQ(kvtest::AwaitLogLines(root + "/starts.log", 1), (std::vector<std::string>{"tovpcsql|" + root + "/EXPORT|JPG"}));
}

// tovpcsql itself over the rows the card left: a JPEG for each listed picture that can be
// read; a damaged one is reported and not written, the others are.
TEST_P(PictureExport, TheExportProgramWritesAJpegForEachListedPicture) {
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\EXPORT\\\r\n"));
  Write("DATEN/AK-BILD/R3.BMP", "BM kein Bild");
  const kvtest::ProgramRun run =
      RunCase("raise ak_kartei___ak_b_grafikexport_internet Click\nclick gl_sqlselektion___gl_bok_selektion\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  kvtest::RunOptions options;
  options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}, {"QT_QPA_PLATFORM", "offscreen"}};
  options.workingDir = root;
  options.arguments = {root + "/EXPORT/", "JPG"};
  options.scripted = false;
  const kvtest::ProgramRun exported = kvtest::RunProgram(KV_TOVPCSQL, "", options);
  EXPECT_EQ(exported.status, 1) << exported.errors;
  EXPECT_NE(exported.errors.find("R3.BMP ist kein lesbares Bild"), std::string::npos) << exported.errors;
  EXPECT_TRUE(fs::exists(root + "/EXPORT/P1.JPG"));
  EXPECT_FALSE(fs::exists(root + "/EXPORT/R3.JPG"));
  EXPECT_EQ(Read("EXPORT/P1.JPG").substr(0, 2), "\xFF\xD8");
}

// Barcode labels: A-1 and B-2 (no sales currency: the national one) and C-3 in US dollars,
// whose price stays unconverted; the barcode program and the opener record their arguments.
class BarcodeLabels : public ArticleLists {
protected:
  void SetUp() override {
    ArticleLists::SetUp();
    if (IsSkipped()) return;
    PrepareTables("");
    const char* columns = "(AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, AK_D_STAFFELGRUPPE, "
                          "AK_D_BARCODE, AK_D_VKWAEHRUNG, AK_D_VKPREIS1)";
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns + " VALUES ('A-1', 'A-1Z-Z', 'Becher', 'Normal', 10, 100001, 'EUR', 4.5)");
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns + " VALUES ('B-2', 'B-2Z-Z', 'Tasse', 'Normal', 10, 100002, '', 3.456)");
    Db().ExecSql(std::string("INSERT INTO AK_DATEI ") + columns + " VALUES ('C-3', 'C-3Z-Z', 'Teller', 'Normal', 10, 100003, 'USD', 7)");
    Write("rec.sh", "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
                    "printf '%s\\n' \"$line\" >> \"" + root + "/starts.log\"\n");
    fs::permissions(root + "/rec.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[PROGRAMS]\nTOVBARCO.EXE=" + root + "/rec.sh tovbarco\nOEFFNER.EXE=" + root + "/rec.sh oeffner\n");
  }

  // The handler with the copies and skip counts entered.
  kvtest::ProgramRun Labels(int copies, int skipped, const std::string& dumps = "") {
    return RunCase("raise ak_kartei___ak_ml_barcode_drucken Click\n" + dumps + "click gl_sqlselektion___gl_bok_selektion\n" +
                   dumps + "set var v_druckanzahl " + std::to_string(copies) + "\nclick gl_etikettensprung___gl_b_etikettensprung\n" +
                   dumps + "set var v_druckanzahl " + std::to_string(skipped) +
                   "\nclick gl_etikettensprung___gl_b_etikettensprung\ndump prop ak_kartei Enabled\ndump prop gl_na_fenster Visible\n"
                   "dump rows TOVLOKAL PR_STATI\n");
  }
};

const char* const kStatiColumns =
    "rows TOVLOKAL PR_STATI\n"
    "  ST_D_INDEXZAHL|ST_D_ALPHA1|ST_D_NUM1|ST_D_ZAHL1|ST_D_ZAHL2|ST_D_ZAHL3|ST_D_ZAHL4|ST_D_ZAHL5|ST_D_NUM2|"
    "ST_D_NUM3|ST_D_NUM4|ST_D_NUM5|ST_D_ALPHA2|ST_D_ALPHA3|ST_D_ALPHA4|ST_D_ALPHA5\n";

// Two copies after one skipped label: the rows in print order, the dialog's captions for each
// question, the card enabled again and the program started without arguments; then the program
// itself draws the sheet, which it hands to the opener, and the PDF reads back.
TEST_P(BarcodeLabels, RowsForTheProgramAndItsSheet) {
  const std::string captions = "dump prop gl_sqlselektion Caption\n";
  const kvtest::ProgramRun run = RunCase(
      "raise ak_kartei___ak_ml_barcode_drucken Click\n" + captions + "click gl_sqlselektion___gl_bok_selektion\n"
      "dump prop gl_etikettensprung___t_etikettensprung_info Caption\ndump prop gl_etikettensprung___t_druckanzahl Caption\n"
      "dump prop ak_kartei Enabled\ndump var v_druckanzahl\nset var v_druckanzahl 2\nclick gl_etikettensprung___gl_b_etikettensprung\n"
      "dump prop gl_etikettensprung___t_etikettensprung_info Caption\ndump prop gl_etikettensprung___t_druckanzahl Caption\n"
      "dump var v_druckanzahl\nset var v_druckanzahl 1\nclick gl_etikettensprung___gl_b_etikettensprung\n"
      "dump prop ak_kartei Enabled\ndump prop gl_na_fenster Visible\ndump rows TOVLOKAL PR_STATI\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            std::string("prop gl_sqlselektion Caption = Selektion f\xFCr Barcodeetiketten\n"
                        "prop gl_etikettensprung___t_etikettensprung_info Caption = Geben Sie bitte an, wieviel "
                        "Barcodetiketten je Artikel ausgedruckt werden sollen.\n"
                        "prop gl_etikettensprung___t_druckanzahl Caption = Kopien je Etikett\n"
                        "prop ak_kartei Enabled = False\nvar v_druckanzahl = 1\n"
                        "prop gl_etikettensprung___t_etikettensprung_info Caption = Wenn Sie einen bereits verwendeten und "
                        "teilweise bedruckten Auszeichnungs-Etikettenbogen eingelegt haben, geben Sie bitte nun an, wieviel "
                        "Etiketten(-Reihen) \xFC" "bersprungen werden sollen.\n"
                        "prop gl_etikettensprung___t_druckanzahl Caption = Etiketten \xFC" "berspringen\n"
                        "var v_druckanzahl = 0\nprop ak_kartei Enabled = True\nprop gl_na_fenster Visible = False\n") +
                kStatiColumns +
                "  1||0||||||0|0|0|0||||\n"
                "  2|A-1|0||||||0|0|0|0|-100001|4,50 EUR||\n  3|A-1|0||||||0|0|0|0|-100001|4,50 EUR||\n"
                "  4|B-2|0||||||0|0|0|0|-100002|3,46 EUR||\n  5|B-2|0||||||0|0|0|0|-100002|3,46 EUR||\n"
                "  6|C-3|0||||||0|0|0|0|-100003|7,00 USD||\n  7|C-3|0||||||0|0|0|0|-100003|7,00 USD||\n");
  EXPECT_EQ(kvtest::AwaitLogLines(root + "/starts.log", 1), (std::vector<std::string>{"tovbarco"}));
  kvtest::RunOptions options;
  options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}, {"QT_QPA_PLATFORM", "offscreen"}};
  options.workingDir = root;
  options.arguments = {"--pdf", root + "/Barcode Etiketten.pdf"};
  options.scripted = false;
  const kvtest::ProgramRun drawn = kvtest::RunProgram(KV_TOVBARCO, "", options);
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  // The log's lines come sorted.
  EXPECT_EQ(kvtest::AwaitLogLines(root + "/starts.log", 2),
            (std::vector<std::string>{"oeffner|" + root + "/Barcode Etiketten.pdf", "tovbarco"}));
  const std::vector<std::string> lines = kvtest::PdfPageLines(kvtest::PdfText(root + "/Barcode Etiketten.pdf"));
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (const char* shown : {"A-1", "-100001", "4,50 EUR", "B-2", "-100002", "3,46 EUR", "C-3", "-100003", "7,00 USD"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The skipped label stays blank: the first label's place holds nothing, A-1 is second.
  EXPECT_LT(text.find("A-1"), text.find("B-2"));
}

// Copies 0: only the skipped labels are written; the program finds no label to draw.
TEST_P(BarcodeLabels, NoCopiesWriteOnlyTheSkippedLabels) {
  const kvtest::ProgramRun run = Labels(0, 2);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, std::string("prop ak_kartei Enabled = True\nprop gl_na_fenster Visible = False\n") + kStatiColumns +
                            "  1||0||||||0|0|0|0||||\n  2||0||||||0|0|0|0||||\n");
  kvtest::RunOptions options;
  options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}, {"QT_QPA_PLATFORM", "offscreen"}};
  options.workingDir = root;
  options.arguments = {"--pdf", root + "/leer.pdf", "--nicht-oeffnen"};
  options.scripted = false;
  const kvtest::ProgramRun drawn = kvtest::RunProgram(KV_TOVBARCO, "", options);
  EXPECT_EQ(drawn.status, 0) << drawn.errors;
  EXPECT_TRUE(fs::exists(root + "/leer.pdf"));
  // A sheet that cannot be written is reported, and nothing half written stays.
  options.arguments = {"--pdf", root + "/fehlt/leer.pdf", "--nicht-oeffnen"};
  const kvtest::ProgramRun refused = kvtest::RunProgram(KV_TOVBARCO, "", options);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("kann nicht geschrieben werden"), std::string::npos) << refused.errors;
  EXPECT_FALSE(fs::exists(root + "/fehlt"));
}

// A cancelled selection leaves PR_STATI.db and starts nothing.
TEST_P(BarcodeLabels, ACancelledSelectionStartsNothing) {
  const kvtest::ProgramRun run =
      RunCase("raise ak_kartei___ak_ml_barcode_drucken Click\nclick gl_sqlselektion___gl_bende_selektion\ndump rows TOVLOKAL PR_STATI\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, kStatiColumns);
  EXPECT_FALSE(fs::exists(root + "/starts.log"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, BarcodeLabels, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Drivers, PictureExport, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

// The sheets on the picture printer of the settings (no print dialog, whatever device was
// remembered), read back from PDF; the preview of the scale sheet as a picture.
TEST_P(PrintedLists, ArticleAndProductionSheets) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables((fs::path(KV_ARTIKEL_CASES) / "listen" / "blaetter.sql").string());
  const std::string preview = dir + "/artikelblatt.png";
  const kvtest::ProgramRun run = RunCase(
      "set var v_druckkanal_bilder Buero\nset var v_druckerkanal Anderswo\nset var v_ausgabe Drucken\n"
      "set text ak_kartei___ak_d_nummer ab 12\nclick ak_kartei___ak_b_lesen\nraise ak_kartei___ak_ml_blatt_sp_d Click\n"
      "raise ak_kartei___ak_ml_blatt_ep_d Click\nraise ak_kartei___ak_ml_produktionsblatt_d Click\ndump var v_druckerkanal\n"
      "raise ak_kartei___ak_ml_blatt_sp_v Click\ncapture PreviewForm " + preview + "\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_druckerkanal = Buero\n");
  ExpectRows(cups.PrintedLines(), {
      // The read-back text has one blank between words.
      {"Artikel-Nr. :", "ab 12"},
      {"Schild gross"},
      {"Abnahme:"},
      {"1", "10", "25", "50", "100", "250", "500", "1000"},
      {"EUR /1000 St\xFC" "ck"},
      {"ab 12", "12,50 EUR /1000 St\xFC" "ck"},
      {"Artikel-Nr:", "ab 12"},
      {"Datum :"},
      {"Zeichen :", "EM"},
      {"Vorgang :", "4711"},
      {"Kunde :", "Meier GmbH"},
  });
  // Each sheet carries the article's picture (AB12.BMP, 2 by 1).
  const std::vector<fs::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 3u);
  for (const fs::path& job : jobs) EXPECT_EQ(kvtest::PdfImages(job), (std::vector<kvtest::PdfImage>{{1, 2, 1}})) << job;
  kvtest::CapturedImage image(preview);
  EXPECT_GE(image.Width(), 400);
  EXPECT_GE(image.Height(), 300);
}

// Shelf labels of layout 1 on the labels' printer (LPT_AUSZEICHNUNG, no print dialog), read
// back from PDF: the label text line, "Nr. " with the number and the price in the national
// currency for each label, four to a strip; then the preview of the sheet as a picture.
TEST_P(PrintedLists, ShelfLabelsOnTheLabelPrinter) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables((fs::path(KV_ARTIKEL_CASES) / "listen" / "etiketten_1.sql").string());
  const std::string preview = dir + "/etiketten.png";
  const std::string labels = "click gl_sqlselektion___gl_bok_selektion\nset var v_druckanzahl 0\n"
                             "click gl_etikettensprung___gl_b_etikettensprung\n";
  const kvtest::ProgramRun run =
      RunCase("set var v_druckkanal_auszeichnung Buero\nset var v_ausgabe Drucken\n"
              "raise ak_kartei___ak_ml_auszeichnungetiketten_d Click\n" + labels +
              "raise ak_kartei___ak_ml_auszeichnungetiketten_v Click\n" + labels + "capture PreviewForm " + preview +
              "\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  ExpectRows(cups.PrintedLines(), {
      {"Muster GmbH", "Muster GmbH", "Muster GmbH", "Muster GmbH"},
      {"Nr. A-01", "Nr. A-02", "Nr. A-03", "Nr. A-04"},
      {"1,50 EUR", "2,50 EUR", "3,50 EUR", "4,50 EUR"},
      {"Nr. A-09", "Nr. A-10"},
      {"9,50 EUR", "10,50 EUR"},
  });
  EXPECT_EQ(cups.JobDocuments().size(), 1u);
  kvtest::CapturedImage image(preview);
  EXPECT_GE(image.Width(), 400);
  EXPECT_GE(image.Height(), 300);
}

TEST(SheetPicture, FitsInto450By450) {
  struct Case {
    int width, height, fittedWidth, fittedHeight, band;
  };
  const Case cases[] = {
      {900, 300, 450, 150, 520}, {300, 900, 150, 450, 820}, {1000, 1200, 375, 450, 820},
      {450, 450, 450, 450, 820}, {0, 0, 0, 0, 370},         {1350, 1350, 450, 450, 820},
      {451, 1, 450, 0, 370},     {100000, 90000, 450, 405, 775},
  };
  for (const Case& c : cases) {
    const artikel::sheet::FittedPicture fitted = artikel::sheet::FitPicture(c.width, c.height);
    EXPECT_EQ(fitted.width, c.fittedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(fitted.height, c.fittedHeight) << c.width << " x " << c.height;
    EXPECT_EQ(artikel::sheet::BandHeight(fitted.height), c.band) << c.width << " x " << c.height;
  }
  EXPECT_STREQ(artikel::sheet::PriceUnit("T"), " /1000 St\xFC" "ck");
  EXPECT_STREQ(artikel::sheet::PriceUnit("H"), " /100 St\xFC" "ck");
  EXPECT_STREQ(artikel::sheet::PriceUnit(""), " / St\xFC" "ck");
  EXPECT_STREQ(artikel::sheet::PriceUnit("h"), " / St\xFC" "ck");
}

TEST(StockValues, DivisorQuantityAvailableAndFlag) {
  namespace sv = artikel::stockvalue;
  EXPECT_EQ(sv::PriceDivisor("H"), 100);
  EXPECT_EQ(sv::PriceDivisor("T"), 1000);
  EXPECT_EQ(sv::PriceDivisor("E"), 1);
  EXPECT_EQ(sv::PriceDivisor(""), 1);
  struct Case {
    const char* code;
    long long stock, orderStock, onOrder, valued, available;
  };
  const Case cases[] = {
      {"Normal", 5, 3, 2, 5, 4},
      {"Immer Buchen", 5, 3, 2, 8, 7},
      {"Auftragsbest\xE4tigung", 5, 3, 2, 8, 7},
      {"immer buchen", 5, 3, 2, 5, 4},
      {"Normal", -2, 0, 0, -2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sv::ValuedQuantity(c.stock, c.orderStock, c.code), c.valued) << c.code;
    EXPECT_EQ(sv::Available(c.stock, c.onOrder, c.orderStock, c.code), c.available) << c.code;
  }
  EXPECT_STREQ(sv::MinimumFlag(4, 5), "!! ->");
  EXPECT_STREQ(sv::MinimumFlag(5, 5), "");
  EXPECT_STREQ(sv::MinimumFlag(6, 5), "");
  for (bool sales : {false, true})
    for (sv::ListKind kind : {sv::ListKind::Valuation, sv::ListKind::Stock}) {
      const std::string header = sv::ColumnHeader(kind, sales);
      // Columns at characters 1, 17, 69, 85, 105 and 114 or 115.
      EXPECT_EQ(header.find("Bezeichnung"), 16u);
      EXPECT_EQ(header.find("Lagerbestand"), 68u);
      EXPECT_EQ(header.find("St\xFC" "ckpreis"), 84u);
      EXPECT_EQ(header.find(sales ? "VK-Wert" : "EK-Wert"), 104u);
      EXPECT_EQ(header.find(kind == sv::ListKind::Valuation ? "Auftragsbestand" : "Mindestbestand"),
                kind == sv::ListKind::Valuation ? 113u : 114u);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PrintedLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
