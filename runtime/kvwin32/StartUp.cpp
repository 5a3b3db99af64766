// Start-up of the run-time program; the order is in StartUp.h.
#include "kvwin32/StartUp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/TempFiles.h"
#include "base/XdgRuntimeDir.h"
#include "core/ExecutableTail.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/ProcessUtils.h"
#include "core/ProjectFile.h"
#include "core/RuntimeError.h"
#include "host/hllapi/Hllapi.h"
#include "kvwin32/RunRoot.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

// The host units' initialisations. The host client-access and socket libraries do not exist
// here: their entries stay unset, and nothing is reported. The HLLAPI binding comes from
// GUISetup.ini, over the built-in emulator.
void InitHostUnits() { hllapi::LoadHllapi(); }

std::string_view Bytes(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Block A loaded as the lists, block B into a temporary file. Without a tail of its own the
// run-time runs the program file named on its command line.
std::string ExtractAttachedProject(const std::vector<std::string>& args) {
  ExecutableTail tail;
  try {
    tail = ReadAttachedProject(args[0]);
  } catch (const ExecutableTailError&) {
    if (args.size() > 1) return {};
    throw;
  }
  LoadTranslationListsFromText(Bytes(tail.keywordList));
  if (tail.project.empty() && args.size() > 1) return {};
  return WriteTempFile(Bytes(tail.project));
}

// The attached project is read from a temporary copy: when it is the damaged file, the
// message names the program the user started instead.
std::exception_ptr NamedAfterProgram(std::exception_ptr error, const std::string& ownProject,
                                     const std::string& program) {
  try {
    std::rethrow_exception(error);
  } catch (const ProgramFileDamaged& e) {
    if (!ownProject.empty() && e.FileName() == ownProject)
      return std::make_exception_ptr(ProgramFileDamaged(program, e.Reason()));
  } catch (...) {
  }
  return error;
}

}  // namespace

int RunKvWin32(const std::vector<std::string>& args) {
  base::EnsureXdgRuntimeDir();  // before Qt starts, which warns without one
  base::RemoveStaleRunDirectories();
  InitHostUnits();
  vcl::TApplication& application = vcl::Application();
  int status = 0;
  std::optional<Run> run;
  std::string ownProject;
  try {
    RunOptions options;
    if (!args.empty()) options.programPath = args[0];
    options.testRun = true;
    options.installationSettings = true;
    run.emplace(options);
    ownProject = ExtractAttachedProject(args);
    const std::string projectFile = !ownProject.empty() ? ownProject : args.at(1);
    TInterpreter& interpreter = run->Interpreter();
    interpreter.SetStartProject(projectFile);
    application.PostMessage(TInterpreter::kStartMessage, 0, 0);
    std::exception_ptr runError;
    application.SetOnMessage([&interpreter, &runError](std::uint32_t m, std::intptr_t w, std::intptr_t l,
                                                       bool& handled) {
      try {
        interpreter.HandleStartMessage(m, w, l, handled);
      } catch (...) {
        runError = std::current_exception();
      }
    });
    application.SetTitle("KV4 Anwendung");
    application.Run();
    application.SetOnMessage(nullptr);
    if (runError) std::rethrow_exception(NamedAfterProgram(runError, ownProject, args.at(0)));
    if (interpreter.StartedNothing()) status = 1;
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
  run.reset();
  return status;
}

}  // namespace kv
