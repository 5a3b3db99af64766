// The customer programs of the main menu in tov, on SQLite and on the Firebird test server:
// the entries' captions from TOVKUPRO.MEN (the local file over the shared one), a program file
// chained into and back, an outside program started with its words, and the lines that start
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MenuInstallation.h"
#include "support/AwaitFile.h"

namespace {

namespace fs = std::filesystem;

class MenuCustomerPrograms : public kvtest::MenuInstallation {
protected:
  static std::string Entries() {
    std::string dumps;
    for (int n = 1; n <= 5; ++n) {
      const std::string entry = "hauptmenue___ml_kundenprogramme_" + std::to_string(n);
      dumps += "dump prop " + entry + " caption\ndump prop " + entry + " enabled\n";
    }
    return dumps + "dump prop hauptmenue___haupt_ml_kundenprogramme enabled\n";
  }
  static std::string Entry(int n, const std::string& caption, bool enabled) {
    const std::string entry = "prop hauptmenue___ml_kundenprogramme_" + std::to_string(n);
    return entry + " caption = " + caption + "\n" + entry + " enabled = " + (enabled ? "True" : "False") + "\n";
  }
};

// Only the local file's lines count; a key in any letter case at the start of its line, its
// caption as written; empty captions, keys with a blank before them and other lines enable
// nothing; of a key twice, the last line shows.
TEST_P(MenuCustomerPrograms, TheLocalFileCaptionsAndEnablesItsEntries) {
  Write("DATEN/TOVKUPRO.MEN", "BEZEICHNUNG1=Geteilt\r\nPROGRAMM1=KUNDE.JET\r\n");
  Write("LOKAL/TOVKUPRO.MEN", "bezeichnung2=  Preisliste drucken \r\nBEZEICHNUNG4=   \r\nBEZEICHNUNG5=Erst\r\n"
                              " BEZEICHNUNG3=Eingerückt\r\nBEZEICHNUNG1 =Blank\r\nBEZEICHNUNG6=Sechs\r\n"
                              "BEZEICHNUNG5=" + std::string(70, 'x') + "\r\n");
  const kvtest::ProgramRun run = RunMenu(Entries());
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Entry(1, "Kundenprogramm 1", false) + Entry(2, "Preisliste drucken", true) +
                            Entry(3, "Kundenprogramm 3", false) + Entry(4, "Kundenprogramm 4", false) +
                            Entry(5, std::string(60, 'x'), true) +
                            "prop hauptmenue___haupt_ml_kundenprogramme enabled = True\n");
}

// A program file of the shared directory is chained with the menu on the stack, and the
// return road captions the entries again.
TEST_P(MenuCustomerPrograms, AProgramFileIsChainedIntoAndBack) {
  fs::copy_file(KV_KUNDEN_JET, root + "/DATEN/KUNDE.JET");
  Write("DATEN/TOVKUPRO.MEN", "BEZEICHNUNG1=Kundenkartei\r\nPROGRAMM1=kunde.jet\r\n");
  const kvtest::ProgramRun run = RunMenu(
      "raise hauptmenue___ml_kundenprogramme_1 Click\ndump prop kunden_standin visible\ndump var v_woher1\n"
      "dump var v_alpha1\nclick kunden_standin___b_zurueck\ndump prop hauptmenue enabled\n"
      "dump prop hauptmenue___ml_kundenprogramme_1 caption\ndump var v_woher1\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop kunden_standin visible = True\nvar v_woher1 = HAUPTMEN\n"
                        "var v_alpha1 = C:\\\\DATEN\\\\KUNDE.JET.JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund\n"
                        "prop hauptmenue enabled = True\nprop hauptmenue___ml_kundenprogramme_1 caption = Kundenkartei\n"
                        "var v_woher1 = \n");
}

// An outside program starts with the words of its value in capitals, one argument each, and
// the menu stays; a line with neither ".JET" nor ".EXE" does nothing, an empty value gives way
// to the next line of its key, a missing program file is named, and one outside the shared
// directory is not loaded.
TEST_P(MenuCustomerPrograms, OutsideProgramsStartAndOtherLinesDoNothingOrSaySo) {
  const std::string record = root + "/LOKAL/gestartet.txt";
  Write("DATEN/rec.exe", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + record + ".neu\"\n"
                         "mv \"" + record + ".neu\" \"" + record + "\"\n");
  fs::permissions(root + "/DATEN/rec.exe", fs::perms::owner_all);
  fs::copy_file(KV_KUNDEN_JET, root + "/KUNDE.JET");
  Write("LOKAL/TOVKUPRO.MEN", "PROGRAMM1=NOTEPAD\r\nPROGRAMM2=\r\nPROGRAMM2=c:\\daten\\rec.exe /x eins;zwei\r\n"
                              "PROGRAMM2=C:\\DATEN\\ANDERS.EXE\r\nPROGRAMM3=Fehlt.jet\r\nPROGRAMM4=..\\KUNDE.JET\r\n");
  const kvtest::ProgramRun run =
      RunMenu("set var v_alpha1 vorher\nraise hauptmenue___ml_kundenprogramme_1 Click\nraise hauptmenue___ml_kundenprogramme_4 Click\n"
              "dump var v_alpha1\nraise hauptmenue___ml_kundenprogramme_3 Click\nraise hauptmenue___ml_kundenprogramme_2 Click\n"
              "dump var v_alpha1\ndump var v_woher1\ndump prop hauptmenue enabled\n"
              "dump prop hauptmenue___haupt_ml_kundenprogramme enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_alpha1 = vorher\n"
                        "message Information: Das Programm \"FEHLT\" ist in dieser Installation noch nicht vorhanden. -> OK\n"
                        "var v_alpha1 = C:\\\\DATEN\\\\REC.EXE /X EINS;ZWEI\nvar v_woher1 = \n"
                        "prop hauptmenue enabled = True\nprop hauptmenue___haupt_ml_kundenprogramme enabled = False\n");
  ASSERT_TRUE(kvtest::AwaitInFolder(root + "/LOKAL", [&] { return fs::exists(record); }));
  EXPECT_EQ(kvtest::InstalledFileText(record), "[/X][EINS;ZWEI]");
}

INSTANTIATE_TEST_SUITE_P(Drivers, MenuCustomerPrograms, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
