/*
 * Drives the kvjet commands through RunKvJet as a command line would, with real files in a
 * ScratchDir, and checks the status, the error text and the files written. The commands build on
 * one another: program turns a manifest into a project file, and attach puts that file and a
 * keyword list behind an executable. The form command stands apart and compiles a text form into a
 * component stream. Across the tests status 0 means success, 1 a command that failed on its input
 * and 2 a wrong call.
 */
#include "jet/JetCommands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/ExecutableTail.h"
#include "core/ProjectFile.h"
#include "jet/Manifest.h"
#include "runtime/core/ProjectBytes.h"
#include "support/ScratchDir.h"

namespace {

using kv::test::Stream;
using Bytes = std::vector<std::uint8_t>;

using kvtest::AsBytes;

// Each call gets a fresh stream, so message holds the error text of that call alone. Without a
// message pointer the text is dropped and only the status counts.
int RunJet(const std::vector<std::string>& args, std::string* message = nullptr) {
  std::ostringstream err;
  const int status = kv::jet::RunKvJet(args, err);
  if (message) *message = err.str();
  return status;
}

// program writes the file that the run-time reads; attach puts it behind an executable.
TEST(RunKvJet, WritesAProgramFileAndAttachesIt) {
  kvtest::ScratchDir dir;
  kv::jet::WriteFileBytes(dir / "system.tpf", Stream("TKVDialogForm", "SystemForm"));
  kv::jet::WriteFileBytes(dir / "defs.tpf", Stream("TKVDialogForm", "Definitionen"));
  kv::jet::WriteFileBytes(dir / "viewer.tpf", Stream("TEventManager", "Ereignisviewer"));
  kv::jet::WriteFileBytes(dir / "demoa.tpf", Stream("TKVDialogForm", "DemoA"));
  kv::jet::WriteFileBytes(dir / "libdemoa.so", AsBytes("module"));
  kv::jet::WriteFileBytes(dir / "demoa.manifest",
                          AsBytes("system system.tpf\ndefinitions defs.tpf\neventviewer viewer.tpf\n"
                                  "form demoa.tpf\nmodule libdemoa.so\n"));
  const std::string jet = (dir / "demoa.jet").string();
  ASSERT_EQ(RunJet({"program", (dir / "demoa.manifest").string(), jet}), 0);
  const kv::ProjectFile p = kv::ReadProjectFile(jet);
  ASSERT_EQ(p.records.size(), 1u);
  // The stream calls the form DemoA, but the name comes back in lower case after the trip through
  // the project file.
  EXPECT_EQ(std::get<kv::ProgramForm>(p.records[0]).name, "demoa");
  EXPECT_EQ(p.moduleLibrary, AsBytes("module"));

  kv::jet::WriteFileBytes(dir / "kvwin32", AsBytes("\x7F" "ELF run-time"));
  kv::jet::WriteFileBytes(dir / "keywords.txt", AsBytes("On=Bei"));
  const std::string exe = (dir / "demo").string();
  ASSERT_EQ(RunJet({"attach", (dir / "kvwin32").string(), (dir / "keywords.txt").string(), jet, exe}), 0);
  const kv::ExecutableTail tail = kv::ReadExecutableTail(exe);
  EXPECT_EQ(tail.keywordList, AsBytes("On=Bei"));
  // attach stores the project file byte for byte, so the run-time sees exactly what program wrote.
  EXPECT_EQ(tail.project, kv::jet::ReadFileBytes(jet));
}

TEST(RunKvJet, RefusesADamagedProjectAndBadCalls) {
  kvtest::ScratchDir dir;
  kv::jet::WriteFileBytes(dir / "kvwin32", AsBytes("program"));
  kv::jet::WriteFileBytes(dir / "broken.jet", AsBytes("\xFF\x0A"));
  std::string message;
  // The program file doubles as the keyword list here, since this call is about the damaged
  // project alone.
  EXPECT_EQ(RunJet({"attach", (dir / "kvwin32").string(), (dir / "kvwin32").string(), (dir / "broken.jet").string(),
                 (dir / "out").string()},
                &message),
            1);
  EXPECT_NE(message.find("Projektdatei fehlerhaft: Ressourcentyp bei Position 1"), std::string::npos) << message;
  // A refused project must leave no output behind, not even a bare copy of the program.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));

  EXPECT_EQ(RunJet({"program", (dir / "missing.manifest").string(), (dir / "x.jet").string()}, &message), 1);
  EXPECT_NE(message.find("kann nicht geöffnet werden"), std::string::npos) << message;

  EXPECT_EQ(RunJet({}, &message), 2);
  EXPECT_NE(message.find("Aufruf: kvjet program"), std::string::npos);
  // program needs both a manifest and an output path, so one operand is a wrong call (2) and not a
  // failed command (1).
  EXPECT_EQ(RunJet({"program", "only-one"}), 2);
}

// form compiles a text form into the stream that the class library reads back.
TEST(RunKvJet, CompilesATextFormIntoAStream) {
  kvtest::ScratchDir dir;
  kv::jet::WriteFileBytes(dir / "maske.txt", AsBytes("object maske: TForm\n  Caption = 'Gr'#252'\u00DFe'\nend\n"));
  ASSERT_EQ(RunJet({"form", (dir / "maske.txt").string(), (dir / "maske.dfm").string()}), 0);
  const Bytes stream = kv::jet::ReadFileBytes(dir / "maske.dfm");
  const kv::StreamRoot root = kv::ReadStreamRoot(stream);
  EXPECT_EQ(root.className, "TForm");
  EXPECT_EQ(root.name, "maske");

  // The object has no name before the colon. The error must name the input file, and no stream may
  // be left.
  kv::jet::WriteFileBytes(dir / "kaputt.txt", AsBytes("object : TForm\n"));
  std::string message;
  EXPECT_EQ(RunJet({"form", (dir / "kaputt.txt").string(), (dir / "kaputt.dfm").string()}, &message), 1);
  EXPECT_NE(message.find("kaputt.txt"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(dir / "kaputt.dfm"));
}

}  // namespace
