// Start-up of the run-time program; the order is in StartUp.h.
#include "kvwin32/StartUp.h"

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
#include "core/ProjectFile.h"
#include "core/PropertyBinding.h"
#include "core/PropertyServices.h"
#include "core/ServiceStrings.h"
#include "core/SystemComponent.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "db/Session.h"
#include "data/SystemForm.h"
#include "data/forms/DateForm.h"
#include "data/forms/InputForm.h"
#include "kvwin32/RunLayer.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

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
  // A length B that points into the program itself is told by the first byte, before
  // megabytes are written out and read back.
  if (!tail.project.empty() && tail.project.front() != kResourceRecordStart) {
    std::remove(projectFile.c_str());
    throw ProjectFileError("Ressourcenkopf", 0);
  }
  WriteFile(projectFile, tail.project);
  if (tail.project.empty() && args.size() > 1) {
    std::remove(projectFile.c_str());
    return {};
  }
  return projectFile;
}

// The run-time's own forms, all of them the application's; the interpreter form is the
// main form and owns every form of the running project.
struct OwnForms {
  TInterpreter* interpreter = nullptr;
  TFinder* finder = nullptr;
  TKVSystemForm* systemForm = nullptr;
  TBrDateForm* dateForm = nullptr;
  TInputForm* inputForm = nullptr;

  void Create(vcl::TApplication& application) {
    interpreter = new TInterpreter(&application);
    application.SetMainForm(interpreter);
    finder = new TFinder(&application);
    SetFinder(finder);
    SetComponentLookup([f = finder](vcl::TComponent* start, std::string_view name) {
      return f->FindComponentByPath(start, name);
    });
    systemForm = new TKVSystemForm(&application);  // the waits of the system calls use it
    dateForm = new TBrDateForm(&application);
    inputForm = new TInputForm(&application);
  }

  void Free() {
    TheFieldCache().SetRoot(nullptr);
    delete inputForm;
    delete dateForm;
    delete systemForm;
    delete finder;
    SetFinder(nullptr);
    delete interpreter;
  }
};

}  // namespace

int RunKvWin32(const std::vector<std::string>& args) {
  InitHostUnits();
  InitServiceStrings();
  InstallProgramServices();
  PlugPropertyServices();
  PlugDebugServices();
  SetProgramPath(args.empty() ? std::string("kvwin32") : args[0]);
  vcl::TApplication& application = vcl::Application();
  int status = 0;
  OwnForms forms;
  std::unique_ptr<db::Session> session;
  std::string ownProject;
  try {
    application.Initialize();
    forms.Create(application);
    session = OpenEngineSession();
    PlugRunLayer(forms.interpreter);
    RegisterStreamClasses();
    forms.finder->SetRoot(forms.interpreter);
    ownProject = ExtractAttachedProject(args);
    const std::string projectFile = !ownProject.empty() ? ownProject : args.at(1);
    forms.interpreter->SetStartProject(projectFile);
    application.PostMessage(TInterpreter::kStartMessage, 0, 0);
    std::exception_ptr runError;
    application.SetOnMessage([interpreter = forms.interpreter, &runError](std::uint32_t m, std::intptr_t w,
                                                                          std::intptr_t l, bool& handled) {
      try {
        interpreter->HandleStartMessage(m, w, l, handled);
      } catch (...) {
        runError = std::current_exception();
      }
    });
    SetDataSetGlobal(true);
    application.SetTitle("KV4 Anwendung");
    application.Run();
    application.SetOnMessage(nullptr);
    if (runError) std::rethrow_exception(runError);
    if (forms.interpreter->StartedNothing()) status = 1;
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
  forms.Free();
  SetEngineSession(nullptr);
  session.reset();
  return status;
}

}  // namespace kv
