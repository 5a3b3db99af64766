// Messages and notices of the shared library as a program shows them: the test program
// "glib" calls each procedure by name through the test driver.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

kvtest::ProgramRun RunGlib(const std::string& script) { return kvtest::RunProgram(KV_GLIB, script); }

std::string CallStep(const std::string& procedure) {
  return "set text hauptmenue___e_aufruf " + procedure + "\nclick hauptmenue___b_aufruf\n";
}

TEST(LibraryMessages, OkMessageShowsTheDialogCaptionAsInformation) {
  const kvtest::ProgramRun run =
      RunGlib("set var v_alpha1 Kein Kunde gefunden.\nclick hauptmenue___b_meldung\n"
              "dump prop haupt_dialog1 DialogKind\ndump prop haupt_dialog1 MessageDialogType\n"
              "dump prop haupt_dialog1 Buttons\n"
              // Without a new caption the last message comes again.
              "set text hauptmenue___e_aufruf gl_okmeldung\nclick hauptmenue___b_aufruf\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "message Information: Kein Kunde gefunden. -> OK\n"
            "prop haupt_dialog1 DialogKind = Meldungsdialog\n"
            "prop haupt_dialog1 MessageDialogType = mtInformation\n"
            "prop haupt_dialog1 Buttons = mbOK\n"
            "message Information: Kein Kunde gefunden. -> OK\n");
}

TEST(LibraryMessages, EachNoticeShowsItsTextInTheNoticeWindow) {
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
  std::string script = "dump prop gl_na_fenster Visible\n";
  std::string expected = "prop gl_na_fenster Visible = False\n";
  for (const Notice& notice : notices) {
    script += CallStep(notice.procedure) + "dump prop gl_na_fenster Visible\ndump prop gl_na_fenster___gl_na_text Caption\n"
              "";
    expected += std::string("prop gl_na_fenster Visible = True\nprop gl_na_fenster___gl_na_text Caption = ") +
                notice.text + "\n";
  }
  const kvtest::ProgramRun run = RunGlib(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

}  // namespace
