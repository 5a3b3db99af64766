#include "base/Process.h"

#include "base/WinPath.h"
#include "support/AwaitFile.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

using kvtest::U8;
namespace fs = std::filesystem;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  const struct {
    const char* line;
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {
      {"CALC.EXE", "CALC.EXE", {}},
      {"C:\\TOOLS\\OEFFNER.EXE datei.pdf", "C:\\TOOLS\\OEFFNER.EXE", {"datei.pdf"}},
      {"START datei.txt", "START", {"datei.txt"}},
      {"\"C:\\Program Files\\x.exe\" \"a b\" c", "C:\\Program Files\\x.exe", {"a b", "c"}},
      {"  prog   a\tb  ", "prog", {"a", "b"}},
      {"prog a\\\"b \"c\\\"d\" e\\\\\\\"f", "prog", {"a\"b", "c\"d", "e\\\"f"}},
      {"prog \"a\"\"b\"", "prog", {"a\"b"}},
      {"prog a\\\\b \"c\\\\\\\\\"", "prog", {"a\\\\b", "c\\\\"}},
      {"prog \"\" x", "prog", {"", "x"}},
      {"prog a\"b c\"d", "prog", {"ab cd"}},
      {"prog \"offen bis zum Ende", "prog", {"offen bis zum Ende"}},
      {"\"C:\\ohne Ende", "C:\\ohne Ende", {}},
      {"C:\\a\"b\"c.exe x", "C:\\a\"b\"c.exe", {"x"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    const base::CommandLine line = base::SplitCommandLine(c.line);
    EXPECT_EQ(line.program, c.program) << c.line;
    EXPECT_EQ(line.arguments, c.arguments) << c.line;
  }
}

// Programs on disk that report what they received: dump writes its arguments one a line
// into the file named first, and the working directory beside it.
class ProcessOnDisk : public ::testing::Test {
protected:
  void SetUp() override {
    dump = Script("tools/dump",
                  "out=\"$1\"; shift\n"
                  "pwd -P > \"$out.pwd\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                  "mv \"$out.tmp\" \"$out\"\n");
    Script("tools/exit", "exit \"$1\"\n");
    Script("tools/killed", "kill -TERM $$\n");
    dir.Write("Docs/Brief.PDF");
    dir.MakeDir("Arbeit");
    savedPaths = base::CurrentWinPathSettings();
    savedPrograms = base::CurrentProcessSettings();
    base::WinPathSettings paths;
    paths.installRoot = dir.Path();
    base::SetWinPathSettings(paths);
  }
  void TearDown() override {
    base::SetWinPathSettings(*savedPaths);
    base::SetProcessSettings(*savedPrograms);
  }

  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = dir.Write(name, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
  }

  std::vector<std::string> Lines(const std::string& path) {
    std::istringstream in(kvtest::ScratchDir::Read(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  base::StartResult Run(const std::string& line, std::string_view workDir = {}) {
    return base::RunProgramAndWait(line, workDir, false);
  }

  kvtest::ScratchDir dir;
  std::string dump;
  std::shared_ptr<const base::WinPathSettings> savedPaths;
  std::shared_ptr<const base::ProcessSettings> savedPrograms;
};

TEST_F(ProcessOnDisk, ArgumentsArriveUnchangedWithoutAShell) {
  const std::string out = dir.Path("out");
  const std::string line = "\"" + dump + "\" " + out +
                           " \"a b\" \"sag \\\"hi\\\"\" ; \"$(touch pwned)\" | `touch pwned2` 50% & > x 'q' ä";
  const base::StartResult r = Run(line);
  ASSERT_TRUE(r.Started()) << r.message;
  EXPECT_EQ(r.exitCode, 0);
  const std::vector<std::string> expected = {"a b", "sag \"hi\"", ";", "$(touch pwned)", "|", "`touch", "pwned2`",
                                             "50%", "&", ">", "x", "'q'", U8(u8"ä")};
  EXPECT_EQ(Lines(out), expected);
  EXPECT_FALSE(fs::exists(dir.Path("pwned")));
  EXPECT_FALSE(fs::exists(dir.Path("pwned2")));
  EXPECT_FALSE(fs::exists(dir.Path("x")));
}

TEST_F(ProcessOnDisk, ProgramsAreFoundThroughTheWindowsPathMapping) {
  const std::string out = dir.Path("out");
  // Drive C is the installation's root here; case and ".exe" do not matter.
  ASSERT_TRUE(Run("C:\\TOOLS\\DUMP.EXE " + out + " eins").Started());
  EXPECT_EQ(Lines(out), std::vector<std::string>{"eins"});
  ASSERT_TRUE(Run("c:\\tools\\dump " + out + " zwei").Started());
  EXPECT_EQ(Lines(out), std::vector<std::string>{"zwei"});
}

TEST_F(ProcessOnDisk, TheWorkingDirectoryIsMappedToo) {
  const std::string out = dir.Path("out");
  ASSERT_TRUE(Run("C:\\TOOLS\\DUMP " + out, "C:\\ARBEIT").Started());
  EXPECT_EQ(Lines(out + ".pwd"), std::vector<std::string>{dir.Path("Arbeit")});
  // A relative program name is taken from the current directory, not from the new one.
  const std::string cwd = fs::current_path().string();
  fs::current_path(dir.Path());
  const base::StartResult r = Run("tools\\dump.exe " + out, "c:\\arbeit");
  fs::current_path(cwd);
  ASSERT_TRUE(r.Started()) << r.message;

  const base::StartResult missing = Run("C:\\TOOLS\\DUMP " + out, "C:\\FEHLT");
  EXPECT_EQ(missing.code, base::kStartPathNotFound);
  EXPECT_EQ(missing.message, "Das Programm \"C:\\TOOLS\\DUMP\" kann nicht gestartet werden: "
                             "Das Arbeitsverzeichnis \"C:\\FEHLT\" ist nicht vorhanden.");
}

TEST_F(ProcessOnDisk, ExitCodesComeBack) {
  for (const int code : {0, 1, 7, 255}) {
    const base::StartResult r = Run("C:\\TOOLS\\EXIT.EXE " + std::to_string(code));
    ASSERT_TRUE(r.Started()) << r.message;
    EXPECT_GT(r.code, 31u);
    EXPECT_EQ(r.exitCode, code);
  }
  EXPECT_EQ(Run("C:\\TOOLS\\KILLED").exitCode, 128 + 15);
}

TEST_F(ProcessOnDisk, UnknownProgramsFailWithTheSystemsMessage) {
  const struct {
    const char* line;
    unsigned code;
    const char* message;
  } cases[] = {
      {"GIBTESNICHT.EXE datei.txt", base::kStartFileNotFound,
       "Das Programm \"GIBTESNICHT.EXE\" kann nicht gestartet werden: "
       "Das System kann die angegebene Datei nicht finden."},
      {"C:\\FEHLT\\X.EXE", base::kStartPathNotFound,
       "Das Programm \"C:\\FEHLT\\X.EXE\" kann nicht gestartet werden: "
       "Das System kann den angegebenen Pfad nicht finden."},
      {"\\\\server\\freigabe\\x.exe", base::kStartPathNotFound,
       "Das Programm \"\\\\server\\freigabe\\x.exe\" kann nicht gestartet werden: "
       "Der Netzwerkpfad \"\\\\server\\freigabe\" wurde nicht gefunden."},
      {"C:\\DOCS", base::kStartFileNotFound,
       "Das Programm \"C:\\DOCS\" kann nicht gestartet werden: Das System kann die angegebene Datei nicht finden."},
      {"C:\\DOCS\\BRIEF.PDF", base::kStartAccessDenied,
       "Das Programm \"C:\\DOCS\\BRIEF.PDF\" kann nicht gestartet werden: Zugriff verweigert."},
      {"   ", base::kStartFileNotFound,
       "Das Programm \"\" kann nicht gestartet werden: Es wurde kein Programm angegeben."},
  };
  for (const auto& c : cases) {
    for (const base::StartResult& r : {Run(c.line), base::WinExec(c.line, 1)}) {
      EXPECT_FALSE(r.Started()) << c.line;
      EXPECT_EQ(r.code, c.code) << c.line;
      EXPECT_EQ(r.message, c.message);
    }
  }
}

TEST_F(ProcessOnDisk, AFileThatIsNoProgramIsNeverHandedToAShell) {
  const std::string path = dir.Write("tools/ALT.EXE", "touch pwned\n");
  chmod(path.c_str(), 0755);
  const base::StartResult r = Run("C:\\TOOLS\\ALT.EXE");
  EXPECT_EQ(r.code, base::kStartBadFormat);
  EXPECT_EQ(r.message, "Das Programm \"C:\\TOOLS\\ALT.EXE\" kann nicht gestartet werden: "
                       "Es wurde versucht, ein Programm mit einem falschen Format zu laden.");
  EXPECT_FALSE(fs::exists(dir.Path("pwned")));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ProcessOnDisk, WindowsProgramNamesRunTheirConfiguredCommands) {
  const std::string out = dir.Path("out");
  base::ProcessSettings programs;
  programs.programs = {{"OEFFNER.EXE", {dump, out, "--oeffnen"}, {"open"}},
                       {"START", {dump, out}, {}},
                       {"CALC.EXE", {"kv-rechner-gibt-es-nicht"}, {}}};
  base::SetProcessSettings(programs);

  ASSERT_TRUE(Run("C:\\TOV\\DATEN\\OEFFNER.EXE open C:\\docs\\brief.pdf").Started());
  EXPECT_EQ(Lines(out), (std::vector<std::string>{"--oeffnen", dir.Path("Docs/Brief.PDF")}));
  ASSERT_TRUE(Run("oeffner \"http://www.example.de/a b\"").Started());
  EXPECT_EQ(Lines(out), (std::vector<std::string>{"--oeffnen", "http://www.example.de/a b"}));
  ASSERT_TRUE(Run("START MAILTO:a@b.de").Started());
  EXPECT_EQ(Lines(out), std::vector<std::string>{"MAILTO:a@b.de"});
  // A path argument whose share is unknown goes on as written.
  ASSERT_TRUE(Run("start \\\\srv\\x\\y.txt").Started());
  EXPECT_EQ(Lines(out), std::vector<std::string>{"\\\\srv\\x\\y.txt"});

  const base::StartResult calc = Run("CALC.EXE");
  EXPECT_EQ(calc.code, base::kStartFileNotFound);
  EXPECT_EQ(calc.message, "Das Programm \"CALC.EXE\" kann nicht gestartet werden: "
                          "Der eingestellte Befehl \"kv-rechner-gibt-es-nicht\" ist nicht vorhanden.");
}

TEST_F(ProcessOnDisk, WinExecReturnsAtOnceAndTheProgramRuns) {
  const std::string out = dir.Path("out");
  const base::StartResult r = base::WinExec("C:\\TOOLS\\DUMP.EXE " + out + " \"x y\" ;z", 1);
  ASSERT_TRUE(r.Started()) << r.message;
  EXPECT_GT(r.code, 31u);
  // The program writes its file last, by renaming.
  ASSERT_TRUE(kvtest::AwaitFile(out));
  EXPECT_EQ(Lines(out), (std::vector<std::string>{"x y", ";z"}));
}

// A started program holds none of our descriptors, not even one opened without close-on-exec:
// a table lock held through one would outlive our own close of it.
TEST_F(ProcessOnDisk, AStartedProgramHoldsNoneOfOurDescriptors) {
  Script("tools/hasfd", "[ -e \"/proc/$$/fd/$1\" ] && exit 3\nexit 0\n");
  const int fd = ::open(dir.Path("tools/exit").c_str(), O_RDONLY);
  ASSERT_GE(fd, 3);
  const base::StartResult ours = Run("C:\\TOOLS\\HASFD " + std::to_string(fd));
  const base::StartResult standard = Run("C:\\TOOLS\\HASFD 2");
  ::close(fd);
  ASSERT_TRUE(ours.Started()) << ours.message;
  EXPECT_EQ(ours.exitCode, 0);
  EXPECT_EQ(standard.exitCode, 3);  // the check sees the descriptors it is given
}

TEST(ProcessSettings, TheBuiltInTableCoversTheNamedPrograms) {
  const base::ProcessSettings s = base::DefaultProcessSettings();
  for (const char* name : {"calc", "OEFFNER.EXE", "start", "mailto"}) {
    const bool found = std::any_of(s.programs.begin(), s.programs.end(), [&](const base::ProgramMapping& m) {
      return base::SameProgramName(m.windowsName, name) && !m.command.empty();
    });
    EXPECT_TRUE(found) << name;
  }
  // The picture converter, the internet export and the barcode labels lie beside the program
  // that runs, as the build and the installation put them.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  for (const auto& [windowsName, file] : {std::pair{"C:\\TOV\\rastkonv.exe", "rastkonv"},
                                          std::pair{"TOVPCSQL.EXE", "tovpcsql"}, std::pair{"tovbarco.exe", "tovbarco"}}) {
    const auto beside = std::find_if(s.programs.begin(), s.programs.end(), [&](const base::ProgramMapping& m) {
      return base::SameProgramName(m.windowsName, windowsName);
    });
    ASSERT_NE(beside, s.programs.end()) << windowsName;
    EXPECT_EQ(beside->command, std::vector<std::string>{(self.parent_path() / file).string()});
  }
}

}  // namespace
