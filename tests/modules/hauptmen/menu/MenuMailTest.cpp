// The main menu's notes and mail through tov on both drivers, by two users: the boss sends
// Erika an urgent message from the menu's mail entry; Erika's menu timer tells her and opens
// her personal card, read from then on; the notes entry opens the note cards.
#include <gtest/gtest.h>

#include <string>

#include "db/QueryCursor.h"
#include "install/Install.h"
#include "MenuInstallation.h"
#include "support/ProgramRun.h"

namespace {

// The fixture reads the note cards straight from the database, so the test can check both what the
// menu prints and what it stores. Two program runs share one installation: the first writes the
// message, the second finds it. The member user decides who runs the menu and has to be set before
// each RunMenu.
class MenuMail : public kvtest::MenuInstallation {
protected:
  // The installation has the note cards' table (MenuInstallation.h).
  std::string Card() {
    db::QueryCursor cursor(*session, "TESTDB");
    // The query has no ORDER BY, which is enough while one card exists; a test with several cards
    // would need one.
    cursor.SetSql("SELECT NZ_D_KARTENNAME, NZ_D_INHABER, NZ_D_GELESEN_JN, NZ_D_TEXT FROM NZ_DATEI");
    cursor.Open();
    std::string rows;
    for (; !cursor.Eof(); cursor.Next())
      rows += cursor.Field(0).AsText() + "|" + std::to_string(cursor.Field(1).AsInt()) + "|" + cursor.Field(2).AsText() +
              "|" + cursor.Field(3).AsText() + "\n";
    return rows;
  }
};

TEST_P(MenuMail, AnUrgentMessageAlarmsTheRecipientsMenu) {
  user = 1;
  // Selections count from 0: entry 1 is Erika Muster, the second name in the dumped list. The
  // fixed date makes the heading of the message predictable.
  const kvtest::ProgramRun sent =
      RunMenu("set var v_systemdatum 01.03.2005\nraise hauptmenue___haupt_ml_mail Click\n"
              "dump prop gl_mail_senden___gl_cb_mail_senden Items\nselect gl_mail_senden___gl_cb_mail_senden 1\n"
              "select gl_mail_senden___kv_cb_sendeart 2\nset text gl_mail_senden___gl_mailmemo Bitte anrufen\n"
              "click gl_mail_senden___gl_b_mail_senden\ndump prop hauptmenue___mail_timer Enabled\n");
  ASSERT_EQ(sent.status, 0) << sent.errors << sent.output;
  EXPECT_EQ(sent.output, "prop gl_mail_senden___gl_cb_mail_senden Items = Chefin\\r\\nErika Muster\\r\\n\n"
                         "prop hauptmenue___mail_timer Enabled = True\n");
  // The stored text has real line breaks, while the transcript prints them escaped. The empty
  // lines hold one space.
  const std::string text = std::string(126, '-') +
                           "\r\nNachricht vom 01.03.2005 von Chefin (sofort Benachrichtigen)\r\n \r\n"
                           "Bitte anrufen\r\n--- Ende ---\r\n \r\n";
  EXPECT_EQ(Card(), "2 PERS\xD6NLICHE KARTE|2|N|" + text + "\n");
  user = 2;
  // The timer is raised twice but only one message is expected, because opening the card marked it
  // as read. The timer is off while the note form is open and on again once it closes.
  const kvtest::ProgramRun alarmed =
      RunMenu("raise hauptmenue___mail_timer Timer\ndump prop gl_notiz_eingabe___nz_d_kartenname Text\n"
              "click gl_notiz_eingabe___nz_b_beenden\nraise hauptmenue___mail_timer Timer\n"
              "raise hauptmenue___haupt_ml_notiz Click\ndump prop gl_notiz_eingabe Visible\n"
              "dump prop hauptmenue___mail_timer Enabled\nclose gl_notiz_eingabe\n"
              "dump prop hauptmenue___mail_timer Enabled\n");
  ASSERT_EQ(alarmed.status, 0) << alarmed.errors << alarmed.output;
  EXPECT_EQ(alarmed.output, "message Information: Sie haben eine dringende Nachricht... -> OK\n"
                            "prop gl_notiz_eingabe___nz_d_kartenname Text = 2 PERS\xD6NLICHE KARTE\n"
                            "prop gl_notiz_eingabe Visible = True\nprop hauptmenue___mail_timer Enabled = False\n"
                            "prop hauptmenue___mail_timer Enabled = True\n");
  // Only the read mark changes, from N to J.
  EXPECT_EQ(Card(), "2 PERS\xD6NLICHE KARTE|2|J|" + text + "\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, MenuMail, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
