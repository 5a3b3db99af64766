// The search lists of the shared library as a program shows them: the column sets, the
// address searches with their statements and lists, re-sorting by title, the empty and silent
// cases and the document searches' columns, through the test program "glib" in its
// installation on each driver.
#include <gtest/gtest.h>

#include <string>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

// The line "dump grid" prints ahead of a grid's titles and rows, kept apart because the expected
// outputs join it with different titles.
const std::string kGrid = "grid gl_sqlsuche___gl_br_sqlsuche\n";
// The first cell, before the first bar, is the marker column: blank here, ">" on the current row.
// Cell numbers in the scripts count from it, so Nummer is column 1, Name 3 and Ort 5.
const std::string kCustomerTitles = "  |Nummer|SUCHKODE|Name|PLZ|Ort|Vertreter|Telefon|Telefax\n";

// The search characters typed, then the dialog's button.
std::string Search(const std::string& procedure, const std::string& characters) {
  // The characters must be set before the procedure is called, because the click that follows
  // takes the dialog as it stands. Empty characters are allowed and leave v_suchzeichen empty. The
  // piece ends in a line break, so callers append their next command directly.
  return "set var v_suchzeichen " + characters + "\n" + CallByName(procedure) +
         "click gl_sql_suchzeichen___gl_b_sql_suchzeichen_weiter\n";
}

// The fixture adds rows straight to the program's database and fills nothing by itself: a test
// that needs customers calls AddCustomers before Run.
class SearchLists : public libtest::GlibInstallation {
protected:
  // Only suchfeld is matched by the search; the other texts are what the list shows. The last four
  // parameters are all strings, so a swapped pair would still compile.
  void AddCustomer(int number, const std::string& suchkode, const std::string& name, const std::string& ort,
                   const std::string& suchfeld) {
    // The values are bound, so the quote in O'Neil needs no doubling here. Representative,
    // telephone and fax are not set and appear as empty cells at the end of the row.
    Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_PLZ, KU_D_ORT, KU_D_SUCHFELD) "
                 "VALUES (?, ?, ?, '12345', ?, ?)",
                 {db::Value::Int(number), db::Value::Text(suchkode), db::Value::Text(name), db::Value::Text(ort),
                  db::Value::Text(suchfeld)});
  }
  // The search fields are picked so that each pattern finds a known set: "ller" customers 1 and 2,
  // "e%e" customers 1 to 3, "o'n" and "100%" only customer 4, "zzz" none. A change to one of these
  // texts can shift the result of several tests.
  void AddCustomers() {
    AddCustomer(1, "MUELLER", "M\xFCller GmbH", "Bonn", "mueller bonn");
    // KELLER sorts before MUELLER although its number is higher, so a list ordered by SUCHKODE
    // cannot be mistaken for one in order of entry. The towns run the other way, Bonn before
    // Celle, which tells a sort by town from a sort by name.
    AddCustomer(2, "KELLER", "Keller KG", "Celle", "keller celle");
    AddCustomer(3, "SCHMIDT", "Schmidt", "Essen", "schmidt essen");
    // The one search field with a quote and a percent sign. It holds a single "e", which keeps it
    // out of the matches for "e%e".
    AddCustomer(4, "ONEIL", "O'Neil", "Fulda", "o'neil fulda 100%");
  }
};

