#include "base/XdgRuntimeDir.h"

#include "base/TempFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace base {
namespace {

// What Qt and the XDG base directory rules accept: a directory, the user's own, 0700.
bool IsPrivateDirectory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 07777) == 0700;
}

}  // namespace

void EnsureXdgRuntimeDir() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set != nullptr && set[0] != '\0') return;
  std::string dir = TemporaryRoot() + "/kv4-runtime-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) == 0) chmod(dir.c_str(), 0700);  // the umask may have taken bits
  if (!IsPrivateDirectory(dir)) dir = RunTempDirectory();
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}

}  // namespace base
