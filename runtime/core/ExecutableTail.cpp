// Reader of the executable's tail; the layout is in ExecutableTail.h.
#include "core/ExecutableTail.h"
#include "base/ByteReader.h"
#include "core/ProjectFile.h"

#include <fstream>
#include <functional>

namespace kv {
namespace {

constexpr std::uint64_t kLengthAFromEnd = kTailTrailerSize + kTailLengthSize;  // 259

// Where the blocks lie in a file of the given size.
struct ExecutableTailLayout {
  std::uint64_t keywordListOffset = 0;
  std::uint64_t keywordListSize = 0;
  std::uint64_t projectOffset = 0;
  std::uint64_t projectSize = 0;
};

using ReadU32At = std::function<std::uint32_t(std::uint64_t offset)>;

// Every subtraction is checked first, so no length can point before the start of the file.
ExecutableTailLayout Locate(std::uint64_t fileSize, const ReadU32At& readU32) {
  if (fileSize < kLengthAFromEnd) throw ExecutableTailError("Programmende", fileSize);
  const std::uint64_t lengthAAt = fileSize - kLengthAFromEnd;
  ExecutableTailLayout layout;
  layout.keywordListSize = readU32(lengthAAt);
  if (layout.keywordListSize > lengthAAt) throw ExecutableTailError("Schlüsselwortlänge", lengthAAt);
  layout.keywordListOffset = lengthAAt - layout.keywordListSize;
  if (layout.keywordListOffset < kTailLengthSize)
    throw ExecutableTailError("Projektlänge", layout.keywordListOffset);
  const std::uint64_t lengthBAt = layout.keywordListOffset - kTailLengthSize;
  layout.projectSize = readU32(lengthBAt);
  if (layout.projectSize > lengthBAt) throw ExecutableTailError("Projektlänge", lengthBAt);
  layout.projectOffset = lengthBAt - layout.projectSize;
  return layout;
}

class ExecutableFile {
public:
  explicit ExecutableFile(const std::string& path) : m_path(path), m_in(path, std::ios::binary) {
    if (!m_in) throw RuntimeError("Programmdatei \"" + path + "\" kann nicht geöffnet werden");
    m_in.seekg(0, std::ios::end);
    m_size = static_cast<std::uint64_t>(m_in.tellg());
  }
  std::uint64_t Size() const { return m_size; }
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::uint64_t size) {
    std::vector<std::uint8_t> bytes(size);
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!m_in) throw RuntimeError("Programmdatei \"" + m_path + "\" kann nicht gelesen werden");
    return bytes;
  }

private:
  std::string m_path;
  std::ifstream m_in;
  std::uint64_t m_size = 0;
};

}  // namespace

ExecutableTailError::ExecutableTailError(const std::string& field, std::uint64_t offset)
    : RuntimeError("Programmdatei fehlerhaft: " + field + " bei Position " + std::to_string(offset)),
      m_field(field),
      m_offset(offset) {}

ExecutableTail ReadExecutableTail(std::span<const std::uint8_t> file) {
  const auto layout = Locate(file.size(), [&](std::uint64_t at) { return base::ReadLe32(file.data() + at); });
  auto block = [&](std::uint64_t offset, std::uint64_t size) {
    auto bytes = file.subspan(offset, size);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  return {block(layout.keywordListOffset, layout.keywordListSize), block(layout.projectOffset, layout.projectSize)};
}

namespace {

ExecutableTail ReadTail(const std::string& path, bool projectOfRecords) {
  ExecutableFile file(path);
  const auto layout = Locate(file.Size(), [&](std::uint64_t at) { return base::ReadLe32(file.Read(at, 4).data()); });
  ExecutableTail tail;
  tail.keywordList = file.Read(layout.keywordListOffset, layout.keywordListSize);
  // A length B that points into the program itself is told by the project's first byte,
  // before megabytes of program are read for nothing.
  if (projectOfRecords && layout.projectSize > 0 &&
      file.Read(layout.projectOffset, 1).front() != kResourceRecordStart)
    throw ProjectFileError("Ressourcenkopf", 0);
  tail.project = file.Read(layout.projectOffset, layout.projectSize);
  return tail;
}

}  // namespace

ExecutableTail ReadExecutableTail(const std::string& path) { return ReadTail(path, false); }

ExecutableTail ReadAttachedProject(const std::string& path) { return ReadTail(path, true); }

}  // namespace kv
