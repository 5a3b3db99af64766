// The article program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's article button, then cases/<case>.script on the
// article card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in with no stock booking drawn yet, PROTAB row 10 (the article
// settings and price-scale group 10: 1, 5, 10, 25, 50, 100, 250 and 500 pieces) and group 12,
// no articles, suppliers, postcodes or stock bookings; the supplier program is a stand-in that returns.
// cases/<case>.sql changes them first, and cases/<case>.drivers names the drivers a case runs
// on. The "set var" lines a script starts with run in the main menu before the button, as a program that
// hands an article over sets its variables before it chains.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "base/Cp1252.h"
#include "db/Database.h"
#include "db/QueryCursor.h"
#include "support/AwaitFile.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/SmallBitmap.h"

namespace {

namespace fs = std::filesystem;

class ArticleProgram : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvartikel-", KV_ARTIKEL_JET, "Artikel.JET")) return;
    fs::copy_file(KV_LIEFERAN_JET, root + "/DATEN/LIEFERAN.JET");
    CreateTables({"PLZ_DATEI"});  // the supplier's postcode proposes its place
  }

  void PrepareTables(const std::string& name) {
    for (const char* table : {"AK_DATEI", "LA_DATEI", "LI_DATEI", "PLZ"}) Db().ExecSql(std::string("DELETE FROM ") + table);
    // Every case draws stock booking numbers from the first of user 2's block.
    Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL33 = 0 WHERE PROTAB_NUMMER = 2");
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 6 OR PROTAB_NUMMER >= 10");
    const char* scale = "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_ZAHL5, PROTAB_ZAHL6, PROTAB_ZAHL7, "
                        "PROTAB_ZAHL8";
    AddProtab(10, scale,
              {db::Value::Float(1), db::Value::Float(5), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50),
               db::Value::Float(100), db::Value::Float(250), db::Value::Float(500)});
    AddProtab(12, scale,
              {db::Value::Float(1), db::Value::Float(10), db::Value::Float(25), db::Value::Float(50), db::Value::Float(100),
               db::Value::Float(250), db::Value::Float(500), db::Value::Float(2.5)});
    // The case files are UTF-8; the engine takes Windows-1252 text.
    for (const std::string& statement : kvtest::GoldenCaseStatements(fs::path(KV_ARTIKEL_CASES) / (name + ".sql")))
      Db().ExecSql(base::Utf8ToCp1252(statement));
  }

  kvtest::ProgramRun RunCase(const std::string& script) { return RunThroughMenu("hm_b_artikel", script); }
};

TEST_P(ArticleProgram, EveryCaseLeavesItsTranscript) {
  const fs::path cases(KV_ARTIKEL_CASES);
  RunEveryCase(
      cases, [&](const std::string& name) { PrepareTables(name); },
      [&](const std::string& name) { return RunCase(kvtest::ReadExpected((cases / (name + ".script")).string())); });
}

