// The report pack's classes, their stream properties and how each report control prints.
// The walk over the records and the pages is ReportLayout.cpp.
#include "print/QuickReport.h"

#include <cmath>
#include <cstdio>

#include "base/DateTime.h"
#include "print/PrintOutput.h"

namespace print {

// Each table pairs an enumerator with the name used for it in property streams, and the header
// hands it to the run-time through KV_ENUM_TYPE. The array size stands both here and in the
// header's extern declaration, so a new enumerator needs a row here and the size changed in both
// places.
const vcl::EnumName kQRBandTypeNames[9] = {
    {rbTitle, "rbTitle"},         {rbPageHeader, "rbPageHeader"},   {rbDetail, "rbDetail"},
    {rbPageFooter, "rbPageFooter"}, {rbSummary, "rbSummary"},       {rbGroupHeader, "rbGroupHeader"},
    {rbGroupFooter, "rbGroupFooter"}, {rbSubDetail, "rbSubDetail"}, {rbColumnHeader, "rbColumnHeader"}};
const vcl::EnumName kQRPaperSizeNames[9] = {{qrpDefault, "qrpDefault"}, {qrpLetter, "qrpLetter"},
                                            {qrpLegal, "qrpLegal"},     {qrpA3, "qrpA3"},
                                            {qrpA4, "qrpA4"},           {qrpA5, "qrpA5"},
                                            {qrpB4, "qrpB4"},           {qrpB5, "qrpB5"},
                                            {qrpCustom, "qrpCustom"}};
const vcl::EnumName kPrinterOrientationNames[2] = {{poPortrait, "poPortrait"}, {poLandscape, "poLandscape"}};
const vcl::EnumName kQRCalcOperationNames[5] = {
    {qrcSUM, "qrcSUM"}, {qrcCOUNT, "qrcCOUNT"}, {qrcMAX, "qrcMAX"}, {qrcMIN, "qrcMIN"}, {qrcAVERAGE, "qrcAVERAGE"}};
const vcl::EnumName kQRSysDataTypeNames[7] = {{qrsTime, "qrsTime"},
                                              {qrsDate, "qrsDate"},
                                              {qrsDateTime, "qrsDateTime"},
                                              {qrsPageNumber, "qrsPageNumber"},
                                              {qrsReportTitle, "qrsReportTitle"},
                                              {qrsDetailCount, "qrsDetailCount"},
                                              {qrsDetailNo, "qrsDetailNo"}};
const vcl::EnumName kQRShapeTypeNames[6] = {{qrsRectangle, "qrsRectangle"},       {qrsCircle, "qrsCircle"},
                                            {qrsVertLine, "qrsVertLine"},         {qrsHorLine, "qrsHorLine"},
                                            {qrsTopAndBottom, "qrsTopAndBottom"}, {qrsRightAndLeft, "qrsRightAndLeft"}};

namespace {

// Frames and shapes both take their pen from here. A width below 1 pixel counts as 1, so a width
// of 0 or less still draws a line, about 0.26 mm wide at 96 pixels per inch.
PagePen QRPenOf(vcl::TColor color, std::int32_t width) {
  PagePen pen;
  pen.color = color;
  pen.widthMM = PixelsToMM(width < 1 ? 1 : width);
  return pen;
}

// Whole numbers print without a fraction, others as the shortest text that reads back.
std::string QRPlainNumber(double value) {
  // The tolerance lets a sum that drifted slightly off a whole number still print as one. The 1e15
  // bound keeps the text to about 15 digits, well inside the buffer: 3.0 gives "3", while 1e15
  // itself goes on to the general format below.
  if (std::abs(value - std::round(value)) < 1e-9 && std::abs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  char buffer[48];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

// ---- frame ----

const vcl::TMetaClass& TQRFrame::StaticClass() {
  using P = TQRFrame;
  // Built once, on the first call. The defaults given here repeat the member initialisers in the
  // header, so change the two together.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TPersistent>("TQRFrame").Props({
      vcl::Prop("Color", &P::Color, &P::SetColor, vcl::Default{vcl::clBlack}),
      vcl::Prop("DrawTop", &P::DrawTop, &P::SetDrawTop, vcl::Default{false}),
      vcl::Prop("DrawBottom", &P::DrawBottom, &P::SetDrawBottom, vcl::Default{false}),
      vcl::Prop("DrawLeft", &P::DrawLeft, &P::SetDrawLeft, vcl::Default{false}),
      vcl::Prop("DrawRight", &P::DrawRight, &P::SetDrawRight, vcl::Default{false}),
      vcl::Prop("Width", &P::Width, &P::SetWidth, vcl::Default{1}),
  });
  return meta;
}

// SetFrame of controls and bands copies through here instead of taking over the pointer, so each
// owner keeps its own frame object. A new frame field has to be copied here too, or setting a
// frame would silently drop it.
void TQRFrame::Assign(const vcl::TPersistent& source) {
  if (const auto* frame = dynamic_cast<const TQRFrame*>(&source)) {
    m_top = frame->m_top;
    m_bottom = frame->m_bottom;
    m_left = frame->m_left;
    m_right = frame->m_right;
    m_color = frame->m_color;
    m_width = frame->m_width;
    return;
  }
  // A source that is no TQRFrame is left to the base class to handle.
  vcl::TPersistent::Assign(source);
}

void TQRFrame::Draw(PageRecorder& page, double x1, double y1, double x2, double y2) const {
  // Leaves before the pen is recorded, so an invisible frame adds nothing to the page.
  if (!Any()) return;
  page.Add(SetPenOp{QRPenOf(m_color, m_width)});
  if (m_top) page.Add(LineOp{x1, y1, x2, y1});
  if (m_bottom) page.Add(LineOp{x1, y2, x2, y2});
  if (m_left) page.Add(LineOp{x1, y1, x1, y2});
  if (m_right) page.Add(LineOp{x2, y1, x2, y2});
}

// ---- report controls ----

const vcl::TMetaClass& TQRPrintable::StaticClass() {
  using P = TQRPrintable;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TControl>("TQRPrintable").Props({
      vcl::Prop("Alignment", &P::Alignment, &P::SetAlignment, vcl::Default{vcl::taLeftJustify}),
      vcl::Prop("AlignToBand", &P::AlignToBand, &P::SetAlignToBand, vcl::Default{false}),
      vcl::Prop("AutoSize", &P::AutoSize, &P::SetAutoSize, vcl::Default{true}),
      vcl::Prop("Frame", &P::Frame, &P::SetFrame),
  });
  return meta;
}

// The frame exists from construction on, so SetFrame and PrintText use it without a null check.
TQRPrintable::TQRPrintable(vcl::TComponent* owner) : vcl::TControl(owner), m_frame(std::make_unique<TQRFrame>()) {}

// Makes a font current on the page and records it only when it differs from the last one. Text
// measuring relies on it as well: run.font describes the wanted font only after this call. A font
// recorded by another route would leave run.font out of date, and a later call could then skip a
// change that is needed.
void ReportRun::UseFont(const vcl::TFont& from) {
  PageFont f;
  f.name = from.Name();
  f.size = from.Size();
  f.bold = from.Style().Contains(vcl::fsBold);
  f.italic = from.Style().Contains(vcl::fsItalic);
  f.underline = from.Style().Contains(vcl::fsUnderline);
  f.strikeOut = from.Style().Contains(vcl::fsStrikeOut);
  f.color = from.Color();
  // The first call of a run gets past this test whatever the font is, since fontSet is still false
  // and the default values in run.font were never recorded. A new font attribute must join this
  // comparison, or a change in it alone would go unrecorded.
  if (fontSet && f.name == font.name && f.size == font.size && f.bold == font.bold && f.italic == font.italic &&
      f.underline == font.underline && f.strikeOut == font.strikeOut && f.color == font.color)
    return;
  font = f;
  fontSet = true;
  recorder.Add(SetFontOp{f});
}

// The virtual PrintedText supplies the text, so labels and system data only choose their words and
// share the placing in PrintText.
void TQRPrintable::Print(ReportRun& run, double bandLeft, double bandTop) {
  PrintText(run, bandLeft, bandTop, PrintedText(run));
}

void TQRPrintable::PrintText(ReportRun& run, double bandLeft, double bandTop, const std::string& text) {
  double left = bandLeft + FormToMM(Left());
  double width = FormToMM(Width());
  // Aligning to the band replaces the left edge and width used for the text only. The frame below
  // is still drawn at the control's own place.
  if (m_alignToBand) {
    left = bandLeft;
    width = Parent() ? FormToMM(Parent()->Width()) : width;
  }
  const double top = bandTop + FormToMM(Top());
  // Drawn before the test for empty text, so a framed control without text still shows its frame.
  m_frame->Draw(run.recorder, bandLeft + FormToMM(Left()), top, bandLeft + FormToMM(Left() + Width()),
                top + FormToMM(Height()));
  if (text.empty()) return;
  run.UseFont(*Font());
  TextOp op;
  op.y = top;
  op.text = text;
  op.anchor = TextAnchor::Top;
  // The x position is the point the text is aligned on, not always its left edge. With left at 10
  // mm and a width of 40 mm, left-aligned text gets 10, right-aligned 50 and centred 30.
  switch (m_alignment) {
    case vcl::taLeftJustify: op.x = left; break;
    case vcl::taRightJustify:
      op.x = left + width;
      op.align = TextAlign::Right;
      break;
    case vcl::taCenter:
      op.x = left + width / 2;
      op.align = TextAlign::Center;
      break;
  }
  run.recorder.Add(std::move(op));
}

const vcl::TMetaClass& TQRLabel::StaticClass() {
  using P = TQRLabel;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRPrintable>("TQRLabel").Props({
      vcl::Prop("Caption", &P::Caption, &P::SetCaption),
  });
  return meta;
}

const vcl::TMetaClass& TQRDBText::StaticClass() {
  using P = TQRDBText;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRPrintable>("TQRDBText").Props({
      vcl::Prop("AutoStretch", &P::AutoStretch, &P::SetAutoStretch, vcl::Default{false}),
      vcl::Prop("DataField", &P::DataField, &P::SetDataField),
  });
  return meta;
}

// The result is null when neither the control nor the report has a data set, so callers test it.
ReportDataSet* TQRDBText::DataOf(const ReportRun& run) const { return m_dataSet ? m_dataSet : run.report.DataSet(); }

// Splits whatever the virtual PrintedText gives, so a calculated field goes through the same path.
// Blank lines in the middle are kept, but a break at the very end adds none: "a", CR LF, CR LF,
// "b" gives three lines, "a" followed by LF only one. Empty text gives no lines.
std::vector<std::string> TQRDBText::Lines(ReportRun& run) {
  const std::string text = PrintedText(run);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    // CR LF is stepped over as one break; taken one character at a time it would yield an extra
    // blank line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Without AutoStretch the whole text goes out as one piece. With it, each line is placed by its
// distance from first, the index of the first line on the current page, so both first and bandTop
// are set anew at a page break.
void TQRDBText::Print(ReportRun& run, double bandLeft, double bandTop) {
  if (!m_autoStretch) return TQRPrintable::Print(run, bandLeft, bandTop);
  const std::vector<std::string> lines = Lines(run);
  // Still goes through PrintText so that the frame is drawn for an empty field.
  if (lines.empty()) return PrintText(run, bandLeft, bandTop, std::string());
  run.UseFont(*Font());
  const double lineHeight = TextHeightMM(run.font);
  // Lines below the page's end go on on the next page when the band is taller than a page.
  std::size_t first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double lineTop = bandTop + FormToMM(Top()) + static_cast<double>(i - first) * lineHeight;
    // The break happens only when the run offers a continuation and is not already inside a page
    // break. Requiring i > first puts at least one line on each page, even one taller than the
    // room left. The small tolerance keeps a line that fits exactly from being pushed over by
    // rounding.
    if (run.continueOnNextPage && !run.breakingPage && i > first && lineTop + lineHeight > run.bottomLimit + 1e-6) {
      // The continuation returns where the text itself goes on, while PrintText adds the control's
      // Top again, so Top is taken off here. With a returned top of 20 mm and a Top of 10 mm,
      // bandTop becomes 10 and the next line lands at 20.
      bandTop = run.continueOnNextPage() - FormToMM(Top());
      first = i;
      // Bands printed during the page break may have changed the current font, so it is chosen
      // again before the remaining lines.
      run.UseFont(*Font());
    }
    PrintText(run, bandLeft, bandTop + static_cast<double>(i - first) * lineHeight, lines[i]);
  }
  // Only a text that went on to another page reports its end, counting just the lines since the
  // last break. With 8 lines of 4 mm and the last break before index 5, the bottom lies 12 mm
  // below the continued top.
  if (first > 0) run.continuedBottom = bandTop + FormToMM(Top()) + static_cast<double>(lines.size() - first) * lineHeight;
}

// A single line never stretches the band, whatever its height. Otherwise the result is how far the
// lines reach below the control's own bottom edge: Top 2 mm, Height 5 mm and three lines of 4 mm
// need 14 mm against 7, so 7 is returned. Measuring goes through UseFont and can therefore record
// a font change.
double TQRDBText::StretchMM(ReportRun& run) {
  if (!m_autoStretch) return 0;
  const std::size_t count = Lines(run).size();
  if (count < 2) return 0;
  run.UseFont(*Font());
  const double needed = FormToMM(Top()) + count * TextHeightMM(run.font);
  const double own = FormToMM(Top() + Height());
  return needed > own ? needed - own : 0;
}

std::string TQRDBText::PrintedText(ReportRun& run) {
  ReportDataSet* data = DataOf(run);
  return data ? data->FieldText(m_dataField) : std::string();
}

const vcl::TMetaClass& TQRDBCalc::StaticClass() {
  using P = TQRDBCalc;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRDBText>("TQRDBCalc").Props({
      vcl::Prop("Operation", &P::Operation, &P::SetOperation, vcl::Default{qrcSUM}),
      vcl::Prop("PrintMask", &P::PrintMask, &P::SetPrintMask),
      vcl::Prop("ResetBand", &P::ResetBand, &P::SetResetBand),
  });
  return meta;
}

// Asking the band for a notice on its removal is what lets Notification clear this pointer before
// it dangles.
void TQRDBCalc::SetResetBand(TQRBand* v) {
  m_resetBand = v;
  if (v) v->FreeNotification(this);
}

void TQRDBCalc::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  TQRDBText::Notification(component, operation);
  if (operation == vcl::opRemove && component == m_resetBand) m_resetBand = nullptr;
}

// Adds one printed record to the running values. Identity is compared rather than the object's
// address, so a different data set object over the same records still counts, while records of
// another detail level are passed over.
void TQRDBCalc::RecordPrinted(ReportRun& run, const ReportDataSet* records) {
  const ReportDataSet* data = DataOf(run);
  if (data == nullptr || records == nullptr || data->Identity() != records->Identity()) return;
  ++m_count;
  // A count takes every matching record, even one whose field is empty or no number; the other
  // operations skip such records.
  if (m_operation == qrcCOUNT) return;
  const std::optional<double> value = data->FieldNumber(DataField());
  if (!value) return;
  m_sum += *value;
  // The first value is taken as it is, because the stored 0 is no real maximum or minimum: -5 and
  // -2 must give -2 as maximum, not 0. That is why m_valueCount goes up only after both tests.
  if (m_valueCount == 0 || *value > m_max) m_max = *value;
  if (m_valueCount == 0 || *value < m_min) m_min = *value;
  ++m_valueCount;
  // One fractional value marks the whole run as not whole until the next reset, even if later
  // values bring the sum back to a whole number.
  if (std::abs(*value - std::round(*value)) > 1e-9) m_whole = false;
}

// The call comes after the band has printed, so a total standing on its own reset band shows its
// value before it is cleared. With no reset band set, nothing matches and the values keep adding
// up.
void TQRDBCalc::BandPrinted(const TQRBand& band) {
  if (&band == m_resetBand) ResetValues();
}

void TQRDBCalc::ResetValues() {
  m_sum = m_max = m_min = 0;
  m_count = m_valueCount = 0;
  m_whole = true;
}

double TQRDBCalc::Value() const {
  switch (m_operation) {
    case qrcSUM: return m_sum;
    case qrcCOUNT: return m_count;
    case qrcMAX: return m_max;
    case qrcMIN: return m_min;
    // Divides by the number of values, not of records: 10, an empty field and 20 average to 15,
    // although the count would be 3. Without any value the result is 0 instead of a division by
    // zero.
    case qrcAVERAGE: return m_valueCount ? m_sum / m_valueCount : 0;
  }
  return 0;
}

// An average counts as not whole even when it happens to be, such as 15.
bool TQRDBCalc::IsWhole() const {
  if (m_operation == qrcCOUNT) return true;
  if (m_operation == qrcAVERAGE) return false;
  return m_whole;
}

// This default does not look at PrintMask; an override can apply it.
std::string TQRDBCalc::FormatValue(double value) const { return QRPlainNumber(value); }

// Replaces the field's text with the accumulated value, so the inherited printing and stretching
// work on the total.
std::string TQRDBCalc::PrintedText(ReportRun&) { return FormatValue(Value()); }

const vcl::TMetaClass& TQRSysData::StaticClass() {
  using P = TQRSysData;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRPrintable>("TQRSysData").Props({
      vcl::Prop("Data", &P::Data, &P::SetData, vcl::Default{qrsTime}),
      vcl::Prop("Text", &P::Text, &P::SetText),
  });
  return meta;
}

// Text serves as a prefix: "Page " on page 3 prints "Page 3". The clock is read each time the text
// is asked for, while page and record numbers come from the running report.
std::string TQRSysData::PrintedText(ReportRun& run) {
  std::string value;
  switch (m_data) {
    case qrsTime: value = base::TimeToStr(base::Now()); break;
    case qrsDate: value = base::DateToStr(base::Date()); break;
    case qrsDateTime: value = base::DateTimeToStr(base::Now()); break;
    case qrsPageNumber: value = std::to_string(run.pageNumber); break;
    case qrsReportTitle: value = run.report.ReportTitle(); break;
    case qrsDetailCount: value = std::to_string(run.detailCount); break;
    case qrsDetailNo: value = std::to_string(run.detailNumber); break;
  }
  return Text() + value;
}

const vcl::TMetaClass& TQRShape::StaticClass() {
  using P = TQRShape;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRPrintable>("TQRShape").Props({
      vcl::Prop("Shape", &P::Shape, &P::SetShape, vcl::Default{qrsRectangle}),
      vcl::Prop("PenWidth", &P::PenWidth, &P::SetPenWidth, vcl::Default{1}),
  });
  return meta;
}

// Overrides the whole of Print, so a shape draws neither text nor its Frame, and its pen is always
// black. Pen and brush are recorded before the outline they apply to.
void TQRShape::Print(ReportRun& run, double bandLeft, double bandTop) {
  const double x1 = bandLeft + FormToMM(Left()), y1 = bandTop + FormToMM(Top());
  const double x2 = x1 + FormToMM(Width()), y2 = y1 + FormToMM(Height());
  auto& page = run.recorder;
  page.Add(SetPenOp{QRPenOf(vcl::clBlack, m_penWidth)});
  PageBrush brush;
  brush.clear = true;
  page.Add(SetBrushOp{brush});
  // Single lines run through the middle of the control: one spanning 10 to 20 mm across has its
  // vertical line at 15.
  const double midX = (x1 + x2) / 2, midY = (y1 + y2) / 2;
  switch (m_shape) {
    case qrsRectangle: page.Add(RectangleOp{x1, y1, x2, y2}); break;
    case qrsCircle: page.Add(EllipseOp{x1, y1, x2, y2}); break;
    case qrsVertLine: page.Add(LineOp{midX, y1, midX, y2}); break;
    case qrsHorLine: page.Add(LineOp{x1, midY, x2, midY}); break;
    case qrsTopAndBottom:
      page.Add(LineOp{x1, y1, x2, y1});
      page.Add(LineOp{x1, y2, x2, y2});
      break;
    case qrsRightAndLeft:
      page.Add(LineOp{x1, y1, x1, y2});
      page.Add(LineOp{x2, y1, x2, y2});
      break;
  }
}

const vcl::TMetaClass& TQRMemo::StaticClass() {
  using P = TQRMemo;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, TQRPrintable>("TQRMemo").Props({
      vcl::Prop("Lines", &P::Lines, &P::SetLines),
  });
  return meta;
}

TQRMemo::TQRMemo(vcl::TComponent* owner) : TQRPrintable(owner), m_lines(std::make_unique<vcl::TStringList>()) {}

void TQRMemo::Print(ReportRun& run, double bandLeft, double bandTop) {
  // The font is made current first, so the line height is measured with the font the lines print
  // in.
  const PageFont font = [&] {
    run.UseFont(*Font());
    return run.font;
  }();
  const double lineHeight = TextHeightMM(font);
  for (int i = 0; i < m_lines->Count(); ++i) {
    const double top = bandTop + FormToMM(Top()) + i * lineHeight;
    // Stops at the first line that would not fit completely, so no line is cut and the memo never
    // grows its band. A height of 10 mm with lines of 4 mm prints two lines, as the third would
    // end at 12.
    if (top + lineHeight > bandTop + FormToMM(Top() + Height()) + 1e-9) break;
    // PrintText adds the control's Top itself, so it is taken off here to avoid counting it twice.
    PrintText(run, bandLeft, top - FormToMM(Top()), m_lines->Get(i));
  }
}

// ---- bands ----

const vcl::TMetaClass& TQRBand::StaticClass() {
  using P = TQRBand;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TWinControl>("TQRBand").Props({
      vcl::Prop("BandType", &P::BandType, &P::SetBandType, vcl::Default{rbTitle}),
      vcl::Prop("Height", &P::BandHeight, &P::SetBandHeight),
      vcl::Prop("ForceNewPage", &P::ForceNewPage, &P::SetForceNewPage, vcl::Default{false}),
      vcl::Prop("Frame", &P::Frame, &P::SetFrame),
  });
  return meta;
}

TQRBand::TQRBand(vcl::TComponent* owner) : vcl::TWinControl(owner), m_frame(std::make_unique<TQRFrame>()) {
  // Matches the initial m_height in the header, so the control and the band start with the same
  // height.
  vcl::TControl::SetHeight(40);
}

// Keeps two heights: the exact one in m_height and a rounded one on the control, which holds whole
// pixels. A height of 40.6 stays 40.6 here and becomes 41 there; a negative one becomes 0 in both.
// Setting only the control's height would leave BandHeight unchanged.
void TQRBand::SetBandHeight(double v) {
  m_height = v < 0 ? 0 : v;
  vcl::TControl::SetHeight(static_cast<std::int32_t>(std::lround(m_height)));
}

// Takes only direct children that are report controls. A plain image control on the band is not
// among them and needs PrintImageControl. The pointers are borrowed from the band.
std::vector<TQRPrintable*> TQRBand::Printables() const {
  std::vector<TQRPrintable*> out;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i))) out.push_back(p);
  return out;
}

