// The two blocks that the run-time carries at the end of its own executable: the keyword
// list (block A) and the project of the first program (block B). Read from the end:
//   last 255 bytes        trailer (meaningless to the reader; kvjet writes zeros)
//   4 bytes before it     u32 A, little-endian
//   A bytes before that   block A, the keyword list
//   4 bytes before that   u32 B
//   B bytes before that   block B, the project
// so block A begins at size - 259 - A and block B at size - 259 - A - 4 - B. Both lengths
// are checked against the file size before anything is allocated. The writer is kvjet's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/RuntimeError.h"

namespace kv {

// "Programmdatei fehlerhaft: Projektlänge bei Position 1234".
class ExecutableTailError : public RuntimeError {
public:
  ExecutableTailError(const std::string& field, std::uint64_t offset);
  const std::string& Field() const { return m_field; }
  std::uint64_t Offset() const { return m_offset; }

private:
  std::string m_field;
  std::uint64_t m_offset;
};

constexpr std::size_t kTailTrailerSize = 255;
constexpr std::size_t kTailLengthSize = 4;

struct ExecutableTail {
  std::vector<std::uint8_t> keywordList;  // block A
  std::vector<std::uint8_t> project;      // block B; empty when nothing is attached
};

ExecutableTail ReadExecutableTail(std::span<const std::uint8_t> file);
// Reads only the tail of the file. Raises RuntimeError when the file cannot be read.
ExecutableTail ReadExecutableTail(const std::string& path);
// The same for the run-time's own tail, whose block B is a project: one that does not start
// with a resource record raises ProjectFileError ("Ressourcenkopf") before it is read, so a
// length B that points into the program costs no read of the program.
ExecutableTail ReadAttachedProject(const std::string& path);

}  // namespace kv
