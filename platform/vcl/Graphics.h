// Colours and fonts as the class library keeps them, without any drawing: TColor with its
// named and system colours ("clRed", "clBtnFace"), TFont with its change event so that the
// control that owns it can mirror it. Not here: canvas, pens and brushes (Canvas.h), pictures
// (Picture.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vcl/Classes.h"

namespace vcl {

// RGB in the low three bytes (0x00BBGGRR); system colours have the high bit set and the
// index of the Windows system colour in the low byte.
enum TColor : std::int32_t {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clWhite = 0xFFFFFF,
  clScrollBar = static_cast<std::int32_t>(0x80000000),
  clBackground = static_cast<std::int32_t>(0x80000001),
  clActiveCaption = static_cast<std::int32_t>(0x80000002),
  clInactiveCaption = static_cast<std::int32_t>(0x80000003),
  clMenu = static_cast<std::int32_t>(0x80000004),
  clWindow = static_cast<std::int32_t>(0x80000005),
  clWindowFrame = static_cast<std::int32_t>(0x80000006),
  clMenuText = static_cast<std::int32_t>(0x80000007),
  clWindowText = static_cast<std::int32_t>(0x80000008),
  clCaptionText = static_cast<std::int32_t>(0x80000009),
  clActiveBorder = static_cast<std::int32_t>(0x8000000A),
  clInactiveBorder = static_cast<std::int32_t>(0x8000000B),
  clAppWorkSpace = static_cast<std::int32_t>(0x8000000C),
  clHighlight = static_cast<std::int32_t>(0x8000000D),
  clHighlightText = static_cast<std::int32_t>(0x8000000E),
  clBtnFace = static_cast<std::int32_t>(0x8000000F),
  clBtnShadow = static_cast<std::int32_t>(0x80000010),
  clGrayText = static_cast<std::int32_t>(0x80000011),
  clBtnText = static_cast<std::int32_t>(0x80000012),
  clInactiveCaptionText = static_cast<std::int32_t>(0x80000013),
  clBtnHighlight = static_cast<std::int32_t>(0x80000014),
  cl3DDkShadow = static_cast<std::int32_t>(0x80000015),
  cl3DLight = static_cast<std::int32_t>(0x80000016),
  clInfoText = static_cast<std::int32_t>(0x80000017),
  clInfoBk = static_cast<std::int32_t>(0x80000018),
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
};
extern const EnumName kColorNames[];
extern const std::size_t kColorNameCount;
KV_IDENT_TYPE(TColor, (std::span<const EnumName>(kColorNames, kColorNameCount)));

// "clRed" for named colours, else "$00BBGGRR" as the class library writes them.
std::string ColorToString(TColor color);
[[nodiscard]] std::optional<TColor> StringToColor(std::string_view text);
// The RGB a system colour stands for on this system (the classic Windows scheme), or the
// colour itself when it is no system colour.
std::int32_t ColorToRGB(TColor color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
extern const EnumName kFontStyleNames[4];
KV_ENUM_TYPE(TFontStyle, kFontStyleNames);

enum TFontCharset : std::uint8_t {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  MAC_CHARSET = 77,
  SHIFTJIS_CHARSET = 128,
  HANGEUL_CHARSET = 129,
  JOHAB_CHARSET = 130,
  GB2312_CHARSET = 134,
  CHINESEBIG5_CHARSET = 136,
  GREEK_CHARSET = 161,
  TURKISH_CHARSET = 162,
  VIETNAMESE_CHARSET = 163,
  HEBREW_CHARSET = 177,
  ARABIC_CHARSET = 178,
  BALTIC_CHARSET = 186,
  RUSSIAN_CHARSET = 204,
  THAI_CHARSET = 222,
  EASTEUROPE_CHARSET = 238,
  OEM_CHARSET = 255,
};
extern const EnumName kCharsetNames[19];
KV_IDENT_TYPE(TFontCharset, kCharsetNames);

enum TFontPitch { fpDefault, fpVariable, fpFixed };
extern const EnumName kFontPitchNames[3];
KV_ENUM_TYPE(TFontPitch, kFontPitchNames);

class TFont : public TPersistent {
public:
  KV_CLASS(TFont)
  TFont() = default;

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& v);
  // Height in pixels: negative for the character height, as streams hold it. Size is in
  // points at 96 pixels per inch, as the class library computes it at that resolution.
  std::int32_t Height() const { return m_height; }
  void SetHeight(std::int32_t v);
  std::int32_t Size() const;
  void SetSize(std::int32_t points);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles v);
  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  TFontCharset Charset() const { return m_charset; }
  void SetCharset(TFontCharset v);
  TFontPitch Pitch() const { return m_pitch; }
  void SetPitch(TFontPitch v);

  void Assign(const TPersistent& source) override;
  bool operator==(const TFont& other) const;

  TNotifyEvent& OnChange() { return m_onChange; }
  TPersistent* GetOwner() const override { return m_owner; }
  void SetOwner(TPersistent* owner) { m_owner = owner; }

private:
  void Changed() { m_onChange(this); }

  std::string m_name = "MS Sans Serif";
  std::int32_t m_height = -11;
  TFontStyles m_style;
  TColor m_color = clWindowText;
  TFontCharset m_charset = DEFAULT_CHARSET;
  TFontPitch m_pitch = fpDefault;
  TNotifyEvent m_onChange;
  TPersistent* m_owner = nullptr;
};

}  // namespace vcl
