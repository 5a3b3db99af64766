// The internal mail and the note cards of the shared library through the test program "glib"
// in its installation on each driver, by two users: messages sent to a personal card, the
// timer's alarm that opens it, follow-up messages and lists, and the notes form on cards of
// the users and of everybody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

const std::string kDashes(126, '-');

class NotesAndMail : public libtest::GlibInstallation {
protected:
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The note cards' table is no table of the system start.
    for (const auto& entry : kv::install::ReadTableEntries(kvtest::InstalledFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "NOTIZ_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    AddProtab(3, "PROTAB_USERNAME, PROTAB_USERZEICHEN", {db::Value::Text("Bert"), db::Value::Text("BB")});
    AddProtab(4, "PROTAB_USERNAME, PROTAB_USERZEICHEN", {db::Value::Text("Anna"), db::Value::Text("AB")});
    Write("DATEN/NZ_GRUPP.TAB", "KUNDEN\r\nPRIVAT\r\n");
    for (const auto& [name, group, owner, text] :
         {std::tuple{"GEHEIM", "PRIVAT", 3, "Berts Notiz"}, std::tuple{"INFO", "KUNDEN", 999, "F\xFCr alle"}})
      Db().ExecSql("INSERT INTO NZ_DATEI (NZ_D_KARTENNAME, NZ_D_GRUPPE, NZ_D_INHABER, NZ_D_GELESEN_JN, NZ_D_TEXT) "
                   "VALUES (?, ?, ?, 'J', ?)",
                   {db::Value::Text(name), db::Value::Text(group), db::Value::Int(owner), db::Value::Text(text)});
  }
  static std::string As(int user, const std::string& name) {
    return "set var v_usernummerorg " + std::to_string(user) + "\nset var v_username " + name + "\n";
  }
  // A message of the kind (0 ordinary, 1 follow-up, 2 urgent) to the recipient of the list.
  static std::string Send(int recipient, int kind, const std::string& text) {
    return CallByName("gl_mail_senden_starten") + "select gl_mail_senden___gl_cb_mail_senden " +
           std::to_string(recipient) + "\nselect gl_mail_senden___kv_cb_sendeart " + std::to_string(kind) +
           "\nset text gl_mail_senden___gl_mailmemo " + text + "\nclick gl_mail_senden___gl_b_mail_senden\n";
  }
  std::vector<std::string> Cards() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT NZ_D_KARTENNAME, NZ_D_GRUPPE, NZ_D_INHABER, NZ_D_GELESEN_JN, NZ_D_TEXT FROM NZ_DATEI "
                  "ORDER BY NZ_D_KARTENNAME");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(cursor.Field(0).AsText() + "|" + cursor.Field(1).AsText() + "|" +
                     std::to_string(cursor.Field(2).AsInt()) + "|" + cursor.Field(3).AsText() + "|" +
                     cursor.Field(4).AsText());
    return rows;
  }
};

