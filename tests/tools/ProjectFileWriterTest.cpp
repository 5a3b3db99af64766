#include "jet/ProjectFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AnsiCase.h"
#include "core/ProjectFile.h"
#include "jet/JetError.h"
#include "runtime/core/ProjectBytes.h"

namespace {

using kv::test::FormRecord;
using kv::test::ProjectBytes;
using kv::test::Stream;
using Bytes = std::vector<std::uint8_t>;

kv::ResourceRecord Form(const std::string& name) {
  return {base::AnsiUpperCase(name), Stream("TKVDialogForm", name)};
}

kv::ProjectFile Head() {
  kv::ProjectFile p;
  p.systemForm = Form("SystemForm");
  p.definitions = Form("Definitionen");
  p.eventViewer = {"EREIGNISVIEWER", Stream("TEventManager", "Ereignisviewer")};
  return p;
}

TEST(WriteProjectFile, EveryRecordKindReadsBackTheSame) {
  kv::ProjectFile p = Head();
  p.swapList = {"liste", "", "\"kar\r\nte\""};
  p.records.emplace_back(kv::LineCodeProcedure{"Summe", {"a = 1", "", "b = \"x\r\ny\""}});
  p.records.emplace_back(kv::EmbeddedFile{"logo.bmp", Bytes{'B', 'M', 0, 0xFF}});
  p.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "rechnung", Form("Rechnung")});
  p.records.emplace_back(kv::LineCodeProcedure{"Leer", {}});
  p.records.emplace_back(kv::LineCodeProcedure{"LeereZeilen", {"", "a", ""}});
  p.records.emplace_back(kv::LineCodeProcedure{"OffenesZitat", {"a", "b = \"offen\r\nbis zum Ende"}});
  p.records.emplace_back(kv::EmbeddedFile{"", Bytes{}});
  p.records.emplace_back(kv::ProgramForm{-7, "liste", Form("Liste")});
  p.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "defs", Form("DEFS")});
  p.moduleLibrary = Bytes{0x7F, 'E', 'L', 'F', '|', '{'};
  EXPECT_EQ(kv::ParseProjectFile(kv::jet::WriteProjectFile(p)), p);

  p.moduleLibrary.reset();
  EXPECT_EQ(kv::ParseProjectFile(kv::jet::WriteProjectFile(p)), p);
  p.moduleLibrary = Bytes{};
  EXPECT_EQ(kv::ParseProjectFile(kv::jet::WriteProjectFile(p)), p);
}

// The bytes as the format gives them: empty swap list n = 1, zeroed short-string rests.
TEST(WriteProjectFile, WritesTheLayoutByteForByte) {
  kv::ProjectFile p = Head();
  p.records.emplace_back(kv::LineCodeProcedure{"Summe", {"a", "b"}});
  p.records.emplace_back(kv::EmbeddedFile{"x.txt", Bytes{'x'}});
  p.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "rechnung", Form("Rechnung")});
  p.moduleLibrary = Bytes{'M'};

  ProjectBytes want;
  kv::test::PutHead(want);
  want.U8('{').ShortString("Summe", 128).U32(5).Text(std::string_view("a\r\nb\0", 5));
  want.U32(0xFFFFFFFF).U32(1).ShortString("x.txt", 255).Text("x");
  const Bytes form = FormRecord("RECHNUNG", "Rechnung");
  want.U32(0xFFFFFFFE).U32(static_cast<std::uint32_t>(form.size())).ShortString("rechnung", 255).Append(form);
  // The module's BLAKE2b-256 stands before it (b2sum -l 256 of "M").
  want.U32(0xFFFFFFFD).U32(32).Append(Bytes{0xC7, 0x80, 0x82, 0x50, 0x56, 0x96, 0x3A, 0x43, 0x42, 0x4F, 0x8B,
                                             0x70, 0x0A, 0x9E, 0x68, 0x59, 0xF8, 0x46, 0x97, 0x7C, 0xA1, 0x12,
                                             0xAB, 0x7A, 0xB1, 0xC2, 0xEE, 0x8E, 0x90, 0xC0, 0x16, 0x98});
  want.U8('|').Text("M");
  EXPECT_EQ(kv::jet::WriteProjectFile(p), want.bytes);
}

