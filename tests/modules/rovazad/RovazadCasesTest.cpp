// The order program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's order button, then cases/<case>.script on the
// order card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in with no stock booking number drawn yet, PROTAB row 3 with the
// counter at 815 and VAT rates 19 and 7, no documents, articles, stock movements or postings;
// cases/<case>.sql (statements ending with ";" at a line's end) changes them first, and
// cases/<case>.drivers, when there is one, names the drivers it runs on; cases/<case>.ltz,
// when there is one, is the workstation's last-use file TOV-LTZ.INI, and cases/<case>.menu
// holds steps that run in the main menu before its order button.
// cases/<case>.query holds selects (the same way) whose rows, read after the run, end the
// transcript: the columns of a row that also hold the moment of the run stay out of it. The
// terms files, the reference lines, the function keys' programs and the news lie in the shared
// directory; the customer, quotation and purchase-order programs are stand-ins that return on
// "Zurück" (KUNDEN.JET, ANFRAGE.JET, Bestell.jet).
// Drive A: is the folder DISKETTE of the installation, empty at the start of every case (and
// missing when cases/<case>.nodisk exists); cases/<case>.files names written files, one a
// line: the path inside the installation and the file under cases/ whose bytes it must hold,
// or "-" when it must not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "db/Database.h"
#include "db/QueryCursor.h"
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "support/AwaitFile.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/GoldenCases.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class OrderProgram : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvrovazad-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI"});  // the postcode lookup of the address fields
    // The calculator, the program of a function key and the word processor record their arguments.
    Write("rec.sh", "#!/bin/sh\nline=\"$1\"; shift\nfor a in \"$@\"; do line=\"$line|$a\"; done\n"
                    "printf '%s\\n' \"$line\" >> \"" + root + "/starts.log\"\n");
    fs::permissions(root + "/rec.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[DRIVES]\nA=" + root + "/DISKETTE\n[PROGRAMS]\nCALC.EXE=" + root + "/rec.sh rechner\nTASTE.EXE=" + root + "/rec.sh taste\nWINWORD.EXE=" + root + "/rec.sh winword\n");
    Write("DATEN/TOVTASTE.INI", "P05-TASTE=TASTE.EXE\r\n");
    Write("DATEN/FA-NEWS.DCS", "Neu im Auftragswesen\r\nZweite Zeile\r\n");
    Write("DATEN/FA-NEWS2.DCS", "");
    fs::copy_file(KV_KUNDEN_JET, root + "/DATEN/KUNDEN.JET");
    // The quotation and purchase-order programs show what they were handed.
    fs::copy_file(KV_ANFRAGE_JET, root + "/DATEN/ANFRAGE.JET");
    fs::copy_file(KV_BESTELL_JET, root + "/DATEN/Bestell.jet");
    CreateTables({"KASSEN_DATEI"});  // a cash invoice's save writes the cash book
  }

  // Every case from the same tables and lookup lists (a case may edit the lists).
  void PrepareTables(const std::string& name) {
    // Windows-1252 lines ending in CR LF, as the lookup lists are kept.
    Write("DATEN/FA-ZAL-D.TAB", "14 Tage 2% Skonto, 30 Tage netto\r\n30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "Lieferung erfolgt ab Werk\r\nfrei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\nWir liefern Ihnen\r\n");
    Write("DATEN/AN_UEB_D.TAB", "Ihre Anfrage\r\nWir bieten Ihnen an\r\n");
    // English payment terms of purchase orders; the German ones are missing.
    Write("DATEN/BE-ZAL-E.TAB", "30 days net\r\n14 days 2% discount\r\n");
    // The Dutch shipping terms are a picture, not text, and the Dutch payment terms are missing.
    Write("DATEN/FA-VER-N.TAB", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16));
    fs::remove(root + "/DATEN/FA-ZAL-N.TAB");
    Db().ExecSql("DELETE FROM FA_POS");
    Db().ExecSql("DELETE FROM FA_DATEI");
    for (const char* table : {"LA_DATEI", "FI_DATEI", "KA_DATEI", "AK_DATEI", "RB_DATEI", "AN_DATEI", "AN_POS",
                              "BE_DATEI", "BE_POS", "LI_DATEI"})
      Db().ExecSql(std::string("DELETE FROM ") + table);
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (3, 4, 9, 90)");
    // The purchase orders' work list of the workstation starts empty.
    session->OpenDatabase("LOCALDB").ExecSql("DELETE FROM PR_STATI");
    // The user's stock booking numbers start at the beginning of the block again.
    Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL33 = 0 WHERE PROTAB_NUMMER = 2");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL15, PROTAB_ZAHL22, PROTAB_ZAHL30",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7), db::Value::Float(0),
               db::Value::Float(8400.7), db::Value::Float(0)});
    const fs::path ltz = fs::path(KV_ROVAZAD_CASES) / (name + ".ltz");
    fs::remove(root + "/LOKAL/TOV-LTZ.INI");
    if (fs::exists(ltz)) fs::copy_file(ltz, root + "/LOKAL/TOV-LTZ.INI");
    fs::remove_all(root + "/DISKETTE");
    if (!fs::exists(fs::path(KV_ROVAZAD_CASES) / (name + ".nodisk"))) fs::create_directory(root + "/DISKETTE");
    for (const char* file : {"DTAUS1-L.TXT", "ZETTEL-L.TXT"}) fs::remove(root + "/LOKAL/" + file);
    const fs::path sql = fs::path(KV_ROVAZAD_CASES) / (name + ".sql");
    // The case files are UTF-8; the engine takes Windows-1252 text.
    if (fs::exists(sql))
      for (const std::string& statement : kvtest::GoldenCaseStatements(sql)) Db().ExecSql(base::Utf8ToCp1252(statement));
  }

  kvtest::ProgramRun RunCase(const std::string& name) {
    std::string script = kvtest::ReadExpected((fs::path(KV_ROVAZAD_CASES) / (name + ".script")).string());
    // Pictures go into the case's scratch directory.
    for (std::size_t at = 0; (at = script.find("$DIR", at)) != std::string::npos;) script.replace(at, 4, dir);
    const fs::path menu = fs::path(KV_ROVAZAD_CASES) / (name + ".menu");
    const std::string inMenu = fs::exists(menu) ? kvtest::ReadExpected(menu.string()) : std::string();
    kvtest::ProgramRun run = RunOnTheCard(script, inMenu);
    run.output += QueryRows(KV_ROVAZAD_CASES, name);
    CompareWrittenFiles(name);
    return run;
  }

  // The files the case names, byte for byte.
  void CompareWrittenFiles(const std::string& name) const {
    std::ifstream list(fs::path(KV_ROVAZAD_CASES) / (name + ".files"));
    for (std::string written, expected; list >> written >> expected;) {
      SCOPED_TRACE(written);
      const fs::path path = fs::path(root) / written;
      if (expected == "-") {
        EXPECT_FALSE(fs::exists(path));
        continue;
      }
      ASSERT_TRUE(fs::exists(path));
      EXPECT_EQ(Bytes(path), Bytes(fs::path(KV_ROVAZAD_CASES) / expected));
    }
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The login, inMenu's steps in the main menu, the order button, then script on the card.
  kvtest::ProgramRun RunOnTheCard(const std::string& script, const std::string& inMenu = "") const {
    return RunInstalled(LoginAndPress("hm_b_auftragswesen", inMenu) + script);
  }
};

