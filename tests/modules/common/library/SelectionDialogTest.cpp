// The selection dialog and the field search of the shared library as a program shows them:
// titles offered, rows by type and mode, input checks, the statement, the outcomes, through
// the test program "glib" in its installation on each driver.
#include <gtest/gtest.h>

#include <string>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

// The customers' column definitions: flag and blank titles are not offered.
const char* const kColumns =
    "KU_D_NUMMER;\"Nummer\";\"\";\"\";6\r\n"
    "KU_D_NAME;\"Name\";\"\";\"\";25\r\n"
    "KU_D_ORT;\"Ort\";\"\";\"\";25\r\n"
    "KU_D_MARKIERT;\"M\";\"\";\"\";1\r\n"
    "KU_D_SUCHFELD;\" \";\"\";\"\";20\r\n"
    "KU_D_RABATT;\"Rabatt\";\"\";\"0.00\";6\r\n"
    "KU_D_EINTRITT;\"Eintritt\";\"\";\"\";10\r\n"
    "KU_D_INFO;\"Info\";\"\";\"\";10\r\n"
    "KU_D_UMSATZ;\"Umsatz\";\"\";\"0.00\";10\r\n";

// Fixture for the four driver-parameterised tests below. Start, Row and Input run nothing: they
// return script lines, each ending in a line feed, so a test can join them in order and hand the
// whole text to one Run. The state of the dialog therefore carries on from piece to piece, and a
// line moved within a script changes what the later dumps show.
class SelectionDialog : public libtest::GlibInstallation {
protected:
  // The base comes first because Write and Db work on its installation. Its skip or fatal failure
  // does not end this method by itself, hence the test before going on. The rows are picked for
  // the searches: "Mei" is also the start of "Meier", O'Brien brings a quote, and the discounts
  // are 5, 10 and 15, so a limit of 12.5 keeps customers 1 and 2 and drops 3. KU_D_EINTRITT is not
  // filled.
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Write("spalten.txt", kColumns);
    for (const auto& [number, name, ort] : {std::tuple{1, "Mei", "Bonn"}, std::tuple{2, "Meier", "Celle"},
                                           std::tuple{3, "O'Brien", "Essen"}})
      Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_ORT, KU_D_RABATT) VALUES (?, ?, ?, ?)",
                   {db::Value::Int(number), db::Value::Text(name), db::Value::Text(ort),
                    db::Value::Float(number * 5.0)});
  }
  // The customers' data file with the columns above, then the dialog over it.
  static std::string Start() {
    // Each variable is set before the click or call that follows it: v_alpha2 names the column
    // file to load, v_alpha1 the data file that gets the columns, v_suchdatei the file the dialog
    // selects from. A script needs this preparation once; later openings in the same script use
    // CallByName("gl_start_selektion") alone.
    return "set var v_alpha2 C:\\spalten.txt\nclick hauptmenue___b_laden\nset var v_alpha1 Kunden_Datei\n"
           "click hauptmenue___b_spalten\nset var v_suchdatei Kunden_Datei\n" +
           CallByName("gl_start_selektion");
  }
  // Rows count from 1, but the title is a zero-based index into the offered titles, not into
  // kColumns. As "M" and the blank title drop out, 0 is Nummer, 1 Name, 2 Ort, 3 Rabatt, 4
  // Eintritt, 5 Info and 6 Umsatz. Row(2, 4) thus sets row 2 to Eintritt. A new column in kColumns
  // before the last one shifts these numbers in all tests.
  static std::string Row(int n, int title) {
    const std::string row = std::to_string(n);
    return "select gl_sqlselektion___gl_cb" + row + "_selektion " + std::to_string(title) + "\n";
  }
  // Input 1 is the single value or the lower bound, input 2 the upper bound. The Exit event is
  // raised explicitly after the text is set, as if the user left the field, so that the field's
  // check is part of the script. An empty text empties the field. The text goes into the script as
  // it is, so it must not hold a line break.
  static std::string Input(int n, int input, const std::string& text) {
    const std::string name = "gl_sqlselektion___v_alpha_" + std::to_string(n) + "_" + std::to_string(input);
    return "set text " + name + " " + text + "\nraise " + name + " Exit\n";
  }
};

