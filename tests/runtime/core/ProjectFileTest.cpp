#include "core/ProjectFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/ModuleDigest.h"
#include "runtime/core/ProjectBytes.h"
#include "support/ScratchDir.h"

#include <unistd.h>

namespace {

using kv::test::FormRecord;
using kv::test::ProjectBytes;
using kv::test::PutHead;
using kv::test::Record;
using kv::test::Stream;
using Bytes = std::vector<std::uint8_t>;

using kvtest::AsBytes;

// One record of every kind, with marked bytes behind each short string.
struct FullProject {
  ProjectBytes b;
  kv::test::ProjectHead head;
  std::size_t procedureAt = 0, fileAt = 0, formAt = 0, otherFormAt = 0, moduleAt = 0;

  FullProject() {
    head = PutHead(b, std::string_view("rechnung\r\nliste\nkarte\0", 22));
    procedureAt = b.Size();
    b.U8('{').ShortString("Summe", 128, 'x').U32(20).Text(std::string_view("a = 1\r\nb = \"x\"\r\n\0", 17));
    b.Text("rst");  // three bytes of a 20-byte text: the length counts them
    fileAt = b.Size();
    b.U32(0xFFFFFFFF).U32(3).ShortString("logo.bmp", 255, 'y').Text("BMP");
    const Bytes form = FormRecord("RECHNUNG", "Rechnung");
    formAt = b.Size();
    b.U32(0xFFFFFFFE).U32(static_cast<std::uint32_t>(form.size())).ShortString("rechnung", 255, 'z').Append(form);
    const Bytes other = FormRecord("LISTE", "Liste");
    otherFormAt = b.Size();
    b.U32(static_cast<std::uint32_t>(-7)).U32(static_cast<std::uint32_t>(other.size())).ShortString("liste", 255).Append(other);
    moduleAt = b.Size();
    b.U8('|').Text("\x7F" "ELF module");
  }
};

TEST(ParseProjectFile, ReadsEveryRecordKind) {
  FullProject full;
  const kv::ProjectFile p = kv::ParseProjectFile(full.b.bytes);

  EXPECT_EQ(p.systemForm.name, "SYSTEMFORM");
  EXPECT_EQ(p.systemForm.stream, Stream("TKVDialogForm", "SystemForm"));
  EXPECT_EQ(p.swapList, (std::vector<std::string>{"rechnung", "liste", "karte"}));
  EXPECT_EQ(p.definitions.name, "DEFINITIONEN");
  EXPECT_EQ(p.eventViewer.stream, Stream("TEventManager", "Ereignisviewer"));

  ASSERT_EQ(p.records.size(), 4u);
  const auto& procedure = std::get<kv::LineCodeProcedure>(p.records[0]);
  EXPECT_EQ(procedure.name, "Summe");
  EXPECT_EQ(procedure.lines, (std::vector<std::string>{"a = 1", "b = \"x\""}));  // text ends at its zero byte
  const auto& file = std::get<kv::EmbeddedFile>(p.records[1]);
  EXPECT_EQ(file.name, "logo.bmp");
  EXPECT_EQ(file.content, AsBytes("BMP"));
  const auto& form = std::get<kv::ProgramForm>(p.records[2]);
  EXPECT_EQ(form.marker, -2);
  EXPECT_EQ(form.name, "rechnung");
  EXPECT_EQ(form.record.name, "RECHNUNG");
  EXPECT_EQ(kv::ReadStreamRoot(form.record.stream).name, "Rechnung");
  const auto& other = std::get<kv::ProgramForm>(p.records[3]);  // any marker but -1 is a form
  EXPECT_EQ(other.marker, -7);
  EXPECT_EQ(other.name, "liste");

  ASSERT_TRUE(p.moduleLibrary.has_value());
  EXPECT_EQ(*p.moduleLibrary, AsBytes("\x7F" "ELF module"));
}

TEST(ParseProjectFile, AttachedProjectHasOnlyTheHead) {
  ProjectBytes b;
  PutHead(b);  // swap list n = 1: one zero byte
  const kv::ProjectFile p = kv::ParseProjectFile(b.bytes);
  EXPECT_TRUE(p.swapList.empty());
  EXPECT_TRUE(p.records.empty());
  EXPECT_FALSE(p.moduleLibrary.has_value());  // the loader keeps the earlier module file
}

TEST(ParseProjectFile, ModuleLibraryMayBeEmptyAndTakesTheRestByteForByte) {
  ProjectBytes b;
  PutHead(b);
  b.U8('|');
  EXPECT_EQ(kv::ParseProjectFile(b.bytes).moduleLibrary, Bytes{});
  b.U8('{').U8(0xFF).U8(0);  // looks like records, but belongs to the module
  EXPECT_EQ(kv::ParseProjectFile(b.bytes).moduleLibrary, (Bytes{'{', 0xFF, 0}));
}

// A head, the digest record of `digestOf` and the module `module`.
Bytes WithDigest(std::string_view digestOf, std::string_view module) {
  ProjectBytes b;
  PutHead(b);
  const kv::ModuleDigest digest = kv::DigestOfModule(AsBytes(digestOf));
  b.U32(static_cast<std::uint32_t>(kv::kModuleDigestMarker)).U32(32).Append(Bytes(digest.begin(), digest.end()));
  b.U8('|').Text(module);
  return b.bytes;
}

TEST(ParseProjectFile, ModuleBehindItsDigestIsComparedWithIt) {
  EXPECT_EQ(kv::ParseProjectFile(WithDigest("\x7F" "ELF", "\x7F" "ELF")).moduleLibrary, AsBytes("\x7F" "ELF"));
  EXPECT_EQ(kv::ParseProjectFile(WithDigest("", "")).moduleLibrary, Bytes{});
  // One bit, one byte more or less: refused before the module leaves the reader.
  for (const char* damaged : {"\x7F" "ELG", "\x7F" "EL", "\x7F" "ELFx", ""}) {
    try {
      kv::ParseProjectFile(WithDigest("\x7F" "ELF", damaged), "/x/kaputt.jet");
      ADD_FAILURE() << damaged;
    } catch (const kv::ProgramFileDamaged& e) {
      EXPECT_EQ(std::string(e.what()),
                "Die Programmdatei \"/x/kaputt.jet\" ist beschädigt: das Modul stimmt nicht mit seiner Prüfsumme überein");
    }
  }
}

// A module read before is compared with the copy kept of it: a damaged copy of it with the
// same digest is still refused, however often the sound one was read.
TEST(ParseProjectFile, AModuleReadBeforeIsStillComparedByteForByte) {
  std::string module(1 << 20, '\0');
  for (std::size_t i = 0; i < module.size(); ++i) module[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::string damaged = module;
  damaged[module.size() / 2] ^= 0x01;
  std::string shorter = module.substr(0, module.size() - 1);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(kv::ParseProjectFile(WithDigest(module, module)).moduleLibrary->size(), module.size());
    for (const std::string* bad : {&damaged, &shorter})
      EXPECT_THROW(kv::ParseProjectFile(WithDigest(module, *bad)), kv::ProgramFileDamaged) << round;
  }
  // The kept module under the digest of another.
  EXPECT_THROW(kv::ParseProjectFile(WithDigest("M", module)), kv::ProgramFileDamaged);
}

TEST(ParseProjectFile, DigestWithoutItsModuleOrOfAnotherLengthIsAnError) {
  const Bytes good = WithDigest("M", "M");
  const std::size_t digestAt = good.size() - 2 - 32 - 8;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* field;
    std::size_t offset;
  };
  Bytes shorter = good;
  shorter[digestAt + 4] = 31;
  Bytes procedureBehind = good;
  procedureBehind[good.size() - 2] = '{';
  const Case cases[] = {
      {"length 31", shorter, "Prüfsummenlänge", digestAt + 4},
      {"cut behind the digest", Bytes(good.begin(), good.end() - 2), "Modul hinter der Prüfsumme", good.size() - 2},
      {"a procedure behind it", procedureBehind, "Modul hinter der Prüfsumme", good.size() - 2},
      {"cut inside the digest", Bytes(good.begin(), good.end() - 10), "Modulprüfsumme", digestAt + 8},
  };
  for (const Case& c : cases) {
    try {
      kv::ParseProjectFile(c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const kv::ProjectFileError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.what;
      EXPECT_EQ(e.Offset(), c.offset) << c.what;
    }
  }
}

TEST(ParseProjectFile, NamesFillTheirFieldsExactly) {
  const std::string procedureName(127, 'p'), fileName(254, 'f'), formName(254, 'g');
  ProjectBytes b;
  PutHead(b);
  b.U8('{').ShortString(procedureName, 128).U32(1).U8(0);
  b.U32(0xFFFFFFFF).U32(0).ShortString(fileName, 255);
  const Bytes form = FormRecord("G", "G");
  b.U32(0xFFFFFFFE).U32(static_cast<std::uint32_t>(form.size())).ShortString(formName, 255).Append(form);
  const kv::ProjectFile p = kv::ParseProjectFile(b.bytes);
  ASSERT_EQ(p.records.size(), 3u);
  EXPECT_EQ(std::get<kv::LineCodeProcedure>(p.records[0]).name, procedureName);
  EXPECT_TRUE(std::get<kv::LineCodeProcedure>(p.records[0]).lines.empty());
  EXPECT_EQ(std::get<kv::EmbeddedFile>(p.records[1]).name, fileName);
  EXPECT_TRUE(std::get<kv::EmbeddedFile>(p.records[1]).content.empty());
  EXPECT_EQ(std::get<kv::ProgramForm>(p.records[2]).name, formName);
}

TEST(ParseProjectFile, NameLongerThanItsFieldIsAnError) {
  ProjectBytes procedure;
  PutHead(procedure);
  const std::size_t nameAt = procedure.Size() + 1;
  procedure.U8('{').U8(128);
  procedure.bytes.resize(procedure.Size() + 127 + 4 + 1, 0);
  try {
    kv::ParseProjectFile(procedure.bytes);
    FAIL();
  } catch (const kv::ProjectFileError& e) {
    EXPECT_EQ(e.Field(), "Prozedurname");
    EXPECT_EQ(e.Offset(), nameAt);
  }

  ProjectBytes file;
  PutHead(file);
  file.U32(0xFFFFFFFF).U32(0).U8(255);
  file.bytes.resize(file.Size() + 254, 'n');
  EXPECT_THROW(kv::ParseProjectFile(file.bytes), kv::ProjectFileError);
}

struct Damage {
  const char* what;
  std::size_t (*at)(const FullProject&);  // where the four bytes are overwritten
  std::uint32_t value;
  const char* field;
  std::size_t (*offset)(const FullProject&);
};

TEST(ParseProjectFile, DamagedFieldsNameTheFieldAndOffset) {
  // The system form's record: 0 0xFF, 1 type, 3 "SYSTEMFORM\0", 14 flags, 16 size, 20 stream.
  const Damage cases[] = {
      {"no record start", [](const FullProject&) -> std::size_t { return 0; }, 0x000A00FE, "Ressourcenkopf",
       [](const FullProject&) -> std::size_t { return 0; }},
      {"resource type 11", [](const FullProject&) -> std::size_t { return 0; }, 0x53000BFF, "Ressourcentyp",
       [](const FullProject&) -> std::size_t { return 1; }},
      // the class library's reader names the data that the size promises, where they begin
      {"record size beyond the file", [](const FullProject&) -> std::size_t { return 16; }, 0x7FFFFFFF,
       "Ressourcendaten", [](const FullProject&) -> std::size_t { return 20; }},
      {"stream without signature", [](const FullProject&) -> std::size_t { return 20; }, 0x31465054, "Stream-Signatur",
       [](const FullProject&) -> std::size_t { return 20; }},
      {"swap list beyond the file", [](const FullProject& f) { return f.head.swapLengthAt; }, 0xFFFFFFFF,
       "Länge der Auslagerungsliste", [](const FullProject& f) { return f.head.swapLengthAt; }},
      {"definitions size too large", [](const FullProject& f) { return f.head.definitionsSizeAt; }, 0xFFFFFFF0,
       "Größe der Definitionen", [](const FullProject& f) { return f.head.definitionsSizeAt; }},
      {"procedure text beyond the file", [](const FullProject& f) { return f.procedureAt + 129; }, 0x10000000,
       "Prozedurlänge", [](const FullProject& f) { return f.procedureAt + 129; }},
      {"embedded file beyond the file", [](const FullProject& f) { return f.fileAt + 4; }, 0xFFFFFFFF, "Dateigröße",
       [](const FullProject& f) { return f.fileAt + 4; }},
      {"form size beyond the file", [](const FullProject& f) { return f.formAt + 4; }, 0x01000000, "Formulargröße",
       [](const FullProject& f) { return f.formAt + 4; }},
  };
  for (const auto& c : cases) {
    FullProject full;
    full.b.PutU32At(c.at(full), c.value);
    try {
      kv::ParseProjectFile(full.b.bytes);
      ADD_FAILURE() << c.what;
    } catch (const kv::ProjectFileError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.what;
      EXPECT_EQ(e.Offset(), c.offset(full)) << c.what;
    }
  }
}

// A sized record must fill its size, so that skipping a kept form by the size and reading
// it end at the same place.
TEST(ParseProjectFile, RecordThatDoesNotFillItsSizeIsAnError) {
  const std::size_t definitionsSize = FormRecord("DEFINITIONEN", "Definitionen").size();
  const std::size_t formSize = FormRecord("RECHNUNG", "Rechnung").size();
  struct Case {
    std::size_t (*at)(const FullProject&);
    std::size_t size;
    const char* field;
    std::size_t (*offset)(const FullProject&);
  } const cases[] = {
      {[](const FullProject& f) { return f.head.definitionsSizeAt; }, definitionsSize + 1, "Größe der Definitionen",
       [](const FullProject& f) { return f.head.eventViewerAt; }},
      // the record's data (behind 1 + 2 + name + 0x00 + 2 + 4) then reach beyond the size
      {[](const FullProject& f) { return f.head.definitionsSizeAt; }, definitionsSize - 1, "Ressourcendaten",
       [](const FullProject& f) { return f.head.definitionsSizeAt + 4 + 22; }},
      {[](const FullProject& f) { return f.formAt + 4; }, formSize + 1, "Formulargröße",
       [](const FullProject& f) { return f.otherFormAt; }},
      {[](const FullProject& f) { return f.formAt + 4; }, formSize - 1, "Ressourcendaten",
       [](const FullProject& f) { return f.formAt + 8 + 255 + 18; }},
  };
  for (const auto& c : cases) {
    FullProject full;
    full.b.PutU32At(c.at(full), static_cast<std::uint32_t>(c.size));
    try {
      kv::ParseProjectFile(full.b.bytes);
      ADD_FAILURE() << c.field << ' ' << c.size;
    } catch (const kv::ProjectFileError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.size;
      EXPECT_EQ(e.Offset(), c.offset(full)) << c.field << ' ' << c.size;
    }
  }
}

TEST(ParseProjectFile, MessageSaysWhatAndWhere) {
  FullProject full;
  full.b.PutU32At(full.procedureAt + 129, 1000);
  try {
    kv::ParseProjectFile(full.b.bytes);
    FAIL();
  } catch (const kv::ProjectFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Projektdatei fehlerhaft: Prozedurlänge bei Position " + std::to_string(full.procedureAt + 129));
  }
}

// Every cut either fails with a ProjectFileError at or before the cut, or ends exactly
// behind a complete record (or inside the module library, which takes the rest).
TEST(ParseProjectFile, TruncationAtEveryOffset) {
  FullProject full;
  const std::set<std::size_t> boundaries = {full.procedureAt, full.fileAt, full.formAt, full.otherFormAt,
                                            full.moduleAt};
  for (std::size_t cut = 0; cut < full.b.Size(); ++cut) {
    const std::span<const std::uint8_t> prefix(full.b.bytes.data(), cut);
    try {
      const kv::ProjectFile p = kv::ParseProjectFile(prefix);
      EXPECT_TRUE(boundaries.count(cut) || cut > full.moduleAt) << "cut at " << cut;
      EXPECT_EQ(p.systemForm.name, "SYSTEMFORM");
    } catch (const kv::ProjectFileError& e) {
      EXPECT_FALSE(boundaries.count(cut) || cut > full.moduleAt) << "cut at " << cut << ": " << e.what();
      EXPECT_LE(e.Offset(), cut) << "cut at " << cut;
    }
  }
}

TEST(ParseProjectFile, EmptyFileFailsAtTheSystemForm) {
  try {
    kv::ParseProjectFile({});
    FAIL();
  } catch (const kv::ProjectFileError& e) {
    EXPECT_EQ(e.Field(), "Ressourcenkopf");
    EXPECT_EQ(e.Offset(), 0u);
  }
}

TEST(ReadProjectFile, ReadsAFileAndNamesOneThatIsMissing) {
  FullProject full;
  const auto path = std::filesystem::temp_directory_path() / ("kv_projectfile_" + std::to_string(::getpid()) + ".jet");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(full.b.bytes.data()), static_cast<std::streamsize>(full.b.Size()));
  }
  EXPECT_EQ(kv::ReadProjectFile(path.string()), kv::ParseProjectFile(full.b.bytes));
  std::filesystem::remove(path);
  EXPECT_THROW(kv::ReadProjectFile(path.string()), kv::RuntimeError);
}