TEST_P(OrderProgram, EveryCaseLeavesItsTranscript) {
  RunEveryCase(
      KV_ROVAZAD_CASES, [&](const std::string& name) { PrepareTables(name); },
      [&](const std::string& name) { return RunCase(name); });
}

// The partial copy's selection with two marked positions and the dunning dialog over a due
// invoice, as pictures.
TEST_P(OrderProgram, ThePartialCopyAndDunningDialogsAreCaptured) {
  PrepareTables("teil_kopie");
  Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL11 = 14 WHERE PROTAB_NUMMER = 3");
  const kvtest::ProgramRun run = RunOnTheCard(
      "set var v_systemdatum 14.12.2026\nset var fa_d_nummer 901\nclick fa_kartei___fa_b_lesen\n"
      "raise fa_kartei___fa_ml_teil_kopie Click\nkey fa_teil_kopieren___fa_posauswahl_browser Down\n"
      "order fa_teil_kopieren___fa_posauswahl_browser SelectRecord\nkey fa_teil_kopieren___fa_posauswahl_browser Down\n"
      "order fa_teil_kopieren___fa_posauswahl_browser SelectRecord\n"
      "click cell fa_teil_kopieren___fa_posauswahl_browser 1 0\ndump prop fa_teil_kopieren___fa_t_posauswahl2 caption\n"
      "capture fa_teil_kopieren " + dir +
      "/teilkopie.png\nclick fa_teil_kopieren___fa_b_posauswahl_abbruch\nset var v_ausgabe Vorschau\n"
      "answer message Ja\nraise fa_kartei___fa_ml_mahnen Click\ncapture fa_mahnung " + dir +
      "/mahnung.png\nclick fa_mahnung___fa_b_mahnenabbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("2 markiert"), std::string::npos) << run.output;
  for (const char* picture : {"teilkopie", "mahnung"}) {
    SCOPED_TRACE(picture);
    kvtest::CapturedImage image(dir + "/" + picture + ".png");
    EXPECT_GE(image.Width(), 690);
    EXPECT_GE(image.Height(), 400);
  }
}

// The letter, the fax and the serial letters start the word processor on their template in
// the local directory, the path one argument; without a word processor the run-time says it
// cannot start it, and the data file is written all the same.
TEST_P(OrderProgram, LettersStartTheWordProcessorOnTheirTemplate) {
  PrepareTables("brief_einzel");
  const std::string script =
      "set var v_winwordpfad WINWORD.EXE\nset var v_dokumentext doc\nset var fa_d_nummer 901\n"
      "click fa_kartei___fa_b_lesen\nraise fa_kartei___fa_ml_briefdruck Click\nraise fa_kartei___fa_ml_faxdruck Click\n"
      "raise fa_kartei___fa_ml_serienbriefe Click\nclick gl_sqlselektion___gl_bok_selektion\n"
      "set var v_winwordpfad\nset var fa_d_nummer 901\nclick fa_kartei___fa_b_lesen\n"
      "raise fa_kartei___fa_ml_faxdruck Click\n";
  fs::remove(root + "/LOKAL/FAX.STD");
  const kvtest::ProgramRun run = RunOnTheCard(script);
  EXPECT_NE(run.output.find("Kann Anweisung nicht starten."), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(root + "/LOKAL/FAX.STD"));
  const auto starts = [&] {
    std::istringstream in(Read("starts.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  EXPECT_TRUE(kvtest::AwaitInFolder(root, [&] { return starts().size() >= 3; }));
  // Each start is a process of its own that logs itself: the lines can come in any order.
  std::vector<std::string> logged = starts();
  std::sort(logged.begin(), logged.end());
  const std::string local = root + "/LOKAL/";
  EXPECT_EQ(logged, (std::vector<std::string>{"winword|" + local + "Brief.doc", "winword|" + local + "Brief.doc",
                                              "winword|" + local + "FAX.doc"}));
}

// Two cards creating a document at the same time each take a number of their own.
TEST_P(OrderProgram, TwoRunsCreatingDocumentsAtOnceTakeDifferentNumbers) {
  PrepareTables("");
  const std::string script =
      "click fa_kartei___fa_b_leer\nset var fa_d_name Meier\nset var fa_d_kundennummer 4711\n"
      "select fa_kartei___fa_kartei_register1 1\nclick fa_kartei___fa_b_neueposition\n"
      "set var fa_d_posstueckzahl 1\nset var fa_d_pospreis 10\nclick fa_kartei___fa_b_positionen\ndump var fa_d_nummer\n";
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

// The commission monitor on paper, printed from its preview: each representative's line with
// its amounts rounded to cents (10.004, 20.004 and 30.004 give 10,00, 20,00, 30,00 and a line
// total of 60,00), a named one without documents on a line of zeros, and the column totals;
// the preview and the period dialog as pictures.
TEST_P(OrderProgram, TheCommissionMonitorPrintsALinePerRepresentative) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("vertreter_monitor");
  const std::string dialog = dir + "/zeitraum.png", preview = dir + "/monitor.png";
  const kvtest::ProgramRun run = RunOnTheCard(
      "set var v_systemdatum 31.12.2006\nraise fa_kartei___fa_ml_provisionsstatistik Click\n"
      "set var v_datum1 01.01.2006\ncapture fa_prov_datumseingrenzung " + dialog +
      "\nclick fa_prov_datumseingrenzung___gl_b_datumweiter\ncapture PreviewForm " + preview +
      "\nclick PreviewForm___SBPrint\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto line = [&](const std::string& start) {
    for (const std::string& l : lines)
      if (l.find(start) != std::string::npos) return l;
    return std::string("(keine Zeile mit ") + start + ")";
  };
  const auto words = [](const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string w; in >> w;) all.push_back(w);
    return all;
  };
  EXPECT_EQ(words(line("Sieben")), (std::vector<std::string>{"7", "Sieben", "10,00", "20,00", "30,00", "60,00"}))
      << line("Sieben");
  EXPECT_EQ(words(line("Drei")), (std::vector<std::string>{"3", "Drei", "0,00", "0,00", "0,00", "0,00"}));
  EXPECT_EQ(words(line("Summen")), (std::vector<std::string>{"Summen", "16,00", "70,00", "30,00", "116,00"}));
  for (const std::string& file : {dialog, preview}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 300);
    EXPECT_GE(image.Height(), 150);
  }
}

// The settlement statement with positions on paper for representative 3 with VAT at 16 %:
// the shared document with its two position lines and the split note, the discounted one,
// the share total 109,00 with VAT 17,44 and 126,44 gross; then the gross commission journal
// of an agency document (net 100, gross 116, discount 2: 113,68 and 11,37 at 10 %). The
// settlement dialog as a picture.
TEST_P(OrderProgram, TheSettlementAndTheCommissionJournalPrint) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("abrechnung");
  for (int pos : {1, 2})
    Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
                 "FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, FA_D_POSPROVISION, "
                 "FA_D_POSPROVISIONPROZENTE, FA_D_POSEKPREIS) VALUES (?, 701, ?, ?, ?, 1, 500, 500, 'J', 10, 300)",
                 {db::Value::Text("701/" + std::to_string(pos) + "Z"), db::Value::Int(pos),
                  db::Value::Text("ART-" + std::to_string(pos)), db::Value::Text("Teil " + std::to_string(pos))});
  Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
               "FA_D_NAME, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOABZUG, FA_D_VERTRETUNGSPROZENTE) VALUES (720, "
               "'Vertretungsrechnung', 15, 2, '05.06.2006', 'Agentur', 100, 116, 2, 10)");
  const std::string dialog = dir + "/abrechnung.png";
  const kvtest::ProgramRun run = RunOnTheCard(
      "raise fa_kartei___fa_ml_vertreterabrechnung_v Click\nset var protab_datum1 01.06.2006\n"
      "set var protab_datum2 30.06.2006\nset var protab_zahl10 3\nset var protab_zahl11 3\nset var protab_zahl13 16\n"
      "click fa_provabrechnung___fa_cb1_provabrechnung\nclick fa_provabrechnung___fa_cb2_provabrechnung\n"
      "click fa_provabrechnung___fa_cb3_provabrechnung\ncapture fa_provabrechnung " + dialog +
      "\nclick fa_provabrechnung___fa_bok_provabrechnung\nclick PreviewForm___SBPrint\nclick PreviewForm___SBDone\n"
      "raise fa_kartei___fa_ml_provisionsjournal_v Click\nanswer message Ja\nclick gl_sqlselektion___gl_bok_selektion\n"
      "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto has = [&](const std::vector<std::string>& parts) {
    for (const std::string& line : lines) {
      bool all = true;
      for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  };
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_TRUE(has({"Nr. 3 Drei, Weg 3, 50667 K"})) << all;  // pdftotext joins the blanks
  EXPECT_TRUE(has({"701", "Anton", "1000,00", "60,00"})) << all;
  EXPECT_TRUE(has({"Provision geteilt"})) << all;
  EXPECT_TRUE(has({"ART-1", "Teil 1"})) << all;
  EXPECT_TRUE(has({"ART-2", "Teil 2"})) << all;
  EXPECT_TRUE(has({"702", "Berta", "480,00", "49,00"})) << all;
  EXPECT_TRUE(has({"zzgl. Mwst 16,00 %", "17,44"})) << all;
  EXPECT_TRUE(has({"126,44"})) << all;
  EXPECT_TRUE(has({"720", "Agentur", "113,68", "10,00 %", "11,37"})) << all;
  EXPECT_TRUE(has({"1 Vorg"})) << all;
  kvtest::CapturedImage image(dialog);
  EXPECT_GE(image.Width(), 400);
  EXPECT_GE(image.Height(), 400);
}