// Only row 3 in value mode, begins with; sorted by the chosen title descending.
TEST_P(SelectionDialog, OneRowBeginsWithAndSortDescending) {
  // Rows 1 and 2 stay empty on purpose: a condition in row 3 alone must still open the WHERE
  // clause. The picture is taken before the OK click because the dialog is hidden afterwards. The
  // second opening sets ONLY-ORDER beforehand and dumps v_ergebniss again, which still held
  // GEFUNDEN from the first, so an empty value there shows that the result was reset and no search
  // reported one.
  const kvtest::ProgramRun run =
      Run(Start() + "dump prop gl_sqlselektion___gl_cb3_selektion Items\n" + Row(3, 1) +
          "dump prop gl_sqlselektion___tv_feldname_3 Caption\ndump prop gl_sqlselektion___tv_feldtyp_3 Caption\n"
          "dump prop gl_sqlselektion___gl_bw3_selektion Caption\ndump prop gl_sqlselektion___v_alpha_3_2 Visible\n" +
          Input(3, 1, "Mei") + "select gl_sqlselektion___gl_cb1_sortierung 1\ncapture gl_sqlselektion " + root +
          "/sqlselektion.png\n"
          "dump prop gl_sqlselektion___tv_sortfeld1 Caption\nselect gl_sqlselektion___gl_cb1_reihenfolge 1\n"
          "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\ndump prop v_sqlmemo Lines\n"
          "dump prop gl_sqlselektion Caption\ndump prop gl_sqlselektion Visible\nset var v_zahltext ONLY-ORDER\n" +
          CallByName("gl_start_selektion") + "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\n");
  // The program's errors and output are added to the message, since one script covers many steps
  // and the status alone does not tell which one failed.
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // Only the first four bytes of the PNG signature are compared, so this shows that a picture was
  // written, not what is on it. The hex escape ends before the P, which is no hex digit.
  EXPECT_TRUE(kvtest::ScratchDir::Read(root + "/sqlselektion.png").starts_with("\x89PNG"));
  // A dump of a list writes each line end as the visible characters \r\n followed by a real line
  // feed, and one more line feed closes the dump; hence the doubled backslashes and the single
  // "\n" entries. The button names the mode it switches to: it reads Bereich while the row is in
  // value mode and the second input is hidden. 'Mei%' matches Mei and Meier, which gives GEFUNDEN.
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion___gl_cb3_selektion Items = Nummer\\r\\n"
            "Name\\r\\n"
            "Ort\\r\\n"
            "Rabatt\\r\\n"
            "Eintritt\\r\\n"
            "Info\\r\\n"
            "Umsatz\\r\\n"
            "\n"
            "prop gl_sqlselektion___tv_feldname_3 Caption = KU_D_NAME\n"
            "prop gl_sqlselektion___tv_feldtyp_3 Caption = alpha\n"
            "prop gl_sqlselektion___gl_bw3_selektion Caption = Bereich\n"
            "prop gl_sqlselektion___v_alpha_3_2 Visible = False\n"
            "prop gl_sqlselektion___tv_sortfeld1 Caption = KU_D_NAME\n"
            "var v_ergebniss = GEFUNDEN\n"
            "prop v_sqlmemo Lines = SELECT * FROM KU_DATEI\\r\\n"
            "WHERE (KU_D_NAME LIKE 'Mei%')\\r\\n"
            "ORDER BY KU_D_NAME DESC\\r\\n"
            "\n"
            "prop gl_sqlselektion Caption = Datei-Selektion\n"
            "prop gl_sqlselektion Visible = False\n"
            "var v_ergebniss = \n");
}

