// The user card as a level-1 user meets it in tov, on SQLite and on the Firebird test server:
// rows chosen from the list, users saved with hashed passwords, deleted, and the card's rule
// that it closes only while a user has level 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"
#include "library/Password.h"
#include "platform/vcl/TestImages.h"

namespace {

namespace fs = std::filesystem;

// Drives the user card through scripts of steps and checks both sides of it: the transcript of the
// run and the PROTAB row left in the database, read back into this struct. OpenAt and Type write
// the pieces of a script, RunMenu or RunCard runs it, and Chosen gives the line that the list
// leaves in the transcript. Rows that a test needs are added or changed before the run, and Stored
// is called after it. A row that is not found leaves the struct as it starts, with empty texts and
// level 0.
struct StoredUser {
  std::string login, name, telephone, telefax, mark, password, mail;
  int level = 0;
};

class UserCard : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    // User 1 has level 1, which the card asks for. A test can still set another number before its
    // run, as the one for user 2 does.
    user = 1;
    MenuInstallation::SetUp();
  }
  // The fields are read by position, so the order of the SELECT list and the indexes 0 to 7 below
  // must change together.
  StoredUser Stored(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERTELEFON, PROTAB_USERTELEFAX, "
                  "PROTAB_USERZEICHEN, PROTAB_USERPASSWORT, PROTAB_USEREMAIL, PROTAB_USERHIRACHIE FROM PROTAB "
                  "WHERE PROTAB_NUMMER = " + std::to_string(n));
    cursor.Open();
    StoredUser row;
    if (cursor.Eof()) return row;
    row.login = cursor.Field(0).AsText();
    row.name = cursor.Field(1).AsText();
    row.telephone = cursor.Field(2).AsText();
    row.telefax = cursor.Field(3).AsText();
    row.mark = cursor.Field(4).AsText();
    row.password = cursor.Field(5).AsText();
    row.mail = cursor.Field(6).AsText();
    row.level = cursor.Field(7).AsInt();
    return row;
  }
  // The card opened, row n chosen from the list.
  static std::string OpenAt(int n) {
    // The answer stands before the click that asks for it, because the list's question comes up
    // while that click is being carried out.
    return "raise hauptmenue___haupt_ml_userkartei Click\nanswer input " + std::to_string(n) +
           "\nclick sys_userkartei___sys_b_userkartei_liste\n";
  }
  // Typed into the field and left, as a person does before clicking a button.
  static std::string Type(const char* field, const std::string& text) {
    // The field is named without its form; the prefix is added here for both steps.
    const std::string path = std::string("sys_userkartei___") + field;
    return "set text " + path + " " + text + "\nraise " + path + " Exit\n";
  }
  // A run whose transcript and standard error never hold the typed password.
  kvtest::ProgramRun RunCard(const std::string& steps, const std::string& secret) {
    const kvtest::ProgramRun run = RunMenu(steps);
    // These are EXPECT checks because a gtest ASSERT cannot be used in a function that returns a
    // value; the run is handed back even when one fails.
    EXPECT_EQ(run.output.find(secret), std::string::npos) << run.output;
    EXPECT_EQ(run.errors.find(secret), std::string::npos) << run.errors;
    return run;
  }
};

// Typed on the card and again at the login, so both places must use the same text.
constexpr const char* kSecret = "Neu-Geheim-7";

// The list's line in the transcript when row n is chosen.
std::string Chosen(int n) { return "input Benutzereintrag suchen und einlesen: PROTAB_NUMMER -> " + std::to_string(n) + "\n"; }