// The list at its width with the buttons where the width puts them; a title click sorts by
// the column descending, the next ascending, another column descending again; OK chooses.
TEST_P(SearchLists, CustomerSearchListsTheMatchesAndResortsByTitle) {
  AddCustomers();
  // The steps of Search are written out here, because the dialog's visibility is dumped between
  // the call and the click. Cells are given as column, then row, and row 0 is the title line: "3
  // 0" clicks the title Name, "5 0" the title Ort.
  const kvtest::ProgramRun run =
      Run("set var v_suchzeichen ller\n" + CallByName("gl_suche_kunden") +
          "dump prop gl_sql_suchzeichen Visible\nclick gl_sql_suchzeichen___gl_b_sql_suchzeichen_weiter\n"
          "dump prop gl_sqlsuche Caption\ndump prop gl_sqlsuche Width\n"
          "dump prop gl_sqlsuche___gl_b_suchenok Left\ndump prop gl_sqlsuche___gl_b_suchenende Left\n"
          "dump grid gl_sqlsuche___gl_br_sqlsuche\ndump var v_memo\ncapture gl_sqlsuche " + root + "/sqlsuche.png\n"
          "click cell gl_sqlsuche___gl_br_sqlsuche 3 0\ndump grid gl_sqlsuche___gl_br_sqlsuche\n"
          "click cell gl_sqlsuche___gl_br_sqlsuche 3 0\ndump grid gl_sqlsuche___gl_br_sqlsuche\ndump var v_memo\n"
          "click cell gl_sqlsuche___gl_br_sqlsuche 5 0\ndump grid gl_sqlsuche___gl_br_sqlsuche\n"
          "dump var v_temp_alpha\ndump var v_universal_alpha\n"
          "click gl_sqlsuche___tx_breite\ndump prop gl_sqlsuche___tx_breite Caption\n"
          "click gl_sqlsuche___gl_b_suchenok\ndump var v_auswahl\ndump prop gl_sqlsuche___gl_br_sqlsuche DataFileName\n"
          "dump var v_suchzeichen\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // A PNG file starts with the byte 0x89 and the letters PNG. The hex escape ends before the P,
  // which is no hex digit; a letter from A to F there would be read as part of it.
  EXPECT_TRUE(kvtest::ScratchDir::Read(root + "/sqlsuche.png").starts_with("\x89PNG"));
  // The row begins at its first bar, so that the expected output can put "  >" or "  " in front,
  // depending on which row is current after the sort.
  const std::string keller = "|2|KELLER|Keller KG|12345|Celle|||\n";
  const std::string mueller = "|1|MUELLER|M\xFCller GmbH|12345|Bonn|||\n";
  // The part of the statement that stays the same through all sorts; only the order by after it
  // changes. The line breaks are doubly escaped because the dump prints them as visible
  // characters.
  const std::string select =
      "var v_memo = select KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_PLZ, KU_D_ORT, KU_D_VERTRETERNR, "
      "KU_D_TELEFON, KU_D_TELEFAX from KU_DATEI where\\r\\nKU_D_SUCHFELD like '%ller%'\\r\\n";
  // The buttons keep their distance from the right edge: 694 - 230 = 464 for OK and 694 - 120 =
  // 574 for cancel. The same distances hold for the widths 732 and 598 in the tests below.
  EXPECT_EQ(run.output,
            "prop gl_sql_suchzeichen Visible = True\n"
            "prop gl_sqlsuche Caption = Adressliste in denen die Suchzeichen  <ller>  vorkommen.\n"
            "prop gl_sqlsuche Width = 694\n"
            "prop gl_sqlsuche___gl_b_suchenok Left = 464\n"
            "prop gl_sqlsuche___gl_b_suchenende Left = 574\n" +
                kGrid + kCustomerTitles + "  >" + keller + "  " + mueller + select +
                "order by KU_D_SUCHKODE asc\\r\\n\n" +
                // Name descending, then ascending; the quoted characters keep their case.
                kGrid + kCustomerTitles + "  >" + mueller + "  " + keller + kGrid + kCustomerTitles + "  >" + keller +
                "  " + mueller + select + "  order by KU_D_NAME asc\\r\\n\n" +
                // Town descending.
                kGrid + kCustomerTitles + "  >" + keller + "  " + mueller +
                "var v_temp_alpha = KU_D_ORT\nvar v_universal_alpha = desc\n"
                "prop gl_sqlsuche___tx_breite Caption = aktuelle Breite: 694\n"
                "var v_auswahl = Wahr\nprop gl_sqlsuche___gl_br_sqlsuche DataFileName = \n"
                "var v_suchzeichen = ller\n");
}

// A quote and % are search characters like any other: no SQL error, % keeps its meaning;
// the close box and the cancel button choose nothing, a double click chooses; the mail timer
// waits while the list is open.
TEST_P(SearchLists, QuotesAndWildcardsAndHowTheListCloses) {
  AddCustomers();
  // Three searches share one program run, so each has to close its list before the next begins;
  // each does so in a different way. The timer is read once with the list open and once after it
  // is closed.
  const kvtest::ProgramRun run =
      Run(Search("gl_suche_kunden", "o'n") + "dump grid gl_sqlsuche___gl_br_sqlsuche\n"
          "dump prop hauptmenue___mail_timer Enabled\nclose gl_sqlsuche\n"
          "dump var v_auswahl\ndump prop gl_sqlsuche Visible\ndump prop hauptmenue___mail_timer Enabled\n" +
          Search("gl_suche_kunden", "e%e") + "dump grid gl_sqlsuche___gl_br_sqlsuche\n"
          "click gl_sqlsuche___gl_b_suchenende\ndump var v_auswahl\n" +
          Search("gl_suche_kunden", "100%") + "dblclick cell gl_sqlsuche___gl_br_sqlsuche 1 1\ndump var v_auswahl\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string oneil = "|4|ONEIL|O'Neil|12345|Fulda|||\n";
  // For "e%e" three customers appear in the order of SUCHKODE. Had % been taken literally, none
  // would match, as no search field contains that text.
  EXPECT_EQ(run.output, kGrid + kCustomerTitles + "  >" + oneil + "prop hauptmenue___mail_timer Enabled = False\n"
                            "var v_auswahl = Falsch\nprop gl_sqlsuche Visible = False\n"
                            "prop hauptmenue___mail_timer Enabled = True\n" + kGrid + kCustomerTitles +
                            "  >|2|KELLER|Keller KG|12345|Celle|||\n  |1|MUELLER|M\xFCller GmbH|12345|Bonn|||\n"
                            "  |3|SCHMIDT|Schmidt|12345|Essen|||\n"
                            "var v_auswahl = Falsch\nvar v_auswahl = Wahr\n");
}

// Nothing found: the message in normal mode, none in silent mode, and v_auswahl false though
// the list before was chosen from; no search characters: no search at all.
TEST_P(SearchLists, NoRowsAndNoSearchCharacters) {
  AddCustomers();
  // v_auswahl is set to Wahr before each step, so a Falsch afterwards must come from the procedure
  // itself. The silent step calls gl_sqlsuche_start without setting v_memo, and v_zahltext is
  // emptied again so that the last search runs in normal mode.
  const kvtest::ProgramRun run =
      Run("set var v_auswahl Wahr\n" + Search("gl_suche_kunden", "zzz") +
          "dump var v_auswahl\ndump prop gl_sqlsuche Visible\ndump prop gl_na_fenster Visible\n"
          "set var v_auswahl Wahr\nset var v_zahltext Stille\n" + CallByName("gl_sqlsuche_start") +
          "dump var v_auswahl\ndump prop gl_na_fenster Visible\nset var v_zahltext \nset var v_auswahl Wahr\n" +
          Search("gl_suche_kunden", "") + "dump var v_auswahl\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // Two runs without rows give only one "keine Daten" message: the silent one adds no line between
  // the two groups of dumps.
  EXPECT_EQ(run.output,
            "message Information: Es wurden keine Daten gefunden.... -> OK\n"
            "var v_auswahl = Falsch\nprop gl_sqlsuche Visible = False\nprop gl_na_fenster Visible = False\n"
            "var v_auswahl = Falsch\nprop gl_na_fenster Visible = False\n"
            "message Information: Sie haben keine Suchzeichen eingegeben, Suche wird beendet. Bitte wiederholen.... "
            "-> OK\nvar v_auswahl = Falsch\n");
}

// The supplier list has seven columns, with telephone and fax but no representative, and therefore
// its own width and button positions.
TEST_P(SearchLists, SupplierSearchAtItsWidth) {
  Db().ExecSql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_SUCHKODE, LI_D_NAME, LI_D_PLZ, LI_D_ORT, LI_D_TELEFON, "
               "LI_D_SUCHFELD) VALUES (7, 'TELLER', 'Teller AG', '54321', 'Hof', '0911 1', 'teller hof')");
  const kvtest::ProgramRun run =
      Run(Search("gl_suche_lieferanten", "ller") + "dump prop gl_sqlsuche Width\n"
          "dump prop gl_sqlsuche___gl_b_suchenok Left\ndump prop gl_sqlsuche___gl_b_suchenende Left\n"
          "dump grid gl_sqlsuche___gl_br_sqlsuche\nclick gl_sqlsuche___gl_b_suchenok\ndump var v_auswahl\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_sqlsuche Width = 732\nprop gl_sqlsuche___gl_b_suchenok Left = 502\n"
                        "prop gl_sqlsuche___gl_b_suchenende Left = 612\n" + kGrid +
                            "  |Nummer|SUCHKODE|Name|PLZ|Ort|Telefon|Telefax\n  >|7|TELLER|Teller AG|54321|Hof|0911 1|\n"
                            "var v_auswahl = Wahr\n");
}

// The prospect list is the narrowest of the three address lists: six columns, with the
// representative but neither telephone nor fax.
TEST_P(SearchLists, ProspectSearchAtItsWidth) {
  Db().ExecSql("INSERT INTO SE_DATEI (SE_D_NUMMER, SE_D_SUCHKODE, SE_D_NAME, SE_D_PLZ, SE_D_ORT, SE_D_VERTRETERNR, "
               "SE_D_SUCHFELD) VALUES (9, 'HELLER', 'Heller OHG', '11111', 'Gera', 3, 'heller gera')");
  const kvtest::ProgramRun run =
      Run(Search("gl_suche_interessenten", "ller") + "dump prop gl_sqlsuche Caption\ndump prop gl_sqlsuche Width\n"
          "dump prop gl_sqlsuche___gl_b_suchenok Left\ndump prop gl_sqlsuche___gl_b_suchenende Left\n"
          "dump grid gl_sqlsuche___gl_br_sqlsuche\nclick gl_sqlsuche___gl_b_suchenok\ndump var v_auswahl\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop gl_sqlsuche Caption = Adressliste in denen die Suchzeichen  <ller>  vorkommen.\n"
            "prop gl_sqlsuche Width = 598\nprop gl_sqlsuche___gl_b_suchenok Left = 368\n"
            "prop gl_sqlsuche___gl_b_suchenende Left = 478\ngrid gl_sqlsuche___gl_br_sqlsuche\n"
            "  |Nummer|SUCHKODE|Name|PLZ|Ort|Vertreter\n  >|9|HELLER|Heller OHG|11111|Gera|3\nvar v_auswahl = Wahr\n");
}

// A document search: the column set and the first lines of the statement; the list shows the
// columns in the order of the column set, not of the statement, with their formats; a title
// click re-sorts a statement without ORDER BY too.
TEST_P(SearchLists, DocumentSearchShowsTheColumnSetsOrder) {
  // The numbers are chosen to show the formats: 1234.5 becomes 1234,50 and week 7 becomes "07 KW",
  // while the customer number, also 7, stays plain.
  Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_SUMME, "
               "FA_D_KW, FA_D_BRUTTOSUMME) VALUES (5, 'Rechnung', 7, 'Anna', 1234.5, 7, 1469.06)");
  // This order differs from the titles on purpose: here FA_D_KW comes after the four date fields,
  // in the list before them. With equal orders the test could not tell which of the two the list
  // follows.
  const std::string columns =
      "FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_DATUM, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_KURZINHALT, FA_D_SUMME, "
      "FA_D_VERTRETERNR, FA_D_FIXTERMIN, FA_D_MAHNDATUM, FA_D_ZAHLDATUM, FA_D_WIEDERVORLAGE, FA_D_KW, "
      "FA_D_BRUTTOSUMME";
  // The memo filled by gl_sqlfelder_fa_suchen is dumped before a complete statement replaces it.
  // Later v_memo is replaced once more while the list is open, so the second title click has to
  // work on the new text, with "Stille" as a leftover direction.
  const kvtest::ProgramRun run =
      Run(CallByName("gl_sqlfelder_fa_suchen") + "dump prop v_memo Lines\n"
          "set var v_memo Select " + columns + " from FA_DATEI order by FA_D_NUMMER\nset var v_breite 900\n" +
          CallByName("gl_sqlsuche_start") + "dump grid gl_sqlsuche___gl_br_sqlsuche\nclick cell gl_sqlsuche___gl_br_sqlsuche 1 0\n"
          "dump var v_memo\nset var v_memo Select " + columns + " from FA_DATEI where FA_D_KW = 7\n"
          "set var v_universal_alpha Stille\nclick cell gl_sqlsuche___gl_br_sqlsuche 1 0\ndump var v_memo\n"
          "dump grid gl_sqlsuche___gl_br_sqlsuche\nclick gl_sqlsuche___gl_b_suchenende\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string titles = "  |Nummer|Formulartyp|Datum|Ku-Nr|Name|Kurzinhalt|VK-Netto|Vertr.Nr|KW|Fixtermin|"
                             "Wiedervorlage|Zahldatum|Mahndatum|Bruttosumme\n";
  // Four empty cells stand between "07 KW" and the gross sum, for the four date columns that the
  // inserted row leaves unset.
  const std::string row = "  >|5|Rechnung||7|Anna||1234,50||07 KW|||||1469,06\n";
  // Two blanks before the first order by: the cut starts at the words themselves and leaves the
  // blank ahead of them, and the new clause brings its own. Without an old clause there is just
  // one.
  EXPECT_EQ(run.output,
            "prop v_memo Lines = Select \\r\\nFA_D_NUMMER, FA_D_FORMULARTYP, FA_D_DATUM, FA_D_KUNDENNUMMER,\\r\\n"
            "FA_D_NAME, FA_D_KURZINHALT, FA_D_SUMME, FA_D_VERTRETERNR,\\r\\n"
            "FA_D_FIXTERMIN, FA_D_MAHNDATUM, FA_D_ZAHLDATUM, FA_D_WIEDERVORLAGE,\\r\\nFA_D_KW, FA_D_BRUTTOSUMME\\r\\n\n" +
                kGrid + titles + row +
                // The caller's order by in lower case is cut as well.
                "var v_memo = Select " + columns + " from FA_DATEI  order by FA_D_NUMMER desc\\r\\n\n"
                // No ORDER BY: the condition stays; a direction another procedure left counts as none.
                "var v_memo = Select " + columns + " from FA_DATEI where FA_D_KW = 7 order by FA_D_NUMMER desc\\r\\n\n" +
                kGrid + titles + row);
}

// One expected file drives both sides: a heading line names a procedure and its memo, the lines
// below it are the memo's content. A new column set therefore needs only an entry in that file.
TEST_P(SearchLists, ColumnSetsFillTheirMemos) {
  const std::string expected = kvtest::ReadExpected(KV_COLUMN_SETS);
  std::string script;
  std::string want;
  std::string memo;
  // The loop has no step of its own; at moves just past each line break. It counts on the last
  // line being ended by one too.
  for (std::size_t at = 0; at < expected.size();) {
    const std::size_t end = expected.find('\n', at);
    const std::string line = expected.substr(at, end - at);
    at = end + 1;
    const std::size_t blank = line.find(' ');
    // Both conditions are needed for a heading: the prefix and a blank that separates procedure
    // from memo. Anything else, empty lines included, counts as content of the current memo.
    if (line.rfind("gl_sbf_", 0) == 0 && blank != std::string::npos) {
      // A heading also ends the dump line of the memo before it. The first heading has none before
      // it, and the last memo is ended after the loop.
      if (!memo.empty()) want += "\n";
      memo = line.substr(blank + 1);
      script += CallByName(line.substr(0, blank)) + "dump prop " + memo + " Lines\n";
      want += "prop " + memo + " Lines = ";
      continue;
    }
    // The dump puts a whole memo on one line and prints its line breaks as visible characters, so
    // they are added here in that form.
    want += line + "\\r\\n";
  }
  want += "\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, want);
}

// Each test runs once per driver, with the driver's name as the suffix of the test name.
// GoogleTest accepts only letters, digits and underscores there, which a new driver name must
// respect.
INSTANTIATE_TEST_SUITE_P(Drivers, SearchLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