// A system message to a sign nobody carries lands nowhere. Bert sends Anna an urgent message,
// then an ordinary one above it; Anna's timer finds the unread card, tells her and opens it,
// marked read; the next tick is quiet.
TEST_P(NotesAndMail, UrgentMessageAlarmsAndOpensThePersonalCard) {
  const kvtest::ProgramRun run =
      Run("set var v_systemdatum 01.03.2005\nset var v_zahltext ZZ\nset var v_universal_alpha an niemanden\n" +
          CallByName("gl_tovmail_senden") + As(3, "Bert") + CallByName("gl_mail_senden_starten") +
          "dump prop gl_mail_senden___gl_cb_mail_senden Items\ndump prop gl_mail_senden___v_datum1 Visible\n"
          "select gl_mail_senden___kv_cb_sendeart 1\ndump prop gl_mail_senden___v_datum1 Visible\n"
          "dump var v_datum1\ncapture gl_mail_senden " + root + "/senden.png\nclick gl_mail_senden___gl_b_mail_schliessen\n" +
          Send(1, 2, "Bitte anrufen") + As(4, "Anna") + CallByName("gl_mail_nachricht_suchen") +
          "dump prop gl_notiz_eingabe___nz_d_kartenname Text\ndump prop gl_notiz_eingabe___nz_d_kartenname Enabled\n"
          "dump prop gl_notiz_eingabe___nz_cb_kartentyp ItemIndex\ncapture gl_notiz_eingabe " + root + "/notiz.png\n"
          "click gl_notiz_eingabe___nz_b_beenden\n" + CallByName("gl_mail_nachricht_suchen") + As(3, "Bert") +
          Send(1, 0, "Zweite") + "dump var nz_d_kartenname\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_TRUE(kvtest::ScratchDir::Read(root + "/senden.png").starts_with("\x89PNG"));
  EXPECT_TRUE(kvtest::ScratchDir::Read(root + "/notiz.png").starts_with("\x89PNG"));
  EXPECT_EQ(run.output, "prop gl_mail_senden___gl_cb_mail_senden Items = Bert\\r\\nAnna\\r\\n\n"
                        "prop gl_mail_senden___v_datum1 Visible = False\n"
                        "prop gl_mail_senden___v_datum1 Visible = True\n"
                        "var v_datum1 = 01.03.2005\n"
                        "message Information: Sie haben eine dringende Nachricht... -> OK\n"
                        "prop gl_notiz_eingabe___nz_d_kartenname Text = 4 PERS\xD6NLICHE KARTE\n"
                        "prop gl_notiz_eingabe___nz_d_kartenname Enabled = False\n"
                        "prop gl_notiz_eingabe___nz_cb_kartentyp ItemIndex = 1\n"
                        "var nz_d_kartenname = \n");
  const std::string urgent = kDashes + "\r\nNachricht vom 01.03.2005 von Bert (sofort Benachrichtigen)\r\n \r\n"
                             "Bitte anrufen\r\n--- Ende ---\r\n \r\n";
  const std::string ordinary = kDashes + "\r\nNachricht vom 01.03.2005 von Bert\r\n \r\nZweite\r\n--- Ende ---\r\n \r\n";
  const std::vector<std::string> cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0], "4 PERS\xD6NLICHE KARTE||4|J|" + ordinary + urgent);
}