// Cases whose transcripts hold the time of their run (cases/laufzeit/<case>.script, the tables
// of cases/<case>.sql): the run time a range recomputation reports shows as "N", the date and
// time a closing writes into its rows' memo as "ZEIT".
TEST_P(ArticleProgram, EveryTimedCaseLeavesItsTranscript) {
  const fs::path cases = fs::path(KV_ARTIKEL_CASES) / "laufzeit";
  const std::regex seconds("dauerte -?[0-9]+ sec"), stamp("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
  RunEveryCase(
      cases, [&](const std::string& name) { PrepareTables(name); },
      [&](const std::string& name) {
        kvtest::ProgramRun run = RunCase(kvtest::ReadExpected((cases / (name + ".script")).string()));
        run.output = std::regex_replace(std::regex_replace(run.output, seconds, "dauerte N sec"), stamp, "ZEIT");
        return run;
      });
}

// The booking panel in its states and the two stock dialogs, as pictures: the stock page idle,
// in an issue's entry and with a booking chosen for its cancel; the stock selection and the
// closing dialog as they open. Each the size of its form and not empty.
TEST_P(ArticleProgram, TheBookingPanelAndTheStockDialogsAreCaptured) {
  PrepareTables("lagerstorno");
  const std::string idle = dir + "/lager_ruhe.png", entry = dir + "/lager_abgang.png", cancel = dir + "/lager_storno.png",
                    selection = dir + "/lagerselektion.png", closing = dir + "/lagerabschluss.png";
  const kvtest::ProgramRun run = RunCase(
      "set text ak_kartei___ak_d_nummer L-1\nclick ak_kartei___ak_b_lesen\nselect ak_kartei___ak_kartei_register1 4\n"
      "capture ak_kartei " + idle + "\nclick ak_kartei___la_b_manuellbuchen\ncapture ak_kartei " + entry +
      "\nclick ak_kartei___la_b_mbuchungsabbruch\nclick ak_kartei___la_b_buchungstornieren\n"
      "click gl_sqlsuche___gl_b_suchenok\ncapture ak_kartei " + cancel + "\nclick ak_kartei___la_b_mbuchungsabbruch\n"
      "answer message Ja\nraise ak_kartei___ak_ml_lager_korrigieren Click\ncapture ak_lager_sql_selektion " + selection +
      "\nclick ak_lager_sql_selektion___ak_b_lager_sql_selektionabbruch\nraise ak_kartei___ak_ml_lagerabschluss Click\n"
      "capture ak_la_buchungsabschluss " + closing + "\nclick ak_la_buchungsabschluss___ak_la_b_abschluss_abbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  for (const std::string& file : {idle, entry, cancel}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 700);
    EXPECT_GE(image.Height(), 450);
  }
  for (const std::string& file : {selection, closing}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 400);
    EXPECT_GE(image.Height(), 150);
  }
}

// The stock lists on paper, on the list printer of a cupsd of the test's own: the stock card
// of an article with its running stock, the customer stock card with purchase values (250
// pieces per hundred at 12.00 are 30,00) and the monthly balances, read back from the jobs'
// PDFs.
TEST_P(ArticleProgram, TheStockListsPrintOnTheListPrinter) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("lagerkarten");
  const std::string heading = "set text gl_infozeile___v_listeninhalt Liste\nraise gl_infozeile___v_listeninhalt Exit\n"
                              "click gl_infozeile___gl_b_infozeile_weiter\n";
  const kvtest::ProgramRun run = RunCase(
      "set text ak_kartei___ak_d_nummer K-7\nset var v_druckkanal_listen Buero\nset var v_ausgabe Drucken\n"
      "click ak_kartei___ak_b_lesen\nraise ak_kartei___ak_ml_lagerkarte_aktuell Click\n" + heading +
      "set var v_alpha1 \nraise ak_kartei___ak_ml_lager_kundenkarte_ek_v Click\nclick gl_sqlselektion___gl_bok_selektion\n"
      "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n"
      "raise ak_kartei___ak_ml_lager_monatssalden_d Click\nclick gl_sqlselektion___gl_bok_selektion\n" + heading);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto has = [&](const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  for (const char* part : {"Artikel-LagerKarte", "Kunden-Lager-Karte", "Lager-Monatssaldenjournal", "30,00", "32,50",
                           "103,50", "-239", "01.2026", "03.2026"})
    EXPECT_TRUE(has(part)) << part << "\n" << run.output;
}

// The components' demand of the running orders on paper: each component's summed quantity
// (X-1 26, Y-1 14) with its description, read back from the job's PDF.
TEST_P(ArticleProgram, TheComponentDemandPrintsOnTheListPrinter) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("rohteilbedarf");
  const kvtest::ProgramRun run =
      RunCase("set text ak_kartei___ak_d_nummer A-1\nset var v_druckkanal_listen Buero\nset var v_ausgabe Drucken\n"
              "click ak_kartei___ak_b_lesen\nraise ak_kartei___ak_ml_auftragsbestand_rohteil_v Click\n"
              "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto lineWith = [&](const std::string& a, const std::string& b) {
    for (const std::string& line : lines)
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(lineWith("X-1", "26")) << run.output;
  EXPECT_TRUE(lineWith("Y-1", "14")) << run.output;
  EXPECT_TRUE(lineWith("Rohteil X", "")) << run.output;
}