// ---- groups and detail links ----

const vcl::TMetaClass& TQRGroup::StaticClass() {
  using P = TQRGroup;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TComponent>("TQRGroup").Props({
      vcl::Prop("DataField", &P::DataField, &P::SetDataField),
      vcl::Prop("HeaderBand", &P::HeaderBand, &P::SetHeaderBand),
      vcl::Prop("FooterBand", &P::FooterBand, &P::SetFooterBand),
  });
  return meta;
}

void TQRGroup::SetHeaderBand(TQRBand* v) {
  m_header = v;
  if (v) v->FreeNotification(this);
}

void TQRGroup::SetFooterBand(TQRBand* v) {
  m_footer = v;
  if (v) v->FreeNotification(this);
}

// A group does not own its bands, so it has to forget one that is removed. Both pointers are
// tested, since the same band could serve as header and footer.
void TQRGroup::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_header) m_header = nullptr;
  if (component == m_footer) m_footer = nullptr;
}

const vcl::TMetaClass& TQRDetailLink::StaticClass() {
  using P = TQRDetailLink;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TComponent>("TQRDetailLink").Props({
      vcl::Prop("Master", &P::Master, &P::SetMaster),
      vcl::Prop("DetailBand", &P::DetailBand, &P::SetDetailBand),
      vcl::Prop("HeaderBand", &P::HeaderBand, &P::SetHeaderBand),
      vcl::Prop("FooterBand", &P::FooterBand, &P::SetFooterBand),
      vcl::Prop("PrintBefore", &P::PrintBefore, &P::SetPrintBefore, vcl::Default{false}),
  });
  return meta;
}

