// tovmasterhash: the MASTER_HASH line for tovlogin.cfg from a password typed twice, on a
// terminal without echo or from standard input; the line's string admits that password
// through the library's password function, and the password shows nowhere.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/Cp1252.h"
#include "install/MasterHash.h"
#include "library/Password.h"
#include "support/ScratchDir.h"

namespace {

struct HashRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// The tool with the bytes as its standard input, which is then no terminal, run in the
// scratch directory (where an installation's login file would stand).
HashRun RunWithInput(const kvtest::ScratchDir& scratch, const std::string& input) {
  scratch.Write("ein", input);
  const std::string command = "cd '" + scratch.Path() + "' && '" + KV_MASTERHASH_TOOL + "' <'" + scratch.Path("ein") +
                              "' >'" + scratch.Path("aus") + "' 2>'" + scratch.Path("fehler") + "'";
  const int raw = std::system(command.c_str());
  HashRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.output = kvtest::ScratchDir::Read(scratch.Path("aus"));
  run.errors = kvtest::ScratchDir::Read(scratch.Path("fehler"));
  return run;
}

std::string HashOf(const std::string& line) {
  const std::string key = "MASTER_HASH=";
  if (line.compare(0, key.size(), key) != 0 || line.back() != '\n') return {};
  return line.substr(key.size(), line.size() - key.size() - 1);
}

TEST(MasterHash, FromStandardInputItPrintsOneLineWhoseStringAdmitsThePassword) {
  kvtest::ScratchDir scratch;
  const HashRun run = RunWithInput(scratch, "Geheim Wort 7\nGeheim Wort 7\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");  // no prompts without a terminal
  const std::string hash = HashOf(run.output);
  ASSERT_TRUE(kvmod::IsPasswordHash(hash)) << run.output;
  const kvmod::PasswordCheck check = kvmod::VerifyPassword(hash, "Geheim Wort 7");
  EXPECT_TRUE(check.ok);
  EXPECT_FALSE(check.needsRehash);
  EXPECT_FALSE(kvmod::VerifyPassword(hash, "Geheim Wort").ok);
  EXPECT_EQ(run.output.find("Geheim"), std::string::npos);
}

// The hash has the cost of the installation it runs in, as the login's would; a file the
// run-time would not read, or a cost out of bounds, gives the default and says so.
TEST(MasterHash, TheHashHasTheCostOfTheLoginFileItRunsBeside) {
  struct Case {
    const char* lines;
    mode_t mode;
    const char* prefix;
    const char* notice;
  };
  for (const Case c : {Case{"PASSWORD_PASSES=1\nPASSWORD_MEMORY=8\n", 0600, "$argon2id$v=19$m=8,t=1,p=1$", ""},
                       Case{"PASSWORD_PASSES=2\nPASSWORD_MEMORY=16\n", 0600, "$argon2id$v=19$m=16,t=2,p=1$", ""},
                       Case{"PASSWORD_PASSES=\nPASSWORD_MEMORY=\n", 0600, "$argon2id$v=19$m=32768,t=3,p=1$", ""},
                       Case{"PASSWORD_PASSES=1\nPASSWORD_MEMORY=8\n", 0644, "$argon2id$v=19$m=32768,t=3,p=1$",
                            "und wird nicht gelesen"},
                       Case{"PASSWORD_PASSES=1\nPASSWORD_MEMORY=4\n", 0600, "$argon2id$v=19$m=32768,t=3,p=1$",
                            "PASSWORD_MEMORY (8 bis 1048576 KiB) ist unzul"}}) {
    SCOPED_TRACE(c.lines);
    kvtest::ScratchDir scratch;
    ASSERT_EQ(chmod(scratch.Write("tovlogin.cfg", c.lines).c_str(), c.mode), 0);
    const HashRun run = RunWithInput(scratch, "Geheim Wort 7\nGeheim Wort 7\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string hash = HashOf(run.output);
    EXPECT_EQ(hash.rfind(c.prefix, 0), 0u) << hash;
    EXPECT_TRUE(kvmod::VerifyPassword(hash, "Geheim Wort 7").ok);
    if (*c.notice == '\0') EXPECT_EQ(run.errors, "");
    else EXPECT_NE(run.errors.find(c.notice), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Geheim"), std::string::npos) << run.errors;
  }
}

// The login form hands the module Windows-1252 bytes, so a typed UTF-8 umlaut is hashed as one.
TEST(MasterHash, AnUmlautIsHashedAsTheLoginFormHandsItOverAndCrLfLinesCount) {
  kvtest::ScratchDir scratch;
  const HashRun run = RunWithInput(scratch, kvtest::U8(u8"Müller\r\nMüller\r\n"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string hash = HashOf(run.output);
  EXPECT_TRUE(kvmod::VerifyPassword(hash, "M\xFCller").ok) << run.output;
  EXPECT_FALSE(kvmod::VerifyPassword(hash, kvtest::U8(u8"Müller")).ok);
}

TEST(MasterHash, WhatCannotBeAMasterPasswordGivesAGermanErrorAndNoLine) {
  struct Case {
    const char* input;
    const char* error;
  };
  const Case cases[] = {
      {"eins\nzwei\n", "Die beiden Eingaben stimmen nicht überein."},
      {"eins\neins2\n", "Die beiden Eingaben stimmen nicht überein."},
      {"\n\n", "Ein leeres Passwort lässt niemanden ein."},
      {"nur einmal\n", "Das Passwort muss zweimal eingegeben werden."},
      {"", "Das Passwort muss zweimal eingegeben werden."},
      {"\xD0\x96\xD1\x83\xD0\xBA\n\xD0\x96\xD1\x83\xD0\xBA\n", "Das Passwort enthält Zeichen, die das Anmeldeformular nicht kennt (nur Windows-1252)."},
      {"\xFF\xFE\n\xFF\xFE\n", "Das Passwort enthält Zeichen, die das Anmeldeformular nicht kennt (nur Windows-1252)."},
  };
  kvtest::ScratchDir scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const HashRun run = RunWithInput(scratch, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, base::Cp1252ToUtf8(std::string("tovmasterhash: ") + c.error + "\n"));
  }
  // An argument is refused: the password has no place on a command line.
  const int raw = std::system((std::string("'") + KV_MASTERHASH_TOOL + "' geheim </dev/null 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2);
}

TEST(MasterHash, TheLineIsMadeOnlyOfTwoEqualNonEmptyInputs) {
  EXPECT_EQ(kv::install::MakeMasterHashLine("a", "b").line, "");
  EXPECT_EQ(kv::install::MakeMasterHashLine("", "").line, "");
  const kv::install::MasterHashResult made = kv::install::MakeMasterHashLine("x", "x");
  EXPECT_EQ(made.error, "");
  EXPECT_TRUE(kvmod::VerifyPassword(made.line.substr(made.line.find('=') + 1), "x").ok);
}

// What the terminal shows until it holds the text (empty: until the tool ends and closes it);
// false when the tool ended first.
bool ReadUntil(int master, std::string& shown, const std::string& text) {
  while (text.empty() || shown.find(text) == std::string::npos) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 60'000) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO: the tool ended and closed the terminal
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST(MasterHash, OnATerminalItAsksTwiceAndNeverEchoesThePassword) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(KV_MASTERHASH_TOOL, "tovmasterhash", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  const std::string typed = "Tasten!Wort";
  EXPECT_TRUE(ReadUntil(master, shown, "Master-Passwort: ")) << shown;
  EXPECT_EQ(write(master, (typed + "\n").data(), typed.size() + 1), static_cast<ssize_t>(typed.size() + 1));
  EXPECT_TRUE(ReadUntil(master, shown, "Master-Passwort wiederholen: ")) << shown;
  EXPECT_EQ(write(master, (typed + "\n").data(), typed.size() + 1), static_cast<ssize_t>(typed.size() + 1));
  ReadUntil(master, shown, "");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_EQ(shown.find(typed), std::string::npos) << shown;
  const std::size_t at = shown.find("MASTER_HASH=");
  ASSERT_NE(at, std::string::npos) << shown;
  const std::string line = shown.substr(at, shown.find('\r', at) - at);
  EXPECT_TRUE(kvmod::VerifyPassword(line.substr(line.find('=') + 1), typed).ok) << line;
}

}  // namespace