// The statistics on paper, on the list printer of a cupsd of the test's own, read back from
// the jobs' PDFs: the gross-profit journal (80,00 5,00 75,00 1500,00 93,75 for R-1, 120,00 and
// 7,50 at the rate 1.5, the totals' markup and margin from the sums; R-40 taken by the
// to-value, Q-1 and S-1 not), the sales-quantity journal, the sum statistics with its grand
// total and the distribution by week, printed from its preview.
TEST_P(ArticleProgram, TheStatisticsPrintOnTheListPrinter) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("stat_journale");
  const std::string heading = "set text gl_infozeile___v_listeninhalt Statistik\nraise gl_infozeile___v_listeninhalt Exit\n"
                              "click gl_infozeile___gl_b_infozeile_weiter\n";
  const std::string range = "set text ak_lager_sql_selektion___v_alpha1 R-1\nraise ak_lager_sql_selektion___v_alpha1 Exit\n"
                            "set text ak_lager_sql_selektion___v_alpha2 R-4\nraise ak_lager_sql_selektion___v_alpha2 Exit\n"
                            "set text ak_lager_sql_selektion___v_datum1 01.01.2026\n"
                            "raise ak_lager_sql_selektion___v_datum1 Exit\n"
                            "click ak_lager_sql_selektion___ak_b_lager_sql_selektionweiter\n";
  const kvtest::ProgramRun run = RunCase(
      "set var v_druckkanal_listen Buero\nset var v_ausgabe Drucken\n"
      "raise ak_kartei___ak_ml_rohertragsliste_d Click\n" + range + heading +
      "raise ak_kartei___ak_ml_umsatzstatistik_d Click\n" + range + heading +
      "raise ak_kartei___ak_ml_summenstatistik Click\nclick gl_sqlselektion___gl_bok_selektion\n" + heading +
      "raise ak_kartei___ak_ml_verteilstat_kw_v Click\nclick gl_sqlselektion___gl_bok_selektion\n" + heading +
      "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto has = [&](const std::string& part) {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  };
  for (const char* part : {"Artikel-Rohertragsjournal", "80,00", "5,00", "75,00", "1500,00", "93,75", "120,00", "7,50",
                           "252,00", "35,50", "216,50", "609,86%", "85,91%", "R-40", "Artikel-Umsatzmengen-Journal",
                           "Artikelstatistik", "Gesamtsumme EUR 138 1.182,00", "Artikel-Verteilstatistik nach KW's", "Gesamtsumme"})
    EXPECT_TRUE(has(part)) << part << "\n" << run.output;
  for (const char* outside : {"Q-1", "S-1"}) {
    std::size_t inJournals = 0;
    for (const std::string& line : lines) inJournals += line.find(outside) != std::string::npos;
    // The sum statistics and the distribution take every position, the journals only R-1 to R-4.
    EXPECT_EQ(inJournals, 2u) << outside;
  }
}

// The stock selection as the two journals open it, as pictures: their captions in the title
// and the info line.
TEST_P(ArticleProgram, TheJournalSelectionIsCapturedWithItsCaptions) {
  PrepareTables("");
  const std::string profit = dir + "/selektion_rohertrag.png", quantity = dir + "/selektion_umsatzmengen.png";
  const std::string dumps = "dump prop ak_lager_sql_selektion Caption\n"
                            "dump prop ak_lager_sql_selektion___ak_lager_sql_selektionsinfo Caption\n";
  const kvtest::ProgramRun run = RunCase(
      "raise ak_kartei___ak_ml_rohertragsliste_v Click\n" + dumps + "capture ak_lager_sql_selektion " + profit +
      "\nclick ak_lager_sql_selektion___ak_b_lager_sql_selektionabbruch\nraise ak_kartei___ak_ml_umsatzstatistik_v Click\n" +
      dumps + "capture ak_lager_sql_selektion " + quantity +
      "\nclick ak_lager_sql_selektion___ak_b_lager_sql_selektionabbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop ak_lager_sql_selektion Caption = Artikel-Rohertragsjournal aus Auftr\xE4gen\n"
            "prop ak_lager_sql_selektion___ak_lager_sql_selektionsinfo Caption = Bitte geben Sie die Selektionsdaten f\xFCr "
            "das Artikel-Rohertragsjournal ein.\n"
            "prop ak_lager_sql_selektion Caption = Artikel-Umsatzmengen-Journal aus Auftr\xE4gen\n"
            "prop ak_lager_sql_selektion___ak_lager_sql_selektionsinfo Caption = Bitte geben Sie die Selektionsdaten f\xFCr "
            "das Artikel-Umsatzmengenjournal ein.\n");
  for (const std::string& file : {profit, quantity}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 400);
    EXPECT_GE(image.Height(), 150);
  }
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