TEST_P(UserCard, AUserSavedWithAPasswordStoresItsHashAndLogsInWithIt) {
  // The row starts with nothing but a mail address, which the script never types. Finding it again
  // after the save shows that saving leaves that column as it was.
  AddProtab(3, "PROTAB_USEREMAIL", {db::Value::Text("hans@muster.de")});
  // The save button is read before and after the click. Saving empties the card: the row number,
  // the login name and the password are blank and the button is disabled. The card is then closed
  // by its own button, which works because user 1 still has level 1.
  const kvtest::ProgramRun run = RunCard(
      OpenAt(3) + "dump prop sys_userkartei___sys_b_userkartei_speichern enabled\n" + Type("protab_userbenutzername", "hans") +
          Type("protab_username", "Hans Muster") + Type("protab_usertelefon", "0711 3") +
          Type("protab_userzeichen", "HM") + Type("protab_userpasswort", kSecret) + Type("protab_userhirachie", "2") +
          "click sys_userkartei___sys_b_userkartei_speichern\ndump var protab_nummer\ndump var protab_userbenutzername\n"
          "dump var protab_userpasswort\ndump prop sys_userkartei___protab_userpasswort text\n"
          "dump prop sys_userkartei___sys_b_userkartei_speichern enabled\nclick sys_userkartei___sys_b_userkartei_schliessen\n"
          "dump prop hauptmenue enabled\n",
      kSecret);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Chosen(3) + "prop sys_userkartei___sys_b_userkartei_speichern enabled = True\nvar protab_nummer = \n"
                        "var protab_userbenutzername = \nvar protab_userpasswort = \n"
                        "prop sys_userkartei___protab_userpasswort text = \n"
                        "prop sys_userkartei___sys_b_userkartei_speichern enabled = False\nprop hauptmenue enabled = True\n");
  const StoredUser stored = Stored(3);
  EXPECT_EQ(stored.login, "hans");
  EXPECT_EQ(stored.name, "Hans Muster");
  EXPECT_EQ(stored.telephone, "0711 3");
  EXPECT_EQ(stored.mark, "HM");
  EXPECT_EQ(stored.level, 2);
  EXPECT_EQ(stored.mail, "hans@muster.de");
  // rfind with position 0 looks at the start of the text alone, so this is a test for the prefix.
  EXPECT_EQ(stored.password.rfind("$argon2id$", 0), 0u) << stored.password;
  // An Argon2 hash carries its own salt, so the stored text cannot be compared with a fixed one;
  // it has to be verified against the password.
  EXPECT_TRUE(kvmod::VerifyPassword(stored.password, kSecret).ok);
  // At the installation's cost, which its login file names.
  EXPECT_FALSE(kvmod::VerifyPassword(stored.password, kSecret, kvtest::kTestPasswordCost).needsRehash);

  // A second run goes through the login window with the new name and password. It shows that the
  // login accepts the hash the card wrote, and the number 3 shows that the right row was found.
  const kvtest::ProgramRun login = RunInstalled(std::string("set text zugangsmodell___v_alpha1 hans\n") +
                                                "raise zugangsmodell___v_alpha1 Exit\nset text zugangsmodell___v_alpha2 " +
                                                kSecret + "\nclick zugangsmodell___b_zugangsmodell_ok\ndump var v_usernummer\n"
                                                "dump var v_username\n");
  ASSERT_EQ(login.status, 0) << login.errors << login.output;
  EXPECT_EQ(login.output, "var v_usernummer = 3\nvar v_username = Hans Muster\n");
}

// The card never shows the stored password, and saving without typing one keeps it.
TEST_P(UserCard, ReadingShowsNoPasswordAndSavingWithoutOneKeepsTheStoredHash) {
  // Read before the run, since the save that follows writes to the same row.
  const std::string before = Stored(2).password;
  // The text to be kept out of the transcript is here the beginning of a hash, so a stored
  // password shown anywhere in the output fails the test. The name is the one field typed, and the
  // password field is left empty for the save.
  const kvtest::ProgramRun run = RunCard(OpenAt(2) + "dump var protab_userbenutzername\ndump var protab_userpasswort\n"
                                                     "dump var protab_userhirachie\n" +
                                             Type("protab_username", "Erika Neu") +
                                             "click sys_userkartei___sys_b_userkartei_speichern\n",
                                         "$argon2");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Chosen(2) + "var protab_userbenutzername = erika\nvar protab_userpasswort = \nvar protab_userhirachie = 2\n");
  EXPECT_EQ(Stored(2).name, "Erika Neu");
  EXPECT_EQ(Stored(2).password, before);
}

