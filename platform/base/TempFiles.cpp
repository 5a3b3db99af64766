// The run's private temporary directory: made by mkdtemp, filled with exclusively created
// files under random names, and removed at exit by the process that made it, or by a later
// run when the process that made it is gone.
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
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace base {
namespace {

// Makes one private directory per process on first need and hands out new files in it under random
// names. The directory's path, its owner's pid and the exit-hook flag sit in one object behind a
// mutex; the functions ending in Locked expect their caller to hold it. Both file makers go
// through CreateExclusively, which gets the directory first and so creates it if needed. Cleanup
// has two paths: the owning process removes its directory on request or at exit, and a separate
// sweep uses the owner file to find directories whose maker is gone.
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

constexpr const char* kOwnerFile = ".kv4-lauf";

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Field 22 of /proc/<pid>/stat; the name in parentheses before it may hold anything.
std::optional<unsigned long long> ProcessStartTime(pid_t pid) {
  const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
  // The last parenthesis counts, since a process name may contain some itself: in "12 (a) b) S 1"
  // the fields go on at "S".
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // The text after the parenthesis begins with field 3, so 19 reads use up fields 3 to 21 and the
  // next one yields field 22.
  for (int i = 3; i < 22; ++i) fields >> field;
  unsigned long long start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

// What tells this boot and pid namespace from others.
struct ProcessTable {
  std::string bootId;
  std::string pidNamespace;
};

ProcessTable OwnProcessTable() {
  std::error_code ec;
  // A value that cannot be read stays empty. The owner line then has fewer than four words,
  // IsStale fails to parse it, and the directory is kept.
  return {FirstLine("/proc/sys/kernel/random/boot_id"), std::filesystem::read_symlink("/proc/self/ns/pid", ec)};
}

// Written only after the directory exists, so a directory without it may be one being made.
void WriteOwnerFile(const std::string& dir) {
  const std::optional<unsigned long long> start = ProcessStartTime(getpid());
  if (!start) return;  // no /proc: the directory cannot be judged later and stays
  const ProcessTable table = OwnProcessTable();
  std::ofstream(dir + "/" + kOwnerFile) << getpid() << ' ' << *start << ' ' << table.bootId << ' '
                                        << table.pidNamespace << '\n';
}

bool IsOwnDirectory(const std::string& path) {
  // lstat, not stat, so a symbolic link to a directory does not count as one.
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool IsStale(const std::string& dir, const ProcessTable& own) {
  if (!IsOwnDirectory(dir)) return false;
  const std::string file = dir + "/" + kOwnerFile;
  struct stat st;
  if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return false;
  std::istringstream owner(FirstLine(file));
  long long pid = 0;
  unsigned long long start = 0;
  ProcessTable table;
  if (!(owner >> pid >> start >> table.bootId >> table.pidNamespace) || pid <= 0) return false;
  // After a reboot the recorded process cannot be running, so its pid is not looked up; the same
  // number may belong to another process by now.
  if (table.bootId != own.bootId) return true;
  if (table.pidNamespace != own.pidNamespace) return false;
  const std::optional<unsigned long long> running = ProcessStartTime(static_cast<pid_t>(pid));
  // With pid 4711 and start 9000 recorded, a running 4711 that started at 120000 is a different
  // process, so the directory is stale.
  return !running || *running != start;
}

void RemoveLocked(RunDirectory& s) {
  if (s.path.empty() || s.owner != getpid()) return;
  std::error_code ec;
  std::filesystem::remove_all(s.path, ec);  // does not follow symbolic links out of it
  // Cleared even if the removal failed part way, so the next EnsureLocked makes a new directory.
  s.path.clear();
}

void RemoveAtExit() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  RemoveLocked(s);
}

std::string EnsureLocked(RunDirectory& s) {
  // A forked child inherits the path but not the pid, so it falls through and gets a directory of
  // its own.
  if (!s.path.empty() && s.owner == getpid()) return s.path;
  std::string pattern = TemporaryRoot() + "/kv4-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    // Saved before the message is built, since those calls may change errno.
    const int err = errno;
    throw IoError("Das temporäre Verzeichnis kann nicht angelegt werden: " + NativeToCp1252(pattern) + " (" +
                  SystemText(err) + ")");
  }
  chmod(pattern.c_str(), 0700);  // mkdtemp's 0700 may have lost bits to the umask
  WriteOwnerFile(pattern);
  s.path = pattern;
  s.owner = getpid();
  // A forked child inherits both the hook and this flag, so the hook is not registered a second
  // time there.
  if (!s.exitHookInstalled) {
    std::atexit(RemoveAtExit);
    s.exitHookInstalled = true;
  }
  return s.path;
}

std::string RandomName() {
  unsigned char bytes[12];
  std::size_t got = 0;
  // getrandom may be interrupted by a signal or deliver fewer bytes than asked, so the loop
  // continues after the bytes already received.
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
    // High half first: the byte 0xA7 becomes "a7", and 12 bytes give 24 digits before the suffix.
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name + ".tmp";
}

}  // namespace

std::string TemporaryRoot() {
  const char* env = std::getenv("TMPDIR");
  std::string root = env != nullptr && env[0] == '/' ? env : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string RunTempDirectory() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  return EnsureLocked(s);
}

namespace {

// Has no destructor: whoever receives it must close fd.
struct CreatedFile {
  std::string path;
  int fd = -1;
};

// The mutex is held only while the directory is looked up; O_EXCL is what keeps two threads from
// getting the same file. Only a name already taken leads to another try, any other error is raised
// at once.
CreatedFile CreateExclusively() {
  const std::string dir = RunTempDirectory();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path = dir + "/" + RandomName();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      const int err = errno;
      throw IoError("Datei " + NativeToCp1252(path) + " kann nicht erstellt werden (" + SystemText(err) + ")");
    }
    // The umask may have removed bits from the mode given to open.
    fchmod(fd, 0600);
    return {path, fd};
  }
  throw IoError("Im Verzeichnis " + NativeToCp1252(dir) + " ist kein freier temporärer Dateiname zu finden");
}

}  // namespace

