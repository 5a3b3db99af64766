// The accounting transfer in tov, on SQLite and on the Firebird test server: the interface
// chosen in PROTAB row 3, its form, the files byte for byte against ../fibu/, the marks and
// settlement numbers of the postings and the interface row after the transfer and after
// cancel. A DAMO stub in the shared directory records its argument and working directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"
#include "support/AwaitFile.h"
#include "support/CapturedImage.h"

namespace {

namespace fs = std::filesystem;

// Common ground of the transfer tests: an installation with postings in FI_DATEI and the interface
// rows in PROTAB. A test picks the interface with Choose, fills postings, runs a script that
// starts with kOpen through RunMenu, and then compares the script's output, the files, Marks and
// Row. The parameter is the database driver, so the same expectations hold for both.
class FibuTransfer : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    user = 1;
    MenuInstallation::SetUp();
    // A skip or a fatal failure inside the base SetUp only returns from that function; without
    // this check the steps below would go on with a half-built installation.
    if (IsSkipped() || HasFatalFailure()) return;
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\n"));
    fs::create_directories(root + "/FIBU");
  }
  // The old row goes first, so a test can choose several interfaces in turn without ending up with
  // two rows 3. The stored year 1999 differs from the working date's, so a form that took it over
  // would show it.
  void Choose(const std::string& setting) {
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    AddProtab(3, "PROTAB_TEXT10, PROTAB_ZAHL4", {db::Value::Text(setting), db::Value::Float(1999)});
  }
  // The values are SQL text in the order of the columns named here, 20 in all. A "?" among them
  // takes its value from bound, which suits texts with line breaks. Slots 0 to 2 have an amount
  // and a contra account, slot 3 only an amount.
  void Post(const std::string& values, const std::vector<db::Value>& bound = {}) {
    Db().ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BELEGDATUM, FI_D_BUCHUNGSART, FI_D_SOLLHABEN, "
                 "FI_D_KONTONUMMER, FI_D_FIBUKONTOBANK, FI_D_BELEGNUMMER, FI_D_BUCHUNGSTEXT, FI_D_IDENTNUMMER, "
                 "FI_D_BETRAG0, FI_D_SKONTOABZUG0, FI_D_GEGENKONTO0, FI_D_KOSTENSTELLE0, FI_D_BETRAG1, FI_D_SKONTOABZUG1, "
                 "FI_D_GEGENKONTO1, FI_D_BETRAG2, FI_D_GEGENKONTO2, FI_D_BETRAG3, FI_D_BUCHUNGUEBERNOMMEN) VALUES (" +
                 values + ")",
                 bound);
  }
  // The postings of the DATEV cases: ST, GB on the credit side in two slots, EB with a
  // negative credit amount and a text with a separator and a line break, all amounts 0, one
  // outside the range and one passed before.
  void PostTheCases() {
    // The transfer range in the tests is 01.03. to 31.03.2005, both days included: P4 lies on the
    // first day, P3 on the last, P5 one day after it.
    Post("'P1', '05.03.2005', 'ST', 'S', 10000, 0, 4711, 'AR Muster', '', 119, 2.38, 8400, 0, 0, 0, 0, 0, 0, 0, 'N'");
    Post("'P2', '06.03.2005', 'GB', 'H', 10001, 1200, 1234, 'GU M\xFCller', 'DE123', 10, 1.5, 8401, 7, 0.29, 0, 8402, 0, 0, 0, 'N'");
    Post("'P3', '31.03.2005', 'EB', 'H', 10002, 0, 1234567, ?, '', -10, 0, 3400, 0, 0, 0, 0, 1234.5, 3401, 0, 'N'",
         {db::Value::Text("ER A;B\r\nC")});
    // 0.004 is not zero in the table but rounds to 0 cents, so this posting has no amount to book.
    // It is still expected to be marked along with the others.
    Post("'P4', '01.03.2005', 'ST', 'S', 10003, 0, 1, 'Null', '', 0, 0, 8400, 0, 0.004, 0, 0, 0, 0, 0, 'N'");
    Post("'P5', '01.04.2005', 'ST', 'S', 10004, 0, 2, 'April', '', 5, 0, 8400, 0, 0, 0, 0, 0, 0, 0, 'N'");
    // The date is inside the range, so only the mark "J" keeps this posting out. Its settlement
    // number stays empty, which shows that it was not marked a second time.
    Post("'P6', '02.03.2005', 'ST', 'S', 10005, 0, 3, 'Alt', '', 5, 0, 8400, 0, 0, 0, 0, 0, 0, 0, 'J'");
  }
  // Key, mark and settlement number of every posting, in key order.
  std::string Marks() {
    // A posting without a settlement number leaves a blank at the end of its line, which is why
    // the expected texts contain "N \n" and "J \n".
    db::QueryCursor rows(*session, "TESTDB");
    rows.SetSql("SELECT FI_D_SCHLUESSEL, FI_D_BUCHUNGUEBERNOMMEN, FI_D_ABRECHNUNGSNUMMER FROM FI_DATEI ORDER BY "
                "FI_D_SCHLUESSEL");
    rows.Open();
    std::string text;
    for (; !rows.Eof(); rows.Next())
      text += rows.Field(0).AsText() + " " + rows.Field(1).AsText() + " " + rows.Field(2).AsText() + "\n";
    return text;
  }
  // Reads the named columns of one PROTAB row, joined with "|". A missing row gives "(keine
  // Zeile)", so it can be told from a row whose fields are empty.
  std::string Row(int n, const std::string& columns) {
    db::QueryCursor rows(*session, "TESTDB");
    rows.SetSql("SELECT " + columns + " FROM PROTAB WHERE PROTAB_NUMMER = " + std::to_string(n));
    rows.Open();
    if (rows.Eof()) return "(keine Zeile)";
    std::string text;
    for (int i = 0; i < rows.FieldCount(); ++i) {
      const db::Value& v = rows.Field(i);
      char number[32];
      // "%g" writes a whole number without decimals, so 1 reads "1" whether the driver delivers it
      // as Int or as Float.
      std::snprintf(number, sizeof number, "%g", v.AsFloat());
      const bool numeric = v.kind() == db::Value::Kind::Float || v.kind() == db::Value::Kind::Int;
      text += (i > 0 ? "|" : "") + (numeric ? std::string(number) : v.AsText());
    }
    return text;
  }
  // The reference files are shared by both drivers: the bytes written may not depend on the
  // database the postings came from.
  static std::string Expected(const std::string& file) {
    return kvtest::InstalledFileText(std::string(KV_FIBU_EXPECTED) + "/" + file);
  }
  // The working date is set before the menu entry is raised, because the forms take the settlement
  // year from it on opening. Year 2026 has the code "226", hence settlement numbers such as "1226"
  // for running number 1.
  static constexpr const char* kOpen = "set var v_systemdatum 15.06.2026\nraise hauptmenue___haupt_ml_fibu_uebernahme Click\n";
};


