// The run's private temporary directory: made by mkdtemp, filled with exclusively created
// files under random names, and removed at exit by the process that made it.
#include "base/TempFiles.h"

#include "base/Errors.h"
#include "base/WinPath.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace base {
namespace {

struct RunDirectory {
  std::mutex mutex;
  std::string path;
  pid_t owner = 0;
  bool exitHookInstalled = false;
};

RunDirectory& State() {
  static RunDirectory* state = new RunDirectory;  // outlives every static destructor
  return *state;
}

std::string SystemText(int err) { return NativeToCp1252(std::strerror(err)); }

std::string TempRoot() {
  const char* env = std::getenv("TMPDIR");
  if (env != nullptr && env[0] == '/') return env;
  return "/tmp";
}

void RemoveLocked(RunDirectory& s) {
  if (s.path.empty() || s.owner != getpid()) return;
  std::error_code ec;
  std::filesystem::remove_all(s.path, ec);  // does not follow symbolic links out of it
  s.path.clear();
}

void RemoveAtExit() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  RemoveLocked(s);
}

std::string EnsureLocked(RunDirectory& s) {
  if (!s.path.empty() && s.owner == getpid()) return s.path;
  std::string pattern = TempRoot();
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/kv4-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    const int err = errno;
    throw IoError("Das temporäre Verzeichnis kann nicht angelegt werden: " + NativeToCp1252(pattern) + " (" +
                  SystemText(err) + ")");
  }
  chmod(pattern.c_str(), 0700);  // mkdtemp's 0700 may have lost bits to the umask
  s.path = pattern;
  s.owner = getpid();
  if (!s.exitHookInstalled) {
    std::atexit(RemoveAtExit);
    s.exitHookInstalled = true;
  }
  return s.path;
}

std::string RandomName() {
  unsigned char bytes[12];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("Kein Zufallswert für einen temporären Dateinamen (" + SystemText(errno) + ")");
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (const unsigned char b : bytes) {
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name + ".tmp";
}

}  // namespace

std::string RunTempDirectory() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  return EnsureLocked(s);
}

std::string MakeTempFileName() {
  const std::string dir = RunTempDirectory();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = dir + "/" + RandomName();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      const int err = errno;
      throw IoError("Datei " + NativeToCp1252(path) + " kann nicht erstellt werden (" + SystemText(err) + ")");
    }
    fchmod(fd, 0600);
    close(fd);
    return path;
  }
  throw IoError("Im Verzeichnis " + NativeToCp1252(dir) + " ist kein freier temporärer Dateiname zu finden");
}

void RemoveRunTempDirectory() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  RemoveLocked(s);
}

}  // namespace base
