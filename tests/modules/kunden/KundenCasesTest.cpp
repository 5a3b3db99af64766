// The customer program's golden cases: tov on a scratch installation (SQLite and the Firebird
// test server), the login, the main menu's customer button, then cases/<case>.script on the
// customer card; the transcript must equal cases/<case>.expected. Every case starts from the
// same tables: user 2 logged in, PROTAB row 1 (automatic numbering, counter 1000, settings
// flag 3 so that no save stamps today's date), no customers, contacts, caller-ID rows or
// documents, the lookup lists in the shared directory, and the caller-ID switch on;
// cases/<case>.sql changes the tables first, and cases/<case>.drivers names the drivers a case
// runs on; cases/<case>.query holds selects whose rows, read after the run, end the transcript. The "set var" lines a script starts with run in the main menu before the button, as
// a program that hands a customer over sets its variables before it chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Cp1252.h"
#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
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
    // A case that sets v_winwordpfad to C:\WORD\WINWORD.EXE starts this stub, which records its
    // arguments in WORDARGS.TXT (one a line).
    Write("word.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + root + "/args.tmp\"\nmv \"" +
                         root + "/args.tmp\" \"" + root + "/WORDARGS.TXT\"\n");
    fs::permissions(root + "/word.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[PROGRAMS]\nWINWORD.EXE=" + root + "/word.sh\n");
  }

  void PrepareTables(const std::string& name) {
    for (const char* table : {"KU_DATEI", "PA_DATEI", "CI_DATEI", "FA_DATEI", "NZ_DATEI"}) Db().ExecSql(std::string("DELETE FROM ") + table);
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (1, 9, 10, 106, 152)");
    AddProtab(1, "PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN, PROTAB_ZAHL1, PROTAB_TEXT1",
              {db::Value::Int(1000), db::Value::Text("J"), db::Value::Text("NNJ"), db::Value::Float(5000),
               db::Value::Text("Kategorie")});
    // The case files are UTF-8; the engine takes Windows-1252 text.
    for (const std::string& statement : kvtest::GoldenCaseStatements(fs::path(KV_KUNDEN_CASES) / (name + ".sql")))
      Db().ExecSql(base::Utf8ToCp1252(statement));
  }

  kvtest::ProgramRun RunCase(const std::string& script) { return RunThroughMenu("hm_b_kunden", script); }

  // The files named in cases/<name>.files (paths in the installation, one a line), read after
  // the run byte for byte: "file <path>", then the bytes with each CR shown as "<CR>" (and the
  // installation's directory as "<INST>").
  // Every case writes its own: a file left by an earlier case is gone first.
  void RemoveListedFiles(const fs::path& cases, const std::string& name) const {
    std::ifstream list(cases / (name + ".files"));
    for (std::string path; std::getline(list, path);)
      if (!path.empty()) fs::remove(root + "/" + (path.rfind("await ", 0) == 0 ? path.substr(6) : path));
  }

  std::string WrittenFiles(const fs::path& cases, const std::string& name) const {
    std::ifstream list(cases / (name + ".files"));
    std::string out, path;
    while (std::getline(list, path)) {
      if (path.empty()) continue;
      // "await <path>": a file an outside program writes after the run's step.
      if (path.rfind("await ", 0) == 0) {
        path.erase(0, 6);
        kvtest::AwaitFile(root + "/" + path, std::chrono::seconds(20));
      }
      if (!fs::exists(root + "/" + path)) {
        out += "file " + path + " fehlt\n";
        continue;
      }
      out += "file " + path + "\n";
      std::string bytes = Read(path);
      // The scratch installation's directory differs from run to run.
      for (std::size_t at; (at = bytes.find(root)) != std::string::npos;) bytes.replace(at, root.size(), "<INST>");
      for (char c : bytes) out += c == '\r' ? std::string("<CR>") : std::string(1, c);
    }
    return out;
  }
};

