// Messages and notices of the shared library as a program shows them: the test program
// "glib" calls each procedure by name through the test driver, in its installation on each
// driver.
#include <gtest/gtest.h>

#include <string>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

class LibraryMessages : public libtest::GlibInstallation {};

TEST_P(LibraryMessages, OkMessageShowsTheDialogCaptionAsInformation) {
  const kvtest::ProgramRun run =
      Run("set var v_alpha1 Kein Kunde gefunden.\nclick hauptmenue___b_meldung\n"
          "dump prop haupt_dialog1 DialogKind\ndump prop haupt_dialog1 MessageDialogType\n"
          "dump prop haupt_dialog1 Buttons\n" +
          // Without a new caption the last message comes again.
          CallByName("gl_okmeldung"));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "message Information: Kein Kunde gefunden. -> OK\n"
            "prop haupt_dialog1 DialogKind = Meldungsdialog\n"
            "prop haupt_dialog1 MessageDialogType = mtInformation\n"
            "prop haupt_dialog1 Buttons = mbOK\n"
            "message Information: Kein Kunde gefunden. -> OK\n");
}

TEST_P(LibraryMessages, EachNoticeShowsItsTextInTheNoticeWindow) {
  struct Notice {
    const char* procedure;
    const char* text;
  };
  const Notice notices[] = {
      {"gl_wait", " Einen Moment bitte, starte Verarbeitung.... "},
      {"gl_loading", " Programm wird geladen, einen Moment.... "},
      {"gl_working", " Einen Moment bitte, f\xFChre Ihre Anweisung aus.... "},
      {"gl_selekting", " Einen Moment bitte, selektiere Daten.... "},
  };
  // An SQL installation's start leaves its notice of gl_opendatabase shown.
  std::string script = "dump prop gl_na_fenster Visible\n";
  std::string expected = std::string("prop gl_na_fenster Visible = ") + (Sql() ? "True" : "False") + "\n";
  for (const Notice& notice : notices) {
    script += CallByName(notice.procedure) +
              "dump prop gl_na_fenster Visible\ndump prop gl_na_fenster___gl_na_text Caption\n";
    expected += std::string("prop gl_na_fenster Visible = True\nprop gl_na_fenster___gl_na_text Caption = ") +
                notice.text + "\n";
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

// The date chosen in the date dialog lands in v_systemdatum.
TEST_P(LibraryMessages, CalendarGivesTheChosenDate) {
  const kvtest::ProgramRun run =
      Run("set var v_systemdatum 01.01.2000\nanswer input 24.12.2026\n" + CallByName("gl_kalender") +
          "dump var v_systemdatum\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "input Datum setzen:  -> 24.12.2026\nvar v_systemdatum = 24.12.2026\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibraryMessages, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
