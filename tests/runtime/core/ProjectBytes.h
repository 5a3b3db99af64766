// Builds project-file bytes field by field for tests, independent of kvjet's writer, and
// records where each part begins so that tests can damage one field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

class ProjectBytes {
public:
  std::vector<std::uint8_t> bytes;

  std::size_t Size() const { return bytes.size(); }
  ProjectBytes& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  ProjectBytes& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
  ProjectBytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  ProjectBytes& Text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  ProjectBytes& Append(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  // A short string in a field of fixed size, the rest filled with fill.
  ProjectBytes& ShortString(std::string_view text, std::size_t fieldSize, char fill = 0) {
    U8(static_cast<std::uint8_t>(text.size())).Text(text);
    bytes.insert(bytes.end(), fieldSize - 1 - text.size(), static_cast<std::uint8_t>(fill));
    return *this;
  }
  void PutU32At(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

// The smallest stream of a root component without properties or children.
inline std::vector<std::uint8_t> Stream(std::string_view className, std::string_view name) {
  ProjectBytes b;
  b.Text("TPF0").U8(static_cast<std::uint8_t>(className.size())).Text(className);
  b.U8(static_cast<std::uint8_t>(name.size())).Text(name).U8(0).U8(0);
  return b.bytes;
}

inline std::vector<std::uint8_t> Record(std::string_view name, const std::vector<std::uint8_t>& stream) {
  ProjectBytes b;
  b.U8(0xFF).U16(10).Text(name).U8(0).U16(0x1030).U32(static_cast<std::uint32_t>(stream.size())).Append(stream);
  return b.bytes;
}

inline std::vector<std::uint8_t> FormRecord(std::string_view recordName, std::string_view componentName) {
  return Record(recordName, Stream("TKVDialogForm", componentName));
}

// The start of a project: system form, swap list, definitions, event viewer.
struct ProjectHead {
  std::size_t swapLengthAt = 0;
  std::size_t definitionsSizeAt = 0;
  std::size_t eventViewerAt = 0;
};

inline ProjectHead PutHead(ProjectBytes& b, std::string_view swapText = std::string_view("\0", 1)) {
  ProjectHead head;
  b.Append(FormRecord("SYSTEMFORM", "SystemForm"));
  head.swapLengthAt = b.Size();
  b.U32(static_cast<std::uint32_t>(swapText.size())).Text(swapText);
  const auto definitions = FormRecord("DEFINITIONEN", "Definitionen");
  head.definitionsSizeAt = b.Size();
  b.U32(static_cast<std::uint32_t>(definitions.size())).Append(definitions);
  head.eventViewerAt = b.Size();
  b.Append(Record("EREIGNISVIEWER", Stream("TEventManager", "Ereignisviewer")));
  return head;
}

}  // namespace kv::test