TEST_P(CustomerProgram, EveryCaseLeavesItsTranscript) {
  const fs::path cases(KV_KUNDEN_CASES);
  RunEveryCase(
      cases,
      [&](const std::string& name) {
        PrepareTables(name);
        RemoveListedFiles(cases, name);
      },
      [&](const std::string& name) {
        kvtest::ProgramRun run = RunCase(kvtest::ReadExpected((cases / (name + ".script")).string()));
        run.output += QueryRows(cases, name);
        run.output += WrittenFiles(cases, name);
        return run;
      });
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
      "\nselect ku_kartei___ku_kartei_register1 1\ncapture ku_kartei " +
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

// A letter to a contact's private address: Brief.STD in the local directory byte for byte, the
// private fax on the clipboard, and the word processor of the program table started on the
// template with its own argument vector, its path holding a blank. Without a private name and
// place nothing is written.
TEST_P(CustomerProgram, APrivateLetterWritesItsDataFileAndStartsTheWordProcessor) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_UMSATZ, KU_D_FELD1, KU_D_FELD2) VALUES "
               "(4711, 'MEIER', 'Meier GmbH', 1234.5, 'A1', 'B2')");
  Db().ExecSql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_ANSPRECHPARTNER, "
               "PA_D_BRIEFANREDE, PA_D_PRIVATSTRASSE, PA_D_PRIVATPLZ, PA_D_PRIVATORT, PA_D_PRIVATTELEFON, PA_D_PRIVATFAX, "
               "PA_D_GEBURTSTAG_ALPHA) VALUES (1, '4711/1Z', '4711KU', 'Frau Wolf', 'Liebe Renate,', 'Gartenweg 2', "
               "'50999', 'Köln', '0221/77', '0221/78', '03.04.1970')");
  Db().ExecSql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_ANSPRECHPARTNER) VALUES "
               "(2, '4711/2Z', '4711KU', 'Herrn Ohne')");
  Write("word.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + root + "/argv.tmp\"\nmv \"" + root +
                       "/argv.tmp\" \"" + root + "/argv.txt\"\n");
  fs::permissions(root + "/word.sh", fs::perms::owner_all);
  Write("kvwin32.cfg", "[PROGRAMS]\nWINWORD.EXE=" + root + "/word.sh\n");
  Write("TOV.INI", "[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\nWINWORD_DIR=C:\\MEIN OFFICE\\WINWORD.EXE\r\n"
                   "DOKUMENT_EXT=DOT\r\nDATABASE=" + std::string(Sql() ? "SQL-INTERBASE" : "NOSQL-PARADOX") + "\r\nWAEHRUNG=EUR\r\n");
  const std::string page = "select ku_kartei___ku_kartei_register1 1\n";
  const kvtest::ProgramRun run = RunCase(
      "set var v_systemdatum 01.12.2026\nset text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n" + page +
      "raise ku_kartei___dbbrowser_partner DblClick\nclick ku_kartei___ku_b_partner_briefdruck\n"
      "dump prop System Clipboard\nclick ku_kartei___ku_b_partner_neu\nclick ku_kartei___ku_b_partner_faxdruck\n"
      "dump prop ku_kartei___ku_phinweis Caption\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop System Clipboard = 0221/78\n"
                        "prop ku_kartei___ku_phinweis Caption =  Keine Privat-Adresse vorhanden, Telefaxdruck abgebrochen....\n");
  EXPECT_EQ(Read("LOKAL/Brief.STD"),
            "Name;Abteilung;zuH\xE4nden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Telefon-Nummer;Datum;Kundennummer;"
            "Sachbearbeiter;Sachbearbeiter e-mail;Geburtstag;Umsatz;Feld1;Feld2\r\n"
            "; ; ;Gartenweg 2;50999;K\xF6ln;Liebe Renate,;0221/78;0221/77;01.12.2026;;Erika Muster, ;;03.04.1970;1234,5;A1;B2\r\n");
  EXPECT_FALSE(fs::exists(root + "/LOKAL/FAX.STD"));
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/argv.txt"); }));
  // The launcher hands the document over as a path of this machine.
  EXPECT_EQ(Read("argv.txt"), root + "/LOKAL/Brief.DOT\n");
}