// The short statements of representatives 3 and 5 on paper: the print dialog is shown for
// the first statement only, the second goes to the printer chosen there; each statement is
// printed with its own heading and share total.
TEST_P(OrderProgram, TheShortStatementsAskForTheirPrinterOnce) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("abrechnung");
  const kvtest::ProgramRun run = RunOnTheCard(
      "set var v_systemdatum 31.12.2006\nset var v_ausgabe Drucken\nset var v_druckkanal_listen \n"
      "raise fa_kartei___fa_ml_vertreterabrechnungk_d Click\nset var protab_datum1 01.06.2006\n"
      "set var protab_datum2 30.06.2006\nset var protab_zahl10 3\nset var protab_zahl11 5\n"
      "click fa_provabrechnung___fa_cb2_provabrechnung\nclick fa_provabrechnung___fa_cb3_provabrechnung\n"
      "click fa_provabrechnung___fa_bok_provabrechnung\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  std::size_t dialogs = 0;
  for (std::size_t at = run.output.find("input Drucken"); at != std::string::npos;
       at = run.output.find("input Drucken", at + 1))
    ++dialogs;
  EXPECT_EQ(dialogs, 1u) << run.output;
  const std::vector<std::string> lines = cups.PrintedLines();
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("Nr. 3 Drei, Weg 3, 50667 K"), std::string::npos) << all;
  EXPECT_NE(all.find("Nr. 5 F"), std::string::npos) << all;
  EXPECT_NE(all.find("109,00"), std::string::npos) << all;
  EXPECT_NE(all.find("40,00"), std::string::npos) << all;
}