TEST(WriteProjectFile, NamesGoUpperInRecordsAndLowerInFormFields) {
  kv::ProjectFile p = Head();
  p.systemForm.name = "SystemForm";
  p.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "Übersicht", {"Übersicht", Stream("TKVDialogForm", "Übersicht")}});
  const kv::ProjectFile back = kv::ParseProjectFile(kv::jet::WriteProjectFile(p));
  EXPECT_EQ(back.systemForm.name, "SYSTEMFORM");
  const auto& form = std::get<kv::ProgramForm>(back.records[0]);
  EXPECT_EQ(form.name, "übersicht");
  EXPECT_EQ(form.record.name, "ÜBERSICHT");
}

TEST(WriteProjectFile, NamesFillTheirFieldsAndNoMore) {
  kv::ProjectFile p = Head();
  p.records.emplace_back(kv::LineCodeProcedure{std::string(127, 'p'), {"x"}});
  p.records.emplace_back(kv::EmbeddedFile{std::string(254, 'f'), Bytes{}});
  p.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, std::string(254, 'g'), Form("G")});
  EXPECT_EQ(kv::ParseProjectFile(kv::jet::WriteProjectFile(p)), p);

  const kv::ProjectRecord tooLong[] = {
      kv::LineCodeProcedure{std::string(128, 'p'), {}},
      kv::EmbeddedFile{std::string(255, 'f'), {}},
      kv::ProgramForm{kv::kProgramFormMarker, std::string(255, 'g'), Form("G")},
  };
  for (const auto& record : tooLong) {
    kv::ProjectFile q = Head();
    q.records.push_back(record);
    EXPECT_THROW(kv::jet::WriteProjectFile(q), kv::jet::JetError);
  }
}

TEST(WriteProjectFile, RefusesWhatWouldReadBackOtherwise) {
  struct Case {
    const char* what;
    void (*damage)(kv::ProjectFile&);
  } const cases[] = {
      {"swap line with a line break", [](kv::ProjectFile& p) { p.swapList = {"a\nb"}; }},
      {"swap line with an open quote", [](kv::ProjectFile& p) { p.swapList = {"\"a", "b"}; }},
      {"procedure line with a line break",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::LineCodeProcedure{"p", {"a\rb"}}); }},
      {"swap line with a zero byte", [](kv::ProjectFile& p) { p.swapList = {std::string("a\0b", 3)}; }},
      {"procedure line with a zero byte",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::LineCodeProcedure{"p", {std::string("\0", 1)}}); }},
      {"form marker of a file",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::ProgramForm{-1, "f", Form("F")}); }},
      {"form marker of a module digest",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::ProgramForm{-3, "f", Form("F")}); }},
      {"form marker that starts like a procedure",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::ProgramForm{0x7B, "f", Form("F")}); }},
      {"form marker that starts like the module",
       [](kv::ProjectFile& p) { p.records.emplace_back(kv::ProgramForm{0x117C, "f", Form("F")}); }},
      {"stream without signature", [](kv::ProjectFile& p) { p.eventViewer.stream = Bytes{'T', 'P', 'F'}; }},
      {"record name with a zero byte", [](kv::ProjectFile& p) { p.definitions.name = std::string("D\0", 2); }},
  };
  for (const auto& c : cases) {
    kv::ProjectFile p = Head();
    c.damage(p);
    EXPECT_THROW(kv::jet::WriteProjectFile(p), kv::jet::JetError) << c.what;
  }
}

TEST(RecordForStream, NamesTheRecordAfterTheRootComponent) {
  const kv::ResourceRecord r = kv::jet::RecordForStream(Stream("TKVDialogForm", "Hauptmenue"));
  EXPECT_EQ(r.name, "HAUPTMENUE");
  EXPECT_EQ(r.stream, Stream("TKVDialogForm", "Hauptmenue"));
  EXPECT_THROW(kv::jet::RecordForStream(Bytes{'T', 'P', 'F', '0', 9}), kv::ProjectFileError);
}

}  // namespace