// The empty text and the "Keine" entry both bring the message; an unknown interface name stays
// silent. As the whole output is compared, a further message would fail the test too.
TEST_P(FibuTransfer, NoInterfaceShowsTheMessageAndAnyOtherTextOpensNothing) {
  for (const char* setting : {"", "Keine Finanzbuchhaltung", "SAP-Finanzbuchhaltung"}) {
    Choose(setting);
    const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump prop hauptmenue visible\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    const std::string message = *setting == 'S' ? "" :
        "message Information: Sie haben keine Finanzbuchhaltungsschnittstelle angegeben, bitte gehen Sie bei Bedarf "
        "in die Programmtabelle des Auftragswesens und wählen dort die entsprechende Fibu-Schnittstelle aus... -> OK\n";
    EXPECT_EQ(run.output, message + "prop hauptmenue visible = True\n") << setting;
  }
}

// Adds what the classic DATEV transfer needs: row 91 with its entries, the postings, the converter
// stub and files left from an earlier transfer. The tests then change one condition each, such as
// a blocked file or a missing row.
class DatevTransfer : public FibuTransfer {
protected:
  void SetUp() override {
    FibuTransfer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Choose("DATEV-Finanzbuchhaltung");
    // The entries checked by the form are the adviser's number (ZAHL1), the client's (ZAHL2), the
    // running number (ZAHL3), the year (ZAHL4) and the target (TEXT2). Two are meant to change:
    // the year 1990 gives way to the working date's, and the initials "ABC" are cut to "AB".
    AddProtab(91, "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_ZAHL5, PROTAB_ZAHL6, PROTAB_ZAHL7, "
                  "PROTAB_TEXT1, PROTAB_TEXT2",
              {db::Value::Float(1234), db::Value::Float(56), db::Value::Float(1), db::Value::Float(1990),
               db::Value::Float(3), db::Value::Float(2), db::Value::Float(9.7), db::Value::Text("ABC"),
               db::Value::Text("C:\\FIBU\\")});
    Db().ExecSql("UPDATE PROTAB SET PROTAB_DATUM1 = '01.03.2005', PROTAB_DATUM2 = '31.03.2005' WHERE PROTAB_NUMMER = 91");
    PostTheCases();
    // The stub writes to damo.tmp and renames it only when complete. A rename within one file
    // system happens in one step, so whoever sees damo.txt can read both lines of it.
    Write("DATEN/DAMO", "#!/bin/sh\nprintf '%s\\n' \"$*\" \"$(pwd)\" > \"" + root + "/damo.tmp\"\nmv \"" + root +
                            "/damo.tmp\" \"" + root + "/damo.txt\"\n");
    // A freshly written file is not executable; without this right the program could not start the
    // stub.
    fs::permissions(root + "/DATEN/DAMO", fs::perms::owner_all);
    // The protocol has two lines, matching the ItemCount of 2 expected from the memo window after
    // the transfer.
    Write("FIBU/DAMO.PRT", "PC-DAMO Protokoll\r\n3 Buchungen\r\n");
    // Old converter results. They must be gone after a successful transfer but still be there when
    // the marks were rolled back, which shows that they are removed only after the marks have
    // succeeded.
    Write("FIBU/DE001", "alt");
    Write("FIBU/DV01", "alt");
  }
  // Reads the number of lines in the memo window and closes it with its button, so that the script
  // can go on to the main menu.
  static constexpr const char* kMemo = "dump prop gl_memo_fenster___v_fenstermemo ItemCount\nclick gl_memo_fenster___gl_b_memo_fenster\n";
};