// A file read again with the same bytes is the project parsed before; one byte changed (the
// size and the file kept) and it is parsed and its module checked again.
TEST(ReadProjectFileKept, SameBytesGiveTheKeptProjectChangedBytesAreReadAgain) {
  const kvtest::ScratchDir scratch;
  const auto write = [&](const std::string& name, const Bytes& bytes) {
    const std::string path = scratch.Path(name);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  };
  const Bytes good = WithDigest("\x7F" "ELF", "\x7F" "ELF");
  const std::string path = write("menue.jet", good);
  const auto first = kv::ReadProjectFileKept(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, kv::ParseProjectFile(good));
  EXPECT_EQ(kv::ReadProjectFileKept(path), first);

  Bytes damaged = good;
  damaged.back() = 'G';  // the module's last byte, in place
  write("menue.jet", damaged);
  EXPECT_THROW(kv::ReadProjectFileKept(path), kv::ProgramFileDamaged);
  write("menue.jet", good);
  const auto again = kv::ReadProjectFileKept(path);
  EXPECT_NE(again, first);
  EXPECT_EQ(*again, *first);

  // Other files in between: the last few stay kept, an older one is read again.
  const auto other = kv::ReadProjectFileKept(write("artikel.jet", WithDigest("\x7F" "ELF1", "\x7F" "ELF1")));
  EXPECT_EQ(kv::ReadProjectFileKept(path), again);
  for (const char* name : {"a.jet", "b.jet", "c.jet"}) kv::ReadProjectFileKept(write(name, good));
  EXPECT_NE(kv::ReadProjectFileKept(path), again);
  EXPECT_NE(kv::ReadProjectFileKept(scratch.Path("artikel.jet")), other);
  std::filesystem::remove(path);
  EXPECT_THROW(kv::ReadProjectFileKept(path), kv::RuntimeError);
}

