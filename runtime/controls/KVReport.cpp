// The report component: binding by name, the record filter that raises the request event,
// printer selection and the state commands.
#include "controls/KVReport.h"

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "controls/PreviewForm.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "forms/DialogForm.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "print/SendingDevices.h"

namespace kv {

const vcl::TMetaClass& TKVReport::StaticClass() {
  using P = TKVReport;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, print::TQuickReport>("TKVReport").Props({
      vcl::Prop("CheckDataSetName", &P::CheckDataSetName, &P::SetCheckDataSetName),
      vcl::Prop("DataFileName", &P::DataFileName, &P::SetDataFileName),
      vcl::Prop("Accept", &P::Accept, &P::SetAccept, vcl::Default{true}),
      vcl::Prop("State", &P::State, &P::SetState, vcl::Stored<P>{false}),
      vcl::Event("OnRequestRecord", &P::m_onRequestRecord),
      vcl::Prop("Device", &P::Device, &P::SetDevice),
  });
  return meta;
}

TKVReport::TKVReport(vcl::TComponent* owner) : print::TQuickReport(owner) {
  OnFilter = [this] { return FilterRecord(); };
}

TKVReport::~TKVReport() { Destroying(); }

void TKVReport::SetDataFileName(const std::string& v) {
  m_dataFileName = v;
  if (!IsLoading()) BindData();
}

void TKVReport::SetCheckDataSetName(const std::string& v) {
  m_checkDataSetName = v;
  if (!IsLoading()) BindCheckRecord();
}

void TKVReport::BindData() {
  m_records.Bind(m_dataFileName, *this);
  SetDataSet(m_records.Bound() ? &m_records : nullptr);
}

void TKVReport::BindCheckRecord() {
  m_checkRecord = dynamic_cast<TSatz*>(FindDefinitionComponent(m_checkDataSetName));
  if (m_checkRecord) m_checkRecord->FreeNotification(this);
}

void TKVReport::Loaded() {
  BindData();
  BindCheckRecord();
  print::TQuickReport::Loaded();
}

void TKVReport::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  print::TQuickReport::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_checkRecord) m_checkRecord = nullptr;
  if (component == m_heldRecord) m_heldRecord = nullptr;
  m_records.Forget(component);
  if (!m_records.Bound() && DataSet() == &m_records) SetDataSet(nullptr);
}

bool TKVReport::FilterRecord() {
  auto* form = dynamic_cast<TKVDialogForm*>(Owner());
  if (form == nullptr || !form->Running) return true;
  m_accept = true;
  if (m_onRequestRecord) {
    try {
      RecordDataSet* records = m_records.Records();
      if (m_checkRecord == nullptr || records == nullptr) throw RuntimeError("kein Prüfsatz");
      m_checkRecord->ReadRecordFrom(*records, true);
    } catch (const std::exception&) {
      throw RuntimeError("Probleme beim Schreiben in den Prüfsatz");
    }
    m_onRequestRecord(this);
  }
  return m_accept;
}

// Each record of the walk is read into the check record and reshaped by the request handler:
// the controls that show the check record hear of it once, when the walk is over, instead of
// laying their texts out again for every record and field.
void TKVReport::WalkStarts() {
  m_heldRecord = m_checkRecord;
  if (m_heldRecord) m_heldRecord->DataSet().DisableControls();
}

void TKVReport::WalkEnded() {
  if (m_heldRecord) m_heldRecord->DataSet().EnableControls();
  m_heldRecord = nullptr;
}

// ---- printers ----

// A handler that prints copies sets the device and prints each time: the queues are asked
// once while it runs.
void TKVReport::SetDevice(const std::string& v) {
  print::KeepQueuesUntilTheLoopRuns();
  m_device = base::AnsiLowerCase(v);
  SelectPrinter();
}

namespace {

// The queue a device prints on: its index in the queue list, -1 the default printer.
int QueueIndexOf(const std::string& device) {
  try {
    return print::MapPrinterName(device);
  } catch (const std::exception&) {
    // Selection never fails: the default printer prints.
    return -1;
  }
}

std::string QueueName(int index) {
  if (index < 0) return print::DefaultPrinterName();
  const std::vector<std::string> names = print::PrinterNames();
  return static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                        : print::DefaultPrinterName();
}

}  // namespace

void TKVReport::SelectPrinter() const {
  m_printerStale = false;
  m_printer = QueueIndexOf(m_device);
}

std::string TKVReport::SelectedPrinter() const {
  print::KeepQueuesUntilTheLoopRuns();
  if (m_printerStale) SelectPrinter();
  return QueueName(m_printer);
}

std::string TKVReport::Device() const { return SelectedPrinter(); }

// ---- state commands ----

void TKVReport::SetState(const std::string& v) {
  const print::QueuesKept queues;
  print::KeepQueuesUntilTheLoopRuns();
  std::string rest = v;
  std::string word;
  CutUntilChar(rest, ' ', word);
  m_state = word;
  m_printerStale = true;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(word));
  if (command == "preview") return Preview();
  if (command == "print") return Print();
  if (command == "save") return Save(rest.empty() ? rest : rest.substr(1));
  throw RuntimeError(TranslateText("Befehl unbekannt"));
}

void TKVReport::Preview() {
  print::PrintDocument pages = Prepare();
  // The queue is looked up when the preview prints: one that is only looked at asks for none.
  ShowPreview(std::move(pages), [device = m_device](const print::PrintDocument& shown) {
    print::PrintOnPrinter(shown, QueueName(QueueIndexOf(device)));
  });
}

void TKVReport::Print() {
  // A fax or mail device of the printer table sends the pages instead; it asks nothing.
  if (const print::SendingTarget target = print::SendingTargetOf(m_device); target != print::SendingTarget::None)
    return print::SendPrinted(Prepare(), target, ReportTitle());
  std::string printer = SelectedPrinter();
  if (DisplayPrintDialog()) {
    const std::optional<std::string> chosen = print::RunPrintDialog(printer);
    if (!chosen) return;
    if (!chosen->empty()) {
      printer = *chosen;
      // The printer chosen becomes the selected one, so that Device reads it back.
      if (const int index = print::MapPrinterName(printer); index >= 0) m_printer = index;
    }
  }
  print::PrintOnPrinter(Prepare(), printer);
}

void TKVReport::Save(const std::string& fileName) {
  const print::PrintDocument* pages = print::LastPrepared();
  if (pages == nullptr || pages->pages.empty()) throw RuntimeError("keine Druckdaten vorhanden");
  print::SavePdf(*pages, base::MapWinPath(fileName));
}

}  // namespace kv