// The first dump comes before the click and shows that the year is replaced on opening, not on
// transfer. Running number 1 is used as stored: the marks read "1" + "226" and row 91 still holds
// 1 afterwards, whereas the other interfaces raise theirs by one.
TEST_P(DatevTransfer, WritesItsFilesStartsTheConverterAndMarksEveryPostingOfTheRange) {
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump var protab_zahl4\n"
                                         "click zs_datev_fibu___zs_b_datev_uebernahme\n" + kMemo +
                                         "dump prop hauptmenue visible\ndump var protab_text1\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_zahl4 = 2026\n"
                        "message Information: Buchungsdaten im DATEV-Format übergeben... -> OK\n"
                        "prop gl_memo_fenster___v_fenstermemo ItemCount = 2\n"
                        "prop hauptmenue visible = True\nvar protab_text1 = AB\n");
  EXPECT_EQ(Read("DATEN/DATEV.ASC"), Expected("DATEV.ASC"));
  EXPECT_EQ(Read("DATEN/EINGABE.INI"), Expected("EINGABE.INI"));
  EXPECT_EQ(Read("DATEN/AUSGABE.INI"), Expected("AUSGABE.INI"));
  // P1 to P4 share one settlement number, P4 included although its amounts round to nothing. P5
  // and P6 are as they were posted.
  EXPECT_EQ(Marks(), "P1 J 1226\nP2 J 1226\nP3 J 1226\nP4 J 1226\nP5 N \nP6 J \n");
  EXPECT_EQ(Row(91, "PROTAB_BEREICHSKENNUNG, PROTAB_TEXT1, PROTAB_ZAHL3, PROTAB_ZAHL4"),
            "DATEV-Datensatz|AB|1|2026");
  EXPECT_FALSE(fs::exists(root + "/FIBU/DE001"));
  EXPECT_FALSE(fs::exists(root + "/FIBU/DV01"));
  // The converter runs beside the program, so the run may end before the stub has written. The
  // wait is asserted, since reading a missing file would only blur the cause.
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/damo.txt"); }));
  // The first line holds the stub's arguments, the second its working directory, which has to be
  // the DATEN folder where the booking and control files lie.
  EXPECT_EQ(Read("damo.txt"), "FBOP-BW\n" + root + "/DATEN\n");
}

// The checks in their order, each with the entries kept; the bounds pass.
TEST_P(DatevTransfer, TheEntryChecksRefuseInTheirOrderAndAWrongDateIsEmptied) {
  // At each click just one entry is wrong, and the script then sets it to a value that must pass:
  // 10000 is refused and 9999 accepted, 2051 refused and 2050 accepted, 0 refused and 1 accepted.
  // The end date 01.01.2005 is valid in itself but lies before the start 01.03.2005, so the checks
  // pass and no posting is found.
  const std::string click = "click zs_datev_fibu___zs_b_datev_uebernahme\n";
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + "set var protab_zahl3 10000\n" + click + "set var protab_zahl3 9999\nset var protab_zahl4 2051\n" +
      click + "set var protab_zahl4 2050\nset var protab_zahl2 0\n" + click + "set var protab_zahl2 1\nset var protab_zahl1 0\n" +
      click + "set var protab_zahl1 1\nset var protab_text2 \n" + click + "set var protab_text2 C:\\FIBU\\\n"
      "set var protab_datum2 31.12.1949\n" + click + "dump var protab_datum2\nset var protab_datum2 01.01.2005\n" + click +
      "click zs_datev_fibu___zs_b_datev_abbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "message Information: laufende Abrechnungsnummer falsch, bitte korrigieren... -> OK\n"
                        "message Information: Abrechnungsjahr falsch, bitte korrigieren... -> OK\n"
                        "message Information: Mandantennummer falsch, bitte korrigieren... -> OK\n"
                        "message Information: Steuerberaternummer falsch, bitte korrigieren... -> OK\n"
                        "message Information: Kein Laufwerk / Verzeichniss angegeben, bitte korrigieren... -> OK\n"
                        "message Information: Falsche Datumseingabe, bitte korrigieren... -> OK\n"
                        "var protab_datum2 = \n"
                        "message Information: Keine Buchungsdaten vorhanden... -> OK\n");
  EXPECT_EQ(Marks(), "P1 N \nP2 N \nP3 N \nP4 N \nP5 N \nP6 J \n");
  // The area text is still empty and the initials are still "ABC", so neither the refused clicks
  // nor the cancel stored the form's entries.
  EXPECT_EQ(Row(91, "PROTAB_BEREICHSKENNUNG, PROTAB_TEXT1"), "|ABC");
  EXPECT_FALSE(fs::exists(root + "/DATEN/DATEV.ASC"));
}

