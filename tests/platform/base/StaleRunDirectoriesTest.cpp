// A run killed before its end leaves its directory; the next run's sweep removes it, and only
// it: a live run's, another user's and what is no run directory stay.
#include "base/TempFiles.h"

#include "InChild.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A process that made its run directory under tmp and waits until it is killed.
struct LiveRun {
  pid_t pid = 0;
  std::string dir;
};

LiveRun StartRun(const std::string& tmp) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("TMPDIR", tmp.c_str(), 1);
    const std::string dir = base::RunTempDirectory();
    if (write(fds[1], dir.data(), dir.size()) < 0) _exit(3);
    close(fds[1]);
    for (;;) pause();
  }
  close(fds[1]);
  char buf[512];
  const ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  return {pid, std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0)};
}

void Kill(const LiveRun& run) {
  kill(run.pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(run.pid, &status, 0), run.pid);
}

void Sweep(const std::string& tmp) {
  kvtest::InChild([&] {
    setenv("TMPDIR", tmp.c_str(), 1);
    base::RemoveStaleRunDirectories();
    return std::string();
  });
}

std::vector<std::string> Fields(const std::string& ownerFile) {
  std::istringstream in(kvtest::ScratchDir::Read(ownerFile));
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
  return line + "\n";
}

TEST(StaleRunDirectories, AKilledRunsDirectoryGoesAndALiveRunsStays) {
  kvtest::ScratchDir tmp;
  const LiveRun killed = StartRun(tmp.Path());
  const LiveRun live = StartRun(tmp.Path());
  ASSERT_TRUE(fs::is_directory(killed.dir) && fs::is_directory(live.dir));
  tmp.Write(fs::path(killed.dir).filename().string() + "/modul.tmp", "bytes of a module");
  Kill(killed);
  ASSERT_TRUE(fs::exists(killed.dir));  // no exit hook ran

  Sweep(tmp.Path());
  EXPECT_FALSE(fs::exists(killed.dir));
  EXPECT_TRUE(fs::is_directory(live.dir));
  Kill(live);
}

// Directories made to look like runs: each named by the owner file of a real one, changed.
TEST(StaleRunDirectories, OnlyTheUsersOwnDirectoriesOfRunsThatAreGoneAreRemoved) {
  kvtest::ScratchDir tmp;
  const LiveRun live = StartRun(tmp.Path());
  const std::vector<std::string> own = Fields(live.dir + "/.kv4-lauf");
  ASSERT_EQ(own.size(), 4u);  // pid, start time, boot id, pid namespace
  const LiveRun gone = StartRun(tmp.Path());
  Kill(gone);
  const std::string deadPid = std::to_string(gone.pid);
  const std::string nextTick = std::to_string(std::stoull(own[1]) + 1);

  struct Case {
    const char* name;
    std::vector<std::string> owner;  // empty: no owner file
    bool removed;
  };
  const std::vector<Case> cases = {
      {"kv4-dead01", {deadPid, own[1], own[2], own[3]}, true},
      {"kv4-reused", {own[0], nextTick, own[2], own[3]}, true},  // the live pid, started later
      {"kv4-booted", {own[0], own[1], "ein-anderer-start", own[3]}, true},
      {"kv4-living", own, false},
      {"kv4-ns0001", {deadPid, own[1], own[2], "pid:[1]"}, false},  // cannot be seen from here
      {"kv4-nofile", {}, false},
      {"kv4-broken", {"zwölf"}, false},
      {"andere-tot", {deadPid, own[1], own[2], own[3]}, false},  // not of this kind
  };
  for (const Case& c : cases) {
    tmp.MakeDir(c.name);
    if (!c.owner.empty()) tmp.Write(std::string(c.name) + "/.kv4-lauf", Join(c.owner));
  }
  // Another user's directory of a dead run, and a link to a dead run's directory elsewhere.
  const bool root = geteuid() == 0;
  if (root) {
    tmp.Write("kv4-fremd1/.kv4-lauf", Join({deadPid, own[1], own[2], own[3]}));
    fs::path foreign = tmp / "kv4-fremd1";
    EXPECT_EQ(lchown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_EQ(lchown((foreign / ".kv4-lauf").c_str(), 65534, 65534), 0);
  }
  kvtest::ScratchDir elsewhere;
  elsewhere.Write("kv4-target/.kv4-lauf", Join({deadPid, own[1], own[2], own[3]}));
  fs::create_directory_symlink(elsewhere / "kv4-target", tmp / "kv4-link01");

  Sweep(tmp.Path());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(tmp / c.name), !c.removed) << c.name;
  if (root) {
    EXPECT_TRUE(fs::exists(tmp / "kv4-fremd1/.kv4-lauf"));
  }
  EXPECT_TRUE(fs::is_symlink(tmp / "kv4-link01"));
  EXPECT_TRUE(fs::exists(elsewhere / "kv4-target/.kv4-lauf"));
  EXPECT_TRUE(fs::is_directory(live.dir));
  Kill(live);
}

}  // namespace
