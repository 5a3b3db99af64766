/*
 * Checks the tail put behind an executable, first byte by byte in memory, then read back behind
 * several programs, then on real files. MakeExecutableTail builds the bytes, AttachExecutableTail
 * copies a program and appends them, and ReadExecutableTail takes the blocks out again. The tests
 * that touch the disk each work in their own ScratchDir.
 */
#include "jet/ExecutableTailWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ExecutableTail.h"
#include "jet/JetError.h"
#include "jet/Manifest.h"
#include "support/ScratchDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

using kvtest::AsBytes;

// The project comes first although it is the second argument, and each little-endian length
// follows its block, so the tail can be taken apart from the end of the file. Here that makes (3 +
// 4) + (2 + 4) + 255 = 268 bytes.
TEST(MakeExecutableTail, LaysOutBlocksLengthsAndTrailer) {
  const Bytes tail = kv::jet::MakeExecutableTail(AsBytes("AA"), AsBytes("BBB"));
  Bytes want = {'B', 'B', 'B', 3, 0, 0, 0, 'A', 'A', 2, 0, 0, 0};
  want.insert(want.end(), 255, 0);
  EXPECT_EQ(tail, want);
}

TEST(MakeExecutableTail, ReadsBackBehindAnyProgram) {
  // The length 65536 is stored as 00 00 01 00, so keeping only its low 16 bits would yield an
  // empty project.
  const struct {
    std::string program, keywords, project;
  } cases[] = {{"\x7F" "ELF", "On=Bei", "project"}, {"", "", ""}, {"x", "keywords", ""}, {std::string(70000, 'p'), std::string(300, 'k'), std::string(65536, 'j')}};
  for (const auto& c : cases) {
    Bytes file = AsBytes(c.program);
    const Bytes tail = kv::jet::MakeExecutableTail(AsBytes(c.keywords), AsBytes(c.project));
    file.insert(file.end(), tail.begin(), tail.end());
    const kv::ExecutableTail back = kv::ReadExecutableTail(file);
    EXPECT_EQ(back.keywordList, AsBytes(c.keywords));
    EXPECT_EQ(back.project, AsBytes(c.project));
  }
}

// A copy of a real program with a tail still runs, keeps its mode and carries the blocks.
TEST(AttachExecutableTail, CopiesTheProgramAndAppendsTheTail) {
  const fs::path program = "/bin/true";
  ASSERT_TRUE(fs::exists(program));
  kvtest::ScratchDir dir;
  const fs::path copy = dir / "tov";
  kv::jet::AttachExecutableTail(program.string(), copy.string(), AsBytes("keywords"), AsBytes("project"));

  const Bytes original = kv::jet::ReadFileBytes(program), attached = kv::jet::ReadFileBytes(copy);
  // Must stop the test on failure, because std::equal below would run past the end of a shorter
  // copy.
  ASSERT_GT(attached.size(), original.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end(), attached.begin()));
  const kv::ExecutableTail tail = kv::ReadExecutableTail(copy.string());
  EXPECT_EQ(tail.keywordList, AsBytes("keywords"));
  EXPECT_EQ(tail.project, AsBytes("project"));
  EXPECT_EQ(fs::status(copy).permissions(), fs::status(program).permissions());
  EXPECT_EQ(std::system(copy.c_str()), 0);

  // Attaching again over the same output replaces it instead of growing it.
  kv::jet::AttachExecutableTail(program.string(), copy.string(), AsBytes("k"), AsBytes(""));
  EXPECT_EQ(kv::ReadExecutableTail(copy.string()).project, Bytes{});
  // One keyword byte, no project bytes, two 4-byte lengths and the 255-byte trailer.
  EXPECT_EQ(fs::file_size(copy), original.size() + 1 + 8 + 255);
}

TEST(AttachExecutableTail, RefusesToWriteOverTheProgramOrFromNothing) {
  kvtest::ScratchDir dir;
  const fs::path program = dir / "kvwin32";
  kv::jet::WriteFileBytes(program, AsBytes("program"));
  EXPECT_THROW(kv::jet::AttachExecutableTail(program.string(), program.string(), {}, {}), kv::jet::JetError);
  // The refusal has to come before the output is opened for writing, or the program would already
  // be lost.
  EXPECT_EQ(kv::jet::ReadFileBytes(program), AsBytes("program"));
  EXPECT_THROW(kv::jet::AttachExecutableTail((dir / "missing").string(), (dir / "out").string(), {}, {}),
               kv::jet::JetError);
}

}  // namespace