// A booking file that cannot be saved leaves every posting "N" and the row as it was.
TEST_P(DatevTransfer, AFailingSaveLeavesEveryPostingOpen) {
  // A folder with the file's own name makes the save fail whatever rights the test runs with; a
  // write-protected file would not stop an administrator.
  fs::create_directories(root + "/DATEN/DATEV.ASC");
  // The form stays open after the failed save, so the script has to close it before the main menu
  // is visible again.
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "click zs_datev_fibu___zs_b_datev_uebernahme\n"
                                         "close zs_datev_fibu\ndump prop hauptmenue visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Only the prefix is checked, because the wording after it may come from the system.
  EXPECT_NE(run.output.find("error: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("prop hauptmenue visible = True\n"), std::string::npos) << run.output;
  EXPECT_EQ(Marks(), "P1 N \nP2 N \nP3 N \nP4 N \nP5 N \nP6 J \n");
  EXPECT_EQ(Row(91, "PROTAB_BEREICHSKENNUNG"), "");
}

// A posting that another workstation passes while the marks are being taken: every mark is
// rolled back with the message and nothing is handed over. The other workstation is a SQLite
// trigger that marks P2 when P1's row is taken for the marks.
TEST_P(DatevTransfer, APostingPassedElsewhereMeanwhileRollsTheMarksBack) {
  // The trigger below is written in SQLite's syntax, so the case is skipped on the other driver.
  if (Sql()) GTEST_SKIP() << "der andere Arbeitsplatz ist ein SQLite-Trigger";
  // The condition on 'N' catches the moment when P1's row is updated but not yet marked, that is
  // when the program takes the rows before marking them. P2 then changes under its hands, and the
  // number 'X' would give away a foreign mark left standing.
  Db().ExecSql("CREATE TRIGGER ANDERER_PLATZ AFTER UPDATE ON FI_DATEI WHEN NEW.FI_D_SCHLUESSEL = 'P1' AND "
               "NEW.FI_D_BUCHUNGUEBERNOMMEN = 'N' BEGIN UPDATE FI_DATEI SET FI_D_BUCHUNGUEBERNOMMEN = 'J', "
               "FI_D_ABRECHNUNGSNUMMER = 'X' WHERE FI_D_SCHLUESSEL = 'P2'; END");
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "click zs_datev_fibu___zs_b_datev_uebernahme\n"
                                         "click zs_datev_fibu___zs_b_datev_abbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "message Information: Ein Teil der Buchungen wurde inzwischen an einem anderen Arbeitsplatz "
                        "übergeben, es wurde nichts markiert und nichts übergeben. Bitte starten Sie die Übergabe "
                        "erneut... -> OK\n");
  // P2 reads "N" again and not "J X": the trigger worked inside the program's transaction, so the
  // rollback takes its change back as well.
  EXPECT_EQ(Marks(), "P1 N \nP2 N \nP3 N \nP4 N \nP5 N \nP6 J \n");
  // The old result file still exists, so the transfer stopped before clearing the target folder.
  EXPECT_TRUE(fs::exists(root + "/FIBU/DE001"));
  EXPECT_EQ(Row(91, "PROTAB_BEREICHSKENNUNG"), "");
}

// A missing row 91 reads every entry empty (the year the working date's), and cancel writes
// no row; the form as a picture.
TEST_P(DatevTransfer, AMissingRowReadsEmptyAndCancelWritesNothing) {
  // The row made by SetUp is removed again, so the form opens with nothing stored for it.
  Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 91");
  const std::string picture = dir + "/zs_datev_fibu.png";
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump var protab_zahl1\ndump var protab_text2\n"
                                         "dump var protab_zahl4\ncapture zs_datev_fibu " + picture + "\n"
                                         "click zs_datev_fibu___zs_b_datev_abbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_zahl1 = 0\nvar protab_text2 = \nvar protab_zahl4 = 2026\n");
  // Cancel must not insert the missing row either; an empty row would read "91" here.
  EXPECT_EQ(Row(91, "PROTAB_NUMMER"), "(keine Zeile)");
  // Bytes 1 to 3 of a PNG file spell its name. The check proves that a picture was written, not
  // what it shows; that is left to the eye.
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

// DATEV from version 3.0 on an empty row 94: the defaults, then the reference line, the copy
// in the target byte for byte, the marks with the working date's year, and the row made.
TEST_P(FibuTransfer, DatevThreeWritesTheDelimitedFileAndCopiesIt) {
  // "Verson" is the spelling of the stored setting. It has to stay, because a text that the menu
  // does not know opens nothing.
  Choose("DATEV-Fibu ab Verson 3.0");
  PostTheCases();
  // There is no row 94 to bring dates along, so the script enters the range itself.
  const std::string dates = "set var protab_datum1 01.03.2005\nset var protab_datum2 31.03.2005\n";
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + "dump var protab_text1\ndump var protab_text2\ndump var protab_text4\ndump var protab_text3\n"
      "dump var protab_zahl3\ndump prop zs_datev3_fibu caption\nset var protab_text2 C:\\FIBU\\\n" + dates +
      "click zs_datev3_fibu___zs_b_datev3_uebernahme\ndump prop hauptmenue visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_text1 = ;\nvar protab_text2 = A:\\\\\nvar protab_text4 = '\nvar protab_text3 = ANSI\n"
                        "var protab_zahl3 = 1\nprop zs_datev3_fibu caption = Fibu-Übernahme für DATEV-Finanzbuchhaltung "
                        "ab Version 3.0\nmessage Information: Buchungsdaten im DATEV-Format ab Version 3.0 in die Datei "
                        "C:\\\\FIBU\\\\DATEV3.ASC übergeben... -> OK\nprop hauptmenue visible = True\n");
  // The file is built in DATEN and then copied to the target; both are compared, so a conversion
  // of line ends during the copy would be noticed.
  EXPECT_EQ(Read("DATEN/DATEV3.ASC"), Expected("DATEV3.ASC"));
  EXPECT_EQ(Read("FIBU/DATEV3.ASC"), Expected("DATEV3.ASC"));
  EXPECT_EQ(Marks(), "P1 J 1226\nP2 J 1226\nP3 J 1226\nP4 J 1226\nP5 N \nP6 J \n");
  EXPECT_EQ(Row(94, "PROTAB_TEXT1, PROTAB_TEXT2, PROTAB_TEXT3, PROTAB_TEXT4, PROTAB_ZAHL3"), ";|C:\\FIBU\\|ANSI|'|1");
}