// The card in both price layouts, as pictures: the normal layout on a new sheet, then the
// purchase-and-sales layout (settings flag 5) in its view of the second prices; each the size
// of the card and not empty.
TEST_P(ArticleProgram, TheCardIsCapturedInBothPriceLayouts) {
  PrepareTables("");
  const std::string normal = dir + "/karte.png", both = dir + "/karte_vkek.png";
  const kvtest::ProgramRun run = RunCase("select ak_kartei___ak_kartei_register1 1\ncapture ak_kartei " + normal +
                                         "\nset var protab_einstellungen NNNNJ\nclick ak_kartei___ak_b_ekpreis\n"
                                         "dump prop ak_kartei___ak_t_vkpreis Caption\ncapture ak_kartei " + both + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop ak_kartei___ak_t_vkpreis Caption = 2.VK\n");
  for (const std::string& file : {normal, both}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 700);
    EXPECT_GE(image.Height(), 450);
  }
}

// The dumps of the zoom test: the switch, the description widths, the search code's left edge
// and the card's place.
std::string Layout(const char* zoom, int description, int searchLeft, int width, int height, int left, int top) {
  const std::string card = "prop ak_kartei ";
  return std::string("var v_zoom = ") + zoom + "\n" +
         "prop ak_kartei___ak_d_bezeichnung Width = " + std::to_string(description) + "\n" +
         "prop ak_kartei___ak_d_verpackungsinfo Width = " + std::to_string(description) + "\n" +
         "prop ak_kartei___ak_d_suchkode Left = " + std::to_string(searchLeft) + "\n" + card + "Width = " +
         std::to_string(width) + "\n" + card + "Height = " + std::to_string(height) + "\n" + card + "Left = " +
         std::to_string(left) + "\n" + card + "Top = " + std::to_string(top) + "\n";
}

// ZOOM=J on a screen of 1024 × 768: the descriptions take 290 (the search code moves 25 to the
// left), then the card scales by min(768 / 554, 1024 / 789) = 1.298 and stands centred, a third
// from the top (the card is 797 wide, so it stands out 5 pixels on either side). On a screen
// 800 wide the start switches zoom off; switched on all the same, the descriptions take the
// default 315 and the card keeps its size.
TEST_P(ArticleProgram, TheCardFitsTheScreenWhenZoomIsOn) {
  PrepareTables("");
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nZOOM=J\r\n"));
  std::string dumps;
  for (const char* dump : {"var v_zoom", "prop ak_kartei___ak_d_bezeichnung Width", "prop ak_kartei___ak_d_verpackungsinfo Width",
                           "prop ak_kartei___ak_d_suchkode Left", "prop ak_kartei Width", "prop ak_kartei Height",
                           "prop ak_kartei Left", "prop ak_kartei Top"})
    dumps += std::string("dump ") + dump + "\n";
  Write("bildschirm.json", R"({"screens": [{"name": "Bildschirm", "x": 0, "y": 0, "width": 1024, "height": 768,
                                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  kvtest::RunOptions wide;
  wide.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"},
                      {"QT_QPA_PLATFORM", "offscreen:configfile=" + root + "/bildschirm.json"}};
  wide.workingDir = root;
  const kvtest::ProgramRun zoomed = kvtest::RunProgram(root + "/tov", LoginAndPress("hm_b_artikel") + dumps, wide);
  ASSERT_EQ(zoomed.status, 0) << zoomed.errors;
  EXPECT_EQ(zoomed.output, Layout("Wahr", 376, 424, 1034, 727, -5, 13));
  const kvtest::ProgramRun narrow =
      RunInstalled(LoginAndPress("hm_b_artikel", "dump var v_zoom\nset var v_zoom Wahr\n") + dumps);
  ASSERT_EQ(narrow.status, 0) << narrow.errors;
  EXPECT_EQ(narrow.output, "var v_zoom = Falsch\n" + Layout("Wahr", 315, 352, 797, 560, 0, 0));
}

