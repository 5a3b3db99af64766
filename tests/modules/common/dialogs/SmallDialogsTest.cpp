// The dialogs that show values or take one choice or input, through the test program: the
// system information, the about box, the language choice, the info line, the two number
// inputs, the file-memo input and the price scale, with offscreen pictures of three.
#include <string>
#include <vector>

#include "DialogFixture.h"

namespace {

using dialogtest::CallStep;
using dialogtest::ShowStep;

// Adds nothing to DialogProgram; it gives these tests a suite name of their own, under which the
// driver parameter at the end of the file is set.
class SmallDialogs : public dialogtest::DialogProgram {};

// The path is form___component in small letters. The step ends in a line break, so calls can be
// strung together, and each one adds one line to the transcript.
std::string Caption(const std::string& path) { return "dump prop " + path + " Caption\n"; }

TEST_P(SmallDialogs, SystemInfoFillsItsTenLines) {
  // The order counts: the captions are dumped in this order, so the index of a label is also the
  // index of its line in the transcript and the number used in the two tables below.
  const char* const labels[] = {"sy_t_winversion", "sy_t_speicherfrei", "sy_t_diskfrei", "sy_t_aufloesung",
                                "sy_t_tovversion", "sy_t_aliasshare",   "sy_t_aliaslokal", "sy_t_winwordpfad",
                                "sy_t_user",       "sy_t_database"};
  std::string dumps;
  for (const char* label : labels) dumps += Caption(std::string("gl_systeminfo___") + label);
  // The variables are set before the dialog is shown, and the captions are dumped while it is
  // open. The last dump comes after the OK click.
  const kvtest::ProgramRun run =
      Run("set var v_version 4.2 Linux\nset var v_aliaslokal L:\\LOKAL\\\nset var v_winwordpfad W:\\OEFFNER.EXE\n"
          "set var v_username M\xfcller\n" + ShowStep("GL_Systeminfo") + dumps +
          "click gl_systeminfo___sy_b_ok\ndump var v_version\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> lines;
  // Cuts the transcript at each line break; a rest without a closing line break would be left out.
  for (std::size_t at = 0, end; (end = run.output.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.output.substr(at, end - at));
  // Ten captions and the final v_version make eleven. The test must stop here on any other number,
  // because the code below indexes lines without a check of its own.
  ASSERT_EQ(lines.size(), 11u) << run.output;
  // Returns the caption alone, after checking that the line belongs to the expected label. rfind
  // with position 0 only tests the start of the line. The check is an EXPECT because an ASSERT
  // returns without a value, which a lambda with a result cannot do.
  const auto value = [&](int i) {
    const std::string prefix = std::string("prop gl_systeminfo___") + labels[i] + " Caption = ";
    EXPECT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
    return lines[i].substr(prefix.size());
  };
  struct Fixed {
    int line;
    std::string text;
  };
  const Fixed fixed[] = {
      {4, " installierte Programmversion   :  4.2 Linux"},
      {5, " gemeinsames Datenverzeichniss  :  " + Shared()},
      // The transcript writes a backslash twice.
      {6, " Lokales Datenverzeichniss      :  L:\\\\LOKAL\\\\"},
      {7, " Textverarbeitungsverzeichniss  :  W:\\\\OEFFNER.EXE"},
      {8, " Zur Zeit angemeldeter Anwender :  M\xfcller"},
      {9, " verwendete Datenbankeinstellung:  SQL-INTERBASE"},
  };
  for (const Fixed& f : fixed) EXPECT_EQ(value(f.line), f.text);
  // The System component's values between the fixed texts.
  const struct {
    int line;
    const char* before;
    const char* after;
  } measured[] = {{0, " aktuelle Windowsversion        :  ", " "},
                  {1, " Freier Hauptspeicher           :  ", " Bytes."},
                  {2, " Freier Plattenspeicher         :  ", " Bytes."},
                  {3, " aktuelle Monitoraufl\xf6sung      :  ", " Punkte."}};
  for (const auto& m : measured) {
    const std::string text = value(m.line);
    EXPECT_EQ(text.rfind(m.before, 0), 0u) << text;
    ASSERT_GT(text.size(), std::string(m.before).size() + std::string(m.after).size()) << text;
    EXPECT_EQ(text.substr(text.size() - std::string(m.after).size()), m.after) << text;
  }
  // Resolution joins width and height with " x ", so this shows that both numbers reached the
  // caption.
  EXPECT_NE(value(3).find(" x "), std::string::npos);
  EXPECT_EQ(lines[10], "var v_version = 4.2 Linux");
}

TEST_P(SmallDialogs, AboutBoxShowsFirmAndVersion) {
  // The box is shown twice because it can be left in two ways, first by its button and then by its
  // close box. The closing dump of v_kunde runs only after both, and shows the variable unchanged.
  const kvtest::ProgramRun run =
      Run("set var v_kunde Muster GmbH\nset var v_version 4.2\n" + ShowStep("GL_UeberSystem") +
          Caption("gl_uebersystem___ta_kunde") + Caption("gl_uebersystem___sys_t_version") +
          "click gl_uebersystem___sys_b_ubersystem\n" + ShowStep("GL_UeberSystem") +
          "close gl_uebersystem\ndump var v_kunde\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "prop gl_uebersystem___ta_kunde Caption = Muster GmbH\n"
                        "prop gl_uebersystem___sys_t_version Caption = 4.2\nvar v_kunde = Muster GmbH\n");
}

// However the choice ends, v_zahl1 is a language's index; no choice is German.
TEST_P(SmallDialogs, LanguageChoice) {
  // The steps end the dialog, and zahl1 is what v_zahl1 must hold after that.
  struct Case {
    const char* steps;
    const char* zahl1;
  };
  // The two select cases have no OK click: choosing a language closes the dialog by itself. The 2
  // and 3 are radio group indexes, the same ones LanguageLetter turns into F and N.
  const Case cases[] = {
      {"click gl_sprachenauswahl___gl_b_sprachenauswahl_ok\n", "0"},
      {"select gl_sprachenauswahl___gl_rg_sprachenauswahl 2\n", "2"},
      {"select gl_sprachenauswahl___gl_rg_sprachenauswahl 3\n", "3"},
      {"click gl_sprachenauswahl___gl_b_sprachenauswahl_abbruch\n", "0"},
      {"close gl_sprachenauswahl\n", "0"},
  };
  std::string script;
  std::string expected;
  for (const Case& c : cases) {
    // The 7 is no language index, so a dialog that left v_zahl1 alone would show up in the dump.
    // That dump comes before the closing steps and must already read 0.
    script += "set var v_zahl1 7\n" + ShowStep("GL_Sprachenauswahl") +
              "dump prop gl_sprachenauswahl___gl_rg_sprachenauswahl ItemIndex\n"
              "dump prop gl_sprachenauswahl ActiveControl\ndump var v_zahl1\n" + c.steps + "dump var v_zahl1\n";
    // ItemIndex is -1 in every round, also in the one after language 3 was chosen: ShowStep
    // deletes the model and loads it again, so no selection is carried over.
    expected += "prop gl_sprachenauswahl___gl_rg_sprachenauswahl ItemIndex = -1\n"
                "prop gl_sprachenauswahl ActiveControl = GL_B_Sprachenauswahl_OK\nvar v_zahl1 = 0\nvar v_zahl1 = " +
                std::string(c.zahl1) + "\n";
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

// gl_infoueberschrift shows the info line; its delete button empties v_listeninhalt.
TEST_P(SmallDialogs, InfoLineEditsItsVariable) {
  // Both ways between field and variable are covered: the old text appears in the field on
  // opening, and the delete button's effect is read from the variable. The focus is dumped again
  // after the click, since it must be back on the field and not stay on the button.
  const kvtest::ProgramRun run =
      Run("set var v_listeninhalt Alte Zeile\n" + CallStep("gl_infoueberschrift") +
          "dump prop gl_infozeile ActiveControl\ndump prop gl_infozeile___v_listeninhalt Text\n"
          "click gl_infozeile___gl_b_infozeile_loeschen\ndump var v_listeninhalt\n"
          "dump prop gl_infozeile ActiveControl\nset var v_listeninhalt Neue Zeile\n"
          "click gl_infozeile___gl_b_infozeile_weiter\ndump var v_listeninhalt\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "prop gl_infozeile ActiveControl = V_Listeninhalt\n"
                        "prop gl_infozeile___v_listeninhalt Text = Alte Zeile\nvar v_listeninhalt = \n"
                        "prop gl_infozeile ActiveControl = V_Listeninhalt\nvar v_listeninhalt = Neue Zeile\n");
}

// The button closes only for a number above 1; the focus goes back to the field each time.
TEST_P(SmallDialogs, NumberInputClosesOnlyAboveOne) {
  // The 7 set beforehand must be gone once the dialog is open, so an earlier number can't be
  // confirmed by accident.
  std::string script = "set var v_num5 7\n" + ShowStep("GL_Zahleneingabe") + "dump var v_num5\n";
  std::string expected = "var v_num5 = \n";
  // The dialog is shown once and stays open through all three refusals; a round that closed it
  // would fail at Visible. The numbers are written with a decimal comma, as in 0,5.
  for (const char* number : {"1", "0,5", "-4"}) {
    script += std::string("set var v_num5 ") + number + "\n"
              "click gl_zahleneingabe___gl_b_zahleneingabeweiter\n"
              "dump prop gl_zahleneingabe Visible\ndump prop gl_zahleneingabe ActiveControl\n";
    expected += "prop gl_zahleneingabe Visible = True\nprop gl_zahleneingabe ActiveControl = V_Num5\n";
  }
  // The close handler runs the same steps.
  script += "set var v_num5 1\nclose gl_zahleneingabe\ndump prop gl_zahleneingabe Visible\n"
            "set var v_num5 2\nclick gl_zahleneingabe___gl_b_zahleneingabeweiter\ndump var v_num5\n";
  // The close box with 1 leaves the window open. The button with 2 closes it, and v_num5 keeps the
  // 2 for the caller.
  expected += "prop gl_zahleneingabe Visible = True\nvar v_num5 = 2\n";
  // The second number input differs on opening: v_num4 keeps its 5 where v_num5 was emptied. It is
  // shown twice, to leave it once by the button and once by the close box, and the number is the
  // same after both.
  script += "set var v_num4 5\n" + ShowStep("GL_Zahleneingabe2") +
            "dump prop gl_zahleneingabe2 ActiveControl\ndump var v_num4\n"
            "click gl_zahleneingabe2___gl_b_zahleneingabe2weiter\n" + ShowStep("GL_Zahleneingabe2") +
            "close gl_zahleneingabe2\ndump var v_num4\n";
  expected += "prop gl_zahleneingabe2 ActiveControl = V_Num4\nvar v_num4 = 5\nvar v_num4 = 5\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

// OK writes the row the memo was edited on; Ende and the close box write nothing.
TEST_P(SmallDialogs, FileMemoInputWritesTheRowOnlyOnOk) {
  // Two rows, so that a write to the wrong one would show in the final query.
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO2) VALUES (1, 'Notiz eins')");
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO2) VALUES (2, 'Notiz zwei')");
  // v_komponentenname names the memo field to edit and must be set before the procedure is called,
  // so both steps are kept together and repeated for each round.
  const std::string edit = "set var v_komponentenname PROTAB_MEMO2\n" + CallStep("gl_protabmemo_aendern");
  // Each round sets protab_nummer before the call, because the number current at that moment
  // decides the row, and changes the memo variable while the input is open.
  const kvtest::ProgramRun run =
      Run("set var protab_nummer 1\n" + edit + "set var protab_memo2 ge\xe4ndert\n"
          "click gl_dateimemoeingabe___gl_b_dateimemo_eingabeende\n"
          "set var protab_nummer 2\n" + edit + "set var protab_memo2 verworfen\nclose gl_dateimemoeingabe\n"
          "set var protab_nummer 1\n" + edit + "set var protab_memo2 neu\n"
          "click gl_dateimemoeingabe___gl_b_dateimemo_eingabeok\ndump var protab_nummer\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var protab_nummer = 1\n");
  // Rows returns one text per row with the columns joined by "|"; ORDER BY keeps the comparison
  // independent of the storage order. Row 2 still holds its first text, so "verworfen" was not
  // written.
  EXPECT_EQ(Rows("SELECT PROTAB_NUMMER, PROTAB_MEMO2 FROM PROTAB ORDER BY PROTAB_NUMMER"),
            (std::vector<std::string>{"1|neu", "2|Notiz zwei"}));
}

// The prices through gl_zahlrunden, the quantities of the group's row (none without it, not
// those the model showed last); the close box does nothing and hiding the window lasts until
// the loop's next pass; the Ende button ends it and leaves v_ende false.
TEST_P(SmallDialogs, PriceScaleRunsUntilItsEndButton) {
  // The columns PROTAB_ZAHL4 to PROTAB_ZAHL7 are left out on purpose of the check on quantity 5,
  // which must then read 0.
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL8) "
      "VALUES (3, 1, 10, 25, 1000)");
  // The group number 3 picks the row with PROTAB_NUMMER 3. The caller's own protab_nummer is 7, a
  // different number, so the later dumps show that reading the group's row does not leave the
  // caller on it.
  std::string script = "set var ak_d_nummer A-100\nset var ak_d_staffelgruppe 3\nset var protab_nummer 7\n";
  // Price n is n times 10 plus 0,456, and cost n is n plus 0,5. Rounded to two places, 10,456
  // becomes 10,46, 80,456 becomes 80,46 and 2,5 is shown as 2,50.
  for (int n = 1; n <= 8; ++n) {
    script += "set var ak_d_vkpreis" + std::to_string(n) + " " + std::to_string(n * 10) + ",456\n";
    script += "set var ak_d_ekpreis" + std::to_string(n) + " " + std::to_string(n) + ",5\n";
  }
  // b_staffel is used instead of b_zeigen because this window runs in its start procedure's own
  // loop. The model name is still entered, since b_schliessen reads it to find the window to
  // close. The second round asks for group 9, which has no row, so quantity 1 must be empty and
  // not the 1 of the first round. v_ende has to be false after each end, because the main loop of
  // the test program stops on the same variable.
  script += "set text dialoge_main___e_modell GL_Staffelinfo\nclick dialoge_main___b_staffel\n" +
            Caption("gl_staffelinfo___gl_t_staffelinfo") + Caption("gl_staffelinfo___gl_t_staffel_vk1") +
            Caption("gl_staffelinfo___gl_t_staffel_vk8") + Caption("gl_staffelinfo___gl_t_staffel_ek2") +
            Caption("gl_staffelinfo___gl_t_staffel_stueck1") + Caption("gl_staffelinfo___gl_t_staffel_stueck3") +
            Caption("gl_staffelinfo___gl_t_staffel_stueck5") + Caption("gl_staffelinfo___gl_t_staffel_stueck8") +
            "dump var protab_nummer\nclick dialoge_main___b_schliessen\ndump prop gl_staffelinfo Visible\n"
            "close gl_staffelinfo\ndump prop gl_staffelinfo Visible\n"
            "dump var v_ende\nclick gl_staffelinfo___gl_b_staffelinfo_ende\ndump var v_ende\n"
            "set var ak_d_staffelgruppe 9\nclick dialoge_main___b_staffel\n" +
            Caption("gl_staffelinfo___gl_t_staffel_stueck1") +
            "click gl_staffelinfo___gl_b_staffelinfo_ende\ndump var v_ende\ndump var protab_nummer\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "prop gl_staffelinfo___gl_t_staffelinfo Caption = Preis und Staffelinformation f\xfcr Artikel-Nummer : "
            "A-100\n"
            "prop gl_staffelinfo___gl_t_staffel_vk1 Caption = 10,46\n"
            "prop gl_staffelinfo___gl_t_staffel_vk8 Caption = 80,46\n"
            "prop gl_staffelinfo___gl_t_staffel_ek2 Caption = 2,50\n"
            "prop gl_staffelinfo___gl_t_staffel_stueck1 Caption = 1\n"
            "prop gl_staffelinfo___gl_t_staffel_stueck3 Caption = 25\n"
            "prop gl_staffelinfo___gl_t_staffel_stueck5 Caption = 0\n"
            "prop gl_staffelinfo___gl_t_staffel_stueck8 Caption = 1000\n"
            "var protab_nummer = 7\n"
            "prop gl_staffelinfo Visible = True\nprop gl_staffelinfo Visible = True\n"
            "var v_ende = Falsch\nvar v_ende = Falsch\n"
            "prop gl_staffelinfo___gl_t_staffel_stueck1 Caption = \n"
            "var v_ende = Falsch\nvar protab_nummer = 7\n");
}

// The signature is eight bytes long. The size check goes beyond it so that the width and height in
// the header that follows can be read without leaving the string.
bool IsPng(const std::string& bytes) { return bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// Reads the width from the PNG header: 8 bytes of signature, 4 of chunk length and 4 of chunk type
// put it at offset 16, highest byte first. The bytes 0, 0, 1, 44 give 256 + 44 = 300. The text
// must have passed IsPng, as there is no length check here.
int PngWidth(const std::string& bytes) {
  // Without the cast a byte above 127 would be negative where char is signed, and would spoil the
  // other bytes when they are combined.
  const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
  return byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
}

TEST_P(SmallDialogs, PicturesOfThreeDialogs) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 1, 10)");
  const std::string info = dir + "/systeminfo.png";
  const std::string language = dir + "/sprachenauswahl.png";
  const std::string scale = dir + "/staffelinfo.png";
  // Each capture stands between showing a window and closing it, since the picture needs the open
  // window and the next click needs the main form free again.
  const kvtest::ProgramRun run =
      Run("set var v_version 4.2\nset var v_username M\xfcller\n" + ShowStep("GL_Systeminfo") + "capture gl_systeminfo " +
          info + "\nclick gl_systeminfo___sy_b_ok\n" + ShowStep("GL_Sprachenauswahl") + "capture gl_sprachenauswahl " +
          language + "\nclick gl_sprachenauswahl___gl_b_sprachenauswahl_abbruch\n"
          "set var ak_d_nummer A-100\nset var ak_d_vkpreis1 12,5\nset var ak_d_staffelgruppe 3\n"
          "click dialoge_main___b_staffel\ncapture gl_staffelinfo " + scale +
          "\nclick gl_staffelinfo___gl_b_staffelinfo_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const std::string& file : {info, language, scale}) {
    const std::string bytes = dialogtest::FileText(file);
    EXPECT_TRUE(IsPng(bytes)) << file;
    // The EXPECT above does not stop the test, so the question is asked again before the width is
    // read from bytes that may be missing.
    if (IsPng(bytes)) {
      EXPECT_GT(PngWidth(bytes), 200) << file;
    }
  }
}

// The parameterized tests above run only through this line, once for each driver listed, and the
// driver's name becomes the end of the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, SmallDialogs, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
