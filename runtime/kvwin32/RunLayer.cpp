/*
 * Connects the core's upward calls to the dialog forms, data files, printing and line interpreter
 * above it, mostly by handing them to a free function or another library. The free functions
 * beside the class serve the start of a run: EngineConfigFile decides where the configuration
 * lies, and both OpenEngineSession and ReadRunSettings start from its answer. The Running flag
 * links two steps on a definitions form: HookDefinitionsForm clears it and RefreshDataFiles sets
 * it later. The calendar calls share the one date dialog, which may be absent.
 */
#include "kvwin32/RunLayer.h"

#include "forms/DateForm.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "base/Cp1252.h"
#include "base/RunSettings.h"
#include "base/TempFiles.h"
#include "base/WinPath.h"
#include "db/Session.h"

#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/PropertyBinding.h"
#include "core/RunLog.h"
#include "data/DataFile.h"
#include "data/SystemCalls.h"
#include "forms/DateForm.h"
#include "forms/DialogForm.h"
#include "forms/FormDispatch.h"
#include "design/EditProperty.h"
#include "interp/LineCode.h"
#include "interp/Locals.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "vcl/Forms.h"
#include "vcl/SerialPort.h"
#include "vcl/WindowCapture.h"

namespace kv {

// Running is set before the loop, so it is on even when there is no data file or a refresh fails.
// Only exceptions derived from std::exception are logged and passed over; others end the loop and
// reach the caller.
void RefreshDataFiles(vcl::TCustomForm& definitions) {
  if (auto* form = dynamic_cast<TKVDialogForm*>(&definitions)) form->Running = true;
  for (int i = 0; i < definitions.ComponentCount(); ++i) {
    auto* file = dynamic_cast<TDataFile*>(definitions.Components(i));
    if (file == nullptr || !file->Active() || file->TableName().empty()) continue;
    try {
      file->SetOrder("refresh");
    } catch (const std::exception& e) {
      // The next data file follows; the program never asked for this refresh.
      LogRunError("Auffrischen der Datendatei \"" + file->Name() + "\"", e);
    }
  }
}

// A variable that is set but empty counts as unset. With the installation root "/opt/kv" the
// answer is then "/opt/kv/kvdb.cfg". The path is worked out anew at each call and not checked for
// existence.
std::string EngineConfigFile() {
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  return named != nullptr && *named != '\0' ? std::string(named)
                                            : base::CurrentWinPathSettings()->installRoot + "/kvdb.cfg";
}

// A file named by the variable goes to Load without an existence test, while a default file that
// is absent leaves the configuration as constructed.
std::unique_ptr<db::Session> OpenEngineSession() {
  db::EngineConfig config;
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  const std::string file = EngineConfigFile();
  if ((named != nullptr && *named != '\0') || std::filesystem::exists(file)) config = db::EngineConfig::Load(file);
  if (config.privateDir.empty()) config.privateDir = base::RunTempDirectory();
  return std::make_unique<db::Session>(std::move(config));
}

// With KV_ENGINE_CONFIG at "/etc/kv/a.cfg" the settings are looked for in "/etc/kv". A bare
// "a.cfg" has an empty parent path, so the working directory is used.
void ReadRunSettings() {
  const std::filesystem::path dir = std::filesystem::path(EngineConfigFile()).parent_path();
  const std::string file = (dir / base::kRunSettingsFileName).string();
  // The loader starts from copies of the current settings; starting from empty ones would lose the
  // values the caller had set.
  base::RunSettings start;
  start.paths = *base::CurrentWinPathSettings();
  start.processes = *base::CurrentProcessSettings();
  base::RunSettings settings = base::LoadRunSettings(file, std::move(start));
  for (const std::string& message : settings.messages) std::clog << "kvwin32: " << base::Cp1252ToUtf8(message) << '\n';
  base::SetWinPathSettings(std::move(settings.paths));
  base::SetProcessSettings(std::move(settings.processes));
  base::SetThinClientListen(std::move(settings.thinClientListen));
  // Unlike the paths and processes, the printer tables start empty here, so the loaded rows
  // replace earlier ones instead of adding to them.
  print::PrinterSettings printers;
  for (base::NameMapping& row : settings.printers)
    printers.printers.push_back({std::move(row.windowsName), std::move(row.target)});
  for (base::NameMapping& row : settings.bins) printers.bins.push_back({std::move(row.windowsName), std::move(row.target)});
  print::SetPrinterSettings(std::move(printers));
  vcl::SetSerialPortDevices(std::move(settings.ports));
}

const vcl::TMetaClass* RunLayers::DialogFormClass() const { return &TKVDialogForm::StaticClass(); }

vcl::TCustomForm* RunLayers::NewDialogForm(vcl::TComponent* owner) { return new TKVDialogForm(owner); }

void RunLayers::InstallEventHooks(vcl::TCustomForm& form) {
  if (auto* dialog = dynamic_cast<TKVDialogForm*>(&form)) InstallDispatchHooks(*dialog);
}

void RunLayers::HookDefinitionsForm(vcl::TCustomForm& form) {
  auto* dialog = dynamic_cast<TKVDialogForm*>(&form);
  if (dialog == nullptr) return;
  InstallDispatchHooks(*dialog);
  // Its data files start running when RefreshDataFiles has run, after the binding.
  dialog->Running = false;
}

void RunLayers::ComponentCreated(vcl::TComponent& created) { JoinNewDialogForm(created, m_interpreter); }

void RunLayers::ShowHandlerError(const std::exception& e) { vcl::Application().ShowException(e); }

bool RunLayers::HasFormPrinter() const { return !print::PrinterNames().empty(); }

bool RunLayers::ConfirmPrintDialog() { return print::RunPrintDialog(print::DefaultPrinterName()).has_value(); }

// The form's client area as a picture at its top left, in its size at 96 pixels per inch.
void RunLayers::PrintFormImage(vcl::TCustomForm& form) {
  const auto bitmap = vcl::CaptureWindowBitmap(form, vcl::Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
  if (!bitmap || bitmap->Empty()) return;
  print::PrintDocument document;
  document.title = form.Caption();
  print::PageRecorder recorder(document);
  // The picture is placed at 0, 0 and its pixels become millimetres: at 96 pixels per inch, 960
  // pixels are 10 inches or 254 mm. The op holds its own copy of the bytes. It has to be recorded
  // before the document is printed below.
  recorder.Add(print::ImageOp{0, 0, print::PixelsToMM(bitmap->Width()), print::PixelsToMM(bitmap->Height()),
                              std::make_shared<const std::vector<std::uint8_t>>(bitmap->Bytes())});
  print::PrintOnPrinter(document, print::DefaultPrinterName());
}

// Run::TakeDown unsets the finder before it deletes the interpreter form, with these layers still
// plugged; a lookup made then falls back to the data layer.
vcl::TComponent* RunLayers::LookUpComponent(vcl::TComponent* start, std::string_view name) {
  if (TFinder* finder = Finder()) return finder->FindComponentByPath(start, name);
  return DataLayer::LookUpComponent(start, name);
}

void RunLayers::RefreshDataFiles(vcl::TCustomForm& definitions) { kv::RefreshDataFiles(definitions); }

// The kv:: prefix is needed here and in the other forwards of the same name: without it the call
// would find the member itself, not the free function.
void RunLayers::RunLines(vcl::TComponent& form, const std::string& sourceFile, const std::vector<std::string>& lines) {
  kv::RunLines(form, sourceFile, lines);
}

void RunLayers::ProjectStarting() { SetStopMark(false); }

void RunLayers::CreateLocals(vcl::TCustomForm& form) { kv::CreateLocals(form); }

// "edit <property> von <component>": the property editor's dialog, when it has one.
void RunLayers::OpenPropertyDialog(const std::string& reference) {
  // The reference is split at the first caret: "Caption^Button1" gives the property "Caption" and
  // the component "Button1". Without a caret, or when no component is found, nothing opens.
  const std::size_t caret = reference.find('^');
  if (caret == std::string::npos) return;
  if (vcl::TComponent* component = kv::LookUpComponent(Interpreter(), reference.substr(caret + 1)))
    EditPropertyDialog(*component, reference.substr(0, caret));
}

// The date goes in and comes back: it is overwritten whatever Execute returned, so the caller has
// to look at the result. Without a dialog it stays untouched and the answer is empty.
std::optional<int> RunLayers::ShowCalendarDialog(base::TDateTime& date) {
  if (!m_dateForm) return std::nullopt;
  m_dateForm->SetCalendarDate(date);
  const int result = m_dateForm->Execute();
  date = m_dateForm->GetCalendarDate();
  return result;
}

std::optional<base::TDateTime> RunLayers::CalendarDate() const {
  if (!m_dateForm) return std::nullopt;
  return m_dateForm->GetCalendarDate();
}

// False tells the caller that there is no dialog to hold the date, so nothing was stored.
bool RunLayers::SetCalendarDate(base::TDateTime date) {
  if (!m_dateForm) return false;
  m_dateForm->SetCalendarDate(date);
  return true;
}

}  // namespace kv
