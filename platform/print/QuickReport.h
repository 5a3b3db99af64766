// Our stand-in for the banded report pack: a report (TQuickReport) with bands and report
// controls on them, laid out band by band onto recorded pages (PrintPages.h) while a data
// set is walked record by record. The data set is the run-time's (ReportDataSet); the report
// asks it to move and to give field texts and numbers, and asks its filter which records
// print. Layout units are form pixels at 96 per inch; pages are in millimetres.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/PrintPages.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"

namespace print {

// What a report walks: the records of a data file, query or record buffer.
class ReportDataSet {
public:
  virtual ~ReportDataSet() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  virtual int RecordCount() const = 0;
  // The field's display text of the current record; "" for a field the data set lacks.
  virtual std::string FieldText(std::string_view field) const = 0;
  // The field's value as a number; none when empty or no number.
  virtual std::optional<double> FieldNumber(std::string_view field) const = 0;
  // The bytes of a picture field; empty when none.
  virtual std::vector<std::uint8_t> FieldBytes(std::string_view) const { return {}; }
  // What the records come from: two data sets over the same records give the same.
  virtual const void* Identity() const { return this; }
};

enum TQRBandType {
  rbTitle,
  rbPageHeader,
  rbDetail,
  rbPageFooter,
  rbSummary,
  rbGroupHeader,
  rbGroupFooter,
  rbSubDetail,
  rbColumnHeader
};
extern const vcl::EnumName kQRBandTypeNames[9];
enum TQRPaperSize { qrpDefault, qrpLetter, qrpLegal, qrpA3, qrpA4, qrpA5, qrpB4, qrpB5, qrpCustom };
extern const vcl::EnumName kQRPaperSizeNames[9];
enum TPrinterOrientation { poPortrait, poLandscape };
extern const vcl::EnumName kPrinterOrientationNames[2];
enum TQRCalcOperation { qrcSUM, qrcCOUNT, qrcMAX, qrcMIN, qrcAVERAGE };
extern const vcl::EnumName kQRCalcOperationNames[5];
enum TQRSysDataType { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailCount, qrsDetailNo };
extern const vcl::EnumName kQRSysDataTypeNames[7];
enum TQRShapeType { qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft };
extern const vcl::EnumName kQRShapeTypeNames[6];

}  // namespace print

namespace vcl {
KV_ENUM_TYPE(print::TQRBandType, print::kQRBandTypeNames);
KV_ENUM_TYPE(print::TQRPaperSize, print::kQRPaperSizeNames);
KV_ENUM_TYPE(print::TPrinterOrientation, print::kPrinterOrientationNames);
KV_ENUM_TYPE(print::TQRCalcOperation, print::kQRCalcOperationNames);
KV_ENUM_TYPE(print::TQRSysDataType, print::kQRSysDataTypeNames);
KV_ENUM_TYPE(print::TQRShapeType, print::kQRShapeTypeNames);
}  // namespace vcl

namespace print {

class TQuickReport;
class TQRBand;
class TQRProgressForm;
struct ReportRun;

// The lines drawn around a band or a control.
class TQRFrame : public vcl::TPersistent {
public:
  KV_CLASS(TQRFrame)
  bool DrawTop() const { return m_top; }
  void SetDrawTop(bool v) { m_top = v; }
  bool DrawBottom() const { return m_bottom; }
  void SetDrawBottom(bool v) { m_bottom = v; }
  bool DrawLeft() const { return m_left; }
  void SetDrawLeft(bool v) { m_left = v; }
  bool DrawRight() const { return m_right; }
  void SetDrawRight(bool v) { m_right = v; }
  vcl::TColor Color() const { return m_color; }
  void SetColor(vcl::TColor v) { m_color = v; }
  std::int32_t Width() const { return m_width; }
  void SetWidth(std::int32_t v) { m_width = v; }
  void Assign(const vcl::TPersistent& source) override;
  bool Any() const { return m_top || m_bottom || m_left || m_right; }
  // Draws the chosen sides of the rectangle (millimetres).
  void Draw(PageRecorder& page, double x1, double y1, double x2, double y2) const;

private:
  bool m_top = false, m_bottom = false, m_left = false, m_right = false;
  vcl::TColor m_color = vcl::clBlack;
  std::int32_t m_width = 1;
};

// A control on a band that prints itself at the band's place on the page.
class TQRPrintable : public vcl::TControl {
public:
  KV_CLASS(TQRPrintable)
  explicit TQRPrintable(vcl::TComponent* owner);
  vcl::TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(vcl::TAlignment v) { m_alignment = v; }
  bool AlignToBand() const { return m_alignToBand; }
  void SetAlignToBand(bool v) { m_alignToBand = v; }
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v) { m_autoSize = v; }
  TQRFrame* Frame() const { return m_frame.get(); }
  void SetFrame(TQRFrame* v) { m_frame->Assign(*v); }
  // Prints at the band's left and top (millimetres) on the run's page.
  virtual void Print(ReportRun& run, double bandLeft, double bandTop);
  // How much taller than the control its text is for the current record, in millimetres;
  // 0 unless the control stretches (the band grows by the most of its controls').
  virtual double StretchMM(ReportRun&) { return 0; }
  // Told once per record printed in a detail band (calculated fields count it).
  virtual void RecordPrinted(ReportRun&, const ReportDataSet*) {}
  // Told after a band printed (calculated fields reset on their band).
  virtual void BandPrinted(const TQRBand&) {}
  virtual void ResetValues() {}

protected:
  // The text a text control shows for the current record.
  virtual std::string PrintedText(ReportRun&) { return Caption(); }
  void PrintText(ReportRun& run, double bandLeft, double bandTop, const std::string& text);

private:
  vcl::TAlignment m_alignment = vcl::taLeftJustify;
  bool m_alignToBand = false;
  bool m_autoSize = true;
  std::unique_ptr<TQRFrame> m_frame;
};

