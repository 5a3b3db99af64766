// The system clipboard as text (Windows-1252 here, converted at the toolkit's edge in
// qt/QtClipboard.cpp). Not here: pictures and other formats on the clipboard.
#pragma once

#include <string>

namespace vcl {

class TClipboard {
public:
  std::string AsText() const;
  void SetAsText(const std::string& text);
  bool HasText() const { return !AsText().empty(); }
  void Clear() { SetAsText({}); }
};

TClipboard& Clipboard();

}  // namespace vcl