// The code page "ASCII" converts each line (ü is 0x81 in CP850); a target that cannot be
// written keeps the marks and stores no row, and the repeat button copies once it exists.
TEST_P(FibuTransfer, DatevThreeInAsciiAndAFailingCopyThatTheRepeatMends) {
  Choose("DATEV-Fibu ab Verson 3.0");
  AddProtab(94, "PROTAB_TEXT1, PROTAB_TEXT2, PROTAB_TEXT4, PROTAB_ZAHL3",
            {db::Value::Text(";"), db::Value::Text("C:\\NEU\\"), db::Value::Text("'"), db::Value::Float(6)});
  // P2 as in PostTheCases but without its second slot, so the file has a single line that can be
  // written out in full below.
  Post("'P2', '06.03.2005', 'GB', 'H', 10001, 1200, 1234, 'GU M\xFCller', 'DE123', 10, 1.5, 8401, 7, 0, 0, 0, 0, 0, 0, 'N'");
  const std::string dates = "set var protab_datum1 01.03.2005\nset var protab_datum2 31.03.2005\n";
  const kvtest::ProgramRun first =
      RunMenu(std::string(kOpen) + dates + "set text zs_datev3_fibu___zs_cb_datev3_format ASCII\n"
              "click zs_datev3_fibu___zs_b_datev3_uebernahme\nclose zs_datev3_fibu\n");
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  EXPECT_NE(first.output.find("error: "), std::string::npos) << first.output;
  // The amount 10 is on side "H" and gets a minus. For the kind "GB" field 8 holds the bank
  // account 1200 and not the contra account 8401. The discount 1.5 is written with a comma and two
  // decimals.
  EXPECT_EQ(Read("DATEN/DATEV3.ASC"), "EUR;-10;;10001;1234;;0603;1200;;;;1,50;'GU M\x81ller';'DE123'\r\n");
  // The number is 6 + 1 = 7 followed by "226". The posting counts as passed although the copy
  // failed, since the complete file lies in DATEN.
  EXPECT_EQ(Marks(), "P2 J 7226\n");
  // Still 6 and no code page: the raised number and the choice on the form reach the row only
  // after a successful copy.
  EXPECT_EQ(Row(94, "PROTAB_ZAHL3, PROTAB_TEXT3"), "6|");
  fs::create_directories(root + "/NEU");
  // The repeat copies the file already in DATEN. It could not build it anew from the postings, as
  // P2 is marked and no open one is left.
  const kvtest::ProgramRun repeat = RunMenu(std::string(kOpen) + "click zs_datev3_fibu___zs_b_datev3_wiederholung\n"
                                            "click zs_datev3_fibu___zs_b_datev3_abbruch\n");
  ASSERT_EQ(repeat.status, 0) << repeat.errors << repeat.output;
  EXPECT_EQ(repeat.output, "message Information: Buchungsdaten im DATEV-Format ab Version 3.0 in die Datei "
                           "C:\\\\NEU\\\\DATEV3.ASC übergeben... -> OK\n");
  EXPECT_EQ(Read("NEU/DATEV3.ASC"), Read("DATEN/DATEV3.ASC"));
  // The repeat and the cancel after it leave the running number alone.
  EXPECT_EQ(Row(94, "PROTAB_ZAHL3"), "6");
}

