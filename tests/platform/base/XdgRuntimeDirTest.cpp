#include "base/XdgRuntimeDir.h"

#include "InChild.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// XDG_RUNTIME_DIR as a run sets it, with TMPDIR at tmp and the variable as given (null: unset).
std::string RuntimeDirOfARun(const std::string& tmp, const char* given) {
  return kvtest::InChild([&] {
    setenv("TMPDIR", tmp.c_str(), 1);
    if (given != nullptr) {
      setenv("XDG_RUNTIME_DIR", given, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    base::EnsureXdgRuntimeDir();
    const std::string dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    const bool ok = lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
                    (st.st_mode & 07777) == 0700;
    return ok ? dir : "not private: " + dir;
  });
}

std::string OwnName() { return "kv4-runtime-" + std::to_string(geteuid()); }

TEST(XdgRuntimeDir, ASetDirectoryIsKept) {
  kvtest::ScratchDir tmp;
  EXPECT_EQ(RuntimeDirOfARun(tmp.Path(), tmp.Path().c_str()), tmp.Path());
  EXPECT_FALSE(fs::exists(tmp / OwnName()));
}

TEST(XdgRuntimeDir, WithoutOneTheUsersOwnIsMadeAndUsedAgain) {
  kvtest::ScratchDir tmp;
  const mode_t old = umask(0);  // a wide umask does not widen it
  for (const char* given : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(RuntimeDirOfARun(tmp.Path(), given), tmp.Path(OwnName()));
  }
  umask(old);
}

// The name taken by a file, a link or a directory open to others: the run's own directory.
TEST(XdgRuntimeDir, ANameTakenByAnythingElseGivesTheRunsDirectory) {
  kvtest::ScratchDir target;
  for (int taken = 0; taken < 3; ++taken) {
    kvtest::ScratchDir tmp;
    if (taken == 0) tmp.Write(OwnName(), "x");
    if (taken == 1) fs::create_directory_symlink(target.Path(), tmp / OwnName());
    if (taken == 2) fs::permissions(tmp.MakeDir(OwnName()), fs::perms::owner_all | fs::perms::group_all);
    const std::string dir = RuntimeDirOfARun(tmp.Path(), nullptr);
    EXPECT_EQ(fs::path(dir).parent_path().string(), tmp.Path()) << taken;
    EXPECT_TRUE(fs::path(dir).filename().string().starts_with("kv4-")) << dir;
    EXPECT_NE(fs::path(dir).filename().string(), OwnName());
  }
}

}  // namespace
