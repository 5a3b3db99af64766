// TGauge: the progress gauge, the class library's sample gauge with a repaint that waits
// for the percentage to reach a multiple of SensPerc. NeedleColor is kept, not drawn.
#pragma once

#include <cstdint>

#include "vcl/ExtCtrls.h"
#include "vcl/PaintBox.h"

namespace kv {

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
extern const vcl::EnumName kGaugeKindNames[5];

}  // namespace kv

namespace vcl {
KV_ENUM_TYPE(kv::TGaugeKind, kv::kGaugeKindNames);
}  // namespace vcl

namespace kv {

class TGauge : public vcl::TGraphicControl {
public:
  KV_CLASS(TGauge)
  explicit TGauge(vcl::TComponent* owner);

  TGaugeKind Kind() const { return m_kind; }
  void SetKind(TGaugeKind v);
  bool ShowText() const { return m_showText; }
  void SetShowText(bool v);
  vcl::TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(vcl::TBorderStyle v);
  vcl::TColor ForeColor() const { return m_foreColor; }
  void SetForeColor(vcl::TColor v);
  vcl::TColor BackColor() const { return m_backColor; }
  void SetBackColor(vcl::TColor v);
  // A minimum above the maximum (or a maximum below the minimum) raises the class library's
  // out-of-range error, except while loading; the progress follows the new bound.
  std::int32_t MinValue() const { return m_minValue; }
  void SetMinValue(std::int32_t v);
  std::int32_t MaxValue() const { return m_maxValue; }
  void SetMaxValue(std::int32_t v);
  std::int32_t Progress() const { return m_progress; }
  // Clamped to the bounds; repaints only when the truncated percentage changed to a multiple
  // of SensPerc.
  void SetProgress(std::int32_t v);
  std::int32_t SensPerc() const { return m_sensPerc; }
  void SetSensPerc(std::int32_t v) { m_sensPerc = v; }
  vcl::TColor NeedleColor() const { return m_needleColor; }
  void SetNeedleColor(vcl::TColor v) { m_needleColor = v; }
  // 0 when the bounds are equal.
  std::int32_t PercentDone() const;

  void Paint() override;

protected:
  // The repaint that a change of progress asks for.
  virtual void ProgressRepaint() { Repaint(); }

private:
  void PaintBackground(vcl::TCanvas& canvas, const vcl::TRect& r);
  void PaintAsBar(vcl::TCanvas& canvas, const vcl::TRect& r);
  void PaintAsPie(vcl::TCanvas& canvas, const vcl::TRect& r, bool needle);
  void PaintAsText(vcl::TCanvas& canvas, const vcl::TRect& r);

  TGaugeKind m_kind = gkHorizontalBar;
  bool m_showText = true;
  vcl::TBorderStyle m_borderStyle = vcl::TBorderStyle::bsSingle;
  vcl::TColor m_foreColor = vcl::clBlack;
  vcl::TColor m_backColor = vcl::clWhite;
  std::int32_t m_minValue = 0;
  std::int32_t m_maxValue = 100;
  std::int32_t m_progress = 0;
  std::int32_t m_sensPerc = 0;
  vcl::TColor m_needleColor = vcl::clBlack;
};

}  // namespace kv