// A write that fails half-way leaves nothing half written: the caller-ID row refused by the
// database rolls the insert back (no customer row, the counter's number gone as with every
// refused insert) and the change back (the stored customer as it was), with the run-time's
// error box; the card goes on and reads the customer. On SQLite, whose triggers make the
// failure.
TEST_P(CustomerProgram, AFailedWriteLeavesNothingHalfWritten) {
  if (Sql()) GTEST_SKIP() << "die Schreibstörung kommt von einem SQLite-Trigger";
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_TELEFON) VALUES (4711, 'MEIER', "
               "'Meier GmbH', '0221/1')");
  Db().ExecSql("CREATE TRIGGER CI_STOERUNG BEFORE INSERT ON CI_DATEI BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
  const kvtest::ProgramRun run = RunCase(
      "set text ku_kartei___ku_d_name Neu\nraise ku_kartei___ku_d_name Exit\nset text ku_kartei___ku_d_telefon 0228/5\n"
      "raise ku_kartei___ku_d_telefon Exit\nclick ku_kartei___ku_b_einfuegen\n"
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "set text ku_kartei___ku_d_name Meier & Co.\nraise ku_kartei___ku_d_name Exit\nclick ku_kartei___ku_b_aendern\n"
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "dump var ku_d_name\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 3) << run.output;
  EXPECT_NE(run.output.find("Platte voll"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("var ku_d_name = Meier GmbH\n"), std::string::npos) << run.output;
  db::QueryCursor rows(*session, "TESTDB");
  rows.SetSql("SELECT KU_D_NUMMER, KU_D_NAME FROM KU_DATEI");
  rows.Open();
  ASSERT_FALSE(rows.Eof());
  EXPECT_EQ(rows.Field(0).AsInt(), 4711);
  EXPECT_EQ(rows.Field(1).AsText(), "Meier GmbH");
  rows.Next();
  EXPECT_TRUE(rows.Eof());
  db::QueryCursor counter(*session, "TESTDB");
  counter.SetSql("SELECT PROTAB_HAUPTZAEHLER FROM PROTAB WHERE PROTAB_NUMMER = 1");
  counter.Open();
  ASSERT_FALSE(counter.Eof());
  EXPECT_EQ(counter.Field(0).AsInt(), 1001);
}

// A last-customer line that is no number ("KUNDE=abc" in TOV-LTZ.INI) reads no customer: the
// entry does nothing, without an error.
TEST_P(CustomerProgram, ALastCustomerThatIsNoNumberReadsNothing) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME) VALUES (1, 'ERSTER', 'Erster')");
  Write("LOKAL/TOV-LTZ.INI", "[LETZTE]\r\nKUNDE=abc\r\n");
  const kvtest::ProgramRun run = RunCase("dump prop gl_na_fenster___tv_ltz_kunde Caption\n"
                                         "raise ku_kartei___ku_ml_letzteadresse Click\ndump var ku_d_name\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_na_fenster___tv_ltz_kunde Caption = abc\nvar ku_d_name = \n");
}