// The card's three pages and its two dialogs, as pictures: each of its size. In the same run the
// calculator and F5's program (TOVTASTE.INI) start through the program table, the key's with
// the document's number.
TEST_P(OrderProgram, TheCardsPagesAndDialogsAreCapturedAndItsOutsideProgramsStart) {
  PrepareTables("");
  const std::string script =
      "capture fa_kartei " + dir + "/kopf.png\n"
      "raise fa_kartei___fa_ml_rechner Click\nkey fa_kartei F5\n"
      "set var fa_d_kundennummer 4711\nselect fa_kartei___fa_kartei_register1 1\n"
      "capture fa_kartei " + dir + "/positionen.png\n"
      "select fa_kartei___fa_kartei_register1 2\n"
      "capture fa_kartei " + dir + "/zusatz.png\n"
      "raise fa_kartei___fa_ml_vorgangsstatus Click\ncapture fa_statusauswahl " + dir + "/status.png\n"
      "click fa_statusauswahl___fa_b_status_abbruch\n"
      "raise fa_kartei___fa_ml_tabelle Click\ncapture fa_tabelle " + dir + "/tabelle.png\n"
      "click fa_tabelle___fa_st_b_abbruch\n";
  const kvtest::ProgramRun run = RunOnTheCard(script);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  struct Picture {
    const char* file;
    int width, height;
  } const pictures[] = {{"kopf", 790, 540}, {"positionen", 790, 540}, {"zusatz", 790, 540},
                        {"status", 300, 100}, {"tabelle", 850, 600}};
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.file);
    kvtest::CapturedImage image(dir + "/" + picture.file + ".png");
    EXPECT_GE(image.Width(), picture.width);
    EXPECT_GE(image.Height(), picture.height);
  }
  const auto starts = [&] {
    std::istringstream in(Read("starts.log"));
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  };
  EXPECT_TRUE(kvtest::AwaitInFolder(root, [&] { return starts().size() >= 2; }));
  EXPECT_EQ(starts(), (std::set<std::string>{"rechner", "taste|/FA|815"}));
}