// The master may be the report or another link, hence the plain component type. As with the three
// bands below, a removal notice is requested so that the pointer can be cleared in time.
void TQRDetailLink::SetMaster(vcl::TComponent* v) {
  m_master = v;
  if (v) v->FreeNotification(this);
}
void TQRDetailLink::SetDetailBand(TQRBand* v) {
  m_detail = v;
  if (v) v->FreeNotification(this);
}
void TQRDetailLink::SetHeaderBand(TQRBand* v) {
  m_header = v;
  if (v) v->FreeNotification(this);
}
void TQRDetailLink::SetFooterBand(TQRBand* v) {
  m_footer = v;
  if (v) v->FreeNotification(this);
}

// Clears every reference to the removed component. The tests are independent because one component
// may fill several roles. A new component reference in this class needs a line here and a
// FreeNotification call in its setter.
void TQRDetailLink::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_master) m_master = nullptr;
  if (component == m_detail) m_detail = nullptr;
  if (component == m_header) m_header = nullptr;
  if (component == m_footer) m_footer = nullptr;
}

const vcl::TMetaClass& TQRPreview::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TQRPreview, vcl::TWinControl>("TQRPreview");
  return meta;
}

// ---- report ----

const vcl::TMetaClass& TQuickReport::StaticClass() {
  using P = TQuickReport;
  // The data set is not among the properties, so it does not come from the form's stream and has
  // to be set in code before the report is laid out.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TWinControl>("TQuickReport").Props({
      vcl::Prop("DisplayPrintDialog", &P::DisplayPrintDialog, &P::SetDisplayPrintDialog, vcl::Default{false}),
      vcl::Prop("ShowProgress", &P::ShowProgress, &P::SetShowProgress, vcl::Default{false}),
      vcl::Prop("ReportTitle", &P::ReportTitle, &P::SetReportTitle),
      vcl::Prop("LeftMarginMM", &P::LeftMarginMM, &P::SetLeftMarginMM),
      vcl::Prop("ColumnMarginMM", &P::ColumnMarginMM, &P::SetColumnMarginMM),
      vcl::Prop("Columns", &P::Columns, &P::SetColumns, vcl::Default{1}),
      vcl::Prop("Orientation", &P::Orientation, &P::SetOrientation, vcl::Default{poPortrait}),
      vcl::Prop("PaperSize", &P::PaperSize, &P::SetPaperSize, vcl::Default{qrpDefault}),
      vcl::Prop("PaperLength", &P::PaperLength, &P::SetPaperLength, vcl::Default{0}),
      vcl::Prop("PaperWidth", &P::PaperWidth, &P::SetPaperWidth, vcl::Default{0}),
      vcl::Prop("RestartData", &P::RestartData, &P::SetRestartData, vcl::Default{true}),
  });
  return meta;
}

