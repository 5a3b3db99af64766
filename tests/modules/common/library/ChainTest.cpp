// Chaining and returning through the shared library in an installation on each driver: the
// main-menu stand-in (the installation's tov, "HAUPTMEN") starts the system, calls A, A calls
// B, B returns to A and A to the main menu, each program file found in the shared directory
// C:\DATEN by the name the caller passes. Each program keeps in v_alpha4 what the notice
// window showed right after its gl_opendatabase.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

class LibraryChain : public libtest::LibraryInstallation {
protected:
  void SetUp() override {
    if (!Install(KV_KETTE)) return;
    const std::filesystem::path programs = KV_KETTE_DIR;
    // The return to the main menu finds its program file as an installation has it.
    std::filesystem::copy_file(programs / "kette_hm.jet", root + "/DATEN/hauptmen.jet");
    std::filesystem::copy_file(programs / "kette_a.jet", root + "/DATEN/kette_a.jet");
    std::filesystem::copy_file(programs / "kette_b.jet", root + "/DATEN/kette_b.jet");
  }

  // The notice right after the program's gl_opendatabase: an SQL installation's shows its
  // login text; a Paradox one keeps the loading notice of the chain, or none at the start.
  std::string NoticeAtStart(bool chained) const {
    if (Sql()) return "sichtbar: Datenbankanmeldung.... ";
    return chained ? "sichtbar: Programm wird geladen, einen Moment.... "
                   : "verborgen: Öffne Datenbanken, bitte warten.... ";
  }
};

const char* const kFiles[] = {"kunden_datei", "partner_datei", "druckfeld_datei", "plz_datei"};

// Which program runs, the stack, what the chain left and the files open.
std::string ChainLook(const std::string& form) {
  std::string script = "dump prop " + form +
                       " Caption\ndump var v_woher1\ndump var v_woher2\ndump var v_woher3\ndump var v_woher\n"
                       "dump var v_jet\ndump var v_alpha4\ndump prop gl_na_fenster Visible\n";
  for (const char* file : kFiles) script += std::string("dump prop ") + file + " active\n";
  return script;
}

std::string ChainLookExpected(const std::string& form, const std::string& first, const std::string& second,
                              const std::string& woher, const std::string& jet, const std::string& notice) {
  std::string lines = "prop " + form + " Caption = " + form + "\nvar v_woher1 = " + first + "\nvar v_woher2 = " +
                      second + "\nvar v_woher3 = \nvar v_woher = " + woher + "\nvar v_jet = " + jet +
                      "\nvar v_alpha4 = " + notice + "\nprop gl_na_fenster Visible = " +
                      (notice.starts_with("sichtbar") ? "True" : "False") + "\n";
  // PLZ_Datei only gets its alias.
  for (const std::string file : kFiles)
    lines += "prop " + file + " active = " + (file == "plz_datei" ? "False" : "True") + "\n";
  return lines;
}

TEST_P(LibraryChain, MainMenuToAToBAndBackAgain) {
  const kvtest::ProgramRun run =
      Run(ChainLook("kette_hm") + "click kette_hm___b_weiter\n" + ChainLook("kette_a") + "click kette_a___b_weiter\n" +
          ChainLook("kette_b") + "click kette_b___b_ende\n" + ChainLook("kette_a") + "click kette_a___b_ende\n" +
          ChainLook("kette_hm") + "click kette_hm___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  // The main menu keeps its background form; the loading notice shown before each chain is
  // still there in the program reached.
  const std::string jet = ".JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund";
  EXPECT_EQ(run.output, ChainLookExpected("kette_hm", "", "", "", ".JET DEFINITIONEN", NoticeAtStart(false)) +
                            ChainLookExpected("kette_a", "HAUPTMEN", "", "HAUPTMEN", jet, NoticeAtStart(true)) +
                            ChainLookExpected("kette_b", "HAUPTMEN", "KETTE_A", "KETTE_A", jet, NoticeAtStart(true)) +
                            ChainLookExpected("kette_a", "HAUPTMEN", "", "KETTE_A", jet, NoticeAtStart(true)) +
                            ChainLookExpected("kette_hm", "", "", "HAUPTMEN", jet, NoticeAtStart(true)));
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibraryChain, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