// A level of 0 or less would give every right: such a user gets the lowest level instead.
TEST_P(UserCard, ASavedLevelOfZeroOrLessBecomesTheLowestAndOthersStay) {
  // 0 and -3 are both stored as 9, while 1 and 5 stay as typed.
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"0", 9}, {"-3", 9}, {"1", 1}, {"5", 5}};
  std::string steps;
  int n = 3;
  for (const auto& c : cases) {
    // Each user also gets a login name, because a level-1 row without a name would be set back to
    // 0; that matters for row 5, where 1 is typed.
    steps += OpenAt(n) + Type("protab_userbenutzername", "u" + std::to_string(n)) + Type("protab_userhirachie", c.typed) +
             "click sys_userkartei___sys_b_userkartei_speichern\nclick sys_userkartei___sys_b_userkartei_schliessen\n";
    // The rows are added while the script is being built, and the script runs once after the loop,
    // so rows 3 to 6 all exist by then. n moves on only here, after the steps have used it.
    AddProtab(n++, "PROTAB_USERHIRACHIE", {db::Value::Int(0)});
  }
  const kvtest::ProgramRun run = RunMenu(steps);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Back to the first row, so that the cases meet their rows in the same order as before.
  n = 3;
  for (const auto& c : cases) EXPECT_EQ(Stored(n++).level, c.stored) << c.typed;
}

TEST_P(UserCard, DeleteEmptiesTheUserKeepsTheMailAndAsksNothing) {
  // The mail address is there to be kept and the fax number to be emptied; without them the checks
  // below would have nothing to tell apart.
  Db().ExecSql("UPDATE PROTAB SET PROTAB_USEREMAIL = 'erika@muster.de', PROTAB_USERTELEFAX = '0711 9' "
               "WHERE PROTAB_NUMMER = 2");
  // The script holds no answer to a message, and the expected transcript has no message line:
  // deleting happens at the click. The card keeps row 2 and its mail address, but its delete
  // button is disabled.
  const kvtest::ProgramRun run =
      RunMenu(OpenAt(2) + "click sys_userkartei___sys_b_userkartei_loeschen\ndump var protab_nummer\n"
                          "dump var protab_useremail\ndump var protab_userbenutzername\n"
                          "dump prop sys_userkartei___sys_b_userkartei_loeschen enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Chosen(2) + "var protab_nummer = 2\nvar protab_useremail = erika@muster.de\nvar protab_userbenutzername = \n"
                        "prop sys_userkartei___sys_b_userkartei_loeschen enabled = False\n");
  const StoredUser stored = Stored(2);
  // The joined text is empty only if all six parts are, so one comparison covers them.
  EXPECT_EQ(stored.login + stored.name + stored.telephone + stored.telefax + stored.mark + stored.password, "");
  EXPECT_EQ(stored.level, 0);
  EXPECT_EQ(stored.mail, "erika@muster.de");
}