// Anna may not read, overwrite or delete Bert's private card by its name; she reads the public
// one; a public card needs a group, her personal card none; the follow-up date's double
// click gives today, then a week later.
TEST_P(NotesAndMail, PrivateCardsGroupsAndFollowUpDates) {
  const std::string name = "set text gl_notiz_eingabe___nz_d_kartenname ";
  const std::string refusedRead =
      "message Information: Die angeforderte Karte GEHEIM geh\xF6rt einem anderen Anwender und ist als Privat "
      "deklariert, ein Zugriff ist nicht m\xF6glich....   -> OK\n";
  const std::string refusedName =
      "message Information: Die Karte GEHEIM geh\xF6rt einem anderen Anwender und ist als Privat deklariert, ein "
      "Zugriff ist nicht m\xF6glich, bzw. Sie m\xFCssen f\xFCr Ihre Neueingabe einen anderen Namen w\xE4hlen....   -> OK\n";
  const kvtest::ProgramRun run =
      Run("set var v_systemdatum 01.03.2005\n" + As(4, "Anna") + CallByName("gl_mail_eingabe_starten") +
          "dump prop gl_notiz_eingabe___nz_cb_gruppe Items\n" + name + "GEHEIM\nraise gl_notiz_eingabe___nz_d_kartenname Exit\n"
          "dump var nz_d_text\n" + name + "GEHEIM\nclick gl_notiz_eingabe___nz_b_einlesen\n" + name +
          "GEHEIM\nclick gl_notiz_eingabe___nz_b_speichern\n" + name + "GEHEIM\nclick gl_notiz_eingabe___nz_b_loesche\n" +
          name + "INFO\nclick gl_notiz_eingabe___nz_b_einlesen\ndump var nz_d_text\n"
          "dump prop gl_notiz_eingabe___nz_cb_gruppe Text\ndump prop gl_notiz_eingabe___nz_cb_kartentyp ItemIndex\n"
          "click gl_notiz_eingabe___nz_b_neuesblatt\n" + name + "NEU\nclick gl_notiz_eingabe___nz_b_speichern\n"
          "raise gl_notiz_eingabe___nz_d_wiedervorlage DblClick\ndump var nz_d_wiedervorlage\n"
          "raise gl_notiz_eingabe___nz_d_wiedervorlage DblClick\ndump var nz_d_wiedervorlage\n"
          "click gl_notiz_eingabe___nz_b_kartenname\ndump prop gl_notiz_eingabe___nz_b_einlesen Enabled\n"
          "click gl_notiz_eingabe___nz_b_speichern\nclick gl_notiz_eingabe___nz_b_beenden\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_notiz_eingabe___nz_cb_gruppe Items = KUNDEN\\r\\nPRIVAT\\r\\n\n" + refusedName +
                            "var nz_d_text = \n" + refusedRead + refusedName + refusedRead +
                            "var nz_d_text = F\xFCr alle\n"
                            "prop gl_notiz_eingabe___nz_cb_gruppe Text = KUNDEN\n"
                            "prop gl_notiz_eingabe___nz_cb_kartentyp ItemIndex = 0\n"
                            "message Information: Sie m\xFCssen der Notizkarte eine Gruppe zuordnen -> OK\n"
                            "var nz_d_wiedervorlage = 01.03.2005\n"
                            "var nz_d_wiedervorlage = 08.03.2005\n"
                            "prop gl_notiz_eingabe___nz_b_einlesen Enabled = False\n");
  EXPECT_EQ(Cards(), (std::vector<std::string>{"4 PERS\xD6NLICHE KARTE||4|J|", "GEHEIM|PRIVAT|3|J|Berts Notiz",
                                               "INFO|KUNDEN|999|J|F\xFCr alle"}));
}

