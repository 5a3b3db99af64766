// Runs the run-time programs as a user would, offscreen and unattended: kvchain (kvwin32
// with chain_a.jet attached) and copies of kvwin32 with damaged tails. What the error box
// showed is the transcript of an empty test script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Cp1252.h"
#include "core/ExecutableTail.h"
#include "core/ModuleDigest.h"
#include "core/ProjectFile.h"
#include "jet/ExecutableTailWriter.h"
#include "jet/Manifest.h"
#include "jet/ProjectFileWriter.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string log;     // what the start procedures wrote
  std::string errors;  // what the error box showed
  std::string standardError;
  std::vector<std::string> leftovers;  // files left in the temporary directory
};

class KvWin32Run : public ::testing::Test {
protected:
  Outcome Start(const std::string& program, const std::string& argument = "", const std::string& next = "",
                const std::string& fail = "") {
    kvtest::RunOptions options;
    options.tempDir = scratch.MakeDir("tmp");
    if (!argument.empty()) options.arguments = {argument};
    options.environment = {{"KV_TEST_LOG", scratch.Path("log")},
                           {"KV_TEST_DIR", KV_CHAIN_DIR},
                           {"KV_TEST_NEXT", next},
                           {"KV_TEST_FAIL", fail}};
    const kvtest::ProgramRun run = kvtest::RunProgram(program, "", options);
    Outcome outcome;
    outcome.status = run.status;
    outcome.log = kvtest::ScratchDir::Read(scratch.Path("log"));
    outcome.errors = run.output;
    outcome.standardError = run.errors;
    for (const auto& entry : fs::recursive_directory_iterator(options.tempDir))
      if (entry.is_regular_file()) outcome.leftovers.push_back(entry.path().string());
    return outcome;
  }

  // A copy of kvwin32 under another name with a project attached: compiled mode.
  std::string Attach(const std::string& name, const std::vector<std::uint8_t>& project) {
    const std::string output = scratch.Path(name);
    kv::jet::AttachExecutableTail(KV_KVWIN32, output, kv::jet::ReadFileBytes(KV_KEYWORD_BLOCK_FILE), project);
    fs::permissions(output, fs::perms::owner_all);
    return output;
  }

  kvtest::ScratchDir scratch;
};

TEST_F(KvWin32Run, ChainsFromAToBAndBackAndLeavesNoTemporaryFile) {
  const Outcome run = Start(KV_KVCHAIN);
  EXPECT_EQ(run.status, 0) << run.errors;
  // B binds its own form's control; A's form is gone with A's program, so B sees no handle.
  EXPECT_EQ(run.log, "chain_a chain_a\nchain_b chain_b ohne_a func\nchain_a chain_a\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.leftovers.empty()) << run.leftovers.front();
}

TEST_F(KvWin32Run, ChainedFileThatDoesNotExistEndsAfterTheErrorBox) {
  const Outcome run = Start(KV_KVCHAIN, "", scratch.Path("fehlt.jet"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.log, "chain_a chain_a\n");
  EXPECT_NE(run.errors.find("fehlt.jet"), std::string::npos) << run.errors;
}

TEST_F(KvWin32Run, StartProcedureThatRaisesIsShownAndTheRunEndsNormally) {
  const Outcome run = Start(KV_KVCHAIN, "", "", "ja");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.log, "chain_a chain_a\n");
  EXPECT_NE(run.errors, "");
  EXPECT_TRUE(run.leftovers.empty());
}

TEST_F(KvWin32Run, ProgramFileOnTheCommandLineRunsWithoutAttachedProject) {
  // Under its own name the run-time is in interpreted mode, which loads no module; a copy
  // under another name without a tail runs the file compiled.
  const std::string copy = scratch.Path("kvstart");
  fs::copy_file(KV_KVWIN32, copy);
  const Outcome run = Start(copy, std::string(KV_CHAIN_DIR) + "/chain_b.jet");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.log, "chain_b chain_b ohne_a func\nchain_a chain_a\n");
}

TEST_F(KvWin32Run, TheDeliveredRunTimeCarriesTheKeywordListAndNoProject) {
  const kv::ExecutableTail tail = kv::ReadExecutableTail(std::string(KV_DELIVERED_KVWIN32));
  EXPECT_EQ(tail.keywordList, kv::jet::ReadFileBytes(KV_KEYWORD_BLOCK_FILE));
  EXPECT_TRUE(tail.project.empty());
  const std::string copy = scratch.Path("kvstart");
  fs::copy_file(KV_DELIVERED_KVWIN32, copy);
  const Outcome run = Start(copy, std::string(KV_CHAIN_DIR) + "/chain_b.jet");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.log, "chain_b chain_b ohne_a func\nchain_a chain_a\n");
}

