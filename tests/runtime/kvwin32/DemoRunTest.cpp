// The demo as kvjet made it (build/bin/kvdemo with demo_a attached, demo_a.jet and demo_b.jet
// beside it), driven by the test driver. Its transcripts are golden files under
// tests/modules/demo_a; here what they cannot show: the run's temporary directory and a
// chain to a program file that is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesUnder(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  return files;
}

TEST(DemoRun, ChainsAToBAndBackAndLeavesNoTemporaryFile) {
  kvtest::ScratchDir scratch;
  kvtest::RunOptions options;
  options.tempDir = scratch.MakeDir("tmp");
  const kvtest::ProgramRun run = kvtest::RunProgram(KV_KVDEMO,
                                                    "click demo_a___b_weiter\n"
                                                    "click demo_b___b_zurueck\n"
                                                    "dump var v_runde\n"
                                                    "click demo_a___b_ende\n",
                                                    options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_runde = 2\n");
  const std::vector<std::string> leftovers = FilesUnder(options.tempDir);
  EXPECT_TRUE(leftovers.empty()) << leftovers.front();
}

TEST(DemoRun, ChainToAMissingProgramFileEndsWithTheErrorAndANonZeroStatus) {
  // A copy of the executable without demo_b.jet beside it.
  kvtest::ScratchDir scratch;
  const std::string copy = scratch.Path("kvdemo");
  fs::copy_file(KV_KVDEMO, copy);
  fs::permissions(copy, fs::perms::owner_all);
  const kvtest::ProgramRun run = kvtest::RunProgram(copy, "click demo_a___b_weiter\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("demo_b.jet"), std::string::npos) << run.output << run.errors;
}

}  // namespace
