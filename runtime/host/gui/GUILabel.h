// TGUILabel: the text of a host screen on a GUI panel, drawn a character at a time (no
// reordering of a right-to-left script), with a drop shadow from the host palette and an
// optional underline. Not opaque: the panel shows through where it draws nothing. The label
// named "AS400Caret" is the host caret: a yellow ground even without text.
#pragma once

#include <string>

#include "host/gui/GUIPalettes.h"
#include "vcl/PaintBox.h"

namespace kv {

// Draws the text a character at a time from x, each at x plus the widths of those before it;
// returns the width drawn.
int DrawCharacters(vcl::TCanvas& canvas, int x, int y, const std::string& text);

class TGUILabel : public vcl::TGraphicControl {
public:
  KV_CLASS(TGUILabel)
  explicit TGUILabel(vcl::TComponent* owner);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v) { m_transparent = v; Invalidate(); }
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v) { m_autoSize = v; }
  // A reference the owner sets (an entry of its shadow palette); the label does not own it.
  TShadow* Shadow() const { return m_shadow; }
  void SetShadow(TShadow* v) { m_shadow = v; Invalidate(); }
  bool Underline = false;

  void SetText(const std::string& v) override;
  void Paint() override;

private:
  bool m_transparent = false;
  bool m_autoSize = false;
  TShadow* m_shadow = nullptr;
};

}  // namespace kv
