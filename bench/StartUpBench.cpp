// The start-up's costs on a project of the order program's size (40 forms, 3,000
// components), with the run built by the composition root, as kvwin32 builds it:
//   GetCompPointer   binding 856 names through the service (half of them owner-prefixed)
//                    against an empty name cache, as after every program start;
//   ChainToNextStart the time from KVStart to the next program's start procedure: unload
//                    and delete the module, free the forms not kept, read the program file,
//                    write, load and bind its module (a chain of KV_BENCH_CHAIN_LINKS links
//                    per iteration, reported per link).
//   ChainToShownForm the same chain to a program whose start form of 500 controls (edits,
//                    check boxes and buttons in turn) is streamed visible: read and shown
//                    at each link; the chain frees it before the next message round, so
//                    no paint is counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/ServiceTable.h"
#include "jet/Manifest.h"
#include "jet/ProjectFileWriter.h"
#include "kvwin32/RunRoot.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

kv::ResourceRecord Form(const std::string& text) { return kv::jet::RecordForStream(vcl::ObjectTextToBinary(text)); }

std::string ProgramFormText(int f) {
  std::string text = "object form_" + std::to_string(f) + ": TKVDialogForm\n  Visible = False\n";
  for (int c = 0; c < 75; ++c)
    text += "  object e_" + std::to_string(f) + "_" + std::to_string(c) + ": TEdit\n  end\n";
  return text + "end\n";
}

// The project, written once into a temporary directory.
std::string WriteBenchProject() {
  static const std::string path = [] {
    kv::ProjectFile project;
    project.systemForm = Form("object SystemForm: TKVDialogForm\nend\n");
    project.definitions = Form(
        "object Definitionen: TKVDialogForm\n  object Variablen: TSpeicher\n"
        "    FieldDesc.Strings = ('v_kette;Zahl;0;0')\n  end\n  object System: TKVSystem\n  end\nend\n");
    project.eventViewer = Form("object Ereignisviewer: TKVDialogForm\nend\n");
    for (int f = 0; f < 40; ++f) {
      kv::ProgramForm form;
      form.name = "form_" + std::to_string(f);
      form.record = Form(ProgramFormText(f));
      project.records.emplace_back(std::move(form));
    }
    project.moduleLibrary = kv::jet::ReadFileBytes(KV_BENCH_CHAIN_MODULE);
    const auto dir = std::filesystem::temp_directory_path() / "kvbench-startup";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "kette.jet").string();
    kv::jet::WriteFileBytes(file, kv::jet::WriteProjectFile(project));
    return file;
  }();
  return path;
}

// One program of one shown form of 500 controls, chaining to itself.
std::string WriteShownFormProject() {
  static const std::string path = [] {
    kv::ProjectFile project;
    project.systemForm = Form("object SystemForm: TKVDialogForm\nend\n");
    project.definitions = Form(
        "object Definitionen: TKVDialogForm\n  object Variablen: TSpeicher\n"
        "    FieldDesc.Strings = ('v_kette;Zahl;0;0')\n  end\n  object System: TKVSystem\n  end\nend\n");
    project.eventViewer = Form("object Ereignisviewer: TKVDialogForm\nend\n");
    std::string text = "object form_0: TKVDialogForm\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 1240\n"
                       "  Visible = True\n";
    static const char* const kinds[] = {"TEdit", "TCheckBox", "TButton"};
    for (int c = 0; c < 500; ++c) {
      const std::string kind = kinds[c % 3];
      text += "  object KU_Feld" + std::to_string(c) + ": " + kind + "\n";
      text += "    Left = " + std::to_string(8 + c % 10 * 60) + "\n    Top = " + std::to_string(8 + c / 10 * 24) +
              "\n    Width = 56\n    Height = 21\n";
      text += std::string(kind == "TEdit" ? "    Text" : "    Caption") + " = 'Text " + std::to_string(c) + "'\n  end\n";
    }
    kv::ProgramForm form;
    form.name = "form_0";
    form.record = Form(text + "end\n");
    project.records.emplace_back(std::move(form));
    project.moduleLibrary = kv::jet::ReadFileBytes(KV_BENCH_CHAIN_FORM_MODULE);
    const auto dir = std::filesystem::temp_directory_path() / "kvbench-startup";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "formkette.jet").string();
    kv::jet::WriteFileBytes(file, kv::jet::WriteProjectFile(project));
    return file;
  }();
  return path;
}

// The run-time as start-up leaves it, without the message loop.
struct RunTime {
  RunTime() : run(Options()), interpreter(&run.Interpreter()), finder(&run.Finder()) {}
  static kv::RunOptions Options() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::RunOptions options;
    options.programPath = "/opt/kv/kette";  // compiled mode
    return options;
  }
  kv::Run run;
  kv::TInterpreter* interpreter;
  kv::TFinder* finder;
};

std::vector<std::string> BoundNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 856; ++i) {
    const int f = i % 40, c = i % 75;
    const std::string control = "e_" + std::to_string(f) + "_" + std::to_string(c);
    names.push_back(i % 2 == 0 ? "form_" + std::to_string(f) + "___" + control : control);
  }
  return names;
}

void GetCompPointer(benchmark::State& state) {
  RunTime run;
  run.interpreter->LoadProjectFile(WriteBenchProject());
  const std::vector<std::string> names = BoundNames();
  const auto getCompPointer = kv::ServiceEntries().GetCompPointer;
  for (auto _ : state) {
    run.finder->ClearNameCache();
    for (const std::string& name : names) benchmark::DoNotOptimize(getCompPointer(name.c_str()));
  }
  state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(GetCompPointer)->Unit(benchmark::kMillisecond);

void ChainToNextStart(benchmark::State& state) {
  RunTime run;
  const std::string project = WriteBenchProject();
  ::setenv("KV_BENCH_JET", project.c_str(), 1);
  for (auto _ : state) run.interpreter->RunProjects(project);
  state.counters["per_link"] =
      benchmark::Counter(KV_BENCH_CHAIN_LINKS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChainToNextStart)->Unit(benchmark::kMillisecond);

void ChainToShownForm(benchmark::State& state) {
  RunTime run;
  const std::string project = WriteShownFormProject();
  ::setenv("KV_BENCH_FORM_JET", project.c_str(), 1);
  for (auto _ : state) run.interpreter->RunProjects(project);
  state.counters["per_link"] =
      benchmark::Counter(KV_BENCH_CHAIN_LINKS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChainToShownForm)->Unit(benchmark::kMillisecond);

}  // namespace
