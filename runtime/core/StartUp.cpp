// Start-up of the run-time program; the order is in StartUp.h.
#include "core/StartUp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/DebugServices.h"
#include "core/ExecutableTail.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/ProcessUtils.h"
#include "core/ProgramServices.h"
#include "core/PropertyBinding.h"
#include "core/PropertyServices.h"
#include "core/ServiceStrings.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace kv {
namespace {

// The stream vocabulary in registration order: the run-time's own classes, then those of
// the class library and the platform packs, then the three that units register.
constexpr const char* kStreamClasses[] = {
    "TTextkonstante", "TGraphik", "TDialogFeld", "TDataFile", "TSatz", "TSpeicher", "TGauge",
    "TEventManager", "TKVDialogForm", "TDBBrowser", "TKVPrinter", "TDatenDatei", "TStringManager",
    "TFileManager", "TIDEContainer", "TKVLookupCombo", "TKVPaintBox", "TBitmapButton", "TKVRCalc",
    "TKVRGruppe", "TKVRMemo", "TKVReport", "TKVRBand", "TKVRText", "TKVRImage", "TKVRDetailLink",
    "TKV3DataFile", "TKv3DB", "TKVSystem", "TKVListBox", "TKVRadioGroup", "TKVComboBox", "TKVMemo",
    "TDialogMemo", "TDialogImage", "TDialogCheckBox", "TKVFiler", "TKVMediaPlayer", "TKVAsciiExport",
    "TKVAsciiImport", "TZuwachsSuchfeld", "TPortComp", "TRegister", "TDialog", "TKVTree", "TKVQuery",
    "TKVServerProc", "TKVAS400", "TKVCall400", "TKVCmd400", "TTnGUI", "TJobServer", "TJobClient",
    "TGUIEdit", "TKVNavigator", "TTextList", "TKVPopupMenu", "TKVGUI", "TKVHostGui", "TKVGraph",
    "TKVOLEControl", "TGUIBtn", "TKVCheckBox", "TKVGroupBox", "TjKVServer", "TEasyCall400",
    "TEasyCmd400",
    "TMemo", "TTable", "TDataSource", "TListBox", "TButton", "TCheckBox", "TRadioGroup", "TBitBtn",
    "TMainMenu", "TBevel", "TPanel", "TRadioButton", "TGroupBox", "TBooleanField", "TIntegerField",
    "TStringField", "TCurrencyField", "TFloatField", "TDateField", "TComboBox", "TTimer", "TImage",
    "TQRBand", "TQRLabel", "TQRSysData", "TQRShape", "TQRPreview", "TQRGroup", "TwwTable",
    "TwwDataSource", "TTabbedNotebook", "TEdit", "TSplitter",
    "TDDEManager", "TFileManager", "TGrid"};

// The host units' initialisations. The host client-access, socket and host-terminal
// libraries do not exist here: their entries stay unset, and nothing is reported.
void InitHostUnits() {}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw RuntimeError("Datei \"" + path + "\" kann nicht geschrieben werden");
}

// Block A into the temporary file and loaded from there, then block B over it. Without a
// tail of its own the run-time runs the program file named on its command line.
std::string ExtractAttachedProject(const std::vector<std::string>& args) {
  const std::string projectFile = MakeTempFileName();
  ExecutableTail tail;
  try {
    tail = ReadExecutableTail(args[0]);
  } catch (const ExecutableTailError&) {
    std::remove(projectFile.c_str());
    if (args.size() > 1) return {};
    throw;
  }
  WriteFile(projectFile, tail.keywordList);
  LoadTranslationLists(projectFile);
  WriteFile(projectFile, tail.project);
  if (tail.project.empty() && args.size() > 1) {
    std::remove(projectFile.c_str());
    return {};
  }
  return projectFile;
}

}  // namespace

void RegisterStreamClasses() {
  // FIXME: TForm stands for TKVDialogForm until the dialog form class exists.
  vcl::RegisterClasses({&vcl::TForm::StaticClass(), &vcl::TMemo::StaticClass(), &vcl::TListBox::StaticClass(),
                        &vcl::TButton::StaticClass(), &vcl::TCheckBox::StaticClass(),
                        &vcl::TPanel::StaticClass(), &vcl::TRadioButton::StaticClass(),
                        &vcl::TGroupBox::StaticClass(), &vcl::TComboBox::StaticClass(),
                        &vcl::TTimer::StaticClass(), &vcl::TEdit::StaticClass()});
}

std::vector<std::string> MissingStreamClasses() {
  std::vector<std::string> missing;
  for (const char* name : kStreamClasses)
    if (vcl::GetClass(name) == nullptr) missing.emplace_back(name);
  return missing;
}

int RunKvWin32(const std::vector<std::string>& args) {
  InitHostUnits();
  InitServiceStrings();
  InstallProgramServices();
  PlugPropertyServices();
  PlugDebugServices();
  SetProgramPath(args.empty() ? std::string("kvwin32") : args[0]);
  vcl::TApplication& application = vcl::Application();
  int status = 0;
  std::string projectFile;
  std::string ownProject;
  try {
    application.Initialize();
    auto* interpreter = new TInterpreter(&application);
    application.SetMainForm(interpreter);
    auto* finder = new TFinder(&application);
    SetFinder(finder);
    SetComponentLookup([finder](vcl::TComponent* start, std::string_view name) {
      return finder->FindComponentByPath(start, name);
    });
    // FIXME: the system form, date dialog and input form once their classes exist.
    RegisterStreamClasses();
    finder->SetRoot(interpreter);
    ownProject = ExtractAttachedProject(args);
    projectFile = !ownProject.empty() ? ownProject : args.at(1);
    interpreter->SetStartProject(projectFile);
    application.PostMessage(TInterpreter::kStartMessage, 0, 0);
    std::exception_ptr runError;
    application.SetOnMessage([interpreter, &runError](std::uint32_t m, std::intptr_t w, std::intptr_t l, bool& handled) {
      try {
        interpreter->HandleStartMessage(m, w, l, handled);
      } catch (...) {
        runError = std::current_exception();
      }
    });
    application.SetTitle("KV4 Anwendung");
    application.Run();
    application.SetOnMessage(nullptr);
    if (runError) std::rethrow_exception(runError);
    if (!ownProject.empty()) {
      std::remove(ownProject.c_str());
      const auto stale = std::filesystem::path(ownProject).parent_path() / "system.dll";
      std::error_code ignored;
      std::filesystem::remove(stale, ignored);
    }
  } catch (const std::exception& e) {
    application.ShowException(e);
    status = 1;
  }
  delete Finder();
  delete Interpreter();
  return status;
}

}  // namespace kv
