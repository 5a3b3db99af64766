// TBitBtn: a push button with a glyph and a kind that gives it the class library's German
// caption, modal result and Default/Cancel role. Its widget is in qt/QtButtons.cpp.
#pragma once

#include <memory>

#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"

namespace vcl {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
extern const EnumName kBitBtnKindNames[11];
KV_ENUM_TYPE(TBitBtnKind, kBitBtnKindNames);

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
extern const EnumName kButtonLayoutNames[4];
KV_ENUM_TYPE(TButtonLayout, kButtonLayoutNames);

class TBitBtn : public TButton {
public:
  KV_CLASS(TBitBtn)
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  TBitBtnKind Kind() const { return m_kind; }
  // A kind other than bkCustom sets caption, modal result and Default/Cancel as the class
  // library does; changing one of them afterwards does not change the kind back. Only the
  // caption of a kind button is stored when changed; its other roles follow the kind.
  void SetKind(TBitBtnKind v);
  TBitmap* Glyph() const { return m_glyph.get(); }
  void SetGlyph(TBitmap* v) { m_glyph->Assign(*v); }
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout v);
  int Margin() const { return m_margin; }
  void SetMargin(int v) { m_margin = v; }
  int NumGlyphs() const { return m_numGlyphs; }
  void SetNumGlyphs(int v) { m_numGlyphs = v; }
  int Spacing() const { return m_spacing; }
  void SetSpacing(int v) { m_spacing = v; }
  // A close button closes its form after the click event.
  void Click() override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  // The kind's caption, modal result and roles stand in for stored values.
  bool IsCustom() const { return m_kind == bkCustom; }
  bool IsCustomCaption() const;
  bool IsGlyphStored() const { return IsCustom() && !m_glyph->Empty(); }

  TBitBtnKind m_kind = bkCustom;
  std::unique_ptr<TBitmap> m_glyph;
  TButtonLayout m_layout = blGlyphLeft;
  int m_margin = -1;
  int m_numGlyphs = 1;
  int m_spacing = 4;
};

}  // namespace vcl