// The capture program (a stand-in in the program table, started without a shell) writes the
// picture, its size and the ready marker into the hand-off directory under the picture name of
// "ab 12/x"; the timer collects them, deletes them, fits the picture by the size and marks it
// for saving; the change writes AB12X.BMP into AK-BILD with the article. A picture of no
// stored size is measured when it is first shown; settings flag 2 loads it only on request.
// The calculator and the function keys start the programs the program table names.
TEST_P(ArticleProgram, ACapturedPictureIsCollectedAndSavedWithTheArticle) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
               "AK_D_STAFFELGRUPPE) VALUES ('ab 12/x', 'AB 12/XZ-Z', 'Schild', 'Normal', 10)");
  Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
               "AK_D_STAFFELGRUPPE, AK_D_BILDBREITE, AK_D_BILDHOEHE) VALUES ('cd-5', 'CD-5Z-Z', 'Tafel', 'Normal', 10, 0, 0)");
  fs::create_directories(root + "/DATEN/AK-BILD");
  fs::create_directories(root + "/BILDER");
  Write("DATEN/AK-BILD/CD5.BMP", kvtest::SmallBitmap());
  Write("quelle.bmp", kvtest::SmallBitmap());
  Write("fotofang.sh", "#!/bin/sh\ncp \"" + root + "/quelle.bmp\" \"$1.BMP\"\nprintf '800\\r\\n400\\r\\n' > \"$1.SIZ\"\n"
                       ": > \"$1.RDY\"\n");
  fs::permissions(root + "/fotofang.sh", fs::perms::owner_all);
  // The calculator and the program of a function key record their arguments.
  Write("rec.sh", "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
                  "printf '%s\\n' \"$line\" >> \"" + root + "/starts.log\"\n");
  fs::permissions(root + "/rec.sh", fs::perms::owner_all);
  Write("DATEN/TOVTASTE.INI", "F04-TASTE=\r\nP05-TASTE=TASTE.EXE\r\n");
  Write("kvwin32.cfg", "[PROGRAMS]\nFOTOFANG.EXE=" + root + "/fotofang.sh\nCALC.EXE=" + root + "/rec.sh rechner\n"
                       "TASTE.EXE=" + root + "/rec.sh taste\n");
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\BILDER\r\n"));
  const kvtest::ProgramRun run = RunCase(
      "set text ak_kartei___ak_d_nummer ab 12/x\nclick ak_kartei___ak_b_lesen\nselect ak_kartei___ak_kartei_register1 3\n"
      "click ak_kartei___ak_b_scannen\nwait var ka_d_belegtyp J\ndump var ak_d_bildbreite\ndump var ak_d_bildhoehe\n"
      "dump prop ak_kartei___artikel_grafik Width\ndump prop ak_kartei___artikel_grafik Height\n"
      "dump prop ak_kartei___artikel_grafik Left\nclick ak_kartei___ak_b_aendern\n"
      // A picture whose size nobody measured yet: measured on its first display, stored at once.
      "set text ak_kartei___ak_d_nummer cd-5\nclick ak_kartei___ak_b_lesen\ndump var ak_d_bildbreite\n"
      "dump var ak_d_bildhoehe\ndump prop ak_kartei___artikel_grafik Height\n"
      // With settings flag 2 a picture waits for its request.
      "set var protab_einstellungen NJ\nset text ak_kartei___ak_d_nummer ab 12/x\nclick ak_kartei___ak_b_lesen\n"
      "dump prop ak_kartei___ak_b_bildanforderung Visible\ndump prop ak_kartei___ak_b_scannen Enabled\n"
      "select ak_kartei___ak_kartei_register1 3\nclick ak_kartei___ak_b_bildanforderung\ndump prop ak_kartei___ak_b_bildanforderung Visible\n"
      "dump prop ak_kartei___ak_b_scannen Enabled\ndump var ka_d_belegtyp\n"
      // F3 and a key without a program start nothing; F5 hands the article's number over.
      "raise ak_kartei___ak_ml_werkzeuge_rechner Click\nkey ak_kartei___ak_d_bildbreite F3\n"
      "key ak_kartei___ak_d_bildbreite F4\nkey ak_kartei___ak_d_bildbreite F5\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var ak_d_bildbreite = 800\nvar ak_d_bildhoehe = 400\nprop ak_kartei___artikel_grafik Width = 400\n"
                        "prop ak_kartei___artikel_grafik Height = 200\nprop ak_kartei___artikel_grafik Left = 356\n"
                        "var ak_d_bildbreite = 2\nvar ak_d_bildhoehe = 1\nprop ak_kartei___artikel_grafik Height = 200\n"
                        "prop ak_kartei___ak_b_bildanforderung Visible = True\nprop ak_kartei___ak_b_scannen Enabled = False\n"
                        "prop ak_kartei___ak_b_bildanforderung Visible = False\nprop ak_kartei___ak_b_scannen Enabled = True\n"
                        "var ka_d_belegtyp = \n");
  for (const char* handOff : {"AB12X.BMP", "AB12X.SIZ", "AB12X.RDY"}) EXPECT_FALSE(fs::exists(root + "/BILDER/" + handOff)) << handOff;
  EXPECT_TRUE(fs::exists(root + "/DATEN/AK-BILD/AB12X.BMP"));
  const auto starts = [&] {
    std::istringstream in(Read("starts.log"));
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  };
  EXPECT_TRUE(kvtest::AwaitInFolder(root, [&] { return starts().size() >= 2; }));
  EXPECT_EQ(starts(), (std::set<std::string>{"rechner", "taste|/AK|ab|12/x"}));
  db::QueryCursor row(*session, "TESTDB");
  row.SetSql("SELECT AK_D_NUMMER, AK_D_BILDBREITE, AK_D_BILDHOEHE FROM AK_DATEI ORDER BY AK_D_NUMMER");
  row.Open();
  for (const auto& [number, width, height] : {std::tuple{"ab 12/x", 800, 400}, std::tuple{"cd-5", 2, 1}}) {
    ASSERT_FALSE(row.Eof());
    EXPECT_EQ(row.Field(0).AsText(), number);
    EXPECT_EQ(row.Field(1).AsInt(), width) << number;
    EXPECT_EQ(row.Field(2).AsInt(), height) << number;
    row.Next();
  }
}

