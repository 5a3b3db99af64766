/*
 * Checks how ParseManifest turns manifest text into a ProjectFile, and which message it gives when
 * it cannot. Parts lays out the files that the manifests refer to and passes its directory along,
 * so that bare file names resolve there. One test reads a manifest with every kind of part, the
 * other runs a table of bad ones, most of them built on kHead.
 */
#include "jet/Manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jet/JetError.h"
#include "runtime/core/ProjectBytes.h"
#include "support/ScratchDir.h"

namespace {

using kv::test::Stream;
using Bytes = std::vector<std::uint8_t>;

using kvtest::AsBytes;

// The parts of a small program in a directory of their own.
struct Parts {
  // Members are initialised before the constructor body runs, so the directory is there when the
  // files are written.
  kvtest::ScratchDir dir;
  Parts() {
    kv::jet::WriteFileBytes(dir / "system.tpf", Stream("TKVDialogForm", "SystemForm"));
    kv::jet::WriteFileBytes(dir / "defs.tpf", Stream("TKVDialogForm", "Definitionen"));
    kv::jet::WriteFileBytes(dir / "viewer.tpf", Stream("TEventManager", "Ereignisviewer"));
    kv::jet::WriteFileBytes(dir / "demoa.tpf", Stream("TKVDialogForm", "DemoA"));
    kv::jet::WriteFileBytes(dir / "summe.txt", AsBytes("a = 1\nb = 2\n"));
    kv::jet::WriteFileBytes(dir / "logo file.bmp", AsBytes("BM"));
    // The literal is split because E is a hex digit and would otherwise be taken into the \x
    // escape.
    kv::jet::WriteFileBytes(dir / "libdemoa.so", AsBytes("\x7F" "ELF"));
  }
  kv::ProjectFile Parse(std::string_view manifest) const { return kv::jet::ParseManifest(manifest, dir.Path()); }
};

constexpr std::string_view kHead = "system system.tpf\ndefinitions defs.tpf\neventviewer viewer.tpf\n";

TEST(ParseManifest, ReadsEveryPartInOrder) {
  Parts parts;
  // Covers the loose spots of the syntax: a comment, a blank line, runs of spaces, one CR LF
  // ending and quoted names with spaces. A form is given once by file alone and once with a name
  // in front.
  const kv::ProjectFile p = parts.Parse(
      "# demo program A\n"
      "system      system.tpf\n"
      "swap        karte\r\n"
      "definitions defs.tpf\n"
      "eventviewer viewer.tpf\n"
      "form        demoa.tpf\n"
      "procedure   Summe summe.txt\n"
      "file        \"Logo Datei.bmp\" \"logo file.bmp\"\n"
      "form        karte demoa.tpf\n"
      "\n"
      "module      libdemoa.so\n");
  EXPECT_EQ(p.systemForm, (kv::ResourceRecord{"SYSTEMFORM", Stream("TKVDialogForm", "SystemForm")}));
  EXPECT_EQ(p.definitions.name, "DEFINITIONEN");
  EXPECT_EQ(p.eventViewer.name, "EREIGNISVIEWER");
  EXPECT_EQ(p.swapList, std::vector<std::string>{"karte"});
  // Only form, procedure and file lines become records, in manifest order; the swap list, the
  // module and the three required streams have fields of their own.
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(std::get<kv::ProgramForm>(p.records[0]).name, "DemoA");  // the writer lower-cases it
  // The record name is the stream's name in upper case, while the form's own name keeps its
  // spelling.
  EXPECT_EQ(std::get<kv::ProgramForm>(p.records[0]).record.name, "DEMOA");
  EXPECT_EQ(std::get<kv::LineCodeProcedure>(p.records[1]),
            (kv::LineCodeProcedure{"Summe", {"a = 1", "b = 2"}}));
  EXPECT_EQ(std::get<kv::EmbeddedFile>(p.records[2]), (kv::EmbeddedFile{"Logo Datei.bmp", AsBytes("BM")}));
  EXPECT_EQ(std::get<kv::ProgramForm>(p.records[3]).name, "karte");
  EXPECT_EQ(p.moduleLibrary, AsBytes("\x7F" "ELF"));
}

TEST(ParseManifest, BadManifestsNameTheLine) {
  Parts parts;
  const struct {
    std::string manifest;
    std::string message;
  } cases[] = {
      {std::string(kHead) + "modul x.so\n", "Manifest Zeile 4: unbekannter Teil \"modul\""},
      {std::string(kHead) + "procedure Summe\n", "Manifest Zeile 4: erwartet 2 Angaben, nicht 1"},
      {std::string(kHead) + "form a b c\n", "Manifest Zeile 4: erwartet 2 Angaben, nicht 3"},
      {std::string(kHead) + "module libdemoa.so\nmodule libdemoa.so\n", "Manifest Zeile 5: module steht mehrfach im Manifest"},
      {std::string(kHead) + "system system.tpf\n", "Manifest Zeile 4: system steht mehrfach im Manifest"},
      {"system system.tpf\ndefinitions defs.tpf\n", "Manifest: eventviewer fehlt"},
      {std::string(kHead) + "form summe.txt\n", "Manifest Zeile 4: \"summe.txt\" ist kein Komponentenstream"},
      {std::string(kHead) + "file x missing.bin\n", "kann nicht geöffnet werden"},
  };
  for (const auto& c : cases) {
    try {
      parts.Parse(c.manifest);
      ADD_FAILURE() << c.manifest;
    } catch (const kv::jet::JetError& e) {
      // Looks for a fragment only, so the text around it, such as a file path, may vary.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
