// Calls by name of the shared library: report models with and without a procedure, and the
// customer programs of TOVTASTE.INI, in the test program's installation on each driver. The
// starts are seen through recording commands: a program of the installation ("REC.EXE") and
// the program table's rows for the opener (OEFFNER.EXE) and the shell's START.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

class LibraryCalls : public libtest::GlibInstallation {};

TEST_P(LibraryCalls, ReportModelRunsItsProcedureOnlyWhereThereIsOne) {
  const kvtest::ProgramRun run = Run(
      "set var v_alpha3 -\nset var v_modellname glib_ohne\n" + CallByName("gl_reportmodell") +
                   "dump var v_alpha3\nset var v_modellname GLIB_Modell\n" + CallByName("gl_reportmodell") +
                   "dump var v_alpha3\nset var v_alpha3 -\n" + CallByName("gl_reportmodell") + "dump var v_alpha3\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // Loaded anew for the second call, deleted after each.
  EXPECT_EQ(run.output,
            "var v_alpha3 = -\nvar v_alpha3 = gelaufen: Modell mit Prozedur\n"
            "var v_alpha3 = gelaufen: Modell mit Prozedur\n");
}

class CustomerPrograms : public libtest::GlibInstallation {
protected:
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* directory : {"shared", "lokal", "mit", "a", "b", "c", "d", "e"})
      std::filesystem::create_directories(root + "/" + directory);
    Write("mit/OEFFNER.EXE", "");
  }

  kvtest::ProgramRun RunKeys(const std::string& script) const {
    return Run("set var v_alias shared\\\nset var v_aliaslokal lokal\\\n" + script);
  }

  // Key name, parameter, then the command the procedure left in v_alpha1 ("-" when none).
  static std::string Key(const std::string& key, const std::string& parameter = "") {
    return "set var v_alpha1 -\nset var v_universal_alpha " + key + "\nset var v_temp_alpha " + parameter + "\n" +
           CallByName("gl_kundenprogramm_aufrufen") + "dump var v_alpha1\n";
  }
};

TEST_P(CustomerPrograms, TheLocalFileDecidesAndEachKindStartsItsWay) {
  Write("shared/TOVTASTE.INI", "F02-TASTE=rec.exe /geteilt\r\nF04-TASTE=rec.exe /geteilt\r\n");
  Write("lokal/TOVTASTE.INI",
        "[Tasten]\r\n"
        "f04-taste=rec.exe /k\r\n"
        "P05-TASTE=   \r\n"
        "P05-TASTE=rec.exe /fa\r\n"
        "F06-TASTE=http://www.example.de/seite\r\n"
        "F07-TASTE=notiz.txt\r\n"
        " F08-TASTE=rec.exe /vorne\r\n"
        // ".COM" is looked for first: such an address is started as a program.
        "F09-TASTE=http://www.example.com\r\n");
  const kvtest::ProgramRun run =
      RunKeys(Key("02-TASTE=") + Key("04-TASTE=") + Key("05-TASTE=", "/FA 4711") + Key("06-TASTE=") + Key("07-TASTE=") +
              "set var v_alias mit\\\n" + Key("06-TASTE=") + Key("07-TASTE=") + Key("08-TASTE=") + Key("09-TASTE=") +
              Key("10-TASTE="));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_alpha1 = -\n"  // only in the shared file, which the local one replaces
            "var v_alpha1 = REC.EXE /K\n"
            "var v_alpha1 = REC.EXE /FA /FA 4711\n"  // the empty "P" line skipped
            "var v_alpha1 = HTTP://WWW.EXAMPLE.DE/SEITE\n"
            "var v_alpha1 = NOTIZ.TXT\n"
            "var v_alpha1 = HTTP://WWW.EXAMPLE.DE/SEITE\n"
            "var v_alpha1 = NOTIZ.TXT\n"
            "var v_alpha1 = -\n"  // a blank before the key
            "error: Kann Anweisung nicht starten.\n"
            "var v_alpha1 = HTTP://WWW.EXAMPLE.COM\n"
            "var v_alpha1 = -\n");
  // The shell's START without the opener in the shared directory, "OEFFNER.EXE open" with it.
  EXPECT_EQ(AwaitLogLines(6), (std::vector<std::string>{"oeffner open HTTP://WWW.EXAMPLE.DE/SEITE",
                                                        "oeffner open NOTIZ.TXT", "rec /FA /FA 4711", "rec /K",
                                                        "start HTTP://WWW.EXAMPLE.DE/SEITE", "start NOTIZ.TXT"}));
}