// Without a named level-1 user the card stays, by its button and its close box alike; a
// nameless level-1 row is set to 0 wherever it stands.
TEST_P(UserCard, TheCardStaysOpenWithoutALevelOneUserAndNamelessLevelOneRowsLoseIt) {
  // This row has level 1 and a program name but no user name. It must not count as the level-1
  // user that the card asks for.
  AddProtab(150, "PROTAB_USERHIRACHIE, PROTAB_PROGRAMMNAME", {db::Value::Int(1), db::Value::Text("Bank")});
  const std::string refused =
      "message Information: ACHTUNG !\\r\\nMindestens ein Benutzer muss die Hirachie/Prorität 1 besitzen, um in die "
      "Benutzerverwaltung zu gelangen, bitte ändern Sie einen entsprechenden Benutzereintrag ! -> OK\n";
  // User 1 gives up level 1 and saves, after which no named user has it. The button and then the
  // close box are refused, and the form is still visible after both. Row 1 is then chosen again
  // and given level 1, and the same close box now works, all in one run.
  const kvtest::ProgramRun run = RunMenu(
      OpenAt(1) + Type("protab_userhirachie", "2") + "click sys_userkartei___sys_b_userkartei_speichern\n"
                  "click sys_userkartei___sys_b_userkartei_schliessen\ndump prop sys_userkartei visible\n"
                  "close sys_userkartei\ndump prop sys_userkartei visible\n" +
          "answer input 1\nclick sys_userkartei___sys_b_userkartei_liste\n" + Type("protab_userhirachie", "1") +
          "click sys_userkartei___sys_b_userkartei_speichern\nclose sys_userkartei\ndump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The refusal must appear exactly twice, once for each way of closing, and not after level 1 is
  // back.
  EXPECT_EQ(run.output, Chosen(1) + refused + "prop sys_userkartei visible = True\n" + refused +
                            "prop sys_userkartei visible = True\n" + Chosen(1) + "prop hauptmenue enabled = True\n");
  EXPECT_EQ(Stored(150).level, 0);
  EXPECT_EQ(Stored(1).level, 1);
}

// Only the level-1 card: user 2 is refused before it loads.
TEST_P(UserCard, ALevelTwoUserIsRefusedTheCard) {
  // Set after SetUp has run, which is early enough because the user counts when the menu is run.
  user = 2;
  const kvtest::ProgramRun run = RunMenu("raise hauptmenue___haupt_ml_userkartei Click\ndump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "message Information: Der Benutzer Nr. 2 (Erika Muster) hat keine Berechtigung zur Benutzung des "
                        "gewünschten Programmteiles ! -> OK\nprop hauptmenue enabled = True\n");
}

// Texts longer than their field are cut to it: 20 characters of a login name, 10 of a mark.
TEST_P(UserCard, OverlongTextsAreCutToTheirFields) {
  // 30 letters are typed for the login name and 14 for the mark, so the mark ends at J. The save
  // goes through without a message.
  const kvtest::ProgramRun run = RunMenu(OpenAt(2) + Type("protab_userbenutzername", std::string(30, 'n')) +
                                         Type("protab_userzeichen", "ABCDEFGHIJKLMN") +
                                         "click sys_userkartei___sys_b_userkartei_speichern\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Stored(2).login, std::string(20, 'n'));
  EXPECT_EQ(Stored(2).mark, "ABCDEFGHIJ");
}

// The empty picture, then the user's signature; without the empty picture file the card shows
// none, and a signature file that is no picture ends in the error box.
TEST_P(UserCard, TheSignatureShowsWhenItsFileIsThereAndNothingFailsWithoutTheEmptyPicture) {
  // 6 by 2 has the 3:1 shape that the card's help text asks for.
  const auto bytes = vcltest::MakeBmp(6, 2);
  const std::string bitmap(bytes.begin(), bytes.end());
  const char* shown = "dump prop sys_userkartei___unterschrift_grafik visible\n";
  // This run comes before any of the picture files is written, so the picture stays hidden and the
  // card still opens without an error.
  const kvtest::ProgramRun without = RunMenu(OpenAt(2) + shown);
  ASSERT_EQ(without.status, 0) << without.errors << without.output;
  EXPECT_EQ(without.output, Chosen(2) + "prop sys_userkartei___unterschrift_grafik visible = False\n");

  Write("DATEN/LEER.BMP", bitmap);
  Write("DATEN/SIGN-2.BMP", bitmap);
  // The file has the right name but plain text inside, so it is found and then fails when it is
  // read as a picture.
  Write("DATEN/SIGN-3.BMP", "keine Grafik");
  AddProtab(3, "PROTAB_USERNAME", {db::Value::Text("Drei")});
  // The picture is read twice, once with user 2 on the card and once after the save has emptied
  // it; LEER.BMP keeps it visible the second time. User 3 comes last because his file ends in the
  // error box.
  const kvtest::ProgramRun with = RunMenu(OpenAt(2) + shown + "click sys_userkartei___sys_b_userkartei_speichern\n" +
                                          shown + "answer input 3\nclick sys_userkartei___sys_b_userkartei_liste\n");
  ASSERT_EQ(with.status, 0) << with.errors << with.output;
  EXPECT_EQ(with.output, Chosen(2) + "prop sys_userkartei___unterschrift_grafik visible = True\n"
                                     "prop sys_userkartei___unterschrift_grafik visible = True\n" +
                             Chosen(3) + "error: Ungültiges Bild\n");
}

// The help opens from the card without a user being chosen, and the memo window is closed by its
// button so that the run can end. Where a literal below is split after a hex escape, as in "\xDF"
// "e", the split keeps the next letter from being read as part of the number.
TEST_P(UserCard, TheSignatureHelpShowsItsTwentyLines) {
  const kvtest::ProgramRun run = RunMenu("raise hauptmenue___haupt_ml_userkartei Click\n"
                                         "click sys_userkartei___sys_b_userkartei_hilfe_grafik\n"
                                         "dump prop gl_memo_fenster___v_fenstermemo lines\n"
                                         "click gl_memo_fenster___gl_b_memo_fenster\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The memo's lines as they stand, in the Windows character set.
  const char* const lines[] = {
      "",
      "  Die einem Benutzer zugeordnete Unterschrift muss als gescanntes Bild im Daten-Verzeichniss",
      "  liegen. Die Grafik f\xFCr die Unterschrift hat eine Gr\xF6\xDF" "e von 6 x 2 cm, oder ein Verh\xE4ltniss von 3:1",
      "  Die den Benutzern zugeordneten Unterschrifts-Dateien haben die Namen SIGN-?.BMP, wobei das",
      "  Fragezeichen f\xFCr die Benutzernummer der Liste in der Benutzerkartei entspricht. Beispielsweise",
      "  hat der Benutzer Nr. 3 die Unterschriftsdatei mit dem Namen    SIGN-3.BMP ",
      "",
      "",
      "  Anfertigen einer Unterschrift:",
      "",
      "  Zeichnen Sie auf ein Blatt Papier ein Rechteck in der Gr\xF6\xDF" "e 6 x 2 cm oder ein Rechteck in einem",
      "  gleichen Verh\xE4ltniss (12 x 4cm). Lassen Sie nun im Rechteck eine Unterschrift anfertigen.",
      "  Scannen Sie die Unterschrift, ohne jedoch Ihre gezeichneten Linien des Rechteckes, sie w\xFCrden",
      "  sp\xE4ter auch mit ausgedruckt werden. Speichern Sie die gescannte Unterschrift als Bitmap (*.BMP)",
      "  im Datenverzeichniss unter dem Namen SIGN-?.BMP.    (SIGN + Bindestrich + Nummer)",
      "  (Verzeichniss \xFC" "blicherweise  \\\\TOVDATEN, bei Netzwerkanlagen daher auf dem Server ablegen)",
      "",
      "  Die Original-Lage und das sp\xE4tere Aussehen auf den Formularen mit Unterschriften ersehen Sie in der",
      "  Benutzerkartei, indem Sie den Benutzer einfach aufrufen, fertig.",
      "  L\xF6schen die Unterschrifts-Datei eines Benutzers, erscheint keine Unterschrift auf den Formularen."};
  std::string expected = "prop gl_memo_fenster___v_fenstermemo lines = ";
  // The transcript writes a line end as the four characters \r\n, and the last line has one too. A
  // backslash is doubled in the same way, which is why the directory in the help text stands with
  // two.
  for (const char* line : lines) expected += std::string(line) + "\\r\\n";
  EXPECT_EQ(run.output, expected + "\n");
}

TEST_P(UserCard, TheCardIsCapturedAsAPicture) {
  const std::string picture = dir + "/sys_userkartei.png";
  // Row 2 is chosen first, so the picture shows a filled card.
  const kvtest::ProgramRun run = RunMenu(OpenAt(2) + "capture sys_userkartei " + picture + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The first byte of a PNG file is skipped; the three letters of its name follow it.
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

// Every test of the fixture runs once for each driver. The driver's name becomes the end of the
// test's name, where gtest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, UserCard, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
