// The text constant of the host screens and of stored forms: a label that may draw a frame
// round itself. Its two host palettes and the other host controls are not here.
#pragma once

#include <memory>

#include "vcl/Canvas.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TTextkonstante : public vcl::TLabel {
public:
  KV_CLASS(TTextkonstante)
  // Named at once "Textkonstante1", "Textkonstante2" ... by the first name the owner lacks.
  explicit TTextkonstante(vcl::TComponent* owner);
  ~TTextkonstante() override;
  bool Frame() const { return m_frame; }
  void SetFrame(bool v);
  // Right to left the caption is drawn a character at a time on the control's own canvas,
  // so that the text layout reorders nothing; no frame is drawn then.
  bool RTL() const { return m_rtl; }
  void SetRTL(bool v);

  vcl::TCanvas* CaptionCanvas() override;
  void PaintCaption() override;
  // Where the caption starts right to left: by the alignment in the client width.
  static int CaptionStart(vcl::TAlignment alignment, int clientWidth, int textWidth);

private:
  void ShowFrame() { SetBoxed(m_frame && !m_rtl); }

  bool m_frame = false;
  bool m_rtl = false;
  std::unique_ptr<vcl::TCanvas> m_canvas;  // made at the first right-to-left paint
};

}  // namespace kv
