// The telnet GUI test program "tng" (kvtngui) run by the test driver, once on SQLite and once
// on the Firebird test server, against the fake AS/400: the sign-on typed by EingabeTextXY and
// through a record made by StrukturVon, Enter after an escape, Busy waited out, the screens
// read back by FeldInfo (byte for byte), TeilText and FBtnInfo, F3 to the host and the host's
// end of the session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"
#include "support/fake5250/FakeHost.h"

namespace {

namespace fs = std::filesystem;

// The sign-on (user and password fields, the cursor in the first), then a menu with the
// options 1 and 12, one input field and the legends of F3, F12 and F15.
const char* const kSignOn =
    "send 04 40 04 11 00 28 11 01 01 20 \"Sign\" 11 01 23 22 \"Anmelden\" 20 11 06 14 22 \"Benutzer\" 20"
    " 11 06 2A 1D 40 20 24 00 0A 11 07 14 22 \"Kennwort\" 20 11 07 2A 1D 40 20 27 00 0A 13 06 2B\n";
const char* const kMenu =
    "send 04 40 04 11 00 28 11 05 02 20 \"   1. Eins   12. Zwoelf\" 11 06 02 20 \"Wort 3. Nein\""
    " 11 14 0B 1D 40 00 24 00 05 11 18 01 20 \"F3=Verlassen  F12=Abbrechen  F15=Mehr\" 13 14 0C\n";

class TnGuiThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped()) return;
    WriteEngineConfig();
    program = dir + "/kvtngui";
    fs::copy_file(KV_TNGUI, program);
  }
  std::string program;
};

TEST_P(TnGuiThroughTheDriver, SignsOnReadsTheMenuAndEndsWithF3) {
  kvtest::FakeHost host(std::string(kSignOn) + "expect-aid F1 7,43 sba 6,43 \"QUSER\" sba 7,43 \"GEHEIM\"\n" + kMenu +
                        "expect-aid 33 20,12\nclose\n");
  const std::string script =
      "wait var v_fertig 1\n"
      "dump var v_fehler\n"
      "dump var v_benutzer\n"
      "dump var v_felder\n"
      "dump var v_panel\n"
      "dump var v_info_text\n"
      "dump var v_info_feld\n"
      "dump var v_teiltext\n"
      "dump var v_knoepfe\n"
      "dump var v_verbunden\n"
      "dump var v_satz\n"
      "quit\n";
  kvtest::RunOptions options;
  options.environment.emplace_back("KV_TNG_PORT", std::to_string(host.Port()));
  options.timeoutSeconds = 120;
  const kvtest::ProgramRun run = RunOnTestDb(program, script, options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            std::string("var v_fehler = 0\n"
            "var v_benutzer = QUSER\n"
            "var v_felder = 1\n"
            "var v_panel = GUIPanel\n") +
            "var v_info_text = 2;1;33;Sign" + std::string(29, ' ') + ";T;Normal;Normal;#008000;#FFFFFF;Normal;L;Normal\n"
            "var v_info_feld = 12;20;5;     ;E;Normal;Normal;rgb(0,128,0);rgb(255,255,255);Normal;L;Normal\n"
            "var v_teiltext =    1. Eins   12. Zwoel\n"
            "var v_knoepfe = F3=Verlassen|F15=Mehr\n"
            "var v_verbunden = False\n"
            "var v_satz = QUSER||\n")
      << run.errors;
  EXPECT_EQ(host.Failure(), "") << host.Transcript();
}

INSTANTIATE_TEST_SUITE_P(Drivers, TnGuiThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