// A ".JET" command chains to a program file of the shared directory; one that names a drive,
// the root or a way up is refused and starts nothing.
TEST_P(CustomerPrograms, AProgramFileChainsOnlyWhenItIsAPlainName) {
  std::filesystem::copy_file(KV_GLIB_JET, root + "/shared/kunde.jet");
  Write("lokal/TOVTASTE.INI",
        "F02-TASTE=..\\fremd.jet\r\n"
        "F03-TASTE=C:\\TOV\\fremd.jet\r\n"
        "F04-TASTE=\\fremd.jet\r\n"
        "F05-TASTE=unter\\..\\..\\fremd.jet\r\n"
        "F06-TASTE=/tmp/fremd.jet\r\n"
        "F07-TASTE=kunde.jet\r\n");
  const kvtest::ProgramRun run =
      RunKeys("set var v_jet .JET DEFINITIONEN GL_NA_Fenster\nset var v_woher1 HAUPTMEN\nset var v_woher ROVAZAD\n" +
              Key("02-TASTE=") + Key("03-TASTE=") + Key("04-TASTE=") + Key("05-TASTE=") + Key("06-TASTE=") +
              "dump var v_woher2\n" + Key("07-TASTE=") +
              // The chained program: the caller on the stack, the loading notice kept and shown
              // (an SQL installation's program shows that of gl_opendatabase).
              "dump var v_woher1\ndump var v_woher2\ndump prop gl_na_fenster Visible\n"
              "dump prop gl_na_fenster___gl_na_text Caption\ndump prop kunden_datei active\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_alpha1 = ..\\\\FREMD.JET\n"
            "var v_alpha1 = C:\\\\TOV\\\\FREMD.JET\n"
            "var v_alpha1 = \\\\FREMD.JET\n"
            "var v_alpha1 = UNTER\\\\..\\\\..\\\\FREMD.JET\n"
            "var v_alpha1 = /TMP/FREMD.JET\n"
            "var v_woher2 = \n"
            "var v_alpha1 = KUNDE.JET\n"
            "var v_woher1 = HAUPTMEN\n"
            "var v_woher2 = ROVAZAD\n"
            "prop gl_na_fenster Visible = True\n"
            "prop gl_na_fenster___gl_na_text Caption = " +
                std::string(Sql() ? " Datenbankanmeldung.... " : " Programm wird geladen, einen Moment.... ") +
                "\nprop kunden_datei active = True\n");
}

// The local TOVTASTE.INI as it may come: line ends of either kind or none at the end, lines
// longer than a command, NUL bytes, nothing at all, or a directory of that name.
TEST_P(CustomerPrograms, BadLocalFilesStartWhatTheyHoldOrNothing) {
  const std::string longTail(150, 'x');
  Write("a/TOVTASTE.INI", "F04-TASTE=rec.exe /ohne");
  Write("b/TOVTASTE.INI", "F04-TASTE=rec.exe /" + longTail + "\n");
  const char withNul[] = "F04-TASTE=rec.exe /n\0ul\r\nF05-TASTE=rec.exe /f\0\0nf\r\n";
  Write("c/TOVTASTE.INI", std::string(withNul, sizeof withNul - 1));
  Write("d/TOVTASTE.INI", "");
  std::filesystem::create_directories(root + "/e/TOVTASTE.INI");
  const kvtest::ProgramRun run =
      RunKeys("set var v_aliaslokal a\\\n" + Key("04-TASTE=") + "set var v_aliaslokal b\\\n" + Key("04-TASTE=") +
              "set var v_aliaslokal c\\\n" + Key("04-TASTE=") + Key("05-TASTE=") + "set var v_aliaslokal d\\\n" +
              Key("04-TASTE=") + "set var v_aliaslokal e\\\n" + Key("04-TASTE="));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string cut = "REC.EXE /" + std::string(91, 'X');  // 100 characters after the key
  EXPECT_EQ(run.output, "var v_alpha1 = REC.EXE /OHNE\nvar v_alpha1 = " + cut + "\nvar v_alpha1 = REC.EXE /N\n" +
                            "var v_alpha1 = REC.EXE /F\nvar v_alpha1 = -\nvar v_alpha1 = -\n");
  EXPECT_EQ(AwaitLogLines(4), (std::vector<std::string>{"rec /F", "rec /N", "rec /OHNE", "rec " + cut.substr(8)}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibraryCalls, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Drivers, CustomerPrograms, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
