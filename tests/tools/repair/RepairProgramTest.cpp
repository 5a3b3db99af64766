// sanierer's start: KV4rep.ini made when missing, the engine configuration it names read
// for the aliases' directories, and the choice of alias and table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/data/DriverProgramFixture.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The run's engine configuration with kvwin32.cfg beside it in the scratch folder, which
// holds the SQLite alias's directory too. C: is the scratch folder (so C:\kvdb.cfg is the
// run's configuration) or a folder of its own; the Windows directory is windows/ in it.
class RepairProgram : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteEngineConfig();
    SetDrive(".");
  }

  void SetDrive(const std::string& relative) {
    drive = (fs::path(dir) / relative).lexically_normal();
    fs::create_directories(drive / "windows");
    std::ofstream(fs::path(dir) / "kvwin32.cfg", std::ios::binary)
        << "[DRIVES]\nC=" << relative << "\n[WINDOWS]\nNAME=C:\\WINDOWS\nPATH=" << relative << "/windows\n";
  }

  bool Firebird() const { return GetParam() == "firebird"; }

  kvtest::ProgramRun Run(const std::string& script) {
    Db().Close();
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("ISC_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("ISC_PASSWORD", ServerPassword());
    }
    options.workingDir = dir;
    return kvtest::RunProgram(KV_SANIERER, script, options);
  }

  fs::path drive;
};

TEST_P(RepairProgram, MakesItsSettingsAndFindsTheDirectoryOfTheChosenAlias) {
  const kvtest::ProgramRun run = Run(
      "dump prop repaneu_modell Caption\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "dump prop repaneu_modell___MenZusatz_Tabelletesten Visible\n"
      "select repaneu_modell___ComBox_ALIASE 0\n"
      "raise repaneu_modell___ComBox_ALIASE Click\n"
      "dump var var_Alias\n"
      "dump var var_pfad\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The SQLite alias's directory is the scratch folder, C:\ (a transcript doubles backslashes).
  const std::string expectedPath = Firebird() ? "" : "C:\\\\";
  EXPECT_EQ(run.output,
            "prop repaneu_modell Caption = Paradox-Dateireparaturprogramm v3.1\n"
            "prop repaneu_modell___Meldung Caption = Bitte w\xE4hlen Sie einen Alias und die entsprechende Datei aus\n"
            "prop repaneu_modell___MenZusatz_Tabelletesten Visible = False\n"
            "var var_Alias = TESTDB\n"
            "var var_pfad = " + expectedPath + "\n");
  EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kvdb.cfg\r\n");
  EXPECT_EQ(ReadAll(drive / "cfg.txt"), ReadAll(configFile));
  EXPECT_TRUE(fs::exists(drive / "rep_log.txt"));
}

// KV4rep.ini names a file that is no engine configuration, and C:\kvdb.cfg is missing: the
// reader's message in the status line, and no alias gets a directory.
TEST_P(RepairProgram, AFileThatIsNoEngineConfigurationGivesNoDirectories) {
  SetDrive("c");
  std::ofstream(drive / "windows/KV4rep.ini", std::ios::binary) << "[BDE-Pfad]\r\nC:\\kaputt.cfg\r\n";
  std::ofstream(drive / "kaputt.cfg", std::ios::binary) << std::string("\x01\x02kein\0Text\n", 12);
  const kvtest::ProgramRun run = Run(
      "dump prop repaneu_modell___Meldung Caption\n"
      "select repaneu_modell___ComBox_ALIASE 0\n"
      "raise repaneu_modell___ComBox_ALIASE Click\n"
      "dump var var_pfad\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("prop repaneu_modell___Meldung Caption = Engine-Konfiguration, Zeile 1"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("var var_pfad = \n"), std::string::npos) << run.output;
  EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kaputt.cfg\r\n");
  EXPECT_EQ(ReadAll(drive / "cfg.txt"), ReadAll(drive / "kaputt.cfg"));
}

// An empty KV4rep.ini is written anew with the installation's configuration.
TEST_P(RepairProgram, AnEmptySettingsFileIsWrittenAnew) {
  std::ofstream(drive / "windows/KV4rep.ini", std::ios::binary) << "";
  const kvtest::ProgramRun run = Run("raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kvdb.cfg\r\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, RepairProgram, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
