// Waiting, program starts, temporary names and the stream copy of the run-time.
#include "core/ProcessUtils.h"

#include "base/Errors.h"
#include "base/Process.h"
#include "base/TempFiles.h"
#include "base/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace kv {
namespace {

std::mutex& MarkerMutex() {
  static std::mutex m;
  return m;
}

std::string& MarkerSlot() {
  static std::string marker;
  return marker;
}

class Fd {
public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  // Closing can report a write that failed late (network file systems); callers ask.
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0;
  }

private:
  int m_fd;
};

base::IoError OpenError(std::string_view name) {
  return base::IoError("Datei " + std::string(name) + " kann nicht geöffnet werden");
}

base::IoError CreateError(std::string_view name) {
  return base::IoError("Datei " + std::string(name) + " kann nicht erstellt werden");
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void BusyWait(int milliseconds) {
  if (milliseconds <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

void SetDeveloperMarkerFile(std::string winPath) {
  std::lock_guard lock(MarkerMutex());
  MarkerSlot() = std::move(winPath);
}

bool ProgramWindowShown(bool show) {
  if (show) return true;
  std::string marker;
  {
    std::lock_guard lock(MarkerMutex());
    marker = MarkerSlot();
  }
  if (marker.empty()) return false;
  const auto path = base::TryMapWinPath(marker, *base::CurrentWinPathSettings());
  struct stat st;
  return path && stat(path->c_str(), &st) == 0;
}

bool RunProgramAndWait(std::string_view commandLine, std::string_view workingDirectory, bool show,
                       std::string* failure) {
  const base::StartResult r = base::RunProgramAndWait(commandLine, workingDirectory, ProgramWindowShown(show));
  if (!r.Started() && failure != nullptr) *failure = r.message;
  return r.Started();
}

std::string MakeTempFileName() { return base::NativeToCp1252(base::MakeTempFileName()); }

std::string WriteTempFile(std::string_view bytes) { return base::NativeToCp1252(base::WriteTempFile(bytes)); }

void CopyFileByStream(std::string_view source, std::string_view target) {
  const auto& settings = *base::CurrentWinPathSettings();
  const auto from = base::TryMapWinPath(source, settings);
  struct stat srcStat;
  if (!from || stat(from->c_str(), &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) return;

  Fd in(open(from->c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0 || fstat(in.Get(), &srcStat) != 0) throw OpenError(source);
  const auto to = base::TryMapWinPath(target, settings);
  if (!to) throw CreateError(target);
  // Truncating the source itself would lose its bytes; the platform refuses such a create too.
  struct stat dstStat;
  if (stat(to->c_str(), &dstStat) == 0 && dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino)
    throw CreateError(target);
  Fd out(open(to->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (out.Get() < 0) throw CreateError(target);

  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = read(in.Get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw base::IoError("Stream-Lesefehler");
    if (n == 0) break;
    if (!WriteAll(out.Get(), buf, static_cast<std::size_t>(n))) throw base::IoError("Stream-Schreibfehler");
  }
  if (!out.Close()) throw base::IoError("Stream-Schreibfehler");
}

}  // namespace kv