// Hand-off files and pictures that cannot be read: a size file of one line that is no number
// ends the collection with the run-time's message, leaves the files and marks nothing for
// saving; a damaged picture file ends its load with the run-time's message and the card goes
// on with the next read.
TEST_P(ArticleProgram, HandOffFilesAndPicturesThatCannotBeReadLeaveTheCardUsable) {
  PrepareTables("");
  for (const char* row : {"('ab 12/x', 'AB 12/XZ-Z', 'Schild')", "('kaputt', 'KAPUTTZ-Z', 'Bruch')", "('ok', 'OKZ-Z', 'Heil')"})
    Db().ExecSql(std::string("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG) VALUES ") + row);
  fs::create_directories(root + "/DATEN/AK-BILD");
  fs::create_directories(root + "/BILDER");
  Write("DATEN/AK-BILD/KAPUTT.BMP", "BM kein Bild");
  Write("BILDER/AB12X.BMP", kvtest::SmallBitmap());
  Write("BILDER/AB12X.SIZ", "breit\r\n");
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\BILDER\r\n"));
  const kvtest::ProgramRun run = RunCase(
      "set text ak_kartei___ak_d_nummer ab 12/x\nclick ak_kartei___ak_b_lesen\nselect ak_kartei___ak_kartei_register1 3\n"
      "raise ak_kartei___ak_t_bildhoehe DblClick\ndump var ka_d_belegtyp\nselect ak_kartei___ak_kartei_register1 0\n"
      "set text ak_kartei___ak_d_nummer kaputt\nclick ak_kartei___ak_b_lesen\nset text ak_kartei___ak_d_nummer ok\n"
      "click ak_kartei___ak_b_lesen\ndump var ak_d_artikelbezeichnung\ndump var ka_d_belegtyp\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "error: 'breit' ist kein gültiger Integerwert\nvar ka_d_belegtyp = \nerror: Ungültiges Bild\n"
                        "var ak_d_artikelbezeichnung = Heil\nvar ka_d_belegtyp = \n");
  for (const char* handOff : {"AB12X.BMP", "AB12X.SIZ"}) EXPECT_TRUE(fs::exists(root + "/BILDER/" + handOff)) << handOff;
  EXPECT_FALSE(fs::exists(root + "/DATEN/AK-BILD/AB12X.BMP"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ArticleProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