// The picture buttons: import proposes the search code's name in the hand-off directory and
// marks the chosen picture for saving, export writes the picture shown, delete removes the
// stored file at once (before and without a save) and shows the empty picture at 400 × 400.
// A capture on a card not numbered yet runs under 999999, leaves the card's number as it is,
// and its picture (800 × 600, fitted to 400 × 300 at 356) is taken by the timer, the hand-off
// files deleted, and written with the customer when the customer is saved.
TEST_P(CustomerProgram, PicturesAreImportedExportedDeletedAndCaptured) {
  PrepareTables("");
  Db().ExecSql("UPDATE PROTAB SET PROTAB_HAUPTNUMMERIERUNG = 'N' WHERE PROTAB_NUMMER = 1");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_BILDBREITE, KU_D_BILDHOEHE) VALUES "
               "(4711, 'ABCGMBH', 'ABC GmbH', 2, 1)");
  for (const char* folder : {"/DATEN/KU-BILD", "/BILDER"}) fs::create_directories(root + folder);
  for (const char* file : {"DATEN/LEER.BMP", "DATEN/KU-BILD/4711.BMP", "BILDER/neu.bmp", "quelle.bmp"})
    Write(file, kvtest::SmallBitmap());
  Write("fotofang.sh", "#!/bin/sh\ncp \"" + root + "/quelle.bmp\" \"$1.BMP\"\nprintf '800\\r\\n600\\r\\n' > \"$1.SIZ\"\n"
                       ": > \"$1.RDY\"\n");
  fs::permissions(root + "/fotofang.sh", fs::perms::owner_all);
  Write("kvwin32.cfg", "[PROGRAMS]\nFOTOFANG.EXE=" + root + "/fotofang.sh\n");
  Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nBMP_DIR=C:\\BILDER\r\n"));
  const kvtest::ProgramRun run = RunCase(
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "answer file C:\\BILDER\\neu.bmp\nraise ku_kartei___ku_b_grafikimport Click\ndump var ka_d_belegtyp\n"
      "dump var ku_d_bildbreite\nanswer file C:\\BILDER\\export.bmp\nraise ku_kartei___ku_b_grafikexport Click\n"
      "answer message Nein\nraise ku_kartei___ku_b_grafikloeschen Click\nanswer message Ja\n"
      "raise ku_kartei___ku_b_grafikloeschen Click\ndump var ku_d_bildbreite\ndump var ka_d_belegtyp\n"
      "click ku_kartei___ku_b_leer\nraise ku_kartei___ku_b_scannen Click\nwait var ka_d_belegtyp J\ndump var ku_d_nummer\n"
      "dump var ku_d_bildbreite\ndump var ku_d_bildhoehe\ndump prop ku_kartei___kunden_grafik Width\n"
      "dump prop ku_kartei___kunden_grafik Height\ndump prop ku_kartei___kunden_grafik Left\n"
      "set text ku_kartei___ku_d_nummer 4713\nset text ku_kartei___ku_d_name Neu\nraise ku_kartei___ku_d_name Exit\n"
      "click ku_kartei___ku_b_einfuegen\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The transcript writes a backslash doubled.
  EXPECT_EQ(run.output, "file  [C:\\\\BILDER\\\\ABCGMBH.BMP] -> C:\\\\BILDER\\\\neu.bmp\nvar ka_d_belegtyp = J\nvar ku_d_bildbreite = 2\n"
                        "file  [C:\\\\BILDER\\\\ABCGMBH.BMP] -> C:\\\\BILDER\\\\export.bmp\n"
                        "message Warnung: Soll die Grafik tats\xE4" "chlich gel\xF6scht werden ? -> Nein\n"
                        "message Warnung: Soll die Grafik tats\xE4" "chlich gel\xF6scht werden ? -> Ja\n"
                        "message Information: Das Bild wurde aus dem Kundenstamm entfernt.... -> OK\n"
                        "var ku_d_bildbreite = 400\nvar ka_d_belegtyp = N\nvar ku_d_nummer = \nvar ku_d_bildbreite = 800\n"
                        "var ku_d_bildhoehe = 600\nprop ku_kartei___kunden_grafik Width = 400\n"
                        "prop ku_kartei___kunden_grafik Height = 300\nprop ku_kartei___kunden_grafik Left = 356\n");
  EXPECT_TRUE(fs::exists(root + "/BILDER/export.bmp"));
  EXPECT_FALSE(fs::exists(root + "/DATEN/KU-BILD/4711.BMP"));
  for (const char* handOff : {"999999.BMP", "999999.SIZ", "999999.RDY"}) EXPECT_FALSE(fs::exists(root + "/BILDER/" + handOff)) << handOff;
  EXPECT_TRUE(fs::exists(root + "/DATEN/KU-BILD/4713.BMP"));
}

// F2 starts the customer program of TOVTASTE.INI with "/KU " and the card's number as its
// arguments (a stand-in in the program table, started without a shell); F3 has no program.
TEST_P(CustomerProgram, AFunctionKeyStartsItsCustomerProgram) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME) VALUES (4711, 'MEIER', 'Meier GmbH')");
  Write("rec.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + root + "/argv.tmp\"\nmv \"" + root +
                      "/argv.tmp\" \"" + root + "/argv.txt\"\n");
  fs::permissions(root + "/rec.sh", fs::perms::owner_all);
  Write("DATEN/TOVTASTE.INI", "P02-TASTE=TASTE.EXE\r\nF03-TASTE=TASTE.EXE\r\n");
  Write("kvwin32.cfg", "[PROGRAMS]\nTASTE.EXE=" + root + "/rec.sh\n");
  const kvtest::ProgramRun run = RunCase("set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\n"
                                         "click ku_kartei___ku_b_lesen\nkey ku_kartei___ku_d_name F3\n"
                                         "key ku_kartei___ku_d_name F2\ndump var v_temp_alpha\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_temp_alpha = \n");
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/argv.txt"); }));
  EXPECT_EQ(Read("argv.txt"), "/KU\n4711\n");
}