// Lexware with a separator of two characters and the double quotation mark as delimiter: a
// delimiter inside a text is doubled, the date stands whole.
TEST_P(FibuTransfer, LexwareWritesItsLinesWithTheRowsSeparatorAndDelimiter) {
  Choose("LEXWARE-Finanzbuchhaltung");
  // The running number 0 is raised to 1 on opening, which gives the settlement number "1226"
  // below.
  AddProtab(96, "PROTAB_TEXT1, PROTAB_TEXT2, PROTAB_TEXT4, PROTAB_TEXT3, PROTAB_ZAHL3",
            {db::Value::Text("||"), db::Value::Text("C:\\FIBU\\"), db::Value::Text("\""), db::Value::Text("ANSI"),
             db::Value::Float(0)});
  PostTheCases();
  // The text holds both the delimiter and the two-character separator. The first has to be
  // doubled, while the second may stay inside the enclosed text.
  Db().ExecSql("UPDATE FI_DATEI SET FI_D_BUCHUNGSTEXT = 'AR \"Muster\"||X' WHERE FI_D_SCHLUESSEL = 'P1'");
  Db().ExecSql("UPDATE PROTAB SET PROTAB_DATUM1 = '01.03.2005', PROTAB_DATUM2 = '31.03.2005' WHERE PROTAB_NUMMER = 96");
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump prop zs_lexware_fibu caption\n"
                                         "click zs_lexware_fibu___zs_b_lexware_uebernahme\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop zs_lexware_fibu caption = Fibu-Übernahme für LEXWARE-Finanzbuchhaltungen\n"
                        "message Information: Buchungsdaten im ASCII-Format C:\\\\FIBU\\\\LEXWARE.ASC übergeben... -> OK\n");
  EXPECT_EQ(Read("DATEN/LEXWARE.ASC"), Expected("LEXWARE.ASC"));
  EXPECT_EQ(Read("FIBU/LEXWARE.ASC"), Expected("LEXWARE.ASC"));
  EXPECT_EQ(Marks(), "P1 J 1226\nP2 J 1226\nP3 J 1226\nP4 J 1226\nP5 N \nP6 J \n");
  // Read this as "||", then the "|" that Row puts between two columns, then the raised running
  // number 1.
  EXPECT_EQ(Row(96, "PROTAB_TEXT1, PROTAB_ZAHL3"), "|||1");
}

// Only the roots A:\ and B:\ as written bring the diskette prompt (the drive maps to the
// installation's root here); a:\ is copied to without it.
TEST_P(FibuTransfer, OnlyTheUpperCaseDisketteRootsBringThePrompt) {
  Choose("LEXWARE-Finanzbuchhaltung");
  for (const char* target : {"A:\\", "a:\\"}) {
    // Each round starts afresh: the first transfer raises the number in row 96, marks P1 and
    // leaves its file in the root. Without the new row, the new posting and the removal, the
    // second round would find nothing to pass or be satisfied with the old file.
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 96");
    AddProtab(96, "PROTAB_TEXT2", {db::Value::Text(target)});
    Db().ExecSql("DELETE FROM FI_DATEI");
    Post("'P1', '05.03.2005', 'ST', 'S', 10000, 0, 4711, 'AR Muster', '', 119, 2.38, 8400, 0, 0, 0, 0, 0, 0, 0, 'N'");
    fs::remove(root + "/LEXWARE.ASC");
    const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "set var protab_datum1 01.03.2005\n"
                                           "set var protab_datum2 31.03.2005\nclick zs_lexware_fibu___zs_b_lexware_uebernahme\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    // The message shows the path with doubled backslashes, as the output of a script does.
    const std::string shown = std::string(target) == "A:\\" ? "A:\\\\" : "a:\\\\";
    EXPECT_EQ(run.output, std::string(*target == 'A' ? "message Information: Legen Sie bitte jetzt die LEXWARE-DISKETTE ein... -> OK\n" : "") +
                              "message Information: Buchungsdaten im ASCII-Format " + shown + "LEXWARE.ASC übergeben... -> OK\n")
        << target;
    // Row 96 holds only the target, so the semicolon and the apostrophe are the form's defaults
    // for empty entries. The date stands whole here, where the DATEV 3 line has "0503".
    EXPECT_EQ(Read("LEXWARE.ASC"), "EUR;+119;;10000;4711;;05.03.2005;8400;;;;2,38;'AR Muster';''\r\n") << target;
  }
}

