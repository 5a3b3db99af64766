#include "core/ExecutableTail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ProjectFile.h"
#include "runtime/core/ProjectBytes.h"
#include "support/ScratchDir.h"

#include <unistd.h>

namespace {

using kv::test::ProjectBytes;
using Bytes = std::vector<std::uint8_t>;

using kvtest::AsBytes;

// program bytes, block B, u32 B, block A, u32 A, 255 trailer bytes (not zero here: the
// reader must not care).
ProjectBytes Executable(std::string_view program, std::string_view a, std::string_view b) {
  ProjectBytes e;
  e.Text(program).Text(b).U32(static_cast<std::uint32_t>(b.size())).Text(a).U32(static_cast<std::uint32_t>(a.size()));
  e.bytes.insert(e.bytes.end(), 255, 0xA5);
  return e;
}

TEST(ReadExecutableTail, TakesBothBlocksFromTheEnd) {
  const ProjectBytes e = Executable("\x7F" "ELF program", "On=Bei\r\nClick=Klick", "project bytes");
  const kv::ExecutableTail tail = kv::ReadExecutableTail(e.bytes);
  EXPECT_EQ(tail.keywordList, AsBytes("On=Bei\r\nClick=Klick"));
  EXPECT_EQ(tail.project, AsBytes("project bytes"));
}

TEST(ReadExecutableTail, BlocksMayFillTheWholeFile) {
  const ProjectBytes e = Executable("", "A", "");
  const kv::ExecutableTail tail = kv::ReadExecutableTail(e.bytes);
  EXPECT_EQ(tail.keywordList, AsBytes("A"));
  EXPECT_TRUE(tail.project.empty());
}

// Consistent lengths, empty block B: the tail reads, and the project fails at its first field.
TEST(ReadExecutableTail, EmptyProjectBlockFailsOnlyWhenTheProjectIsRead) {
  const ProjectBytes e = Executable("program", "keywords", "");
  const kv::ExecutableTail tail = kv::ReadExecutableTail(e.bytes);
  EXPECT_EQ(tail.keywordList, AsBytes("keywords"));
  EXPECT_TRUE(tail.project.empty());
  try {
    kv::ParseProjectFile(tail.project);
    FAIL();
  } catch (const kv::ProjectFileError& e) {
    EXPECT_EQ(e.Field(), "Ressourcenkopf");
    EXPECT_EQ(e.Offset(), 0u);
  }
}

TEST(ReadExecutableTail, InconsistentLengthsNameTheLengthAndWhereItStands) {
  struct Case {
    const char* what;
    Bytes file;
    const char* field;
    std::uint64_t offset;
  };
  auto withLengths = [](std::size_t programSize, std::uint32_t b, std::uint32_t a) {
    ProjectBytes e;
    e.bytes.resize(programSize, 'p');
    e.U32(b).U32(a);
    e.bytes.insert(e.bytes.end(), 255, 0);
    return e.bytes;
  };
  const Case cases[] = {
      {"shorter than the trailer and length A", Bytes(258, 0), "Programmende", 258},
      {"empty file", Bytes{}, "Programmende", 0},
      // 100 program bytes, then B at 100, A at 104: A may reach back to 0 at most.
      {"A beyond the start", withLengths(100, 0, 105), "Schlüsselwortlänge", 104},
      {"A leaves no room for length B", withLengths(100, 0, 102), "Projektlänge", 2},
      {"A of 2^32 - 1", withLengths(100, 0, 0xFFFFFFFF), "Schlüsselwortlänge", 104},
      {"B beyond the start", withLengths(100, 101, 0), "Projektlänge", 100},
      {"B of 2^32 - 1", withLengths(100, 0xFFFFFFFF, 0), "Projektlänge", 100},
  };
  for (const auto& c : cases) {
    try {
      kv::ReadExecutableTail(c.file);
      ADD_FAILURE() << c.what;
    } catch (const kv::ExecutableTailError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.what;
      EXPECT_EQ(e.Offset(), c.offset) << c.what;
    }
  }
  // The largest lengths that fit: B takes everything before it.
  const kv::ExecutableTail tail = kv::ReadExecutableTail(withLengths(100, 100, 0));
  EXPECT_EQ(tail.project, Bytes(100, 'p'));
}

TEST(ReadExecutableTail, MessageSaysWhatAndWhere) {
  try {
    kv::ReadExecutableTail(Bytes(10, 0));
    FAIL();
  } catch (const kv::ExecutableTailError& e) {
    EXPECT_STREQ(e.what(), "Programmdatei fehlerhaft: Programmende bei Position 10");
  }
}

TEST(ReadExecutableTail, ReadsTheTailOfAFile) {
  const auto path = std::filesystem::temp_directory_path() / ("kv_tail_" + std::to_string(::getpid()));
  const ProjectBytes e = Executable(std::string(5000, 'x'), "keywords", "project");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(e.bytes.data()), static_cast<std::streamsize>(e.Size()));
  }
  const kv::ExecutableTail tail = kv::ReadExecutableTail(path.string());
  EXPECT_EQ(tail.keywordList, AsBytes("keywords"));
  EXPECT_EQ(tail.project, AsBytes("project"));

  std::filesystem::resize_file(path, e.Size() - 1);  // the trailer is one short: A is read elsewhere
  EXPECT_THROW(kv::ReadExecutableTail(path.string()), kv::ExecutableTailError);
  std::filesystem::remove(path);
  EXPECT_THROW(kv::ReadExecutableTail(path.string()), kv::RuntimeError);
}

}  // namespace
