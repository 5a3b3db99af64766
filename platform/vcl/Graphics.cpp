// Colour names and TFont.
#include "vcl/Graphics.h"

#include <cstdio>

#include "vcl/NameCompare.h"

namespace vcl {

const EnumName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};
const std::size_t kColorNameCount = std::size(kColorNames);

const EnumName kFontStyleNames[4] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};
const EnumName kCharsetNames[19] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},       {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},   {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},     {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"}, {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},   {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},   {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},       {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};
const EnumName kFontPitchNames[3] = {{fpDefault, "fpDefault"}, {fpVariable, "fpVariable"}, {fpFixed, "fpFixed"}};

namespace {
// The classic Windows scheme, indexed by the system colour number.
constexpr std::int32_t kSystemRgb[] = {
    0xC8C8C8, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xE1FFFF,
};
static_assert(std::size(kSystemRgb) == 25);
}  // namespace

std::string ColorToString(TColor color) {
  if (const char* name = EnumTraits<TColor>::Table().NameOf(color)) return name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

std::optional<TColor> StringToColor(std::string_view text) {
  if (auto v = EnumTraits<TColor>::Table().ValueOf(text)) return static_cast<TColor>(*v);
  if (text.empty()) return std::nullopt;
  bool hex = text[0] == '$';
  std::string_view digits = hex ? text.substr(1) : text;
  bool negative = !hex && !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return std::nullopt;
  std::int64_t v = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return std::nullopt;
    v = v * (hex ? 16 : 10) + d;
  }
  if (negative) v = -v;
  if (v > 0xFFFFFFFFll || v < INT32_MIN) return std::nullopt;
  return static_cast<TColor>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

std::int32_t ColorToRGB(TColor color) {
  auto u = static_cast<std::uint32_t>(color);
  if (u & 0x80000000u) {
    std::uint32_t index = u & 0xFF;
    return index < std::size(kSystemRgb) ? kSystemRgb[index] : 0;
  }
  return color;
}

// ---- TFont ----

const TMetaClass& TFont::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TFont, TPersistent>("TFont").Props({
      Prop("Charset", &TFont::Charset, &TFont::SetCharset),
      Prop("Color", &TFont::Color, &TFont::SetColor),
      Prop("Height", &TFont::Height, &TFont::SetHeight),
      Prop("Name", &TFont::Name, &TFont::SetName, TypeName{"TFontName"}),
      Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, Default{fpDefault}),
      Prop("Size", &TFont::Size, &TFont::SetSize, Stored<TFont>{false}),
      Prop("Style", &TFont::Style, &TFont::SetStyle),
  });
  return meta;
}

void TFont::SetName(const std::string& v) {
  if (v.empty() || v == m_name) return;
  m_name = v;
  Changed();
}

void TFont::SetHeight(std::int32_t v) {
  if (v == m_height) return;
  m_height = v;
  Changed();
}

// Points to pixels at 96 dpi, rounded as MulDiv does.
std::int32_t TFont::Size() const {
  std::int64_t h = -static_cast<std::int64_t>(m_height) * 72;
  return static_cast<std::int32_t>(h >= 0 ? (h + 48) / 96 : (h - 48) / 96);
}

void TFont::SetSize(std::int32_t points) {
  std::int64_t p = static_cast<std::int64_t>(points) * 96;
  SetHeight(-static_cast<std::int32_t>(p >= 0 ? (p + 36) / 72 : (p - 36) / 72));
}

void TFont::SetStyle(TFontStyles v) {
  if (v == m_style) return;
  m_style = v;
  Changed();
}

void TFont::SetColor(TColor v) {
  if (v == m_color) return;
  m_color = v;
  Changed();
}

void TFont::SetCharset(TFontCharset v) {
  if (v == m_charset) return;
  m_charset = v;
  Changed();
}

void TFont::SetPitch(TFontPitch v) {
  if (v == m_pitch) return;
  m_pitch = v;
  Changed();
}

void TFont::Assign(const TPersistent& source) {
  const auto* f = dynamic_cast<const TFont*>(&source);
  if (!f) return TPersistent::Assign(source);
  if (*f == *this) return;
  m_name = f->m_name;
  m_height = f->m_height;
  m_style = f->m_style;
  m_color = f->m_color;
  m_charset = f->m_charset;
  m_pitch = f->m_pitch;
  Changed();
}

bool TFont::operator==(const TFont& o) const {
  return m_name == o.m_name && m_height == o.m_height && m_style == o.m_style && m_color == o.m_color &&
         m_charset == o.m_charset && m_pitch == o.m_pitch;
}

}  // namespace vcl