class TQRLabel : public TQRPrintable {
public:
  KV_CLASS(TQRLabel)
  using TQRPrintable::TQRPrintable;
};

// The display text of a field of the report's or its own data set.
class TQRDBText : public TQRPrintable {
public:
  KV_CLASS(TQRDBText)
  using TQRPrintable::TQRPrintable;
  const std::string& DataField() const { return m_dataField; }
  void SetDataField(const std::string& v) { m_dataField = v; }
  ReportDataSet* DataSet() const { return m_dataSet; }
  void SetDataSet(ReportDataSet* v) { m_dataSet = v; }
  // A text of several lines prints them one below the other, its band growing to hold them.
  bool AutoStretch() const { return m_autoStretch; }
  void SetAutoStretch(bool v) { m_autoStretch = v; }

  // Its own data set, else the report's.
  ReportDataSet* DataOf(const ReportRun& run) const;
  void Print(ReportRun& run, double bandLeft, double bandTop) override;
  double StretchMM(ReportRun& run) override;

protected:
  std::string PrintedText(ReportRun& run) override;
  ReportDataSet* m_dataSet = nullptr;

private:
  // The text's lines (CR LF, LF or CR end one; no empty last line).
  std::vector<std::string> Lines(ReportRun& run);
  std::string m_dataField;
  bool m_autoStretch = false;
};

// A sum, count, maximum, minimum or average of a field over the records printed since its
// band last reset it.
class TQRDBCalc : public TQRDBText {
public:
  KV_CLASS(TQRDBCalc)
  using TQRDBText::TQRDBText;
  TQRCalcOperation Operation() const { return m_operation; }
  void SetOperation(TQRCalcOperation v) { m_operation = v; }
  const std::string& PrintMask() const { return m_printMask; }
  void SetPrintMask(const std::string& v) { m_printMask = v; }
  TQRBand* ResetBand() const { return m_resetBand; }
  void SetResetBand(TQRBand* v);
  // The value so far, and whether it is a whole number (counts and sums of whole numbers).
  double Value() const;
  bool IsWhole() const;
  // The value as printed: PrintMask's format where the run-time gives one.
  virtual std::string FormatValue(double value) const;
  void RecordPrinted(ReportRun& run, const ReportDataSet* records) override;
  void BandPrinted(const TQRBand& band) override;
  void ResetValues() override;

protected:
  std::string PrintedText(ReportRun& run) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  TQRCalcOperation m_operation = qrcSUM;
  std::string m_printMask;
  TQRBand* m_resetBand = nullptr;
  double m_sum = 0, m_max = 0, m_min = 0;
  int m_count = 0, m_valueCount = 0;
  bool m_whole = true;
};

class TQRSysData : public TQRPrintable {
public:
  KV_CLASS(TQRSysData)
  using TQRPrintable::TQRPrintable;
  TQRSysDataType Data() const { return m_data; }
  void SetData(TQRSysDataType v) { m_data = v; }

protected:
  std::string PrintedText(ReportRun& run) override;

private:
  TQRSysDataType m_data = qrsTime;
};

class TQRShape : public TQRPrintable {
public:
  KV_CLASS(TQRShape)
  using TQRPrintable::TQRPrintable;
  TQRShapeType Shape() const { return m_shape; }
  void SetShape(TQRShapeType v) { m_shape = v; }
  std::int32_t PenWidth() const { return m_penWidth; }
  void SetPenWidth(std::int32_t v) { m_penWidth = v; }
  void Print(ReportRun& run, double bandLeft, double bandTop) override;

private:
  TQRShapeType m_shape = qrsRectangle;
  std::int32_t m_penWidth = 1;
};

