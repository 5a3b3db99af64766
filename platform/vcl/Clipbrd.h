// The system clipboard as text (Windows-1252 here, converted at the toolkit's edge in
// qt/QtClipboard.cpp) and as bytes of a format named by its MIME type (the DDE paste
// link). Not here: pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

class TClipboard {
public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  bool HasText() const { return !AsText().empty(); }
  void Clear() { SetAsText({}); }
  // Empty when the clipboard holds nothing of that format.
  std::vector<std::uint8_t> AsFormat(const std::string& mimeType) const;
  void SetAsFormat(const std::string& mimeType, const std::vector<std::uint8_t>& bytes);
};

TClipboard& Clipboard();

}  // namespace vcl
