// Chaining and returning through the shared library: the main-menu stand-in calls A, A calls
// B, B returns to A and A to the main menu, each program file found in the working directory
// by the name the caller passes (v_alias is empty: the working directory).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

// Which program runs, the stack and what the chain left.
std::string ChainLook(const std::string& form) {
  return "dump prop " + form + " Caption\ndump var v_woher1\ndump var v_woher2\ndump var v_woher3\ndump var v_woher\n"
         "dump var v_jet\ndump prop gl_na_fenster Visible\n";
}

std::string ChainLookExpected(const std::string& form, const std::string& first, const std::string& second,
                              const std::string& woher) {
  return "prop " + form + " Caption = " + form + "\nvar v_woher1 = " + first + "\nvar v_woher2 = " + second +
         "\nvar v_woher3 = \nvar v_woher = " + woher +
         "\nvar v_jet = .JET DEFINITIONEN GL_NA_Fenster\nprop gl_na_fenster Visible = True\n";
}

TEST(LibraryChain, MainMenuToAToBAndBackAgain) {
  kvtest::ScratchDir dir;
  const std::filesystem::path programs = KV_KETTE_DIR;
  // The run starts with the main menu attached to kvkette; the return finds its program file.
  std::filesystem::copy_file(programs / "kette_hm.jet", dir / "hauptmen.jet");
  std::filesystem::copy_file(programs / "kette_a.jet", dir / "kette_a.jet");
  std::filesystem::copy_file(programs / "kette_b.jet", dir / "kette_b.jet");
  kvtest::RunOptions options;
  options.workingDir = dir.Path();
  const kvtest::ProgramRun run = kvtest::RunProgram(
      KV_KETTE,
      "click kette_hm___b_weiter\n" + ChainLook("kette_a") + "click kette_a___b_weiter\n" + ChainLook("kette_b") +
          "click kette_b___b_ende\n" + ChainLook("kette_a") + "click kette_a___b_ende\n" + ChainLook("kette_hm") +
          "click kette_hm___b_ende\n",
      options);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The loading notice shown before each chain is still there in the program reached.
  EXPECT_EQ(run.output, ChainLookExpected("kette_a", "HAUPTMEN", "", "HAUPTMEN") +
                            ChainLookExpected("kette_b", "HAUPTMEN", "KETTE_A", "KETTE_A") +
                            ChainLookExpected("kette_a", "HAUPTMEN", "", "KETTE_A") +
                            ChainLookExpected("kette_hm", "", "", "HAUPTMEN"));
}

}  // namespace