// Lines of text, one below the other.
class TQRMemo : public TQRPrintable {
public:
  KV_CLASS(TQRMemo)
  explicit TQRMemo(vcl::TComponent* owner);
  vcl::TStrings* Lines() const { return m_lines.get(); }
  void SetLines(vcl::TStrings* v) { m_lines->Assign(*v); }
  void Print(ReportRun& run, double bandLeft, double bandTop) override;

private:
  std::unique_ptr<vcl::TStringList> m_lines;
};

class TQRBand : public vcl::TWinControl {
public:
  KV_CLASS(TQRBand)
  explicit TQRBand(vcl::TComponent* owner);
  TQRBandType BandType() const { return m_bandType; }
  void SetBandType(TQRBandType v) { m_bandType = v; }
  // In form pixels; fractions kept.
  double BandHeight() const { return m_height; }
  void SetBandHeight(double v);
  bool ForceNewPage() const { return m_forceNewPage; }
  void SetForceNewPage(bool v) { m_forceNewPage = v; }
  TQRFrame* Frame() const { return m_frame.get(); }
  void SetFrame(TQRFrame* v) { m_frame->Assign(*v); }
  // Asked before the band prints for the current record; false leaves it out.
  virtual bool BeforePrint() { return true; }
  // The report controls on the band, in their order.
  std::vector<TQRPrintable*> Printables() const;

private:
  TQRBandType m_bandType = rbTitle;
  double m_height = 40;
  bool m_forceNewPage = false;
  std::unique_ptr<TQRFrame> m_frame;
};

// A break in the report's records: the header band prints before the first record of each
// run of records with the same field text, the footer band after its last.
class TQRGroup : public vcl::TComponent {
public:
  KV_CLASS(TQRGroup)
  using vcl::TComponent::TComponent;
  const std::string& DataField() const { return m_dataField; }
  void SetDataField(const std::string& v) { m_dataField = v; }
  TQRBand* HeaderBand() const { return m_header; }
  void SetHeaderBand(TQRBand* v);
  TQRBand* FooterBand() const { return m_footer; }
  void SetFooterBand(TQRBand* v);
  ReportDataSet* DataSet() const { return m_dataSet; }
  void SetDataSet(ReportDataSet* v) { m_dataSet = v; }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  ReportDataSet* m_dataSet = nullptr;

private:
  std::string m_dataField;
  TQRBand* m_header = nullptr;
  TQRBand* m_footer = nullptr;
};

// Detail records of each master record: the header, each record's detail band, the footer.
class TQRDetailLink : public vcl::TComponent {
public:
  KV_CLASS(TQRDetailLink)
  using vcl::TComponent::TComponent;
  // The report or another detail link whose records drive this one.
  vcl::TComponent* Master() const { return m_master; }
  void SetMaster(vcl::TComponent* v);
  TQRBand* DetailBand() const { return m_detail; }
  void SetDetailBand(TQRBand* v);
  TQRBand* HeaderBand() const { return m_header; }
  void SetHeaderBand(TQRBand* v);
  TQRBand* FooterBand() const { return m_footer; }
  void SetFooterBand(TQRBand* v);
  // Whether the details print before the master's detail band.
  bool PrintBefore() const { return m_printBefore; }
  void SetPrintBefore(bool v) { m_printBefore = v; }
  ReportDataSet* DataSet() const { return m_dataSet; }
  void SetDataSet(ReportDataSet* v) { m_dataSet = v; }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  ReportDataSet* m_dataSet = nullptr;

private:
  vcl::TComponent* m_master = nullptr;
  TQRBand* m_detail = nullptr;
  TQRBand* m_header = nullptr;
  TQRBand* m_footer = nullptr;
  bool m_printBefore = false;
};

// The pack's preview control on a form; our preview is a window of its own, so the control
// only holds its place.
class TQRPreview : public vcl::TWinControl {
public:
  KV_CLASS(TQRPreview)
  using vcl::TWinControl::TWinControl;
};

class TQuickReport : public vcl::TWinControl {
public:
  KV_CLASS(TQuickReport)
  explicit TQuickReport(vcl::TComponent* owner);
  ~TQuickReport() override;

