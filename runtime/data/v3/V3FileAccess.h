// Positioned reads of one file opened read-only with others free to read and write it.
// Every read is checked against the file's current size, so a reader can tell a position
// outside the file ("seek" failure) from a piece that the file ends inside ("read" failure).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kv::v3 {

enum class ReadResult { Ok, BadPosition, ShortRead };

class FileAccess {
public:
  FileAccess() = default;
  FileAccess(const FileAccess&) = delete;
  FileAccess& operator=(const FileAccess&) = delete;
  ~FileAccess();

  static bool Exists(const std::string& path);
  [[nodiscard]] bool Open(const std::string& path);
  [[nodiscard]] bool Close();
  bool IsOpen() const { return m_fd >= 0; }

  [[nodiscard]] ReadResult ReadAt(std::uint64_t position, void* into, std::size_t count);
  // Reads up to `count` bytes, fewer where the file ends; BadPosition only for a position
  // outside the file. Lets a reader fetch a structure and what likely follows in one call.
  [[nodiscard]] ReadResult ReadSome(std::uint64_t position, void* into, std::size_t count, std::size_t& got);
  // The size at the last check; grows when the file grew.
  std::uint64_t Size();

private:
  int m_fd = -1;
  std::uint64_t m_size = 0;
  bool RefreshSize();
};

}  // namespace kv::v3
