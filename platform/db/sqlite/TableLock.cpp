// Table locks of the sqlite driver over open-file-description locks (F_OFD_SETLK): they
// conflict between any two holders, also inside one process, and vanish when the holder
// dies, so a killed program never leaves a table locked.
#include "db/sqlite/SqliteDriver.h"

#include "base/Cp1252.h"
#include "db/Collation.h"
#include "db/DbError.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace db::sqlite {
namespace {

constexpr std::uint64_t kRegion = 1ull << 40;

std::uint64_t Hash(std::string_view table, std::uint64_t seed = 1469598103934665603ull) {
  std::uint64_t h = seed;
  for (const char c : LowerText(table)) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// A byte per table name (folded) in the first region, per (table, row) in the second; a
// collision only makes two tables or rows share their lock.
off_t TableOffset(std::string_view table) { return static_cast<off_t>(Hash(table) % kRegion) + 1; }

off_t RowOffset(std::string_view table, RowId id) {
  std::uint64_t h = Hash(table);
  for (int i = 0; i < 8; ++i) {
    h ^= (static_cast<std::uint64_t>(id) >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
  return static_cast<off_t>(kRegion + h % kRegion) + 1;
}

bool SetLock(int fd, short type, off_t offset) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

TableLock::~TableLock() { Release(); }

bool TableLock::Acquire(const std::string& lockFile, std::string_view table, bool exclusive) {
  Release();
  m_fd = ::open(base::Cp1252ToUtf8(lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (m_fd < 0)
    throw DbError(DbErrorCode::IoError, "Sperrdatei \"" + lockFile + "\" nicht anlegbar");
  m_table = std::string(table);
  if (SetLock(m_fd, exclusive ? F_WRLCK : F_RDLCK, TableOffset(table))) return true;
  Release();
  return false;
}

bool TableLock::LockRow(RowId id) { return m_fd >= 0 && SetLock(m_fd, F_WRLCK, RowOffset(m_table, id)); }

void TableLock::UnlockRow(RowId id) {
  if (m_fd >= 0) SetLock(m_fd, F_UNLCK, RowOffset(m_table, id));
}

void TableLock::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace db::sqlite
