#include "base/TempFiles.h"

#include "InChild.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kvtest::InChild;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(TempFiles, TheRunDirectoryIsPrivate) {
  const std::string dir = base::RunTempDirectory();
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(base::RunTempDirectory(), dir);
}

TEST(TempFiles, NewFilesAreEmptyPrivateAndUnique) {
  const mode_t old = umask(0);  // a wide umask must not widen the file
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    const std::string name = base::MakeTempFileName();
    EXPECT_EQ(fs::path(name).parent_path().string(), base::RunTempDirectory());
    EXPECT_EQ(ModeOf(name), 0600u);
    EXPECT_EQ(fs::file_size(name), 0u);
    names.insert(name);
  }
  umask(old);
  EXPECT_EQ(names.size(), 200u);
  // The name carries no counter or process id that another user could predict.
  const std::string a = fs::path(*names.begin()).filename().string();
  EXPECT_EQ(a.size(), 24u + 4u);
  EXPECT_EQ(a.substr(24), ".tmp");
}

std::string ContentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(TempFiles, WrittenFilesHoldTheBytesPrivately) {
  const mode_t old = umask(0);
  std::set<std::string> names;
  for (const std::string& bytes : {std::string(), std::string("\0\x01\xFF", 3), std::string(300000, 'k')}) {
    const std::string name = base::WriteTempFile(bytes);
    EXPECT_EQ(fs::path(name).parent_path().string(), base::RunTempDirectory());
    EXPECT_EQ(ModeOf(name), 0600u);
    EXPECT_EQ(ContentOf(name), bytes);
    names.insert(name);
  }
  umask(old);
  EXPECT_EQ(names.size(), 3u);
}

// Whether the file system has put the file's data on the disk already, its delayed extents
// not counted (asked without FIEMAP_FLAG_SYNC, which would write it out); none where it
// cannot tell.
std::optional<bool> HasBlocksOnDisk(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  constexpr unsigned kExtents = 64;
  std::vector<std::uint64_t> storage((sizeof(fiemap) + kExtents * sizeof(fiemap_extent)) / sizeof(std::uint64_t) + 1);
  auto* map = reinterpret_cast<fiemap*>(storage.data());
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = kExtents;
  const int rc = ioctl(fd, FS_IOC_FIEMAP, map);
  close(fd);
  if (rc != 0) return std::nullopt;
  for (unsigned i = 0; i < map->fm_mapped_extents; ++i)
    if ((map->fm_extents[i].fe_flags & (FIEMAP_EXTENT_DELALLOC | FIEMAP_EXTENT_UNKNOWN)) == 0) return true;
  return false;
}

// A file reopened with truncation is taken by ext4 for one being replaced and written out at
// its close, and its removal then waits for the disk; a written temporary file stays in memory.
TEST(TempFiles, AWrittenFileIsNotForcedOutToTheDisk) {
  const std::string bytes(256 * 1024, 'd');
  const std::string reopened = base::MakeTempFileName();
  std::ofstream(reopened, std::ios::binary | std::ios::trunc) << bytes;
  const std::optional<bool> forced = HasBlocksOnDisk(reopened);
  if (!forced.value_or(false)) GTEST_SKIP() << "this file system writes no truncated file out at its close";
  EXPECT_EQ(HasBlocksOnDisk(base::WriteTempFile(bytes)), std::optional<bool>(false));
}

TEST(TempFiles, TheDirectoryHonoursTmpdir) {
  kvtest::ScratchDir scratch;
  const std::string parent = InChild([&] {
    setenv("TMPDIR", scratch.Path().c_str(), 1);
    return fs::path(base::RunTempDirectory()).parent_path().string();
  });
  EXPECT_EQ(parent, scratch.Path());
}

TEST(TempFiles, NormalExitRemovesTheDirectoryWithItsFiles) {
  const std::string dir = InChild([] {
    base::MakeTempFileName();
    base::MakeTempFileName();
    return base::RunTempDirectory();
  });
  ASSERT_FALSE(dir.empty());
  EXPECT_FALSE(fs::exists(dir)) << dir;
}

TEST(TempFiles, AForkedChildLeavesTheParentsDirectoryAlone) {
  const std::string mine = base::RunTempDirectory();
  const std::string file = base::MakeTempFileName();
  const std::string childs = InChild([] { return base::RunTempDirectory(); });
  EXPECT_NE(childs, mine);
  EXPECT_FALSE(fs::exists(childs));
  EXPECT_TRUE(fs::exists(file));
}

TEST(TempFiles, ExplicitRemovalEmptiesAndTheNextUseStartsAfresh) {
  const std::string dir = base::RunTempDirectory();
  base::MakeTempFileName();
  fs::create_directories(dir + "/sub/deeper");
  base::RemoveRunTempDirectory();
  EXPECT_FALSE(fs::exists(dir));
  const std::string next = base::RunTempDirectory();
  EXPECT_NE(next, dir);
  EXPECT_EQ(ModeOf(next), 0700u);
}

TEST(TempFiles, RemovalDoesNotFollowLinksOutOfTheDirectory) {
  kvtest::ScratchDir outside;
  const std::string kept = outside.Write("kept.txt", "x");
  fs::create_symlink(outside.Path(), base::RunTempDirectory() + "/link");
  base::RemoveRunTempDirectory();
  EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