std::string MakeTempFileName() {
  const CreatedFile file = CreateExclusively();
  close(file.fd);
  return file.path;
}

std::string WriteTempFile(std::string_view bytes) {
  const CreatedFile file = CreateExclusively();
  std::size_t written = 0;
  // A write may take only part: if 4096 of 10000 bytes go out, the next call starts at 4096 with
  // 5904 left. Empty input skips the loop and leaves an empty file.
  while (written < bytes.size()) {
    const ssize_t n = write(file.fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is reported instead.
      const int err = n < 0 ? errno : ENOSPC;
      close(file.fd);
      unlink(file.path.c_str());
      throw IoError("Datei " + NativeToCp1252(file.path) + " kann nicht geschrieben werden (" + SystemText(err) + ")");
    }
    written += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result decides whether the file
  // is kept.
  if (close(file.fd) != 0) {
    const int err = errno;
    unlink(file.path.c_str());
    throw IoError("Datei " + NativeToCp1252(file.path) + " kann nicht geschrieben werden (" + SystemText(err) + ")");
  }
  return file.path;
}

void RemoveRunTempDirectory() {
  RunDirectory& s = State();
  std::lock_guard lock(s.mutex);
  RemoveLocked(s);
}

void RemoveStaleRunDirectories() {
  if (!ProcessStartTime(getpid())) return;  // without /proc no run can be judged
  const ProcessTable own = OwnProcessTable();
  std::error_code ec;
  std::filesystem::directory_iterator it(TemporaryRoot(), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string path = it->path().string();
    // This run's own directory also has the prefix, but its recorded pid and start time match the
    // running process, so it stays.
    if (!it->path().filename().string().starts_with("kv4-") || !IsStale(path, own)) continue;
    // A separate error code, because ec controls the loop and one failed removal would end the
    // sweep.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);  // does not follow symbolic links out of it
  }
}

}  // namespace base