  bool DisplayPrintDialog() const { return m_displayPrintDialog; }
  void SetDisplayPrintDialog(bool v) { m_displayPrintDialog = v; }
  bool ShowProgress() const { return m_showProgress; }
  void SetShowProgress(bool v) { m_showProgress = v; }
  const std::string& ReportTitle() const { return m_reportTitle; }
  void SetReportTitle(const std::string& v) { m_reportTitle = v; }
  double LeftMarginMM() const { return m_leftMarginMM; }
  void SetLeftMarginMM(double v) { m_leftMarginMM = v; }
  double ColumnMarginMM() const { return m_columnMarginMM; }
  void SetColumnMarginMM(double v) { m_columnMarginMM = v; }
  std::int32_t Columns() const { return m_columns; }
  void SetColumns(std::int32_t v) { m_columns = v < 1 ? 1 : v; }
  TPrinterOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TPrinterOrientation v) { m_orientation = v; }
  TQRPaperSize PaperSize() const { return m_paperSize; }
  void SetPaperSize(TQRPaperSize v) { m_paperSize = v; }
  // Tenths of millimetres, for qrpCustom.
  std::int32_t PaperLength() const { return m_paperLength; }
  void SetPaperLength(std::int32_t v) { m_paperLength = v; }
  std::int32_t PaperWidth() const { return m_paperWidth; }
  void SetPaperWidth(std::int32_t v) { m_paperWidth = v; }
  // True: the walk starts at the first record; false: at the one the data set stands on.
  bool RestartData() const { return m_restartData; }
  void SetRestartData(bool v) { m_restartData = v; }

  ReportDataSet* DataSet() const { return m_dataSet; }
  void SetDataSet(ReportDataSet* v) { m_dataSet = v; }
  // Asked once per record before anything of it prints; false leaves the record out.
  std::function<bool()> OnFilter;

  // Lays the report out onto pages; they are also kept as the shared printer's last
  // prepared pages (LastPrepared). With ShowProgress a progress window stands while it runs.
  PrintDocument Prepare();
  // That window during Prepare, else null.
  const TQRProgressForm* ProgressWindow() const { return m_progress; }
  PageSetup Setup() const;
  // The bands of the report, in their order on the form.
  std::vector<TQRBand*> Bands() const;

protected:
  // Around the walk of Prepare, also when it fails: a run-time report holds back what its
  // records tell the controls that show them until the walk is over.
  virtual void WalkStarts() {}
  virtual void WalkEnded() {}
  ReportDataSet* m_dataSet = nullptr;

private:
  bool m_displayPrintDialog = false;
  bool m_showProgress = false;
  std::string m_reportTitle;
  double m_leftMarginMM = 0;
  double m_columnMarginMM = 0;
  std::int32_t m_columns = 1;
  TPrinterOrientation m_orientation = poPortrait;
  TQRPaperSize m_paperSize = qrpDefault;
  std::int32_t m_paperLength = 0;
  std::int32_t m_paperWidth = 0;
  bool m_restartData = true;
  TQRProgressForm* m_progress = nullptr;
};

// The pages the last report prepared (none before the first), as the pack's one shared
// report printer keeps them for "save".
const PrintDocument* LastPrepared();
void ForgetPrepared();

// The state of one report run, handed to the controls as they print.
struct ReportRun {
  ReportRun(TQuickReport& r, PrintDocument& d, PageSetup setup) : report(r), document(d), recorder(d, std::move(setup)) {}
  TQuickReport& report;
  PrintDocument& document;
  PageRecorder recorder;
  int pageNumber = 0;
  int detailNumber = 0;
  int detailCount = 0;
  double y = 0;            // millimetres from the top of the page
  double bottomLimit = 0;  // where the page footer starts
  PageFont font;           // the recorder's current font, so a repeat is not recorded
  bool fontSet = false;
  void UseFont(const vcl::TFont& font);
  // The progress window while ShowProgress is set, told at each page and record.
  TQRProgressForm* progress = nullptr;
  int recordsWalked = 0;
  void Progressed();
  // While a band taller than a page prints: ends the page, starts the next and gives the top
  // where a stretching text goes on; empty otherwise. Where such a text ended is kept in
  // continuedBottom (0 when none went on).
  std::function<double()> continueOnNextPage;
  bool breakingPage = false;  // the page break's own footer and header carry nothing over
  double continuedBottom = 0;
};

// Pixels of the form (96 per inch) as millimetres.
inline double FormToMM(double pixels) { return PixelsToMM(pixels); }

// A picture's file bytes printed into a control's place (millimetres): stretched to fill it,
// else in its own size at the form's 96 per inch, at its top left or centred, cut at its
// edges. No bytes print nothing.
void PrintPicture(PageRecorder& page, std::vector<std::uint8_t> bytes, double left, double top, double width,
                  double height, bool stretch, bool center);

// The platform's image control on a band prints its picture in its place, as the pack prints
// every image it finds there; an empty picture prints nothing.
void PrintImageControl(ReportRun& run, const vcl::TImage& image, double bandLeft, double bandTop);

}  // namespace print