// Addison: the client number checked first, the delimiter of the definitions form, the point
// form of the amounts and the period of the working date.
TEST_P(FibuTransfer, AddisonWritesTwoHundredFiftySixFieldsPerSlot) {
  Choose("ADDISON TopFib-Buchhaltung");
  PostTheCases();
  const std::string dates = "set var protab_datum1 01.03.2005\nset var protab_datum2 31.03.2005\n";
  // The first click comes while the client number and the dates are all still empty, so the
  // message about the client number shows which check is made first. The second click has every
  // entry it needs.
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + "dump var protab_text4\nclick zs_addison_fibu___zs_b_addison_uebernahme\n"
      "set var protab_zahl1 7\nset var protab_text2 C:\\FIBU\\\n" + dates + "click zs_addison_fibu___zs_b_addison_uebernahme\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_text4 = \"\nmessage Information: Mandantennummer falsch, bitte korrigieren... -> OK\n"
                        "message Information: Buchungsdaten für die ADDISON TopFib-Finanzbuchhaltung in die Datei "
                        "C:\\\\FIBU\\\\WINFIB.ASC übergeben... -> OK\n");
  EXPECT_EQ(Read("DATEN/WINFIB.ASC"), Expected("WINFIB.ASC"));
  EXPECT_EQ(Read("FIBU/WINFIB.ASC"), Expected("WINFIB.ASC"));
  EXPECT_EQ(Marks(), "P1 J 1226\nP2 J 1226\nP3 J 1226\nP4 J 1226\nP5 N \nP6 J \n");
  // The client number typed into the form is stored with the row, together with the default
  // delimiter and the running number 1.
  EXPECT_EQ(Row(95, "PROTAB_ZAHL1, PROTAB_TEXT4, PROTAB_ZAHL3"), "7|\"|1");
}

// HMD: the records of every slot, TEMP.BAT written, the copy made by the program, the running
// number alone as the settlement number; an empty target is refused first.
TEST_P(FibuTransfer, HmdWritesFixedRecordsAndCopiesThemItself) {
  Choose("HMD-Finanzbuchhaltung");
  // The stored running number 12 becomes 13 on opening, visible in the caption, the marks and the
  // row. The target PROTAB_TEXT9 is missing, so the first click is refused.
  AddProtab(92, "PROTAB_ZAHL3, PROTAB_ZAHL5, PROTAB_ZAHL7", {db::Value::Float(12), db::Value::Float(0), db::Value::Float(16)});
  Db().ExecSql("UPDATE PROTAB SET PROTAB_DATUM1 = '01.12.2005', PROTAB_DATUM2 = '31.12.2005' WHERE PROTAB_NUMMER = 92");
  // H1 fills slots 0 and 2 and leaves slot 1 out, so the transfer must pass over a gap and still
  // write the later slot. Its second amount is negative, and slot 2 has a cost centre of its own.
  Db().ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BELEGDATUM, FI_D_BUCHUNGSART, FI_D_SOLLHABEN, FI_D_KONTONUMMER, "
               "FI_D_BELEGNUMMER, FI_D_BUCHUNGSTEXT, FI_D_SUCHKODE, FI_D_NAME1, FI_D_NAME2, FI_D_STRASSE, FI_D_PLZ, FI_D_ORT, "
               "FI_D_KREDITORDEBITOR, FI_D_IDENTNUMMER, FI_D_BETRAG0, FI_D_SKONTOABZUG0, FI_D_GEGENKONTO0, FI_D_BETRAG2, "
               "FI_D_GEGENKONTO2, FI_D_KOSTENSTELLE2, FI_D_BUCHUNGUEBERNOMMEN) VALUES ('H1', '28.12.2005', 'EB', 'S', 10000, "
               "4711, 'AR Muster', 'MEIER', 'Meier GmbH', 'Einkauf', 'Weg 1', '50667', 'Köln', 'D', 'DE123', 119, 2.38, "
               "8400, -5, 8401, 12, 'N')");
  // H2 has its only amount in slot 1 and an account of nine digits, one more than the record's
  // column holds. Its kind "GB" brings in the bank account and the swapped side.
  Db().ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BELEGDATUM, FI_D_BUCHUNGSART, FI_D_SOLLHABEN, FI_D_KONTONUMMER, "
               "FI_D_FIBUKONTOBANK, FI_D_BELEGNUMMER, FI_D_BETRAG1, FI_D_GEGENKONTO1, FI_D_BUCHUNGUEBERNOMMEN) VALUES ('H2', "
               "'30.12.2005', 'GB', 'S', 123456789, 1200, 5, 0.29, 8400, 'N')");
  // The target folder has to exist before the copy, as with FIBU in SetUp.
  fs::create_directories(root + "/HMD");
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump prop zs_hmd_fibu caption\n"
                                         "click zs_hmd_fibu___zs_b_hmd_uebernahme\nset var protab_text9 C:\\HMD\\\n"
                                         "click zs_hmd_fibu___zs_b_hmd_uebernahme\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop zs_hmd_fibu caption = Fibu-Übernahme für die HMD-Finanzbuchhaltung  (13)\n"
                        "message Information: Kein Laufwerk / Verzeichniss angegeben, bitte korrigieren... -> OK\n"
                        "message Information: Buchungsdaten wurden in die Datei C:\\\\HMD\\\\FBASC.HIA übergeben. -> OK\n");
  EXPECT_EQ(Read("LOKAL/FBASC.HIA"), Expected("FBASC.HIA"));
  EXPECT_EQ(Read("HMD/FBASC.HIA"), Expected("FBASC.HIA"));
  EXPECT_EQ(Read("LOKAL/TEMP.BAT"), Expected("TEMP.BAT"));
  // "13" stands without the year code, unlike the other interfaces, where 13 in 2026 would read
  // "13226".
  EXPECT_EQ(Marks(), "H1 J 13\nH2 J 13\n");
  EXPECT_EQ(Row(92, "PROTAB_BEREICHSKENNUNG, PROTAB_ZAHL3, PROTAB_TEXT9"), "HMD-Datensatz|13|C:\\HMD\\");
}