// The settings dialog and both discount dialogs, as pictures: each has its form's size and
// shows more than its ground (controls are drawn on it).
TEST_P(CustomerProgram, TheToolDialogsAreCaptured) {
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME) VALUES (4711, 'MEIER', 'Meier GmbH')");
  const std::string settings = dir + "/ku_tabelle.png", groups = dir + "/ku_wg_rabatte.png",
                    articles = dir + "/ku_ak_rabatte.png";
  const kvtest::ProgramRun run = RunCase(
      "raise ku_kartei___ku_ml_tabelle Click\ncapture ku_tabelle " + settings + "\nclick ku_tabelle___ku_st_b_abbruch\n"
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "raise ku_kartei___ku_b_wgrabatt Click\ncapture ku_wg_rabatte " + groups + "\nclose ku_wg_rabatte\n"
      "raise ku_kartei___ku_b_akrabatt Click\ncapture ku_ak_rabatte " + articles + "\nclose ku_ak_rabatte\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const struct {
    const std::string& file;
    int width, height;
  } dialogs[] = {{settings, 640, 500}, {groups, 560, 420}, {articles, 560, 460}};
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.file);
    kvtest::CapturedImage image(dialog.file);
    EXPECT_GE(image.Width(), dialog.width - 20);
    EXPECT_GE(image.Height(), dialog.height - 40);
    const vcl::TColor ground = image.CommonColor(0, 0, image.Width(), image.Height());
    int drawn = 0;
    for (int y = 0; y < image.Height(); y += 3)
      for (int x = 0; x < image.Width(); x += 3) drawn += image.Pixel(x, y) != ground ? 1 : 0;
    EXPECT_GT(drawn, 500);
  }
}

// A swap that fails at its last table (stock bookings refused by the database) leaves every
// table as it was, in both variants (statements and walk): the documents keep the old number,
// the run-time's error box says why, and the swap opens again, empty.
// On SQLite, whose trigger makes the failure.
TEST_P(CustomerProgram, AFailedNumberSwapChangesNothing) {
  if (Sql()) GTEST_SKIP() << "die Schreibst\xF6rung kommt von einem SQLite-Trigger";
  for (const char* variant : {"", "SQL-INTERBASE", "NOSQL-PARADOX"}) {
    SCOPED_TRACE(variant);
    PrepareTables("");
    Db().ExecSql("DROP TRIGGER IF EXISTS LA_STOERUNG");
    Db().ExecSql("DELETE FROM FA_DATEI");
    Db().ExecSql("DELETE FROM LA_DATEI");
    Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_VERSANDNUMMER) VALUES (1, 4711, 4711)");
    Db().ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_KUNDENNUMMER) VALUES (2000001, 4711)");
    Db().ExecSql("CREATE TRIGGER LA_STOERUNG BEFORE UPDATE ON LA_DATEI BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    const std::string choice = *variant ? std::string("set var v_database ") + variant + "\n" : std::string();
    const kvtest::ProgramRun run =
        RunCase(choice + "raise ku_kartei___ku_ml_nummerntausch Click\nset text ku_nummerntausch___v_zahl1 4711\n"
                         "raise ku_nummerntausch___v_zahl1 Exit\nset text ku_nummerntausch___v_zahl2 4712\n"
                         "raise ku_nummerntausch___v_zahl2 Exit\nclick ku_nummerntausch___ku_b_nummerntausch_ok\n"
                         "raise ku_kartei___ku_ml_nummerntausch Click\ndump var v_zahl1\n"
                         "click ku_nummerntausch___ku_b_nummerntausch_abbruch\ndump prop ku_kartei___ku_phinweis Caption\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_NE(run.output.find("Platte voll"), std::string::npos) << run.output;
    db::QueryCursor rows(*session, "TESTDB");
    rows.SetSql("SELECT FA_D_KUNDENNUMMER, FA_D_VERSANDNUMMER FROM FA_DATEI");
    rows.Open();
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(rows.Field(0).AsInt(), 4711);
    EXPECT_EQ(rows.Field(1).AsInt(), 4711);
  }
}

