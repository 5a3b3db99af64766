// The main menu as a user meets it: tov on a fresh scratch installation (TOV.INI, kvdb.cfg,
// tovlogin.cfg 0600, the shared directory C:\DATEN with the program files and tables, the
// local directory C:\LOKAL), run by the test driver on SQLite and on the Firebird test server.
// The customer program is a stand-in installed as KUNDEN.JET. The current user comes from the
// installation's DEFAULT_USER.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/Database.h"
#include "install/Install.h"
#include "library/Password.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "MenuInstallation.h"
#include "support/ScratchInstallation.h"

namespace {

namespace fs = std::filesystem;

using kvtest::InstalledFileText;

// The 23 files of the end, in its order.
const char* const kClosedFiles[] = {
    "kunden_datei",   "lieferanten_datei", "protab_datei",    "plz_datei",        "artikel_datei",  "rovazad_datei",
    "fakturapos_datei", "bestell_datei",   "bestellpos_datei", "druckfeld_datei", "statistik_datei", "lager_datei",
    "serien_datei",   "anfrage_datei",     "anfragepos_datei", "konzept_datei",   "rabatt_datei",   "fibu_datei",
    "eingang_datei",  "gutschrift_datei",  "partner_datei",   "kassen_datei",     "notiz_datei"};

// The %s is a plain marker that NotInstalled replaces, not a printf format that gets its argument
// at a call. The trailing " -> OK" is the answer as the transcript records it after the box's
// text.
const char kNotInstalled[] = "message Information: Das Programm \"%s\" ist in dieser Installation noch nicht vorhanden. -> OK\n";

// Puts the program's name, as the menu spells it and without extension, in place of the two
// characters of the marker: NotInstalled("Kasse") gives the box naming "Kasse". The marker must
// stay in kNotInstalled, since replace throws std::out_of_range when find returns npos.
std::string NotInstalled(const std::string& program) {
  std::string text = kNotInstalled;
  text.replace(text.find("%s"), 2, program);
  return text;
}

// Adds nothing to the fixture; the name of its own gives these cases a suite that is instantiated
// apart from the other users of MenuInstallation.
class MainMenu : public kvtest::MenuInstallation {};

// The transcript writes a backslash doubled.
std::string Escaped(std::string text) {
  for (std::size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2) text.insert(at, 1, '\\');
  return text;
}

TEST_P(MainMenu, TheFirstStartEnablesTheMenuWithTheOrderButtonFocusedAndTheTimersRunning) {
  // The steps here are dumps alone, so the values are those which the system start and the login
  // of user 2 leave behind.
  const kvtest::ProgramRun run = RunMenu(
      "dump prop hauptmenue enabled\ndump prop hauptmenue visible\ndump prop hauptmenue activecontrol\n"
      "dump prop system title\ndump var v_version\ndump var v_ausgabe\ndump var v_poszeichen\ndump var v_jetaufruf\n"
      "dump var v_jet\ndump var v_usernummer\ndump prop hauptmenue___bild_akt_timer enabled\n"
      "dump prop hauptmenue___mail_timer enabled\ndump prop hauptmenue___callerid_timer enabled\n"
      "dump prop hauptmenue___t_demo visible\ndump prop gl_na_fenster visible\ndump prop gl_hintergrund visible\n"
      "dump prop gl_hintergrund left\ndump prop gl_hintergrund top\ndump prop system screenwidth\n"
      "dump prop system screenheight\ndump prop gl_hintergrund width\ndump prop gl_hintergrund height\n");
  // The assertion ends the case on a failed run, so that a broken start is reported with its error
  // text and transcript and not as a long difference in the comparison below.
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The whole transcript is compared, in the order of the steps, so a message box among the dumps
  // fails the case as much as a wrong value does. Of the three timers the caller's one is off at
  // this point, and v_jet holds the suffix that a later chain appends to the program's path.
  EXPECT_EQ(run.output,
            "prop hauptmenue enabled = True\nprop hauptmenue visible = True\n"
            "prop hauptmenue activecontrol = hm_b_auftragswesen\nprop system title = korvane v4.13b\n"
            "var v_version = Revision v4.13b September 2005\nvar v_ausgabe = DRUCKEN\nvar v_poszeichen = Z\n"
            "var v_jetaufruf = Falsch\nvar v_jet = .JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund\n"
            "var v_usernummer = 2\nprop hauptmenue___bild_akt_timer enabled = True\n"
            "prop hauptmenue___mail_timer enabled = True\nprop hauptmenue___callerid_timer enabled = False\n"
            "prop hauptmenue___t_demo visible = False\nprop gl_na_fenster visible = False\n"
            "prop gl_hintergrund visible = True\nprop gl_hintergrund left = 0\nprop gl_hintergrund top = 0\n"
            "prop system screenwidth = 800\nprop system screenheight = 800\nprop gl_hintergrund width = 800\n"
            "prop gl_hintergrund height = 798\n");
}

TEST_P(MainMenu, AClientNamePreviewMarkerAndBackgroundOffShowInTitleLabelPrintingAndChainSuffix) {
  // The settings must be written before RunMenu, as the program takes them at its start. The
  // second key stands in small letters with blanks around its value and still has to switch the
  // background off.
  Write("TOV.INI", Settings("MANDANT=Muster GmbH\r\nhintergrund= falsch \r\n"));
  // The marker file is empty: its presence is enough to turn v_ausgabe from DRUCKEN to Vorschau.
  Write("LOKAL/VORSCHAU.CHK", "");
  const kvtest::ProgramRun run =
      RunMenu("dump prop system title\ndump prop hauptmenue___t_demo caption\ndump prop hauptmenue___t_demo visible\n"
              "dump var v_ausgabe\ndump var v_jet\ndump prop gl_hintergrund visible\ndump var v_aliaslokal\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The client's name takes the place of "korvane" in the title, with the version kept behind it,
  // and the label shows it with a blank on either side. With the background off, its form also
  // drops out of v_jet. Escaped is needed for the backslashes of v_aliaslokal.
  EXPECT_EQ(run.output, Escaped("prop system title = Muster GmbH v4.13b\nprop hauptmenue___t_demo caption =  Muster GmbH \n"
                                "prop hauptmenue___t_demo visible = True\nvar v_ausgabe = Vorschau\n"
                                "var v_jet = .JET DEFINITIONEN GL_NA_Fenster\nprop gl_hintergrund visible = False\n"
                                "var v_aliaslokal = C:\\LOKAL\\\n"));
}

// The working directory's TOV.INI replaces the lines of the shared one.
TEST_P(MainMenu, TheWorkingDirectorysStartFileCountsOverTheSharedOne) {
  // The switch-off is put into TOVDATEN/TOV.INI while the TOV.INI in the installation's root stays
  // as SetUp wrote it. A visible background, still named in v_jet, shows that the line in TOVDATEN
  // did not prevail.
  fs::create_directories(root + "/TOVDATEN");
  Write("TOVDATEN/TOV.INI", "HINTERGRUND=FALSCH\r\n");
  const kvtest::ProgramRun run = RunMenu("dump var v_jet\ndump prop gl_hintergrund visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_jet = .JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund\nprop gl_hintergrund visible = True\n");
}

TEST_P(MainMenu, AButtonWithoutItsProgramFileSaysSoAndTheMenuStaysAsItWas) {
  // Neither program file is put into DATEN, so both clicks end in the notice. The dumps then check
  // that nothing of a chain was begun: v_woher1 stays empty, v_jetaufruf and v_ende stay Falsch,
  // and the files remain open.
  const kvtest::ProgramRun run = RunMenu(
      "click hauptmenue___hm_b_auftragswesen\nclick hauptmenue___hm_b_bestellwesen\ndump var v_woher1\n"
      "dump var v_jetaufruf\ndump var v_ende\ndump prop hauptmenue enabled\ndump prop protab_datei active\n"
      "dump prop gl_na_fenster visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, NotInstalled("Rovazad") + NotInstalled("VAvudad") +
                            "var v_woher1 = \nvar v_jetaufruf = Falsch\nvar v_ende = Falsch\n"
                            "prop hauptmenue enabled = True\nprop protab_datei active = True\n"
                            "prop gl_na_fenster visible = False\n");
}

// The program reached finds the main menu on the stack and the kept forms; its return takes
// the return road: no new start of the system (the user set in the program stays), printing
// set back, and a "FEHLER" the program left in v_alpha1 is no failed date check.
TEST_P(MainMenu, AProgramButtonChainsPushesTheMenuKeepsTheFormsAndComesBackWithoutANewStart) {
  InstallKunden();
  Write("LOKAL/VORSCHAU.CHK", "");
  // The order matters: v_alpha1 is dumped while it still holds the chain's target, and only then
  // overwritten with FEHLER. The three values set inside the program are the probes for the
  // return: 7 must survive it, Vorschau must not.
  const kvtest::ProgramRun run = RunMenu(
      "click hauptmenue___hm_b_kunden\ndump prop kunden_standin visible\ndump var v_woher1\ndump var v_woher\n"
      "dump var v_alpha1\ndump var v_jetaufruf\ndump prop gl_hintergrund visible\n"
      "set var v_usernummer 7\nset var v_ausgabe Vorschau\nset var v_alpha1 FEHLER\nclick kunden_standin___b_zurueck\n"
      "dump prop hauptmenue enabled\ndump prop hauptmenue activecontrol\ndump var v_woher1\ndump var v_usernummer\n"
      "dump var v_ausgabe\ndump var v_jetaufruf\ndump prop protab_datei active\n"
      "click hauptmenue___hm_b_kunden\ndump var v_woher1\ndump var v_woher2\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // DRUCKEN is expected after the return although VORSCHAU.CHK is still there, so the return does
  // not take the preview from the marker again. The second click finds the menu in v_woher1 with
  // v_woher2 empty: the return had taken the first entry off, and going back and forth does not
  // fill the stack.
  EXPECT_EQ(run.output,
            Escaped("prop kunden_standin visible = True\nvar v_woher1 = HAUPTMEN\nvar v_woher = HAUPTMEN\n"
                    "var v_alpha1 = C:\\DATEN\\Kunden.JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund\n"
                    "var v_jetaufruf = Falsch\nprop gl_hintergrund visible = True\n"
                    "prop hauptmenue enabled = True\nprop hauptmenue activecontrol = hm_b_auftragswesen\n"
                    "var v_woher1 = \nvar v_usernummer = 7\nvar v_ausgabe = DRUCKEN\nvar v_jetaufruf = Falsch\n"
                    "prop protab_datei active = True\nvar v_woher1 = HAUPTMEN\nvar v_woher2 = \n"));
}

// Without the background window the chain keeps the definitions and the notice window only.
TEST_P(MainMenu, WithTheBackgroundOffTheChainNamesOnlyTheNoticeWindowToKeep) {
  InstallKunden();
  Write("TOV.INI", Settings("HINTERGRUND=FALSCH\r\n"));
  const kvtest::ProgramRun run =
      RunMenu("click hauptmenue___hm_b_kunden\ndump prop kunden_standin visible\ndump var v_alpha1\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Escaped("prop kunden_standin visible = True\n"
                                "var v_alpha1 = C:\\DATEN\\Kunden.JET DEFINITIONEN GL_NA_Fenster\n"));
}

// A full stack still chains: the main menu goes on top.
TEST_P(MainMenu, AFullProgramStackStillChains) {
  // The five slots are filled by the script after the login, so the start cannot clear them again
  // before the click.
  InstallKunden();
  std::string fill;
  for (int slot = 1; slot <= 5; ++slot) fill += "set var v_woher" + std::to_string(slot) + " PROG" + std::to_string(slot) + "\n";
  const kvtest::ProgramRun run =
      RunMenu(fill + "click hauptmenue___hm_b_kunden\ndump prop kunden_standin visible\ndump var v_woher5\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Slot five held PROG5 and must now hold HAUPTMEN. The other slots are not dumped, so the case
  // leaves open what becomes of their entries.
  EXPECT_EQ(run.output, "prop kunden_standin visible = True\nvar v_woher5 = HAUPTMEN\n");
}

// One login and the boxes that both buttons must bring for it; the closing v_woher1 line is the
// same for each user and is added at the comparison.
struct RightCase {
  int user;
  std::string expected;
};

TEST_P(MainMenu, IncomingInvoicesAndCashBookAskTheirRightsRowsFirst) {
  // The rights rows 64 and 65 ask for level 1, and a lower number is the higher right. User 2 of
  // level 2 is refused by name of the program part; user 1 passes the check and gets as far as the
  // missing program file, which proves that the check comes first.
  const std::vector<RightCase> cases = {
      {2, "message Information: Der Benutzer Nr. 2 (Erika Muster) hat keine Berechtigung zur Benutzung des "
          "Programmteiles: Eingangsrechnungswesen ! -> OK\nmessage Information: Der Benutzer Nr. 2 (Erika Muster) hat "
          "keine Berechtigung zur Benutzung des Programmteiles: Kassenbuch ! -> OK\n"},
      {1, NotInstalled("Eingang") + NotInstalled("Kasse")},
  };
  for (const RightCase& c : cases) {
    // RunMenu builds the login steps from this member, so it has to be set before the call; each
    // pass is a new run of the program on the same installation.
    user = c.user;
    const kvtest::ProgramRun run =
        RunMenu("click hauptmenue___hm_b_eingangsrechungen\nclick hauptmenue___hm_b_kassenbuch\ndump var v_woher1\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    // v_woher1 is empty in both cases: neither a refusal nor a missing program may leave the menu
    // on the stack.
    EXPECT_EQ(run.output, c.expected + "var v_woher1 = \n") << "user " << c.user;
  }
}

TEST_P(MainMenu, NeinKeepsTheMenuAndJaClosesTheFilesAndEndsTheApplication) {
  // Each answer is given before the click that raises its question. No dump follows the second
  // click, because Ja ends the application.
  const kvtest::ProgramRun run = RunMenu(
      "answer message Nein\nclick hauptmenue___hm_b_schliessen\ndump prop hauptmenue enabled\n"
      "dump prop protab_datei active\nanswer message Ja\nclick hauptmenue___hm_b_schliessen\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::string question =
      "message Warnung: Sie sind gerade dabei das Programm-System zu verlassen, wollen Sie dies wirklich ?";
  EXPECT_EQ(run.output, question + " -> Nein\nprop hauptmenue enabled = True\nprop protab_datei active = True\n" +
                            question + " -> Ja\n");
  // The last-used entries were written on the way out.
  EXPECT_EQ(InstalledFileText(root + "/LOKAL/TOV-LTZ.INI").rfind("[korvane letzte Benutzung]\r\n", 0), 0u);
}

TEST_P(MainMenu, TheCloseBoxEndsTheApplicationWithoutAsking) {
  // The empty transcript shows that no question was asked, and the file checked below that the
  // entries are still written on this way out.
  const kvtest::ProgramRun run = RunMenu("raise hauptmenue Close\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(fs::exists(root + "/LOKAL/TOV-LTZ.INI"));
}

// The entries and keys behave alike on both drivers: SQLite only.
class MainMenuEntries : public MainMenu {};

// A guarded entry passes its rights check first: user 2 (level 2) is refused the level-1
// cards and the settings, which ask for level 1 themselves; row 63 is not configured, which
// admits anybody to the accounting transfer (whose interface is not chosen).
TEST_P(MainMenuEntries, GuardedEntriesPassTheirRightsCheckFirst) {
  // These entries refuse with a general text, unlike the two buttons above, whose refusal names
  // the program part.
  const std::string refused =
      "message Information: Der Benutzer Nr. 2 (Erika Muster) hat keine Berechtigung zur Benutzung des gewünschten "
      "Programmteiles ! -> OK\n";
  const std::vector<std::pair<const char*, std::string>> entries = {
      {"haupt_ml_userkartei", refused},
      {"haupt_ml_berechtigungskartei", refused},
      {"haupt_ml_systemtabelle", refused},
      {"haupt_ml_fibu_uebernahme",
       "message Information: Sie haben keine Finanzbuchhaltungsschnittstelle angegeben, bitte gehen Sie bei Bedarf in "
       "die Programmtabelle des Auftragswesens und wählen dort die entsprechende Fibu-Schnittstelle aus... -> OK\n"},
  };
  // The script and the expected text grow in the same loop, so the boxes stand in the order of the
  // entries and a new row needs no change elsewhere.
  std::string script;
  std::string expected;
  for (const auto& [entry, text] : entries) {
    script += std::string("raise hauptmenue___") + entry + " Click\n";
    expected += text;
  }
  // The timers are raised by hand, which spares the case a wait for their intervals and reaches
  // the caller's timer although it is disabled. None of the three may add a line to the
  // transcript.
  script += "raise hauptmenue___mail_timer Timer\nraise hauptmenue___callerid_timer Timer\n"
            "raise hauptmenue___bild_akt_timer Timer\ndump prop hauptmenue enabled\n";
  // The mail timer finds no urgent message among the installation's note cards.
  const kvtest::ProgramRun run = RunMenu(script);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected + "prop hauptmenue enabled = True\n");
  // The error stream is no part of the transcript compared above, so a complaint that something
  // was not found has to be looked for here.
  EXPECT_EQ(run.errors.find("konnte nicht gefunden werden"), std::string::npos) << run.errors;
}

TEST_P(MainMenuEntries, SystemInformationAndTheAboutBoxAreShownUntilClosed) {
  // Each window is closed before the next step, one by its OK button and the other by its close
  // box; the last dump shows that the menu can be used again.
  const kvtest::ProgramRun run = RunMenu(
      "raise hauptmenue___haupt_ml_sysinfo Click\ndump prop gl_systeminfo visible\nclick gl_systeminfo___sy_b_ok\n"
      "raise hauptmenue___haupt_ml_tov Click\ndump prop gl_uebersystem___sys_t_version Caption\nclose gl_uebersystem\n"
      "dump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_systeminfo visible = True\n"
                        "prop gl_uebersystem___sys_t_version Caption = Revision v4.13b September 2005\n"
                        "prop hauptmenue enabled = True\n");
}

TEST_P(MainMenuEntries, FunctionKeysTwoAndFourToTwelveNameTheirKeyFileEntries) {
  // An empty prefix marks a key that has no entry. F1 and F3 are the gaps among the function keys,
  // and the letter A stands for an ordinary key.
  const std::vector<std::pair<const char*, const char*>> keys = {
      {"F1", ""}, {"F2", "02-TASTE="}, {"F3", ""}, {"F4", "04-TASTE="}, {"F5", "05-TASTE="}, {"F6", "06-TASTE="},
      {"F7", "07-TASTE="}, {"F8", "08-TASTE="}, {"F9", "09-TASTE="}, {"F10", "10-TASTE="}, {"F11", "11-TASTE="},
      {"F12", "12-TASTE="}, {"A", ""}};
  std::string script;
  std::string expected;
  for (const auto& [key, prefix] : keys) {
    // The X is set anew before each key to show whether the key touched v_temp_alpha.
    // v_universal_alpha is not reset by the script, so F3 after F2 also checks that the previous
    // prefix is cleared.
    script += std::string("set var v_temp_alpha X\nkey hauptmenue___hm_b_auftragswesen ") + key +
              "\ndump var v_universal_alpha\ndump var v_temp_alpha\n";
    // The first character of the prefix decides: for F2 the lines are "02-TASTE=" and an empty
    // v_temp_alpha, for F3 an empty v_universal_alpha and the X left standing.
    expected += std::string("var v_universal_alpha = ") + prefix + "\nvar v_temp_alpha = " + (*prefix ? "" : "X") + "\n";
  }
  const kvtest::ProgramRun run = RunMenu(script);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

TEST_P(MainMenuEntries, TheCalendarSetsTheWorkingDateAndMissingNewsReachTheErrorBox) {
  const kvtest::ProgramRun run =
      RunMenu("answer input 24.12.2026\nraise hauptmenue___haupt_ml_kalender Click\ndump var v_systemdatum\n"
              "raise hauptmenue___haupt_ml_wasistneu Click\ndump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Cuts the transcript before the first dump, so that the date is sought in the input box's own
  // record and not in the v_systemdatum line, which contains it too.
  const std::string first = run.output.substr(0, run.output.find("\nvar"));
  EXPECT_NE(first.find("-> 24.12.2026"), std::string::npos) << run.output;
  // The line break inside the searched text ties the two steps together: the error box must follow
  // the new working date directly. The wording of the error is left open except for the file's
  // name.
  EXPECT_NE(run.output.find("var v_systemdatum = 24.12.2026\nerror: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("SY-NEWS.DCS"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("prop hauptmenue enabled = True\n"), std::string::npos) << run.output;
}

TEST_P(MainMenuEntries, TheDiallerWithoutItsSettingsIsAnnouncedAndWithoutItselfNothingHappens) {
  // The first run has to come before EFU_DIAL.EXE is written, as the same installation serves both
  // halves of the case.
  const kvtest::ProgramRun without = RunMenu("raise hauptmenue___haupt_ml_tapi Click\ndump var v_alpha1\n");
  ASSERT_EQ(without.status, 0) << without.errors << without.output;
  EXPECT_EQ(without.output.find("message"), std::string::npos) << without.output;
  // A script that ends at once takes the dialler's place and is made executable for its owner. No
  // settings file is written for it, which is what the second run must announce.
  Write("DATEN/EFU_DIAL.EXE", "#!/bin/sh\nexit 0\n");
  fs::permissions(root + "/DATEN/EFU_DIAL.EXE", fs::perms::owner_all);
  const kvtest::ProgramRun with = RunMenu("raise hauptmenue___haupt_ml_tapi Click\ndump var v_alpha1\n");
  ASSERT_EQ(with.status, 0) << with.errors << with.output;
  EXPECT_EQ(with.output, Escaped("message Information:  Das TAPI-Wählprogramm ist noch nicht eingerichtet, bitte das "
                                 "Programm links neben den Uhrzeit mit der rechten Maustaste anzeigen lassen, und dann die "
                                 "notwendigen Einstellungen über den Button EINSTELLUNGEN vornehmen.... -> OK\n"
                                 "var v_alpha1 = C:\\DATEN\\EFU_DIAL.EXE\n"));
}

TEST_P(MainMenuEntries, TheResizeShowsTheBackgroundOnlyWhileItIsOn) {
  // The setting is taken at the start, so each state needs a run of its own. The second one checks
  // that a resize does not bring back a background that is switched off.
  const kvtest::ProgramRun on = RunMenu("raise hauptmenue Resize\ndump prop gl_hintergrund visible\n");
  ASSERT_EQ(on.status, 0) << on.errors << on.output;
  EXPECT_EQ(on.output, "prop gl_hintergrund visible = True\n");
  Write("TOV.INI", Settings("HINTERGRUND=FALSCH\r\n"));
  const kvtest::ProgramRun off = RunMenu("raise hauptmenue Resize\ndump prop gl_hintergrund visible\n");
  ASSERT_EQ(off.status, 0) << off.errors << off.output;
  EXPECT_EQ(off.output, "prop gl_hintergrund visible = False\n");
}

TEST_P(MainMenuEntries, TheMenuIsCapturedAsAPicture) {
  const std::string picture = dir + "/hauptmenue.png";
  const kvtest::ProgramRun run = RunMenu("capture hauptmenue " + picture + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::string bytes = InstalledFileText(picture);
  // The size is asserted first: a PNG signature has eight bytes, so more must follow, and substr
  // would throw on an empty text.
  ASSERT_GT(bytes.size(), 8u);
  // The first byte of the signature is not a letter; the name of the format stands in the bytes 1
  // to 3.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// The parameter chooses the driver and also ends the test's name, which GoogleTest allows only
// with letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, MainMenu, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });
// A derived fixture is a suite of its own and needs its own instantiation; the cases of MainMenu
// are not run again through it.
INSTANTIATE_TEST_SUITE_P(Sqlite, MainMenuEntries, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
