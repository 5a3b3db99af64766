// POSIX side of the version-3 reader's file access.
#include "data/v3/V3FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::v3 {

FileAccess::~FileAccess() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileAccess::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool FileAccess::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool FileAccess::Close() {
  if (m_fd < 0) return true;
  const int fd = m_fd;
  m_fd = -1;
  return ::close(fd) == 0;
}

bool FileAccess::RefreshSize() {
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return false;
  m_size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

std::uint64_t FileAccess::Size() {
  if (m_fd >= 0) RefreshSize();
  return m_size;
}

ReadResult FileAccess::ReadAt(std::uint64_t position, void* into, std::size_t count) {
  if (m_fd < 0) return ReadResult::BadPosition;
  if (position + count > m_size && !RefreshSize()) return ReadResult::ShortRead;
  if (position > m_size) return ReadResult::BadPosition;
  if (position + count > m_size) return ReadResult::ShortRead;
  auto* bytes = static_cast<char*>(into);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(m_fd, bytes + done, count - done, static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return ReadResult::ShortRead;
    done += static_cast<std::size_t>(got);
  }
  return ReadResult::Ok;
}

ReadResult FileAccess::ReadSome(std::uint64_t position, void* into, std::size_t count, std::size_t& got) {
  got = 0;
  if (m_fd < 0) return ReadResult::BadPosition;
  if (position > m_size && (!RefreshSize() || position > m_size)) return ReadResult::BadPosition;
  auto* bytes = static_cast<char*>(into);
  while (got < count) {
    const ssize_t n = ::pread(m_fd, bytes + got, count - got, static_cast<off_t>(position + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return ReadResult::Ok;
}

}  // namespace kv::v3