// The lists, sheets and journals on paper, on the list printer of a cupsd of the test's own,
// read back from the jobs' PDFs: the order sheet's rounded positions and cut grand total, the
// journal with its discount row and totals once, the statistics, the duplicate list on 12
// characters, the four customer lists (the phone list with its contacts), the sheet series with each customer's contacts and
// text lines (the blocked customer left out) and the April birthdays.
TEST_P(CustomerProgram, TheListsPrintOnTheListPrinter) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  const std::string printer = "set var v_druckkanal_listen Buero\nset var v_systemdatum 01.12.2026\n";
  const std::string info = "click gl_infozeile___gl_b_infozeile_weiter\n";
  const std::string print = "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n";
  const std::string read = "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n";
  const struct {
    const char* tables;
    std::string script;
  } runs[] = {
      {"auftragsblatt", printer + read + "raise ku_kartei___ku_ml_auftragsblatt_v Click\nset text ku_datumseingrenzung___v_datum1 \n"
                                         "raise ku_datumseingrenzung___v_datum1 Exit\nset text ku_datumseingrenzung___v_datum2 \n"
                                         "raise ku_datumseingrenzung___v_datum2 Exit\nclick ku_datumseingrenzung___gl_b_datumweiter\n" +
                            print},
      {"warengruppen", printer + read + "raise ku_kartei___ku_ml_fawarengruppen_v Click\n" + print +
                           "raise ku_kartei___ku_ml_warengruppenumsatz_v Click\nclick gl_sqlselektion___gl_bok_selektion\n" + info +
                           "click ku_warengruppeneingabe___ku_b_warengruppeneingabe\n" + print},
      {"liste_doubletten", printer + "answer message Ja\nraise ku_kartei___ku_ml_doublettenabgleich Click\n" + info + print},
      {"liste_kunden", printer + "set var v_usernummerorg 9\n" +
                           [&] {
                             std::string lists;
                             for (const char* entry : {"ku_ml_lauftragsliste", "ku_ml_plzliste", "ku_ml_budgetliste", "ku_ml_telefonlistevorschau"})
                               lists += std::string("raise ku_kartei___") + entry + " Click\nclick gl_sqlselektion___gl_bok_selektion\n" +
                                        info + print;
                             return lists;
                           }()},
      {"kundenblatt", printer + "raise ku_kartei___ku_ml_kundenblattserie Click\nclick gl_sqlselektion___gl_bok_selektion\n" + print},
      {"geburtstage", printer + "raise ku_kartei___ku_ml_geburtstagsliste_vorschau Click\n"
                                "set text ku_modell_texteingabe___v_alpha1 .04.\nraise ku_modell_texteingabe___v_alpha1 Exit\n"
                                "click ku_modell_texteingabe___bu_texteingabe_ok\n" + info + print},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.tables);
    PrepareTables(run.tables);
    const kvtest::ProgramRun result = RunCase(run.script);
    ASSERT_EQ(result.status, 0) << result.errors << result.output;
  }
  const std::vector<std::string> lines = cups.PrintedLines();
  const auto count = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  for (const char* part : {"Kundenauftragsblatt", "Kundengesamtsumme ohne Skontoabz\xFCge EUR 1234,56", "123,46", "23,46",
                           "Warengruppenjournal", "EINGETRAGEN", "Tourennummer: 7 GR 2,5", "Warengruppen-Umsatzstatistik",
                           "Bahnhofstrasse 12a", "Kundenliste mit letztem Auftrag", "Kundenliste nach Postleitzahlen",
                           "Kunden-Budgetliste", "Alpha GmbH", "Kunden-Telefonliste", "Frau Kontakt 089/123", "Geburtstagsliste", "Suchbegriff ist .04.", "20.04.1960",
                           "02.04.1980", "Kunden-Karteikarte", "Kategorie A-Kunde", "Guter Kunde", "Zweite links", "Frau Jung",
                           "Herrn Alt", "Frau Mai", "Anfahrtsbeschreibung :"})
    EXPECT_GT(count(part), 0) << part << "\n" << all;
  // The journal's totals once, though the report asks for its rows more than once.
  EXPECT_GT(count("120,00 65,00"), 0) << all;
  EXPECT_EQ(count("01.05.1970"), 0) << all;
  // The blocked customer has no sheet; each sheet shows its own customer's contacts.
  EXPECT_EQ(count("Herrn Zu"), 0) << all;
  EXPECT_EQ(count("Gesperrt AG"), 0) << all;
}

