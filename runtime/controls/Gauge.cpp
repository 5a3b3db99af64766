// The gauge: bounds, progress and the five kinds of drawing.
#include "controls/Gauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "vcl/Exceptions.h"

namespace kv {

// Shows a progress value between two bounds as text, bar, pie or needle. The setters for bounds,
// kind and colours store their value and ask for a repaint through Invalidate, while SetProgress
// goes through ProgressRepaint and only when the whole percentage has moved to a fitting step.
// Paint lays background, border, shape and text over one another in that order. The repaint
// decision, the shapes and the text take their number from PercentDone, so they share one
// truncation.
const vcl::EnumName kGaugeKindNames[5] = {
    {gkText, "gkText"}, {gkHorizontalBar, "gkHorizontalBar"}, {gkVerticalBar, "gkVerticalBar"},
    {gkPie, "gkPie"},   {gkNeedle, "gkNeedle"},
};

namespace {

[[noreturn]] void GaugeOutOfRange(std::int32_t low, std::int32_t high) {
  throw vcl::EInvalidOperation("Wert muß zwischen " + std::to_string(low) + " und " + std::to_string(high) + " liegen");
}

}  // namespace

// The table is a function-local static, so it is built once, on the first call, and later calls
// return the same object.
const vcl::TMetaClass& TGauge::StaticClass() {
  using G = TGauge;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TGraphicControl>("TGauge").Props({
      vcl::Prop("Kind", &G::Kind, &G::SetKind, vcl::Default{gkHorizontalBar}),
      vcl::Prop("ShowText", &G::ShowText, &G::SetShowText, vcl::Default{true}),
      vcl::Prop("BorderStyle", &G::BorderStyle, &G::SetBorderStyle, vcl::Default{vcl::TBorderStyle::bsSingle}),
      vcl::Prop("ForeColor", &G::ForeColor, &G::SetForeColor, vcl::Default{vcl::clBlack}),
      vcl::Prop("BackColor", &G::BackColor, &G::SetBackColor, vcl::Default{vcl::clWhite}),
      vcl::Prop("MinValue", &G::MinValue, &G::SetMinValue, vcl::Default{0}),
      vcl::Prop("MaxValue", &G::MaxValue, &G::SetMaxValue, vcl::Default{100}),
      vcl::Prop("Progress", &G::Progress, &G::SetProgress),
      vcl::Prop("SensPerc", &G::SensPerc, &G::SetSensPerc, vcl::Default{0}),
      vcl::Prop("NeedleColor", &G::NeedleColor, &G::SetNeedleColor, vcl::Default{vcl::clBlack}),
  });
  return meta;
}

TGauge::TGauge(vcl::TComponent* owner) : vcl::TGraphicControl(owner) { SetBounds(0, 0, 100, 100); }

void TGauge::SetKind(TGaugeKind v) {
  m_kind = v;
  Invalidate();
}
void TGauge::SetShowText(bool v) {
  m_showText = v;
  Invalidate();
}
void TGauge::SetBorderStyle(vcl::TBorderStyle v) {
  m_borderStyle = v;
  Invalidate();
}
void TGauge::SetForeColor(vcl::TColor v) {
  m_foreColor = v;
  Invalidate();
}
void TGauge::SetBackColor(vcl::TColor v) {
  m_backColor = v;
  Invalidate();
}

// Equal bounds pass the check, which is why PercentDone has to cope with a span of zero.
void TGauge::SetMinValue(std::int32_t v) {
  if (v == m_minValue) return;
  // While loading, the bounds arrive one at a time: a stored minimum of 200 may meet the default
  // maximum of 100 before its own maximum of 300 is set, so the check is waived then.
  if (v > m_maxValue && !IsLoading()) GaugeOutOfRange(INT32_MIN + 1, m_maxValue - 1);
  m_minValue = v;
  // Written directly and not through SetProgress, because the Invalidate below repaints whatever
  // SensPerc says.
  if (m_progress < v) m_progress = v;
  Invalidate();
}

void TGauge::SetMaxValue(std::int32_t v) {
  if (v == m_maxValue) return;
  if (v < m_minValue && !IsLoading()) GaugeOutOfRange(m_minValue + 1, INT32_MAX);
  m_maxValue = v;
  // Keeps the progress inside the new range: with progress 80, a maximum of 60 pulls it down to
  // 60.
  if (m_progress > v) m_progress = v;
  Invalidate();
}

std::int32_t TGauge::PercentDone() const {
  // The subtraction is done in 64 bits, since bounds near both ends of the 32-bit range lie
  // further apart than 32 bits can hold.
  const std::int64_t span = static_cast<std::int64_t>(m_maxValue) - m_minValue;
  if (span == 0) return 0;  // the sample gauge divided by zero here
  // Multiplies before dividing, so that the integer division does not lose the fraction: bounds 50
  // and 250 with progress 100 give 50 * 100 / 200 = 25.
  return static_cast<std::int32_t>((static_cast<std::int64_t>(m_progress) - m_minValue) * 100 / span);
}

void TGauge::SetProgress(std::int32_t v) {
  // std::clamp needs a lower limit that is not above the upper one. During loading the maximum can
  // lie below the minimum; the std::max then pins the value to the minimum.
  v = std::clamp(v, m_minValue, std::max(m_minValue, m_maxValue));
  if (v == m_progress) return;
  // Must be taken before m_progress changes, as PercentDone reads that field. With SensPerc 5, a
  // step from 4 to 5 percent repaints, while one from 5 to 7 is stored without a repaint.
  const std::int32_t before = PercentDone();
  m_progress = v;
  const std::int32_t now = PercentDone();
  // A SensPerc below 1 (a gauge made at run time has 0) counts as 1.
  if (now != before && now % std::max<std::int32_t>(1, m_sensPerc) == 0) ProgressRepaint();
}

// ---- drawing ----

void TGauge::Paint() {
  vcl::TCanvas& canvas = *Canvas();
  vcl::TRect r = vcl::Rect(0, 0, Width(), Height());
  PaintBackground(canvas, r);
  if (m_borderStyle == vcl::TBorderStyle::bsSingle) {
    canvas.Brush()->SetColor(vcl::clBlack);
    canvas.FrameRect(r);
    // Shrinks the area by the one-pixel frame, so that shape and text stay inside it: a width of
    // 100 leaves 1 to 99.
    r = vcl::Rect(1, 1, r.Right - 1, r.Bottom - 1);
  }
  switch (m_kind) {
    // Has no shape of its own; with ShowText off, just background and border appear.
    case gkText: break;
    case gkHorizontalBar:
    case gkVerticalBar: PaintAsBar(canvas, r); break;
    case gkPie: PaintAsPie(canvas, r, false); break;
    case gkNeedle: PaintAsPie(canvas, r, true); break;
  }
  // Comes last so that the shape does not cover the percentage.
  if (m_showText) PaintAsText(canvas, r);
}

void TGauge::PaintBackground(vcl::TCanvas& canvas, const vcl::TRect& r) {
  // Pie and needle use BackColor for their disc, so the area around it takes the control's own
  // colour.
  canvas.Brush()->SetColor(m_kind == gkText || m_kind == gkHorizontalBar || m_kind == gkVerticalBar ? m_backColor : Color());
  canvas.FillRect(r);
}

void TGauge::PaintAsBar(vcl::TCanvas& canvas, const vcl::TRect& r) {
  const std::int32_t percent = PercentDone();
  canvas.Brush()->SetColor(m_foreColor);
  if (m_kind == gkHorizontalBar) {
    canvas.FillRect(vcl::Rect(r.Left, r.Top, r.Left + r.Width() * percent / 100, r.Bottom));
  } else {
    // Measured up from the bottom edge, because y grows downwards and the bar has to rise.
    canvas.FillRect(vcl::Rect(r.Left, r.Bottom - r.Height() * percent / 100, r.Right, r.Bottom));
  }
}

void TGauge::PaintAsPie(vcl::TCanvas& canvas, const vcl::TRect& r, bool needle) {
  const double cx = (r.Left + r.Right) / 2.0;
  // The needle's hub sits on the bottom row and its half disc uses the full height as radius; the
  // pie is centred. Separate radii for x and y stretch either one to the control's shape.
  const double cy = needle ? r.Bottom - 1 : (r.Top + r.Bottom) / 2.0;
  const double rx = r.Width() / 2.0;
  const double ry = needle ? r.Height() - 1 : r.Height() / 2.0;
  canvas.Pen()->SetColor(vcl::clBlack);
  canvas.Brush()->SetColor(m_backColor);
  const double fraction = PercentDone() / 100.0;
  std::vector<vcl::TPoint> outline;
  const int steps = 64;
  // The pie runs clockwise from the top; the needle over a half disc from the left.
  const double start = needle ? std::numbers::pi : std::numbers::pi / 2;
  const double sweep = needle ? std::numbers::pi : 2 * std::numbers::pi;
  auto at = [&](double a) {
    // The sine is subtracted because canvas y grows downwards.
    return vcl::TPoint{static_cast<std::int32_t>(std::lround(cx + rx * std::cos(a))),
                       static_cast<std::int32_t>(std::lround(cy - ry * std::sin(a)))};
  };
  if (needle) outline.push_back({static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)});
  for (int i = 0; i <= steps; ++i) outline.push_back(at(start - sweep * i / steps));
  canvas.Polygon(outline);
  if (needle) {
    canvas.Pen()->SetColor(m_foreColor);
    // The angle falls as the fraction grows: 0 points left, 0.5 straight up and 1 right.
    const vcl::TPoint tip = at(start - sweep * fraction);
    canvas.MoveTo(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
    canvas.LineTo(tip.x, tip.y);
    return;
  }
  // At zero percent the slice would collapse into a black line from the centre to the top.
  if (fraction <= 0) return;
  std::vector<vcl::TPoint> slice{{static_cast<std::int32_t>(std::lround(cx)), static_cast<std::int32_t>(std::lround(cy))}};
  // Uses the outline's density, 16 steps for 25 percent. One percent truncates to 0 steps, and the
  // lower limit of 1 prevents a division by zero below.
  const int sliceSteps = std::max(1, static_cast<int>(steps * fraction));
  for (int i = 0; i <= sliceSteps; ++i) slice.push_back(at(start - sweep * fraction * i / sliceSteps));
  canvas.Brush()->SetColor(m_foreColor);
  canvas.Polygon(slice);
}

void TGauge::PaintAsText(vcl::TCanvas& canvas, const vcl::TRect& r) {
  const std::string text = std::to_string(PercentDone()) + "%";
  // Set before the text is measured, since the centring depends on this font's size.
  canvas.Font()->Assign(*Font());
  // A clear brush lets the shape show through behind the letters; it is set back to solid
  // afterwards for later fills.
  canvas.Brush()->SetStyle(vcl::bsClear);
  canvas.TextOut(r.Left + (r.Width() - canvas.TextWidth(text)) / 2, r.Top + (r.Height() - canvas.TextHeight(text)) / 2, text);
  canvas.Brush()->SetStyle(vcl::bsSolid);
}

}  // namespace kv
