// TKVPaintBox: the paint box that 4GL code draws on by command (DrawOrder: text, line,
// rectangle, picture) with pen, brush and font set through properties. OnDraw is raised at
// every paint; what is drawn outside it lasts until the next repaint (vcl/PaintBox.h).
#pragma once

#include <cstdint>
#include <string>

#include "vcl/PaintBox.h"

namespace kv {

class TKVPaintBox : public vcl::TPaintBox {
public:
  KV_CLASS(TKVPaintBox)
  explicit TKVPaintBox(vcl::TComponent* owner);

  void Paint() override;
  vcl::TNotifyEvent& OnDraw() { return m_onDraw; }

  const std::string& DrawOrder() const { return m_drawOrder; }
  // Stored, then drawn at once; an unknown command word draws nothing.
  void SetDrawOrder(const std::string& v);
  // One value under two names: not 0 selects the rotated font "KVTest" (8 by 4 pixels,
  // which the font size does not change), 0 gives the canvas font back.
  std::int32_t FontRotation() const { return m_fontRotation; }
  void SetFontRotation(std::int32_t v);
  std::int32_t LineStyle() const { return m_lineStyle; }
  void SetLineStyle(std::int32_t v);  // 1 solid, anything else dotted
  std::int32_t LineWidth() const { return m_lineWidth; }
  void SetLineWidth(std::int32_t v);
  vcl::TColor LineColor() const { return m_lineColor; }
  void SetLineColor(vcl::TColor v);
  vcl::TColor BrushColor() const { return m_brushColor; }
  void SetBrushColor(vcl::TColor v);
  const std::string& FontName() const { return m_fontName; }
  void SetFontName(const std::string& v);
  std::int32_t FontSize() const { return m_fontSize; }
  void SetFontSize(std::int32_t v);
  // A colour name of the class library in either language ("clRed", "clRot") or a number.
  const std::string& FontColor() const { return m_fontColor; }
  void SetFontColor(const std::string& v);
  // Kept translated and lower-cased: "tacenter" and "tarightjustify" steer the text command.
  const std::string& FontAlign() const { return m_fontAlign; }
  void SetFontAlign(const std::string& v);
  // Has no effect and keeps nothing, as the platform's paint box had it.
  std::string FontStyle() const { return {}; }
  void SetFontStyle(const std::string&) {}

private:
  void RunDrawOrder(std::string rest);
  void DrawText(std::string rest);
  void DrawPicture(std::string rest);

  vcl::TNotifyEvent m_onDraw;
  std::string m_drawOrder;
  std::int32_t m_fontRotation = 0;
  std::int32_t m_lineStyle = 1;
  std::int32_t m_lineWidth = 1;
  vcl::TColor m_lineColor = vcl::clBlack;
  vcl::TColor m_brushColor = vcl::clWhite;
  std::string m_fontName;
  std::int32_t m_fontSize = 0;
  std::string m_fontColor;
  std::string m_fontAlign;
};

}  // namespace kv