// The dialogs of the lists as pictures: the date limits of the order sheet, the birthday
// list's text entry with its help, the number swap and the turnover graph.
TEST_P(CustomerProgram, TheListDialogsAreCaptured) {
  PrepareTables("auftragsblatt");
  const std::string dates = dir + "/ku_datumseingrenzung.png", text = dir + "/ku_modell_texteingabe.png",
                    swap = dir + "/ku_nummerntausch.png", graph = dir + "/ku_grafik_umsatz.png";
  const kvtest::ProgramRun run = RunCase(
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "raise ku_kartei___ku_ml_auftragsblatt_v Click\ncapture ku_datumseingrenzung " + dates +
      "\nclick ku_datumseingrenzung___gl_b_datumweiter\nclick PreviewForm___SBDone\n"
      "raise ku_kartei___ku_ml_geburtstagsliste_vorschau Click\ncapture ku_modell_texteingabe " + text +
      "\nclick ku_modell_texteingabe___bu_texteingabe_abbruch\n"
      "raise ku_kartei___ku_ml_nummerntausch Click\ncapture ku_nummerntausch " + swap +
      "\nclick ku_nummerntausch___ku_b_nummerntausch_abbruch\nanswer input KU_D_SUCHKODE=MEIER\n"
      "raise ku_kartei___ku_ml_grafikumsatz Click\ncapture ku_grafik_umsatz " + graph + "\nclick ku_grafik_umsatz___ku_b_grafik_ende\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const struct {
    const std::string& file;
    int width, height;
  } dialogs[] = {{dates, 400, 210}, {text, 520, 300}, {swap, 420, 200}, {graph, 700, 480}};
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.file);
    kvtest::CapturedImage image(dialog.file);
    EXPECT_GE(image.Width(), dialog.width - 20);
    EXPECT_GE(image.Height(), dialog.height - 40);
    const vcl::TColor ground = image.CommonColor(0, 0, image.Width(), image.Height());
    int drawn = 0;
    for (int y = 0; y < image.Height(); y += 3)
      for (int x = 0; x < image.Width(); x += 3) drawn += image.Pixel(x, y) != ground ? 1 : 0;
    EXPECT_GT(drawn, 300);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CustomerProgram, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// Labels, a parcel sticker and the envelope of the card address printed on a queue of a
// cupsd of the test's own, read back from the jobs' PDFs: labels with the letter head's
// person first ("Herrn Wolf" above the firm), the sticker of an English customer on its P.O.
// box, the envelope with the street and the person first; the card keeps its name and letter
// head throughout.
// The sticker asked with its picture prints the shared Paket.BMP inside its band.
TEST_P(CustomerProgram, TheStickerWithItsPicturePrintsThePicture) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT) VALUES "
               "(4711, 'MEIER', 'Meier GmbH', 'Ringstr. 5', '50667', 'K\xF6ln')");
  Write("DATEN/Paket.BMP", kvtest::SmallBitmap());
  const kvtest::ProgramRun run = RunCase(
      "set var v_ausgabe Drucken\nset var v_druckkanal_aufkleber Buero\nset var v_wahl3 Falsch\n"
      "set text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
      "set var v_wahl1 Falsch\nanswer message Ja\nclick ku_kartei___ku_b_paket\n"
      "click gl_druckanzahl___gl_b_druckanzahl_weiter\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<std::filesystem::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 1u) << run.errors << run.output;
  const std::vector<kvtest::PdfImage> images = kvtest::PdfImages(jobs[0]);
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const kvtest::PdfImage& i) { return i.width == 2 && i.height == 1; }))
      << ::testing::PrintToString(images.size());
}

