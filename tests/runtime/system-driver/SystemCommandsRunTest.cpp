// The System commands in a real run: kvsysdrv (kvwin32 with the program "sysdrv" attached),
// driven by test scripts. Its buttons issue the commands through SetProperty("Befehl", ...)
// and note handles, tick counts and values in named variables; the engine session is the
// run's own, opened from the configuration the test writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AnsiCase.h"
#include "db/Session.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "vcl/TextForm.h"

namespace {

using kvtest::ProgramRun;

// Googletest builds a new fixture for each test, so every test starts with its own scratch
// directory, its own engine configuration and no table. What a test needs on disk must be written
// before it calls Run, because the script can only reach it through the started program.
class SystemCommandsRun : public ::testing::Test {
protected:
  SystemCommandsRun() {
    scratch.MakeDir("daten");
    scratch.MakeDir("privat");
    // The configuration names its private directory and the sqlite database by the relative names
    // of the two directories made just above. Write hands back the path of the file, which goes
    // straight into the environment variable of the run.
    options.environment = {{"KV_ENGINE_CONFIG", scratch.Write("kvdb.cfg", "PRIVATEDIR=privat\n"
                                                                          "[TESTDB]\n"
                                                                          "DRIVER=sqlite\n"
                                                                          "PATH=daten\n")}};
  }

  // The script is one command per line. The result carries the exit status, the transcript of the
  // dump commands and of error boxes in output, and the log in errors.
  ProgramRun Run(const std::string& script) { return kvtest::RunProgram(KV_SYSDRV, script, options); }

  // The table the program's data file "Auftrag" writes into, made before the run.
  void CreateOrders() {
    // Loads the same file the run is given, so the alias TESTDB means the same database here and
    // in the program.
    db::EngineConfig config = db::EngineConfig::Load(scratch.Path("kvdb.cfg"));
    // The session is local: it is destroyed on return, before the test starts the program on the
    // same database.
    db::Session session(config);
    db::TableDef def;
    def.name = "AUFTRAG";
    def.fields = {{"NR", db::ftInteger}, {"KUNDE", db::ftString, 20}};
    db::IndexDef primary;
    // NR is a unique key, so the table can hold NR 1 only once, and a row left over from a
    // rollback could not go unnoticed beside a second one.
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    session.OpenDatabase("TESTDB").CreateTable(def);
  }

  kvtest::ScratchDir scratch;
  kvtest::RunOptions options;
};

TEST_F(SystemCommandsRun, DeleteNullsTheModulesHandlesAndLoadBringsTheSameValuesBack) {
  // The edit comes before the delete, so "geändert" can only come back if the value outlives the
  // form. The second round uses another text, "zweimal", to show that the load returns the latest
  // value and not the one kept from the first round.
  const ProgramRun run = Run("set text bericht___b_text geändert\n"
                             "click sys_main___b_loesche\n"
                             "dump var v_bericht_da\n"
                             "dump var v_text_da\n"
                             "click sys_main___b_lade\n"
                             "dump var v_bericht_da\n"
                             "dump var v_text_da\n"
                             "dump var v_text\n"
                             "dump prop bericht___b_text Left\n"
                             "dump prop bericht Caption\n"
                             "set text bericht___b_text zweimal\n"
                             "click sys_main___b_loesche\n"
                             "dump var v_bericht_da\n"
                             "click sys_main___b_lade\n"
                             "dump var v_bericht_da\n"
                             "dump var v_text\n"
                             "click sys_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_bericht_da = Falsch\n"
            "var v_text_da = Falsch\n"
            "var v_bericht_da = Wahr\n"
            "var v_text_da = Wahr\n"
            "var v_text = geändert\n"
            "prop bericht___b_text Left = 12\n"
            "prop bericht Caption = Bericht\n"
            "var v_bericht_da = Falsch\n"
            "var v_bericht_da = Wahr\n"
            "var v_text = zweimal\n");
}

TEST_F(SystemCommandsRun, AMissingModelOrAnUnknownCommandShowsTheErrorBoxAndTheRunGoesOn) {
  // The first command is known but names no model, the second is not known at all. The final load
  // shows that the buttons still work after both error boxes.
  const ProgramRun run = Run("set var v_befehl Lösche gibtsnicht\n"
                             "click sys_main___b_befehl\n"
                             "set var v_befehl Hüpfe hoch\n"
                             "click sys_main___b_befehl\n"
                             "click sys_main___b_lade\n"
                             "dump var v_bericht_da\n");
  // A failed command does not change the exit status; it appears only as an "error:" line in the
  // transcript. The unknown command is reported in capitals, umlaut included, while the model name
  // keeps its spelling.
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "error: Modellformular \"gibtsnicht\" nicht gefunden\n"
            "error: Befehl \"HÜPFE\" unbekannt\n"
            "var v_bericht_da = Wahr\n");
}

