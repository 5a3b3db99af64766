// Calls by name of the shared library: report models with and without a procedure, and the
// customer programs of TOVTASTE.INI, whose starts are seen through recording commands: a
// program of the working directory ("REC.EXE") and the program table's opener (xdg-open,
// found first in the PATH the test gives the run).
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

std::string CallByName(const std::string& procedure) {
  return "set text hauptmenue___e_aufruf " + procedure + "\nclick hauptmenue___b_aufruf\n";
}

std::vector<std::string> LogLines(const std::string& log) {
  std::istringstream in(kvtest::ScratchDir::Read(log));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The started programs run on their own: wait until count lines stand in the log (the folder
// is watched before the log is read, so no line goes unseen; the limit only keeps a broken
// start from holding the run).
std::vector<std::string> AwaitLogLines(const std::string& log, std::size_t count) {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  inotify_add_watch(fd, std::filesystem::path(log).parent_path().c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::string> lines = LogLines(log);
  while (lines.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
      alignas(inotify_event) char events[4096];
      while (read(fd, events, sizeof events) > 0) {
      }
    }
    lines = LogLines(log);
  }
  close(fd);
  return lines;
}

TEST(LibraryCalls, ReportModelRunsItsProcedureOnlyWhereThereIsOne) {
  const kvtest::ProgramRun run = kvtest::RunProgram(
      KV_GLIB, "set var v_alpha3 -\nset var v_modellname glib_ohne\n" + CallByName("gl_reportmodell") +
                   "dump var v_alpha3\nset var v_modellname GLIB_Modell\n" + CallByName("gl_reportmodell") +
                   "dump var v_alpha3\nset var v_alpha3 -\n" + CallByName("gl_reportmodell") + "dump var v_alpha3\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // Loaded anew for the second call, deleted after each.
  EXPECT_EQ(run.output,
            "var v_alpha3 = -\nvar v_alpha3 = gelaufen: Modell mit Prozedur\n"
            "var v_alpha3 = gelaufen: Modell mit Prozedur\n");
}

class CustomerPrograms : public ::testing::Test {
protected:
  CustomerPrograms() {
    log = dir.Path("aufrufe.log");
    for (const auto& [file, tag] : {std::pair<std::string, std::string>{"rec.exe", "rec"}, {"bin/xdg-open", "xdg-open"}}) {
      const std::string path =
          dir.Write(file, "#!/bin/sh\nprintf '%s\\n' \"" + tag + " $*\" >> \"" + log + "\"\n");
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    dir.MakeDir("shared");
    dir.MakeDir("lokal");
    dir.Write("mit/OEFFNER.EXE", "");
  }

  kvtest::ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.workingDir = dir.Path();
    const char* path = std::getenv("PATH");
    options.environment = {{"PATH", dir.Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin")}};
    return kvtest::RunProgram(KV_GLIB, "set var v_alias shared\\\nset var v_aliaslokal lokal\\\n" + script, options);
  }

  // Key name, parameter, then the command the procedure left in v_alpha1 ("-" when none).
  static std::string Key(const std::string& key, const std::string& parameter = "") {
    return "set var v_alpha1 -\nset var v_universal_alpha " + key + "\nset var v_temp_alpha " + parameter + "\n" +
           CallByName("gl_kundenprogramm_aufrufen") + "dump var v_alpha1\n";
  }

  kvtest::ScratchDir dir;
  std::string log;
};

TEST_F(CustomerPrograms, TheLocalFileDecidesAndEachKindStartsItsWay) {
  dir.Write("shared/TOVTASTE.INI", "F02-TASTE=rec.exe /geteilt\r\nF04-TASTE=rec.exe /geteilt\r\n");
  dir.Write("lokal/TOVTASTE.INI",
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
      Run(Key("02-TASTE=") + Key("04-TASTE=") + Key("05-TASTE=", "/FA 4711") + Key("06-TASTE=") + Key("07-TASTE=") +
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
  // "START" without the opener, "OEFFNER.EXE open" with it: both the program table's opener.
  EXPECT_EQ(AwaitLogLines(log, 6), (std::vector<std::string>{"rec /FA /FA 4711", "rec /K",
                                                              "xdg-open HTTP://WWW.EXAMPLE.DE/SEITE",
                                                              "xdg-open HTTP://WWW.EXAMPLE.DE/SEITE",
                                                              "xdg-open NOTIZ.TXT", "xdg-open NOTIZ.TXT"}));
}

// A ".JET" command chains to a program file of the shared directory; one that names a drive,
// the root or a way up is refused and starts nothing.
TEST_F(CustomerPrograms, AProgramFileChainsOnlyWhenItIsAPlainName) {
  std::filesystem::copy_file(KV_GLIB_JET, dir.Path("shared/kunde.jet"));
  dir.Write("lokal/TOVTASTE.INI",
            "F02-TASTE=..\\fremd.jet\r\n"
            "F03-TASTE=C:\\TOV\\fremd.jet\r\n"
            "F04-TASTE=\\fremd.jet\r\n"
            "F05-TASTE=unter\\..\\..\\fremd.jet\r\n"
            "F06-TASTE=/tmp/fremd.jet\r\n"
            "F07-TASTE=kunde.jet\r\n");
  const kvtest::ProgramRun run =
      Run("set var v_jet .JET DEFINITIONEN GL_NA_Fenster\nset var v_woher1 HAUPTMEN\nset var v_woher ROVAZAD\n" +
          Key("02-TASTE=") + Key("03-TASTE=") + Key("04-TASTE=") + Key("05-TASTE=") + Key("06-TASTE=") +
          "dump var v_woher2\n" + Key("07-TASTE=") +
          // The chained program: the caller on the stack, the loading notice kept and shown.
          "dump var v_woher1\ndump var v_woher2\ndump prop gl_na_fenster Visible\n"
          "dump prop gl_na_fenster___gl_na_text Caption\n");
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
            "prop gl_na_fenster___gl_na_text Caption =  Programm wird geladen, einen Moment.... \n");
}

// The local TOVTASTE.INI as it may come: line ends of either kind or none at the end, lines
// longer than a command, NUL bytes, nothing at all, or a directory of that name.
TEST_F(CustomerPrograms, BadLocalFilesStartWhatTheyHoldOrNothing) {
  const std::string longTail(150, 'x');
  dir.Write("a/TOVTASTE.INI", "F04-TASTE=rec.exe /ohne");
  dir.Write("b/TOVTASTE.INI", "F04-TASTE=rec.exe /" + longTail + "\n");
  const char withNul[] = "F04-TASTE=rec.exe /n\0ul\r\nF05-TASTE=rec.exe /f\0\0nf\r\n";
  dir.Write("c/TOVTASTE.INI", std::string(withNul, sizeof withNul - 1));
  dir.Write("d/TOVTASTE.INI", "");
  dir.MakeDir("e/TOVTASTE.INI");
  const kvtest::ProgramRun run = Run("set var v_aliaslokal a\\\n" + Key("04-TASTE=") + "set var v_aliaslokal b\\\n" +
                                     Key("04-TASTE=") + "set var v_aliaslokal c\\\n" + Key("04-TASTE=") +
                                     Key("05-TASTE=") + "set var v_aliaslokal d\\\n" + Key("04-TASTE=") +
                                     "set var v_aliaslokal e\\\n" + Key("04-TASTE="));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string cut = "REC.EXE /" + std::string(91, 'X');  // 100 characters after the key
  EXPECT_EQ(run.output, "var v_alpha1 = REC.EXE /OHNE\nvar v_alpha1 = " + cut + "\nvar v_alpha1 = REC.EXE /N\n" +
                            "var v_alpha1 = REC.EXE /F\nvar v_alpha1 = -\nvar v_alpha1 = -\n");
  EXPECT_EQ(AwaitLogLines(log, 4), (std::vector<std::string>{"rec /F", "rec /N", "rec /OHNE", "rec " + cut.substr(8)}));
}

}  // namespace
