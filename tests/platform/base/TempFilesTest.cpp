#include "base/TempFiles.h"

#include "InChild.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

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