TEST_F(SystemCommandsRun, CopyModelMakesASecondFormWithTheValuesOfTheFirst) {
  // The text of the first form changes again after the copy. The second dump of the copy still
  // reads "Vorlage", so the two forms share no value.
  const ProgramRun run = Run("set text bericht___b_text Vorlage\n"
                             "click sys_main___b_kopie\n"
                             "dump var v_kopie_da\n"
                             "dump var v_bericht_da\n"
                             "dump prop kopie___b_text Text\n"
                             "set text bericht___b_text Original\n"
                             "dump prop kopie___b_text Text\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_kopie_da = Wahr\n"
            "var v_bericht_da = Wahr\n"
            "prop kopie___b_text Text = Vorlage\n"
            "prop kopie___b_text Text = Vorlage\n");
}

TEST_F(SystemCommandsRun, ARowWrittenInARolledBackTransactionIsGoneAndInACommittedOneStays) {
  // The table has to exist before the run, since the script's first click already writes into it.
  CreateOrders();
  // The first dump shows the row while its transaction is still open, the second shows it gone
  // after the rollback. After the second write the commit names the alias as "testdb", in small
  // letters, and must still find it. The rollback that follows then has nothing to undo: it
  // reports an error and the row stays.
  const ProgramRun run = Run("click sys_main___b_schreibe\n"
                             "dump rows TESTDB AUFTRAG\n"
                             "click sys_main___b_verwirf\n"
                             "dump rows TESTDB AUFTRAG\n"
                             "click sys_main___b_schreibe\n"
                             "set var v_befehl BeendeTransaktion testdb\n"
                             "click sys_main___b_befehl\n"
                             "set var v_befehl VerwerfeTransaktion TESTDB\n"
                             "click sys_main___b_befehl\n"
                             "dump rows TESTDB AUFTRAG\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "rows TESTDB AUFTRAG\n"
            "  NR|KUNDE\n"
            "  1|Meier\n"
            "rows TESTDB AUFTRAG\n"
            "  NR|KUNDE\n"
            "error: Keine Transaktion aktiv\n"
            "rows TESTDB AUFTRAG\n"
            "  NR|KUNDE\n"
            "  1|Meier\n");
}

TEST_F(SystemCommandsRun, DelayMsgLetsTheTimerTickAndDelayDoesNot) {
  // The first variable is the tick count after Delay and must be exactly 0. How often the timer
  // ticks during DelayMsg depends on timing, so the second one only says whether it ticked.
  const ProgramRun run = Run("click sys_main___b_warte\n"
                             "dump var v_takt_nach_delay\n"
                             "dump var v_takt_lief\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_takt_nach_delay = 0\n"
            "var v_takt_lief = Wahr\n");
}