TEST(ReadResourceRecord, ReadsFromAnOffsetAndMovesBehind) {
  ProjectBytes b;
  b.Text("xy").Append(FormRecord("A", "A")).Text("z");
  std::size_t offset = 2;
  const kv::ResourceRecord r = kv::ReadResourceRecord(b.bytes, offset);
  EXPECT_EQ(r.name, "A");
  EXPECT_EQ(offset, b.Size() - 1);
  offset = b.Size() + 1;
  EXPECT_THROW(kv::ReadResourceRecord(b.bytes, offset), kv::ProjectFileError);
}

TEST(ReadStreamRoot, ReadsClassAndNameWithOrWithoutPrefix) {
  EXPECT_EQ(kv::ReadStreamRoot(Stream("TKVDialogForm", "SystemForm")).className, "TKVDialogForm");
  EXPECT_EQ(kv::ReadStreamRoot(Stream("TKVDialogForm", "SystemForm")).name, "SystemForm");
  ProjectBytes inherited;
  inherited.Text("TPF0").U8(0xF1).U8(5).Text("TForm").U8(2).Text("F1");
  EXPECT_EQ(kv::ReadStreamRoot(inherited.bytes).name, "F1");
  ProjectBytes childPos;
  childPos.Text("TPF0").U8(0xF2).U8(3).U16(7).U8(5).Text("TForm").U8(2).Text("F2");
  EXPECT_EQ(kv::ReadStreamRoot(childPos.bytes).className, "TForm");
  EXPECT_EQ(kv::ReadStreamRoot(childPos.bytes).name, "F2");

  const Bytes bad[] = {AsBytes("TPF"), AsBytes("TPF1\x05TForm"), AsBytes("TPF0\x05TFo"), AsBytes("TPF0\xF2\x09")};
  for (const auto& b : bad) EXPECT_THROW(kv::ReadStreamRoot(b), kv::ProjectFileError);
}

struct SplitCase {
  std::string_view text;
  std::vector<std::string> lines;
};

TEST(SplitLines, EndsLinesAtBreaksOutsideQuotes) {
  using namespace std::string_view_literals;
  const SplitCase cases[] = {
      {"a\r\n\"b\r\nc\"\r\nd"sv, {"a", "\"b\r\nc\"", "d"}},
      {"a\r\n\r\nb"sv, {"a", "", "b"}},
      {"a\nb\rc\r\n"sv, {"a", "b", "c"}},
      {"a\n\rb"sv, {"a", "", "b"}},  // LF then CR: two breaks
      {"\r\n"sv, {""}},
      {""sv, {}},
      {"\0a\r\nb"sv, {}},
      {"a\r\nb\0c\r\nd"sv, {"a", "b"}},
      {"\"open\nstill\"\nnext"sv, {"\"open\nstill\"", "next"}},
      {"x\"y\nz"sv, {"x\"y\nz"}},  // an open quote runs to the end
  };
  for (const auto& c : cases) EXPECT_EQ(kv::SplitLines(c.text), c.lines) << '[' << c.text << ']';
}

}  // namespace