// The rows stay for the next call on the same data file; ranges on numbers with a decimal
// comma, dates corrected or emptied, a quote in a value; the end button and the close box
// cancel, ONLY-ORDER builds without running.
TEST_P(SelectionDialog, RangesChecksAndOutcomes) {
  // Row 1 first takes a bad number to show the correction, then is emptied, so only its upper
  // bound 12,5 is left. Row 2 loses its upper date and keeps the lower. Row 4 is clicked from
  // range to value mode, row 5 is set to "contains", and row 6 repeats the title of row 5 to
  // provoke the refusal. Before the last OK the four filled rows are cleared one by one; as rows
  // outlive a call, their conditions would otherwise join the one from v_zusatzselekt.
  const kvtest::ProgramRun run =
      Run(Start() + Row(1, 3) + "dump prop gl_sqlselektion___gl_bw1_selektion Caption\n" + Input(1, 1, "1.234,5x") +
          "dump var v_alpha_1_1\n" + Input(1, 1, "") + Input(1, 2, "12,5") + Row(2, 4) + Input(2, 1, "01,02,2004") +
          "dump var v_alpha_2_1\n" + Input(2, 2, "1.2.2004") + "dump var v_alpha_2_2\n" + Row(4, 0) +
          "click gl_sqlselektion___gl_bw4_selektion\ndump prop gl_sqlselektion___gl_bw4_selektion Caption\n" +
          Input(4, 1, "12a") + "dump var v_alpha_4_1\n" + Row(5, 1) + "select gl_sqlselektion___gl_rg5_selektion 2\n" +
          Input(5, 1, "O'B") + Row(6, 1) + "dump prop gl_sqlselektion___gl_cb6_selektion ItemIndex\n"
          "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\ndump prop v_sqlmemo Lines\n" +
          CallByName("gl_start_selektion") + "dump var v_alpha_2_1\nclick gl_sqlselektion___gl_bende_selektion\n"
          "dump var v_ergebniss\n" + CallByName("gl_start_selektion") + "close gl_sqlselektion\ndump var v_ergebniss\n"
          "dump prop gl_sqlselektion Visible\nset var v_zahltext ONLY-ORDER\nset var v_zusatzselekt KU_D_ORT <> 'Celle'\n" +
          CallByName("gl_start_selektion") + "click gl_sqlselektion___gl_bl1_selektion\nclick gl_sqlselektion___gl_bl2_selektion\n"
          "click gl_sqlselektion___gl_bl4_selektion\nclick gl_sqlselektion___gl_bl5_selektion\n"
          "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\ndump prop v_sqlmemo Lines\n"
          "dump var v_zahltext\ndump var v_zusatzselekt\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // A range with one bound becomes a single comparison: the upper 12,5 gives <= 12.5, the lower
  // date gives >=. Conditions follow the row order, joined by AND. The outcome is LEER because
  // only O'Brien contains O'B and his discount of 15 is over the limit. The last two dumps show
  // that v_zahltext and v_zusatzselekt are emptied by the call, so a script must set them again
  // for each use. Umlauts stand as single bytes, \xE4 here.
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion___gl_bw1_selektion Caption = Wert\n"
            "var v_alpha_1_1 = 1.234,5\n"
            "var v_alpha_2_1 = 01.02.2004\n"
            "var v_alpha_2_2 = \n"
            "prop gl_sqlselektion___gl_bw4_selektion Caption = Bereich\n"
            "var v_alpha_4_1 = 12\n"
            "message Information: Keine gleiche Feldauswahl erlaubt.... -> OK\n"
            "prop gl_sqlselektion___gl_cb6_selektion ItemIndex = -1\n"
            "message Information: Ihre Selektionseingaben erbrachten kein Ergebniss, es wurden keine Datens\xE4tze gefunden.... -> OK\n"
            "var v_ergebniss = LEER\n"
            "prop v_sqlmemo Lines = SELECT * FROM KU_DATEI\\r\\n"
            "WHERE (KU_D_RABATT <= 12.5)\\r\\n"
            "AND (KU_D_EINTRITT >= '01.02.2004')\\r\\n"
            "AND (KU_D_NUMMER LIKE '12%')\\r\\n"
            "AND (KU_D_NAME LIKE '%O''B%')\\r\\n"
            "ORDER BY KU_D_NUMMER ASC\\r\\n"
            "\n"
            "var v_alpha_2_1 = 01.02.2004\n"
            "var v_ergebniss = ABBRUCH\n"
            "var v_ergebniss = ABBRUCH\n"
            "prop gl_sqlselektion Visible = False\n"
            "var v_ergebniss = \n"
            "prop v_sqlmemo Lines = SELECT * FROM KU_DATEI\\r\\n"
            "WHERE (KU_D_ORT <> 'Celle')\\r\\n"
            "ORDER BY KU_D_NUMMER ASC\\r\\n"
            "\n"
            "var v_zahltext = \n"
            "var v_zusatzselekt = \n");
}