TEST_P(CustomerProgram, LabelsStickersAndTheEnvelopePrintTheCardAddress) {
  kvtest::PrivateCups cups;
  if (!cups.Start()) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  PrepareTables("");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_ABTEILUNG, KU_D_STRASSE, KU_D_PLZ, "
               "KU_D_ORT, KU_D_SPRACHE, KU_D_PLZPOSTFACH, KU_D_POSTFACHNR) VALUES (4711, 'MEIER', 'Meier GmbH', "
               "'Einkauf', 'Ringstr. 5', '50667', 'K\xF6ln', 'Englisch', '50600', '12')");
  const std::string count = "set text gl_druckanzahl___v_druckzaehler 2\nraise gl_druckanzahl___v_druckzaehler Exit\n";
  const kvtest::ProgramRun run = RunCase(
      "set var v_ausgabe Drucken\nset var v_druckkanal_etiketten Buero\nset var v_druckkanal_aufkleber Buero\n"
      "set var v_wahl3 Falsch\nset text ku_kartei___ku_d_nummer 4711\nraise ku_kartei___ku_d_nummer Enter\n"
      "click ku_kartei___ku_b_lesen\nset text ku_kartei___ku_cb_briefkopf z. Hd. Herr Wolf\n"
      "raise ku_kartei___ku_ml_etikettendruck Click\n" + count +
      "set var v_wahl1 Wahr\nclick gl_druckanzahl___gl_b_druckanzahl_weiter\n"
      "set var v_wahl1 Falsch\nanswer message Nein\nclick ku_kartei___ku_b_paket\nset var v_wahl2 Wahr\n"
      "click gl_druckanzahl___gl_b_druckanzahl_weiter\n"
      "set var v_wahl1 Wahr\nanswer message Nein\nraise ku_kartei___ku_ml_briefadresse_quer Click\n"
      "dump var ku_d_name\ndump var ku_d_abteilung\ndump prop ku_kartei___ku_cb_briefkopf Text\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "message Best\xE4tigen: Soll der Paketaufkleber mit Grafik ausgedruckt werden ? -> Nein\n"
                        "message Best\xE4tigen: Soll der Paketaufkleber mit Grafik ausgedruckt werden ? -> Nein\n"
                        "var ku_d_name = Meier GmbH\nvar ku_d_abteilung = Einkauf\n"
                        "prop ku_kartei___ku_cb_briefkopf Text = z. Hd. Herr Wolf\n");
  const std::vector<std::filesystem::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 3u) << run.errors;
  const auto lines = [](const std::filesystem::path& job) {
    std::vector<std::string> all;
    for (const std::string& page : kvtest::PdfPages(job, true))
      for (const std::string& line : kvtest::PdfPageLines(page)) all.push_back(line);
    return all;
  };
  const auto has = [](const std::vector<std::string>& in, const std::string& part) {
    return std::any_of(in.begin(), in.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  const std::vector<std::string> labelLines = lines(jobs[0]);
  // Without label sizes in the system row both copies lie on the same place of the sheet
  // (their rows are counted in the golden case label_card): the person leads the firm.
  ASSERT_GE(labelLines.size(), 2u);
  EXPECT_EQ(labelLines[0], "Herrn Wolf") << ::testing::PrintToString(labelLines);
  EXPECT_EQ(labelLines[1], "Meier GmbH") << ::testing::PrintToString(labelLines);
  EXPECT_TRUE(has(labelLines, "Meier GmbH")) << ::testing::PrintToString(labelLines);
  const std::vector<std::string> stickerLines = lines(jobs[1]);
  EXPECT_TRUE(has(stickerLines, "P.O. Box 12")) << ::testing::PrintToString(stickerLines);
  EXPECT_TRUE(has(stickerLines, "50600 K\xF6ln")) << ::testing::PrintToString(stickerLines);
  EXPECT_FALSE(has(stickerLines, "Herrn Wolf")) << ::testing::PrintToString(stickerLines);
  const std::vector<std::string> envelopeLines = lines(jobs[2]);
  EXPECT_TRUE(has(envelopeLines, "Herrn Wolf")) << ::testing::PrintToString(envelopeLines);
  EXPECT_TRUE(has(envelopeLines, "Ringstr. 5")) << ::testing::PrintToString(envelopeLines);
  EXPECT_TRUE(has(envelopeLines, "50667 K\xF6ln")) << ::testing::PrintToString(envelopeLines);
}
