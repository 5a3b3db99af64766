// TKVReport and its report controls: the report pack's report, bands and fields bound by
// name to the definitions form's data components, the report's record-request event and
// the band-print event through which a module's handler shapes each record, and the state
// commands "preview", "print" and "save".
#pragma once

#include <string>

#include "controls/ReportRecords.h"
#include "print/QuickReport.h"
#include "vcl/ExtCtrls.h"

namespace kv {

class TSatz;

class TKVReport : public print::TQuickReport {
public:
  KV_CLASS(TKVReport)
  explicit TKVReport(vcl::TComponent* owner);
  ~TKVReport() override;

  const std::string& DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& v);
  const std::string& CheckDataSetName() const { return m_checkDataSetName; }
  void SetCheckDataSetName(const std::string& v);
  bool Accept() const { return m_accept; }
  void SetAccept(bool v) { m_accept = v; }
  // The first word of the last command, as written.
  const std::string& State() const { return m_state; }
  void SetState(const std::string& v);
  // The selected printer's name.
  std::string Device() const;
  void SetDevice(const std::string& v);

  ReportRecords& Records() { return m_records; }
  void Loaded() override;

  vcl::TNotifyEvent m_onRequestRecord;

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WalkStarts() override;
  void WalkEnded() override;

private:
  void BindData();
  void BindCheckRecord();
  bool FilterRecord();
  void SelectPrinter() const;
  std::string SelectedPrinter() const;
  void Preview();
  void Print();
  void Save(const std::string& fileName);

  std::string m_dataFileName;
  std::string m_checkDataSetName;
  bool m_accept = true;
  std::string m_state;
  std::string m_device;  // lower-cased
  // The device's queue: an index into the queue list, -1 the default printer. A command
  // selects the device again only when a printer is needed, so a preview that prints nothing
  // asks the system for no queue.
  mutable int m_printer = -1;
  mutable bool m_printerStale = false;
  ReportRecords m_records;
  TSatz* m_checkRecord = nullptr;
  TSatz* m_heldRecord = nullptr;  // the check record whose notices the walk holds back
};

// A report control reading the records of the data component its DataFileName names: bound
// when its form has been loaded (each control's Loaded) and again at every later change.
template <class Base>
class FileBoundReportControl : public Base {
public:
  using Base::Base;
  const std::string& DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& v) {
    m_dataFileName = v;
    if (!this->IsLoading()) Bind();
  }

protected:
  void Bind() {
    m_records.Bind(m_dataFileName, *this);
    this->SetDataSet(m_records.Bound() ? &m_records : nullptr);
  }
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override {
    Base::Notification(component, operation);
    if (operation != vcl::opRemove) return;
    m_records.Forget(component);
    if (!m_records.Bound()) this->SetDataSet(nullptr);
  }

private:
  std::string m_dataFileName;
  ReportRecords m_records;
};

class TKVRBand : public print::TQRBand {
public:
  KV_CLASS(TKVRBand)
  using print::TQRBand::TQRBand;
  bool PrintBand() const { return m_printBand; }
  void SetPrintBand(bool v) { m_printBand = v; }
  bool BeforePrint() override;
  vcl::TNotifyEvent m_onBandPrint;

private:
  bool m_printBand = true;
};

class TKVRText : public FileBoundReportControl<print::TQRDBText> {
public:
  KV_CLASS(TKVRText)
  using FileBoundReportControl::FileBoundReportControl;
  void Loaded() override;
};

class TKVRCalc : public FileBoundReportControl<print::TQRDBCalc> {
public:
  KV_CLASS(TKVRCalc)
  using FileBoundReportControl::FileBoundReportControl;
  double AsValue() const { return Value(); }
  [[noreturn]] void SetAsValue(double);
  std::string FormatValue(double value) const override;
  void Loaded() override;
};

class TKVRGruppe : public FileBoundReportControl<print::TQRGroup> {
public:
  KV_CLASS(TKVRGruppe)
  using FileBoundReportControl::FileBoundReportControl;
  void Loaded() override;
};

class TKVRDetailLink : public FileBoundReportControl<print::TQRDetailLink> {
public:
  KV_CLASS(TKVRDetailLink)
  using FileBoundReportControl::FileBoundReportControl;
  void Loaded() override;
};

// Prints its lines itself: pieces between tab characters at tab stops of eight "a" widths.
class TKVRMemo : public print::TQRMemo {
public:
  KV_CLASS(TKVRMemo)
  using print::TQRMemo::TQRMemo;
  void Print(print::ReportRun& run, double bandLeft, double bandTop) override;
};

// The class library's data-aware image on a band: the picture in a field of the current
// record of the bound data component, printed stretched into the control, or in its own
// size (centred with Center), cut at the control's edges.
class TKVRImage : public print::TQRPrintable {
public:
  KV_CLASS(TKVRImage)
  using print::TQRPrintable::TQRPrintable;
  const std::string& DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& v);
  const std::string& DataField() const { return m_dataField; }
  void SetDataField(const std::string& v) { m_dataField = v; }
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool v) { m_stretch = v; }
  bool Center() const { return m_center; }
  void SetCenter(bool v) { m_center = v; }
  // Drawing with the screen's palette only; off once the form is loaded, for print quality.
  bool QuickDraw() const { return m_quickDraw; }
  void SetQuickDraw(bool v) { m_quickDraw = v; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool v) { m_readOnly = v; }
  // The field's picture for the current record; empty when the field holds none. Bytes that
  // are no picture raise the class library's error.
  std::vector<std::uint8_t> Picture() const;
  void Print(print::ReportRun& run, double bandLeft, double bandTop) override;
  void Loaded() override;

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  std::string m_dataFileName;
  std::string m_dataField;
  bool m_stretch = false;
  bool m_center = true;
  bool m_quickDraw = true;
  bool m_readOnly = false;
  ReportRecords m_records;
};

}  // namespace kv
