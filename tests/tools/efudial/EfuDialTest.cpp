// The dialler: its rules as tables, and efudial itself started as EFU_DIAL.EXE in a scratch
// installation's shared directory, with the installation's Windows directory windows/: the
// settings it writes, its pid file taken over from a dead dialler, refused to a second one and
// removed at SIGTERM, and numbers dialled through a recording stub command.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DialRules.h"
#include "support/AwaitFile.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(DialRules, OnlyDigitsCommasAndPointsAreDialled) {
  const struct {
    const char* number;
    bool dialled;
  } cases[] = {{"07114711", true}, {"0711,4711", true}, {"0.711", true}, {"", false},     {"0711 4711", false},
               {"0711;rm", false}, {"+49711", false},   {"0711\t1", false}, {"abc", false}, {"0711\xB2", false}};
  for (const auto& c : cases) EXPECT_EQ(efudial::DiallableNumber(c.number), c.dialled) << c.number;
}

TEST(DialRules, TheFirstLineWithoutItsEnd) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {{"0711\r\n112\r\n", "0711"}, {"0711\n", "0711"}, {"0711", "0711"}, {"", ""}, {"\r\n0711", ""}};
  for (const auto& c : cases) EXPECT_EQ(efudial::FirstLine(c.text), c.line) << c.text;
}

TEST(DialRules, TheCommandKeyInAnyCaseAndTheDefaultWithoutIt) {
  const struct {
    const char* settings;
    const char* command;
  } cases[] = {{"COMMAND=wahl {nummer}\r\n", "wahl {nummer}"},
               {"; note\ncommand=wahl --now {nummer}\n", "wahl --now {nummer}"},
               {" COMMAND=eingerueckt\nCOMMAND=  \n", efudial::kDefaultCommand},
               {"", efudial::kDefaultCommand},
               {"COMMAND=erst\nCOMMAND=zweit\n", "erst"}};
  for (const auto& c : cases) EXPECT_EQ(efudial::SettingsCommand(c.settings), c.command) << c.settings;
  EXPECT_EQ(efudial::SettingsCommand(efudial::DefaultSettings()), efudial::kDefaultCommand);
}

// Each word one argument, the number put in wherever it is named, nothing a shell would read.
TEST(DialRules, TheNumberGoesIntoTheCommandsWords) {
  const struct {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {{"xdg-open tel:{nummer}", {"xdg-open", "tel:0711"}},
               {"wahl \"a b\" {nummer}{nummer}", {"wahl", "a b", "07110711"}},
               {"wahl $(rm) ; {nummer}", {"wahl", "$(rm)", ";", "0711"}},
               {"", {}}};
  for (const auto& c : cases) EXPECT_EQ(efudial::DialArguments(c.command, "0711"), c.words) << c.command;
}

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Dialler : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(windows);
    fs::create_directories(root + "/TOVDATEN");
    fs::create_symlink(KV_EFUDIAL, dialler);
    const std::string log = root + "/gewaehlt.log";
    Write(stub, "#!/bin/sh\nline=\"\"\nfor a in \"$@\"; do line=\"$line[$a]\"; done\nprintf '%s\\n' \"$line\" >> \"" + log +
                    "\"\n");
    fs::permissions(stub, fs::perms::owner_all);
  }
  void TearDown() override {
    for (pid_t pid : started) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path + ".neu", std::ios::binary) << text;
    fs::rename(path + ".neu", path);
  }
  pid_t Start() {
    std::vector<std::string> words = {dialler};
    std::vector<char*> argv = {words[0].data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    started.push_back(pid);
    return pid;
  }
  // Waits for the end of a started dialler; its exit status.
  int Ended(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(started, pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Await(const std::function<bool()>& done) { return kvtest::AwaitInFolder(windows, done); }
  bool AwaitLog(std::size_t lines) {
    return kvtest::AwaitInFolder(root, [&] { return kvtest::FinishedLogLines(root + "/gewaehlt.log").size() >= lines; });
  }
  std::string RunFile() const { return Text(windows + "/EFU_DIAL.RUN"); }

  kvtest::ScratchDir scratch;
  const std::string root = scratch.Path();
  const std::string windows = root + "/windows";
  const std::string dialler = root + "/TOVDATEN/EFU_DIAL.EXE";
  const std::string stub = root + "/waehle";
  std::vector<pid_t> started;
};

// A pid file of a dialler that has ended is taken over; the missing settings file is
// written; SIGTERM ends the dialler and removes the pid file.
TEST_F(Dialler, TakesAStalePidFileOverWritesItsSettingsAndCleansUpAtSigterm) {
  pid_t gone = 0;
  char truth[] = "/bin/true";
  char* argv[] = {truth, nullptr};
  ASSERT_EQ(posix_spawn(&gone, truth, nullptr, nullptr, argv, environ), 0);
  waitpid(gone, nullptr, 0);
  Write(windows + "/efu_dial.run", std::to_string(gone) + "\r\n");
  const pid_t pid = Start();
  const std::string mine = std::to_string(pid) + "\r\n";
  // The settings file may be seen between its creation and its write.
  Await([&] { return Text(windows + "/efu_dial.run") == mine && Text(windows + "/EFU_DIAL.INI") == efudial::DefaultSettings(); });
  ASSERT_EQ(Text(windows + "/efu_dial.run"), mine);
  EXPECT_FALSE(fs::exists(windows + "/EFU_DIAL.RUN"));  // the file as it was spelt is the one kept
  EXPECT_EQ(Text(windows + "/EFU_DIAL.INI"), efudial::DefaultSettings());
  kill(pid, SIGTERM);
  EXPECT_EQ(Ended(pid), 0);
  EXPECT_FALSE(fs::exists(windows + "/efu_dial.run"));
}

// A second start while one runs ends at once and leaves the first one's pid file; numbers are
// dialled once each and their file deleted; a file with anything but a number is deleted
// unread.
TEST_F(Dialler, DialsNumbersThroughItsCommandAndRefusesEverythingElse) {
  Write(windows + "/EFU_DIAL.INI", "COMMAND=" + stub + " {nummer} \"a b\"\r\n");
  const pid_t pid = Start();
  ASSERT_TRUE(Await([&] { return RunFile() == std::to_string(pid) + "\r\n"; }));
  const pid_t second = Start();
  EXPECT_EQ(Ended(second), 0);
  EXPECT_EQ(RunFile(), std::to_string(pid) + "\r\n");

  const std::string numbers = windows + "/TOVDIAL.NR";
  for (const char* text : {"0711,4711.9\r\n112\r\n", "0711;rm -rf /\r\n", "0711 4711\r\n", "110\r\n"}) {
    Write(numbers, text);
    ASSERT_TRUE(Await([&] { return !fs::exists(numbers); })) << text;
  }
  ASSERT_TRUE(AwaitLog(2));
  EXPECT_EQ(kvtest::FinishedLogLines(root + "/gewaehlt.log"),
            (std::vector<std::string>{"[0711,4711.9][a b]", "[110][a b]"}));
  kill(pid, SIGTERM);
  EXPECT_EQ(Ended(pid), 0);
  EXPECT_FALSE(fs::exists(windows + "/EFU_DIAL.RUN"));
}

}  // namespace