// Nothing found: the message and "LEER"; a preset sort field that is no title sorts by the
// first title; no row at all selects the whole table.
TEST_P(SelectionDialog, NothingFoundAndAnUnknownSortField) {
  // The preparation is written out instead of using Start because the first dialog is opened by
  // beispiel_der_selektion. After that one is cancelled, v_suchdatei is set again before
  // gl_start_selektion is called directly. The last opening finds row 1 still filled with Zz and
  // clears it before OK.
  const kvtest::ProgramRun run =
      Run("set var v_alpha2 C:\\spalten.txt\nclick hauptmenue___b_laden\nset var v_alpha1 Kunden_Datei\n"
          "click hauptmenue___b_spalten\nset var v_suchdatei Kunden_Datei\n" + CallByName("beispiel_der_selektion") +
          "dump prop gl_sqlselektion Caption\nclick gl_sqlselektion___gl_bende_selektion\n"
          "set var v_suchdatei Kunden_Datei\n" + CallByName("gl_start_selektion") +
          "dump prop gl_sqlselektion___tv_sortfeld1 Caption\n" + Row(1, 1) + Input(1, 1, "Zz") +
          "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\ndump prop v_sqlmemo Lines\n" +
          CallByName("gl_start_selektion") + "click gl_sqlselektion___gl_bl1_selektion\n"
          "click gl_sqlselektion___gl_bok_selektion\ndump var v_ergebniss\ndump prop v_sqlmemo Lines\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The first caption comes from the example call; a plain call shows Datei-Selektion, as the
  // first test expects. No customer's name begins with Zz, hence LEER. With the row cleared the
  // WHERE line is missing altogether, rather than standing there empty, while the ORDER BY line
  // stays.
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion Caption = Selektion f\xFCr Kunden-Lagerkarte mit EK-Preisen\n"
            "prop gl_sqlselektion___tv_sortfeld1 Caption = KU_D_NUMMER\n"
            "message Information: Ihre Selektionseingaben erbrachten kein Ergebniss, es wurden keine Datens\xE4tze gefunden.... -> OK\n"
            "var v_ergebniss = LEER\n"
            "prop v_sqlmemo Lines = SELECT * FROM KU_DATEI\\r\\n"
            "WHERE (KU_D_NAME LIKE 'Zz%')\\r\\n"
            "ORDER BY KU_D_NUMMER ASC\\r\\n"
            "\n"
            // The row emptied: the whole table.
            "var v_ergebniss = GEFUNDEN\n"
            "prop v_sqlmemo Lines = SELECT * FROM KU_DATEI\\r\\n"
            "ORDER BY KU_D_NUMMER ASC\\r\\n"
            "\n");
}