// The position page with a position priced from an article (scale 3 of P-1 for 50 pieces), as
// a picture.
TEST_P(OrderProgram, ThePositionPageWithAPricedPositionIsCaptured) {
  PrepareTables("artikel_preise");
  const std::string file = dir + "/positionen.png";
  const kvtest::ProgramRun run = RunOnTheCard(
      "click fa_kartei___fa_b_leer\nset var fa_d_name Meier\nset var fa_d_kundennummer 4711\n"
      "select fa_kartei___fa_kartei_register1 1\nclick fa_kartei___fa_b_neueposition\nset var fa_d_posstueckzahl 50\n"
      "set text fa_kartei___fa_d_posartikelnummer P-1\ncall fa_ak_lesen\ndump var fa_d_pospreis\n"
      "dump prop fa_kartei___fa_kartei_register1 activepage\ncapture fa_kartei " + file + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var fa_d_pospreis = 8\nprop fa_kartei___fa_kartei_register1 activepage = Artikel-Eingabe\n");
  kvtest::CapturedImage image(file);
  EXPECT_GE(image.Width(), 700);
  EXPECT_GE(image.Height(), 450);
}

// The shared directory cannot take the export files (a directory stands in each file's place:
// the tests run as root, for whom no mode bit refuses a write). Each export ends with the
// file's error box before a document is read into the card: no closing message, no notice left
// standing, the documents as they were, and the card reads a document afterwards.
TEST_P(OrderProgram, AnUnwritableSharedDirectoryEndsTheExportsWithTheFilesError) {
  PrepareTables("export_rechnung");
  for (const char* file : {"/DATEN/RECHNUNG.TXT", "/DATEN/UPS-AUSE.TXT"}) {
    fs::remove_all(root + file);
    fs::create_directory(root + file);
  }
  const kvtest::ProgramRun run = RunOnTheCard(
      "raise fa_kartei___fa_ml_rechnungsexport Click\nclick gl_sqlselektion___gl_bok_selektion\n"
      "dump prop gl_na_fenster visible\ndump var fa_d_name\nraise fa_kartei___fa_ml_ups_adressexport Click\n"
      "click gl_sqlselektion___gl_bok_selektion\ndump prop gl_na_fenster visible\n"
      "set var fa_d_nummer 902\nclick fa_kartei___fa_b_lesen\ndump var fa_d_name\n");
  for (const char* file : {"/DATEN/RECHNUNG.TXT", "/DATEN/UPS-AUSE.TXT"}) fs::remove_all(root + file);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "error: Fehler beim Schreiben von C:\\\\DATEN\\\\RECHNUNG.TXT\nprop gl_na_fenster visible = False\n"
            "var fa_d_name = \n"
            "error: Fehler beim Schreiben von C:\\\\DATEN\\\\UPS-AUSE.TXT\nprop gl_na_fenster visible = False\n"
            "var fa_d_name = Der \"Laden\"\n");
  db::QueryCursor rows(*session, "TESTDB");
  rows.SetSql("Select count(*) from FA_DATEI");
  rows.Open();
  EXPECT_EQ(rows.Field(0).AsInt(), 5);
  // No half-written file of the run is left beside them.
  for (const auto& entry : fs::directory_iterator(root + "/DATEN"))
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Drivers, OrderProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
