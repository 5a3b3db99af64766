// The palettes of the host GUI components, indexed by the sixteen host screen colours
// (Black, Blue, Green, Cyan, Red, Magenta, Brown, White, Gray, LightBlue, LightGreen,
// LightCyan, LightRed, LightMagenta, Yellow, WhiteHigh): colours, fonts and shadows.
#pragma once

#include <array>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace kv {

inline constexpr int kHostColours = 16;
extern const char* const kHostColourNames[kHostColours];

// Sixteen colours, every one black until set; no change is reported.
class TGUIColors : public vcl::TPersistent {
public:
  KV_CLASS(TGUIColors)
  vcl::TColor Color(int index) const { return m_colors.at(static_cast<std::size_t>(index)); }
  void SetColor(int index, vcl::TColor v) { m_colors.at(static_cast<std::size_t>(index)) = v; }
  // The published entries, by colour name.
  template <int I>
  vcl::TColor ColorAt() const { return Color(I); }
  template <int I>
  void SetColorAt(vcl::TColor v) { SetColor(I, v); }

private:
  std::array<vcl::TColor, kHostColours> m_colors{};
};

// Sixteen fonts; setting one copies the given font into the stored one.
class TGUIFonts : public vcl::TPersistent {
public:
  KV_CLASS(TGUIFonts)
  TGUIFonts();
  vcl::TFont* Font(int index) const { return m_fonts.at(static_cast<std::size_t>(index)).get(); }
  void SetFont(int index, const vcl::TFont& font) { Font(index)->Assign(font); }

private:
  std::array<std::unique_ptr<vcl::TFont>, kHostColours> m_fonts;
};

// The shadow of a host text: its colour and its depth in pixels ("Tiefe").
class TShadow : public vcl::TPersistent {
public:
  KV_CLASS(TShadow)
  vcl::TColor Color() const { return m_color; }
  void SetColor(vcl::TColor v) { m_color = v; }
  int Depth() const { return m_depth; }
  void SetDepth(int v) { m_depth = v; }
  void Assign(const vcl::TPersistent& source) override;

private:
  vcl::TColor m_color = vcl::clBlack;
  int m_depth = 0;
};

// Sixteen shadows, published under the colour names.
class TGUIShadows : public vcl::TPersistent {
public:
  KV_CLASS(TGUIShadows)
  TGUIShadows() { InitShadows(true); }
  // Depth 0 and gray ($808080) with the flag, silver ($C0C0C0) without.
  void InitShadows(bool gray);
  TShadow* Shadow(int index) const { return m_shadows.at(static_cast<std::size_t>(index)).get(); }
  void SetShadow(int index, const TShadow& shadow) { Shadow(index)->Assign(shadow); }
  template <int I>
  TShadow* ShadowAt() const { return Shadow(I); }
  template <int I>
  void SetShadowAt(TShadow* v) { SetShadow(I, *v); }

private:
  std::array<std::unique_ptr<TShadow>, kHostColours> m_shadows;
};

}  // namespace kv