TEST_F(KvWin32Run, UnattendedRunWritesTheErrorBoxToStandardErrorAndGoesOn) {
  // The switch as an argument (not taken for the program file) and as the environment.
  const std::string copy = scratch.Path("kvstart");
  fs::copy_file(KV_KVWIN32, copy);
  kvtest::RunOptions byArgument;
  byArgument.scripted = false;
  byArgument.arguments = {"--unattended", std::string(KV_CHAIN_DIR) + "/chain_a.jet"};
  kvtest::RunOptions byEnvironment;
  byEnvironment.scripted = false;
  byEnvironment.environment = {{"KV_UNATTENDED", "1"}};
  for (kvtest::RunOptions* options : {&byArgument, &byEnvironment}) {
    fs::remove(scratch.Path("log"));
    options->environment.insert(options->environment.end(), {{"KV_TEST_LOG", scratch.Path("log")},
                                                            {"KV_TEST_DIR", KV_CHAIN_DIR},
                                                            {"KV_TEST_FAIL", "ja"}});
    const kvtest::ProgramRun run = kvtest::RunProgram(options == &byArgument ? copy : KV_KVCHAIN, "", *options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("kvwin32: Fehler: Feld \"V_FEHLT\" nicht gefunden"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
  }
}

TEST_F(KvWin32Run, DamagedTailsShowTheErrorAndEnd) {
  const auto good = kv::jet::ReadFileBytes(KV_KVCHAIN);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 300);
  std::vector<std::uint8_t> huge = good;
  // Length A, just before the trailer, larger than the file.
  const std::size_t lengthA = huge.size() - 259;
  for (int i = 0; i < 4; ++i) huge[lengthA + i] = 0xFF;
  // Length B pointing at the start of the file: the whole program would be the project.
  std::vector<std::uint8_t> wholeProgram = good;
  const std::uint32_t keywordSize = static_cast<std::uint32_t>(good[lengthA] | good[lengthA + 1] << 8 |
                                                               good[lengthA + 2] << 16 | good[lengthA + 3] << 24);
  const std::size_t lengthB = lengthA - keywordSize - 4;
  for (int i = 0; i < 4; ++i) wholeProgram[lengthB + i] = static_cast<std::uint8_t>(lengthB >> (8 * i));
  for (const Case& c : {Case{"abgeschnitten", truncated, "Programmdatei fehlerhaft"},
                        Case{"Länge zu groß", huge, "Programmdatei fehlerhaft"},
                        Case{"Projekt ab Dateianfang", wholeProgram, "Projektdatei fehlerhaft: Ressourcenkopf"}}) {
    const std::string path = scratch.Path("kaputt");
    fs::remove(path);
    fs::remove(scratch.Path("errors"));
    fs::remove(scratch.Path("log"));
    kv::jet::WriteFileBytes(path, c.bytes);
    fs::permissions(path, fs::perms::owner_all);
    const Outcome run = Start(path);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(run.log, "") << c.what;
    EXPECT_TRUE(run.leftovers.empty()) << c.what;
  }
}

TEST_F(KvWin32Run, EmptyProjectBlockShowsTheErrorAndEnds) {
  const Outcome run = Start(Attach("leer", {}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("Projektdatei fehlerhaft"), std::string::npos) << run.errors;
}

TEST_F(KvWin32Run, ModuleThatCannotBeLoadedIsReportedAndTheRunFails) {
  kv::ProjectFile project = kv::ReadProjectFile(std::string(KV_CHAIN_DIR) + "/chain_a.jet");
  project.moduleLibrary = std::vector<std::uint8_t>{'k', 'e', 'i', 'n', ' ', 'E', 'L', 'F'};
  const Outcome run = Start(Attach("ohnemodul", kv::jet::WriteProjectFile(project)));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standardError.find("kvwin32: Fehler: Modul \""), std::string::npos) << run.standardError;
  EXPECT_NE(run.standardError.find("konnte nicht geladen werden: keine ELF-Bibliothek"), std::string::npos)
      << run.standardError;
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(run.leftovers.empty());
}

// chain_b.jet as older tools wrote it: the module without the digest record before it.
std::vector<std::uint8_t> ChainBWithoutDigest() {
  auto bytes = kv::jet::ReadFileBytes(std::string(KV_CHAIN_DIR) + "/chain_b.jet");
  const std::size_t moduleRecord = bytes.size() - kv::ParseProjectFile(bytes).moduleLibrary->size() - 1;
  const std::size_t digestRecord = moduleRecord - 8 - std::tuple_size_v<kv::ModuleDigest>;
  bytes.erase(bytes.begin() + static_cast<long>(digestRecord), bytes.begin() + static_cast<long>(moduleRecord));
  return bytes;
}

TEST_F(KvWin32Run, ProgramFileWithADamagedModuleIsRefusedBeforeAnythingRuns) {
  const auto good = kv::jet::ReadFileBytes(std::string(KV_CHAIN_DIR) + "/chain_b.jet");
  const std::size_t moduleSize = kv::ParseProjectFile(good).moduleLibrary->size();
  const std::string copy = scratch.Path("kvstart");
  fs::copy_file(KV_KVWIN32, copy);
  const std::string path = scratch.Path("kaputt.jet");
  // A byte of the ELF header, one in the middle (code or relocations) and the last one.
  for (const std::size_t at : {std::size_t{20}, moduleSize / 2, moduleSize - 1}) {
    auto damaged = good;
    damaged[good.size() - moduleSize + at] ^= 0x10;
    kv::jet::WriteFileBytes(path, damaged);
    fs::remove(scratch.Path("log"));
    const Outcome run = Start(copy, path);
    EXPECT_EQ(run.status, 1) << at;
    EXPECT_NE(run.standardError.find(base::Cp1252ToUtf8("kvwin32: Fehler: Die Programmdatei \"" + path +
                                                         "\" ist beschädigt: das Modul stimmt nicht mit seiner "
                                                         "Prüfsumme überein\n")),
              std::string::npos)
        << at << ": " << run.standardError;
    EXPECT_EQ(run.log, "") << at;
    EXPECT_TRUE(run.leftovers.empty()) << at;
  }
  // The same file as older tools wrote it, without a digest, runs as before.
  kv::jet::WriteFileBytes(path, ChainBWithoutDigest());
  fs::remove(scratch.Path("log"));
  const Outcome old = Start(copy, path);
  EXPECT_EQ(old.status, 0) << old.errors;
  EXPECT_EQ(old.log, "chain_b chain_b ohne_a func\nchain_a chain_a\n");
}

TEST_F(KvWin32Run, AttachedProjectWithADamagedModuleIsNamedAfterTheProgram) {
  auto project = kv::jet::ReadFileBytes(std::string(KV_CHAIN_DIR) + "/chain_a.jet");
  project[project.size() - kv::ParseProjectFile(project).moduleLibrary->size() / 2] ^= 0x04;
  const std::string program = Attach("kvkaputt", project);
  const Outcome run = Start(program);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.standardError.find(base::Cp1252ToUtf8("kvwin32: Fehler: Die Programmdatei \"" + program +
                                                       "\" ist beschädigt: das Modul stimmt nicht mit seiner "
                                                       "Prüfsumme überein\n")),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(run.log, "");
}

TEST_F(KvWin32Run, ProgramFileCutInsideItsModuleEndsWithTheReason) {
  // The library is the rest of the file and has no length of its own: only its headers tell
  // a cut one, which the dynamic loader would map past its end. A file with a digest is
  // refused by it before (above); this is the older file without one.
  const auto good = ChainBWithoutDigest();
  const std::size_t moduleSize = kv::ParseProjectFile(good).moduleLibrary->size();
  const std::size_t moduleStart = good.size() - moduleSize;
  const std::string copy = scratch.Path("kvstart");
  fs::copy_file(KV_KVWIN32, copy);
  std::string reasons;
  for (const std::size_t cut : {std::size_t{0}, std::size_t{16}, std::size_t{64}, std::size_t{200}, std::size_t{4096},
                                moduleSize / 3, moduleSize / 2, moduleSize - 4096, moduleSize - 100, moduleSize - 1}) {
    const std::string path = scratch.Path("kaputt.jet");
    kv::jet::WriteFileBytes(path, std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(moduleStart + cut)));
    kvtest::RunOptions options;
    options.arguments = {path};
    options.environment = {{"KV_TEST_LOG", scratch.Path("log")}, {"KV_TEST_DIR", KV_CHAIN_DIR}};
    const kvtest::ProgramRun run = kvtest::RunProgram(copy, "", options);
    EXPECT_EQ(run.status, 1) << "Schnitt bei " << cut << ": " << run.errors;
    EXPECT_NE(run.errors.find("kvwin32: Fehler: Modul \"" + path + "\" konnte nicht geladen werden: "), std::string::npos)
        << "Schnitt bei " << cut << ": " << run.errors;
    reasons += run.errors;
  }
  // The reasons reach the terminal in UTF-8, as the other errors do.
  EXPECT_NE(reasons.find(base::Cp1252ToUtf8("außerhalb der Datei")), std::string::npos) << reasons;
  EXPECT_EQ(reasons.find("au\xDF" "erhalb"), std::string::npos) << reasons;
}

}  // namespace
