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

// A byte per table name (folded), spread over 2^40 offsets; a collision only makes two
// tables share their lock.
off_t LockOffset(std::string_view table) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : LowerText(table)) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<off_t>(h & ((1ull << 40) - 1)) + 1;
}

}  // namespace

TableLock::~TableLock() { Release(); }

bool TableLock::Acquire(const std::string& lockFile, std::string_view table, bool exclusive) {
  Release();
  m_fd = ::open(base::Cp1252ToUtf8(lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (m_fd < 0)
    throw DbError(DbErrorCode::IoError, "Sperrdatei \"" + lockFile + "\" nicht anlegbar");
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = LockOffset(table);
  fl.l_len = 1;
  if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0) return true;
  Release();
  return false;
}

void TableLock::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace db::sqlite