// A message with a follow-up date sets the card's date, and the follow-up list up to a later
// date shows it, an empty one today; the mail timer stays off behind the notes form's lists; the lists by group and by the beginning of a name; Anna's own private card is
// deleted only after her yes.
TEST_P(NotesAndMail, FollowUpsListsAndDeleting) {
  const std::string grid = "dump grid gl_sqlsuche___gl_br_sqlsuche\n";
  const kvtest::ProgramRun run =
      Run("set var v_systemdatum 01.03.2005\n" + As(3, "Bert") + CallByName("gl_mail_senden_starten") +
          "select gl_mail_senden___gl_cb_mail_senden 1\nselect gl_mail_senden___kv_cb_sendeart 1\n"
          "set text gl_mail_senden___v_datum1 10.03.2005\nraise gl_mail_senden___v_datum1 Exit\nset text gl_mail_senden___gl_mailmemo Termin\n"
          "click gl_mail_senden___gl_b_mail_senden\n" + As(4, "Anna") + CallByName("gl_mail_eingabe_starten") +
          "set text gl_notiz_eingabe___nz_d_wiedervorlage 31.02.2005\nraise gl_notiz_eingabe___nz_d_wiedervorlage Exit\n"
          "click gl_notiz_eingabe___nz_b_wiedervorlage\n"
          "set text gl_notiz_eingabe___nz_d_wiedervorlage 15.03.2005\nraise gl_notiz_eingabe___nz_d_wiedervorlage Exit\nclick gl_notiz_eingabe___nz_b_wiedervorlage\n"
          "dump prop gl_sqlsuche Caption\ndump prop gl_sqlsuche Width\n" + grid + "click gl_sqlsuche___gl_b_suchenok\n"
          "dump var nz_d_kartenname\ndump prop gl_notiz_eingabe___nz_b_einlesen Enabled\n"
          "dump prop hauptmenue___mail_timer Enabled\n"
          "click gl_notiz_eingabe___nz_b_neuesblatt\nselect gl_notiz_eingabe___nz_cb_gruppe 0\n"
          "click gl_notiz_eingabe___nz_b_gruppe\ndump prop gl_sqlsuche Caption\n" + grid +
          "click gl_sqlsuche___gl_b_suchenende\nset text gl_notiz_eingabe___nz_d_kartenname I\n"
          "click gl_notiz_eingabe___nz_b_einlesen\ndump prop gl_sqlsuche Caption\n" + grid +
          "dblclick cell gl_sqlsuche___gl_br_sqlsuche 1 1\ndump var nz_d_text\n"
          "click gl_notiz_eingabe___nz_b_neuesblatt\nset text gl_notiz_eingabe___nz_d_kartenname MEINE\n"
          "select gl_notiz_eingabe___nz_cb_gruppe 1\nselect gl_notiz_eingabe___nz_cb_kartentyp 1\n"
          "click gl_notiz_eingabe___nz_b_speichern\nset text gl_notiz_eingabe___nz_d_kartenname MEINE\n"
          "answer message Nein\nclick gl_notiz_eingabe___nz_b_loesche\nset text gl_notiz_eingabe___nz_d_kartenname MEINE\n"
          "click gl_notiz_eingabe___nz_b_einlesen\ndump var nz_d_gruppe\ndump var nz_d_inhaber\n"
          "set text gl_notiz_eingabe___nz_d_kartenname MEINE\n"
          "answer message Ja\nclick gl_notiz_eingabe___nz_b_loesche\nclose gl_notiz_eingabe\n"
          "dump prop hauptmenue___mail_timer Enabled\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The lists select four fields of the six column lines: the run-time shows the rest by name.
  const std::string titles = "  |Kartenname|Gruppe|NZ_D_WIEDERVORLAGE|NZ_D_TEXT\n";
  const std::string info = "  >|INFO|KUNDEN||F\xFCr alle\n";
  const std::string question =
      "message Warnung: Sind Sie sicher, da\xDF die Notizkarte MEINE wirklich gel\xF6scht werden soll ?  -> ";
  // A date that is none stays out of the date field: the list runs up to today.
  EXPECT_EQ(run.output, "error: '31.02.2005' ist kein g\xFCltiges Datum\n"
                        "message Information: Es wurden keine Daten gefunden.... -> OK\n"
                        "prop gl_sqlsuche Caption = Liste der Termine bis 15.03.2005 der Notizkartei\n"
                        "prop gl_sqlsuche Width = 690\ngrid gl_sqlsuche___gl_br_sqlsuche\n" + titles +
                            "  >|4 PERS\xD6NLICHE KARTE||10.03.2005|" + kDashes + "\n"
                            "var nz_d_kartenname = 4 PERS\xD6NLICHE KARTE\n"
                            "prop gl_notiz_eingabe___nz_b_einlesen Enabled = False\n"
                            "prop hauptmenue___mail_timer Enabled = False\n"
                            "prop gl_sqlsuche Caption = Liste der Karteikarten aus der Gruppe KUNDEN\n"
                            "grid gl_sqlsuche___gl_br_sqlsuche\n" + titles + info +
                            "prop gl_sqlsuche Caption = Liste der Karteikarten die mit I anfangen\n"
                            "grid gl_sqlsuche___gl_br_sqlsuche\n" + titles + info + "var nz_d_text = F\xFCr alle\n" +
                            question + "Nein\nvar nz_d_gruppe = PRIVAT\nvar nz_d_inhaber = 4\n" + question +
                            "Ja\nmessage Information: Notizkarte in der Kartei gel\xF6scht....   -> OK\n"
                            "prop hauptmenue___mail_timer Enabled = True\n");
  EXPECT_EQ(Cards(), (std::vector<std::string>{"4 PERS\xD6NLICHE KARTE||4|J|" + kDashes +
                                                   "\r\nNachricht vom 01.03.2005 von Bert (Wiedervorlage am 10.03.2005)"
                                                   "\r\n \r\nTermin\r\n--- Ende ---\r\n \r\n",
                                               "GEHEIM|PRIVAT|3|J|Berts Notiz", "INFO|KUNDEN|999|J|F\xFCr alle"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, NotesAndMail, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