TEST_F(SystemCommandsRun, LoadingAForeignDefinitionTwiceReplacesItsComponentsInPlace) {
  const std::vector<std::uint8_t> bytes = vcl::ObjectTextToBinary(
      "object fremd: TKVDialogForm\n"
      "  object KUNDEN: TPanel\n"
      "    Left = 10\n"
      "    Top = 20\n"
      "    Width = 50\n"
      "    Height = 30\n"
      "    Caption = 'erste'\n"
      "  end\n"
      "end\n");
  // The binary form may contain zero bytes; building the string from the iterator range keeps
  // them, where a C string would end at the first.
  const std::string path = scratch.Write("kunden.def", std::string(bytes.begin(), bytes.end()));
  // Between the two loads the script changes the panel's caption to "geändert". The second load
  // restores "erste" from the file, but Left and Top then read 100 and 110, not the 10 and 20 the
  // file gives.
  const ProgramRun run = Run("set var v_pfad " + path +
                             "\n"
                             "click sys_main___b_definition\n"
                             "dump prop definitionen___kunden Caption\n"
                             "click sys_main___b_verschiebe\n"
                             "dump prop definitionen___kunden Caption\n"
                             "click sys_main___b_definition\n"
                             "dump prop definitionen___kunden Caption\n"
                             "dump prop definitionen___kunden Left\n"
                             "dump prop definitionen___kunden Top\n"
                             "dump prop definitionen___fremddefinition1 Caption\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  // The definition's caption is its path in small letters, so the expected text is lowered the
  // same way; the scratch path may contain capitals.
  EXPECT_EQ(run.output,
            "prop definitionen___kunden Caption = erste\n"
            "prop definitionen___kunden Caption = geändert\n"
            "prop definitionen___kunden Caption = erste\n"
            "prop definitionen___kunden Left = 100\n"
            "prop definitionen___kunden Top = 110\n"
            "prop definitionen___fremddefinition1 Caption = " + base::AnsiLowerCase(path) + "\n");
}

// The installation's settings beside the engine configuration reach the program: the Windows
// directory it is told, the drive table behind its Windows paths and the program table of its
// starts. A line the run-time cannot read is named in its log and the rest still counts.
TEST_F(SystemCommandsRun, TheInstallationsSettingsFileGivesDrivesWindowsDirectoryAndPrograms) {
  // Stored as "Quelle.txt" but asked for as "QUELLE.TXT" in the script, so the copy succeeds only
  // if the lookup ignores case.
  scratch.Write("laufwerk_c/Quelle.txt", "Inhalt");
  // The target directory must exist beforehand, as cp does not create it.
  scratch.MakeDir("laufwerk_d");
  // DRIVES appears twice: its second block holds only the unreadable entry, on the file's tenth
  // line, and must not undo C and D from the first. The "--" ends the options of cp, so what
  // follows is taken as file names.
  scratch.Write("kvwin32.cfg", "[DRIVES]\n"
                               "C=laufwerk_c\n"
                               "D=laufwerk_d\n"
                               "[WINDOWS]\n"
                               "NAME=C:\\WINNT\n"
                               "PATH=win\n"
                               "[PROGRAMS]\n"
                               "KOPIERE.EXE=cp --\n"
                               "[DRIVES]\n"
                               "CD=falsch\n");
  const ProgramRun run = Run("set var v_befehl startsynchron versteckt KOPIERE.EXE C:\\QUELLE.TXT D:\\Ziel.txt\n"
                             "click sys_main___b_befehl\n"
                             "dump prop definitionen___System WinDir\n"
                             "click sys_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "prop definitionen___System WinDir = C:\\\\WINNT\n");  // the transcript doubles "\\"
  // The copied content proves several settings at once: the program table turned KOPIERE.EXE into
  // cp, and both drive letters led to their directories.
  EXPECT_EQ(kvtest::ScratchDir::Read(scratch.Path("laufwerk_d/Ziel.txt")), "Inhalt");
  // Only the start of the message is compared, up to "die Zeile wird "; its ending may change
  // without breaking the test, but the file, line number and entry may not.
  EXPECT_NE(run.errors.find("kvwin32: Einstellungsdatei \"" + scratch.Path("kvwin32.cfg") +
                            "\", Zeile 10: \"CD\" ist kein Laufwerksbuchstabe; die Zeile wird "),
            std::string::npos)
      << run.errors;
}

}  // namespace