// Cancel and the close box leave the interface rows as they were, whatever the forms raised;
// each form as a picture.
TEST_P(FibuTransfer, CancelAndCloseStoreNoRow) {
  // The postings are made once for all four forms: as no form may pass any of them, each round
  // finds the same state.
  PostTheCases();
  // Two forms are left by their cancel button and two by the close box, so both ways out are
  // covered.
  const struct {
    const char *setting, *form, *leave;
  } forms[] = {{"DATEV-Fibu ab Verson 3.0", "zs_datev3_fibu", "click zs_datev3_fibu___zs_b_datev3_abbruch\n"},
               {"ADDISON TopFib-Buchhaltung", "zs_addison_fibu", "close zs_addison_fibu\n"},
               {"LEXWARE-Finanzbuchhaltung", "zs_lexware_fibu", "click zs_lexware_fibu___zs_b_lexware_abbruch\n"},
               {"HMD-Finanzbuchhaltung", "zs_hmd_fibu", "close zs_hmd_fibu\n"}};
  for (const auto& form : forms) {
    Choose(form.setting);
    const std::string picture = dir + "/" + form.form + ".png";
    const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "capture " + form.form + " " + picture + "\n" +
                                           form.leave + "dump prop hauptmenue visible\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output, "prop hauptmenue visible = True\n") << form.setting;
    EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG") << form.form;
  }
  // None of the rows existed before. One found here would mean that a form had stored the number
  // it raised or its defaults on opening or leaving.
  for (int n : {92, 94, 95, 96}) EXPECT_EQ(Row(n, "PROTAB_NUMMER"), "(keine Zeile)") << n;
  EXPECT_EQ(Marks(), "P1 N \nP2 N \nP3 N \nP4 N \nP5 N \nP6 J \n");
}

// The debtor and creditor files: field 1 the accounting account or the number, the texts as
// stored in quotation marks (one inside doubled); "Nein" writes nothing.
TEST_P(FibuTransfer, DebtorsAndCreditorsAreExportedAfterTheQuestion) {
  // The first customer has no accounting account (0) and is exported under the number 4711, the
  // second under the account 10005. The quotation marks in the first name have to come out
  // doubled.
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_FIBUKONTO, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, "
               "KU_D_TELEFON) VALUES (4711, 0, 'Meier \"& Co\"', 'Weg 1', '50667', 'Köln', '0221 1')");
  Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_FIBUKONTO, KU_D_NAME, KU_D_EMAIL) VALUES (4712, 10005, "
               "'Schulz', 'a@b.de')");
  Db().ExecSql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_FIBUKONTO, LI_D_NAME, LI_D_HOMEPAGE) VALUES (70001, 0, 'Lief', "
               "'www.lief.de')");
  // The prepared answer "Nein" serves the first question only; the next ones are answered with
  // "Ja". The same export therefore runs twice, once refused and once carried out.
  const kvtest::ProgramRun run = RunMenu(
      "answer message Nein\nraise hauptmenue___haupt_ml_debitorenexport Click\n"
      "raise hauptmenue___haupt_ml_debitorenexport Click\nraise hauptmenue___haupt_ml_kreditorenexport Click\n"
      "dump prop gl_na_fenster visible\ndump var ku_d_name\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Both exports run without opening the window gl_na_fenster, and ku_d_name still holds the
  // customer read last.
  EXPECT_EQ(run.output,
            "message Warnung: Möchten Sie die Debitorendaten als Textdatei für Ihre FIBU exportieren ? -> Nein\n"
            "message Warnung: Möchten Sie die Debitorendaten als Textdatei für Ihre FIBU exportieren ? -> Ja\n"
            "message Information: Debitorendaten im ASCII-Format in C:\\\\LOKAL\\\\DEBITOR.TXT übergeben... -> OK\n"
            "message Warnung: Möchten Sie die Kreditorendaten als Textdatei für Ihre FIBU exportieren ? -> Ja\n"
            "message Information: Kreditorendaten im ASCII-Format in C:\\\\LOKAL\\\\KREDITOR.TXT übergeben... -> OK\n"
            "prop gl_na_fenster visible = False\nvar ku_d_name = Schulz\n");
  EXPECT_EQ(Read("LOKAL/DEBITOR.TXT"), Expected("DEBITOR.TXT"));
  // The file is looked up as "Kreditor.TXT" although the message shows capitals; on a file system
  // that distinguishes case, the name has to be exactly this one.
  EXPECT_EQ(Read("LOKAL/Kreditor.TXT"), Expected("Kreditor.TXT"));
}

// Runs every case of the fixture once per driver, and the lambda makes the driver's name the end
// of the test's name, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Drivers, FibuTransfer, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });
// The derived fixture is a test suite of its own for GoogleTest and does not inherit the
// instantiation above; without this one its cases would not run on any driver.
INSTANTIATE_TEST_SUITE_P(Drivers, DatevTransfer, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
