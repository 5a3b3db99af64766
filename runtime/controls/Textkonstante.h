// The text constant of the host screens and of stored forms: a label that may draw a frame
// round itself. Its two host palettes and the other host controls are not here.
#pragma once

#include "vcl/StdCtrls.h"

namespace kv {

class TTextkonstante : public vcl::TLabel {
public:
  KV_CLASS(TTextkonstante)
  // Named at once "Textkonstante1", "Textkonstante2" ... by the first name the owner lacks.
  explicit TTextkonstante(vcl::TComponent* owner);
  bool Frame() const { return m_frame; }
  void SetFrame(bool v);
  // Right to left the caption keeps its order and alignment and no frame is drawn.
  // FIXME: the label's own text layout draws the caption, so a right-to-left script would be
  // reordered; drawing it a character at a time on a canvas would mend that.
  bool RTL() const { return m_rtl; }
  void SetRTL(bool v);

private:
  void ShowFrame() { SetBoxed(m_frame && !m_rtl); }

  bool m_frame = false;
  bool m_rtl = false;
};

}  // namespace kv
