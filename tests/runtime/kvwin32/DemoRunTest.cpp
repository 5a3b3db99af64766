// The demo as kvjet made it (build/bin/kvdemo with demo_a attached, demo_a.jet and demo_b.jet
// beside it), run offscreen and unattended: each program clicks its own button by its timer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct DemoRun {
  int status = -1;
  std::string steps;   // what the programs noted
  std::string errors;  // what the error box showed
  std::vector<std::string> leftovers;
};

DemoRun RunDemo(const kvtest::ScratchDir& scratch, const std::string& program) {
  const std::string tmp = scratch.MakeDir("tmp");
  const std::string command = "env QT_QPA_PLATFORM=offscreen TMPDIR=" + tmp + " KV_DEMO_AUTO=" +
                              scratch.Path("schritte") + " KV_ERROR_BOX_LOG=" + scratch.Path("fehler") +
                              " timeout 60 " + program + " >/dev/null 2>&1";
  DemoRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.steps = kvtest::ScratchDir::Read(scratch.Path("schritte"));
  run.errors = kvtest::ScratchDir::Read(scratch.Path("fehler"));
  for (const auto& entry : fs::recursive_directory_iterator(tmp))
    if (entry.is_regular_file()) run.leftovers.push_back(entry.path().string());
  return run;
}

TEST(DemoRun, ChainsAToBAndBackKeepingTheNamedVariablesAndLeavesNoTemporaryFile) {
  kvtest::ScratchDir scratch;
  const DemoRun run = RunDemo(scratch, KV_KVDEMO);
  EXPECT_EQ(run.status, 0) << run.errors;
  // B reads the greeting, the round and the caller that A left in the kept definitions form;
  // back in A the round counts on from there.
  EXPECT_EQ(run.steps,
            "A runde=1\nA ende\nB gruss=Grüße von Programm A runde=1 woher=demo_a\nA runde=2\nA ende\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.leftovers.empty()) << run.leftovers.front();
}

TEST(DemoRun, ChainToAMissingProgramFileEndsWithTheErrorAndANonZeroStatus) {
  // A copy of the executable without demo_b.jet beside it.
  kvtest::ScratchDir scratch;
  const std::string copy = scratch.Path("kvdemo");
  fs::copy_file(KV_KVDEMO, copy);
  const DemoRun run = RunDemo(scratch, copy);
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.steps, "A runde=1\nA ende\n");
  EXPECT_NE(run.errors.find("demo_b.jet"), std::string::npos) << run.errors;
}

}  // namespace
