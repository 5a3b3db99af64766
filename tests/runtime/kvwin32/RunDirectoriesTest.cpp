// What a start of the run-time does with the directories around it: the directory of a run
// killed with SIGKILL goes at the next start while a live run's and another user's stay,
// and a start without XDG_RUNTIME_DIR gets a private one instead of the toolkit's warning.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> RunDirectories(const std::string& tmp) {
  std::set<std::string> dirs;
  for (const auto& entry : fs::directory_iterator(tmp))
    if (fs::exists(entry.path() / ".kv4-lauf")) dirs.insert(entry.path().string());
  return dirs;
}

// kvdemo, which waits for a person in its message loop, with TMPDIR at tmp; returns once
// its run directory is there.
struct Demo {
  pid_t pid = 0;
  std::string dir;
};

Demo StartDemo(const std::string& tmp) {
  const std::set<std::string> before = RunDirectories(tmp);
  std::string tmpdir = "TMPDIR=" + tmp, platform = "QT_QPA_PLATFORM=offscreen", program = KV_KVDEMO;
  char* argv[] = {program.data(), nullptr};
  char* env[] = {tmpdir.data(), platform.data(), nullptr};
  posix_spawn_file_actions_t quiet;  // the offscreen toolkit's notices are not this test's
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Demo demo;
  EXPECT_EQ(posix_spawn(&demo.pid, program.c_str(), &quiet, nullptr, argv, env), 0);
  posix_spawn_file_actions_destroy(&quiet);
  for (int i = 0; i < 2400 && demo.dir.empty(); ++i) {
    for (const std::string& dir : RunDirectories(tmp))
      if (!before.contains(dir)) demo.dir = dir;
    if (demo.dir.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(demo.dir.empty()) << "kvdemo made no run directory";
  return demo;
}

void Kill(const Demo& demo) {
  kill(demo.pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(demo.pid, &status, 0), demo.pid);
}

TEST(RunDirectories, TheNextStartRemovesTheDirectoryOfAKilledRunOnly) {
  kvtest::ScratchDir scratch;
  const std::string tmp = scratch.MakeDir("tmp");
  const Demo killed = StartDemo(tmp);
  const Demo live = StartDemo(tmp);
  Kill(killed);
  ASSERT_TRUE(fs::is_directory(killed.dir));
  // Another user's directory of that killed run: not ours to remove.
  const std::string foreign = tmp + "/kv4-fremd1";
  const bool root = geteuid() == 0;
  if (root) {
    fs::copy(killed.dir, foreign, fs::copy_options::recursive);
    for (const fs::path& p : {fs::path(foreign), fs::path(foreign) / ".kv4-lauf"})
      EXPECT_EQ(lchown(p.c_str(), 65534, 65534), 0);
  }

  kvtest::RunOptions options;
  options.tempDir = tmp;
  options.environment = {{"KV_TEST_DIR", KV_CHAIN_DIR}, {"KV_TEST_LOG", scratch.Path("log")}};
  const kvtest::ProgramRun next = kvtest::RunProgram(KV_KVCHAIN, "", options);
  EXPECT_EQ(next.status, 0) << next.errors;
  EXPECT_FALSE(fs::exists(killed.dir));
  EXPECT_TRUE(fs::is_directory(live.dir));
  if (root) {
    EXPECT_TRUE(fs::exists(foreign + "/.kv4-lauf"));
  }
  Kill(live);
}

TEST(RunDirectories, AStartWithoutXdgRuntimeDirGetsAPrivateOneAndNoWarning) {
  kvtest::ScratchDir scratch;
  kvtest::RunOptions options;
  options.tempDir = scratch.MakeDir("tmp");
  options.environment = {
      {"XDG_RUNTIME_DIR", ""}, {"KV_TEST_DIR", KV_CHAIN_DIR}, {"KV_TEST_LOG", scratch.Path("log")}};
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_KVCHAIN, "", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << run.errors;
  struct stat st;
  const std::string dir = options.tempDir + "/kv4-runtime-" + std::to_string(geteuid());
  ASSERT_EQ(lstat(dir.c_str(), &st), 0) << dir;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