TQuickReport::TQuickReport(vcl::TComponent* owner) : vcl::TWinControl(owner) {}
TQuickReport::~TQuickReport() = default;

// Turns the paper properties into the page setup a run starts from. The sizes are given upright
// and are not swapped for landscape; the orientation is handed on separately.
PageSetup TQuickReport::Setup() const {
  PageSetup setup;
  switch (m_paperSize) {
    // Default paper and A4 both leave the size that PageSetup starts with.
    case qrpDefault:
    case qrpA4: break;
    case qrpLetter: setup.paperWidthMM = 215.9, setup.paperHeightMM = 279.4; break;
    case qrpLegal: setup.paperWidthMM = 215.9, setup.paperHeightMM = 355.6; break;
    case qrpA3: setup.paperWidthMM = 297, setup.paperHeightMM = 420; break;
    case qrpA5: setup.paperWidthMM = 148, setup.paperHeightMM = 210; break;
    case qrpB4: setup.paperWidthMM = 250, setup.paperHeightMM = 353; break;
    case qrpB5: setup.paperWidthMM = 176, setup.paperHeightMM = 250; break;
    case qrpCustom:
      // Tenths of millimetres; a size left at 0 keeps A4's.
      if (m_paperWidth > 0) setup.paperWidthMM = m_paperWidth / 10.0;
      // Width and length are judged separately, so a custom size may set just one of them. A
      // length of 2794 gives 279.4 mm.
      if (m_paperLength > 0) setup.paperHeightMM = m_paperLength / 10.0;
      break;
  }
  setup.orientation = m_orientation == poLandscape ? Orientation::Landscape : Orientation::Portrait;
  return setup;
}

// Only bands placed directly on the report are found, in the order of its controls, and they still
// belong to the form.
std::vector<TQRBand*> TQuickReport::Bands() const {
  std::vector<TQRBand*> out;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* band = dynamic_cast<TQRBand*>(Controls(i))) out.push_back(band);
  return out;
}

}  // namespace print