// The field search over the same columns: a condition per type (a date's day is held to 1..31
// only, as the shared date check holds it; a decimal column's type is none the search knows,
// so it gives no condition and ends), cancel and close give none.
TEST_P(SelectionDialog, FieldSearchGivesOneCondition) {
  // Opens the field search through gl_reportmodell, with the model name set anew each time. Every
  // case below begins with it.
  const std::string start = "set var v_modellname GL_SQLFeldsuche\n" + CallByName("gl_reportmodell");
  // Ends in a blank so that a title index can be appended; the indexes are those of Row.
  const std::string search = "select gl_sqlfeldsuche___gl_cb_sqlfeldsuche ";
  // One case after another: open, choose a title, enter a value, OK, dump pr_alpha_lang1. The
  // script does not clear that variable between cases, so an empty dump after a filled one shows
  // that the search itself emptied it. Before the close box it is set to "alt", as the cancel
  // before it has already left it empty and a close that did nothing would go unnoticed. The first
  // date is refused and the search stays open, so the second is typed without a new start.
  const kvtest::ProgramRun run =
      Run("set var v_alpha2 C:\\spalten.txt\nclick hauptmenue___b_laden\nset var v_alpha1 Kunden_Datei\n"
          "click hauptmenue___b_spalten\nset var v_suchdatei Kunden_Datei\n" + start +
          "dump prop gl_sqlfeldsuche___gl_cb_sqlfeldsuche Items\n" + search + "1\n"
          "dump prop gl_sqlfeldsuche___tv_feldname Caption\ndump prop gl_sqlfeldsuche___tv_feldtyp Caption\n"
          "dump prop gl_sqlfeldsuche___gl_rg_sqlfeldsuche ItemIndex\n"
          "set text gl_sqlfeldsuche___v_suchfeld Mei\nraise gl_sqlfeldsuche___v_suchfeld Exit\ncapture gl_sqlfeldsuche " + root +
          "/sqlfeldsuche.png\nclick gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\n"
          "dump var pr_alpha_lang1\ndump var v_ende\ndump var v_datendatei\n" + start + search + "0\n"
          "dump prop gl_sqlfeldsuche___gl_rg_sqlfeldsuche Enabled\nset text gl_sqlfeldsuche___v_suchfeld 12\nraise gl_sqlfeldsuche___v_suchfeld Exit\n"
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\ndump var pr_alpha_lang1\n" + start + search + "3\n"
          "set text gl_sqlfeldsuche___v_suchfeld 1.234,5\nraise gl_sqlfeldsuche___v_suchfeld Exit\nclick gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\n"
          "dump var pr_alpha_lang1\n" + start + search + "0\nset text gl_sqlfeldsuche___v_suchfeld 0\nraise gl_sqlfeldsuche___v_suchfeld Exit\n"
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\ndump var pr_alpha_lang1\n" + start + search + "4\n"
          "set text gl_sqlfeldsuche___v_suchfeld 1.2.2004\nraise gl_sqlfeldsuche___v_suchfeld Exit\nclick gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\n"
          "dump prop gl_sqlfeldsuche Visible\nset text gl_sqlfeldsuche___v_suchfeld 31.02.2004\nraise gl_sqlfeldsuche___v_suchfeld Exit\n"
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\ndump var pr_alpha_lang1\n" + start + search + "5\n"
          "dump prop gl_sqlfeldsuche___tv_feldtyp Caption\nselect gl_sqlfeldsuche___gl_rg_sqlfeldsuche 0\n"
          "set text gl_sqlfeldsuche___v_suchfeld x\nraise gl_sqlfeldsuche___v_suchfeld Exit\n"
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\ndump var pr_alpha_lang1\n" + start + search + "6\n"
          "dump prop gl_sqlfeldsuche___tv_feldtyp Caption\nset text gl_sqlfeldsuche___v_suchfeld 1.234,50\n"
          "raise gl_sqlfeldsuche___v_suchfeld Exit\nclick gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\n"
          "dump var pr_alpha_lang1\n" + start + search + "1\n"
          "select gl_sqlfeldsuche___gl_rg_sqlfeldsuche 2\nset text gl_sqlfeldsuche___v_suchfeld O'B\nraise gl_sqlfeldsuche___v_suchfeld Exit\n"
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\ndump var pr_alpha_lang1\n" + start +
          "click gl_sqlfeldsuche___gl_b_sqlfeldsuche_ok\nclick gl_sqlfeldsuche___gl_b_sqlfeldsuche_abbruch\n"
          "dump var pr_alpha_lang1\nset var pr_alpha_lang1 alt\n" + start + "close gl_sqlfeldsuche\n"
          "dump var pr_alpha_lang1\ndump var v_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_TRUE(kvtest::ScratchDir::Read(root + "/sqlfeldsuche.png").starts_with("\x89PNG"));
  // The choice beside the value decides the pattern: 0 gives LIKE 'x', 1 the start as in 'Mei%', 2
  // any place as in '%O''B%', with the quote doubled. For a number it is disabled and the
  // condition is an equality: 1.234,5 loses its thousands point and gets a decimal point, 1234.5.
  // A number of 0 gives no condition. Rabatt and Umsatz have the same format in kColumns, yet only
  // Umsatz shows BCD, so that format does not settle the type.
  EXPECT_EQ(run.output,
            "prop gl_sqlfeldsuche___gl_cb_sqlfeldsuche Items = Nummer\\r\\n"
            "Name\\r\\n"
            "Ort\\r\\n"
            "Rabatt\\r\\n"
            "Eintritt\\r\\n"
            "Info\\r\\n"
            "Umsatz\\r\\n"
            "\n"
            "prop gl_sqlfeldsuche___tv_feldname Caption = KU_D_NAME\n"
            "prop gl_sqlfeldsuche___tv_feldtyp Caption = alpha\n"
            "prop gl_sqlfeldsuche___gl_rg_sqlfeldsuche ItemIndex = 1\n"
            "var pr_alpha_lang1 = KU_D_NAME LIKE 'Mei%'\n"
            "var v_ende = Falsch\n"
            "var v_datendatei = Kunden_Datei\n"
            "prop gl_sqlfeldsuche___gl_rg_sqlfeldsuche Enabled = False\n"
            "var pr_alpha_lang1 = KU_D_NUMMER = 12\n"
            "var pr_alpha_lang1 = KU_D_RABATT = 1234.5\n"
            "var pr_alpha_lang1 = \n"
            "prop gl_sqlfeldsuche Visible = True\n"
            "var pr_alpha_lang1 = KU_D_EINTRITT = '31.02.2004'\n"
            "prop gl_sqlfeldsuche___tv_feldtyp Caption = Memo\n"
            "var pr_alpha_lang1 = KU_D_INFO LIKE 'x'\n"
            "prop gl_sqlfeldsuche___tv_feldtyp Caption = BCD\n"
            "var pr_alpha_lang1 = \n"
            "var pr_alpha_lang1 = KU_D_NAME LIKE '%O''B%'\n"
            "var pr_alpha_lang1 = \n"
            "var pr_alpha_lang1 = \n"
            "var v_ende = Falsch\n");
}

// Runs each of the four tests once per driver, eight in all. The lambda uses the driver's name as
// the test's suffix instead of a running number; gtest accepts only letters, digits and
// underscores there, and each name once, so a further driver value must keep to that.
INSTANTIATE_TEST_SUITE_P(Drivers, SelectionDialog, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
