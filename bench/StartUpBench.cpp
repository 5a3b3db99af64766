// The start-up's costs on a project of the order program's size (40 forms, 3,000
// components), with the run built by the composition root, as kvwin32 builds it:
//   GetCompPointer   binding 856 names through the service (half of them owner-prefixed)
//                    against an empty name cache, as after every program start;
//   ChainToNextStart the time from KVStart to the next program's start procedure: unload
//                    and delete the module, free the forms not kept, read the program file,
//                    write, load and bind its module (a chain of KV_BENCH_CHAIN_LINKS links
//                    per iteration, reported per link).
//   ChainToShownForm the same chain to a program whose start form of 500 controls (edits,
//                    check boxes and buttons in turn) is streamed visible: read at each
//                    link; a program form shows once the start procedure has returned, and
//                    the chain frees it before that, so no widget is made.
//   ChainToCardWith35Files  the same chain to a program whose definitions form holds
//                    KV_BENCH_CARD_FILES data files on SQLite: its start procedure opens them,
//                    shows the card (streamed hidden) and closes the files again, against Qt alone making, showing and freeing the
//                    card's widgets plus as many raw opens (a table's first row in key order
//                    on a connection already made), link for link in the same iteration:
//                    chain_over_raw is the median of the iterations' chain_ms / raw_ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <sqlite3.h>

#include "BenchAlias.h"
#include "PairedPhases.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/ServiceTable.h"
#include "jet/Manifest.h"
#include "jet/ProjectFileWriter.h"
#include "kvwin32/RunRoot.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

namespace {

constexpr int kCardControls = 500;
std::string CellText(int c) { return "Text " + std::to_string(c); }
int CardLeft(int c) { return 8 + c % 10 * 60; }
int CardTop(int c) { return 8 + c / 10 * 24; }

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

// The card: 500 controls (edits, check boxes and buttons in turn).
std::string CardText(bool visible) {
  std::string text = "object form_0: TKVDialogForm\n  Left = 0\n  Top = 0\n  Width = 640\n  Height = 1240\n"
                     "  Visible = " + std::string(visible ? "True" : "False") + "\n";
  static const char* const kinds[] = {"TEdit", "TCheckBox", "TButton"};
  for (int c = 0; c < kCardControls; ++c) {
    const std::string kind = kinds[c % 3];
    text += "  object KU_Feld" + std::to_string(c) + ": " + kind + "\n";
    text += "    Left = " + std::to_string(CardLeft(c)) + "\n    Top = " + std::to_string(CardTop(c)) +
            "\n    Width = 56\n    Height = 21\n";
    text += std::string(kind == "TEdit" ? "    Text" : "    Caption") + " = '" + CellText(c) + "'\n  end\n";
  }
  return text + "end\n";
}

// One program of the card, chaining to itself through its module; the definitions form
// holds the chain's counter and what else is given.
std::string WriteCardProject(const std::string& file, const std::string& module, bool visible,
                             const std::string& definitions) {
  kv::ProjectFile project;
  project.systemForm = Form("object SystemForm: TKVDialogForm\nend\n");
  project.definitions = Form(
      "object Definitionen: TKVDialogForm\n  object Variablen: TSpeicher\n"
      "    FieldDesc.Strings = ('v_kette;Zahl;0;0')\n  end\n  object System: TKVSystem\n  end\n" +
      definitions + "end\n");
  project.eventViewer = Form("object Ereignisviewer: TKVDialogForm\nend\n");
  kv::ProgramForm form;
  form.name = "form_0";
  form.record = Form(CardText(visible));
  project.records.emplace_back(std::move(form));
  project.moduleLibrary = kv::jet::ReadFileBytes(module);
  const auto dir = std::filesystem::temp_directory_path() / "kvbench-startup";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / file).string();
  kv::jet::WriteFileBytes(path, kv::jet::WriteProjectFile(project));
  return path;
}

std::string WriteShownFormProject() {
  static const std::string path = WriteCardProject("formkette.jet", KV_BENCH_CHAIN_FORM_MODULE, true, "");
  return path;
}

// The run-time as start-up leaves it, without the message loop.
struct RunTime {
  explicit RunTime(db::Session* session = nullptr)
      : run(Options(session)), interpreter(&run.Interpreter()), finder(&run.Finder()) {}
  static kv::RunOptions Options(db::Session* session) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kv::RunOptions options;
    options.programPath = "/opt/kv/kette";  // compiled mode
    options.session = session;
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

// The card chain's alias: KV_BENCH_CARD_FILES tables T<n> of a key and seven fields, named
// T<n>_..., each with a few rows, and the definitions form's data file and record of each.
struct CardFiles {
  CardFiles() : alias("sqlite", "chaincard"), session(alias.NewSession()) {
    db::Database& database = session->OpenDatabase("BENCH");
    for (int t = 1; t <= KV_BENCH_CARD_FILES; ++t) {
      const std::string table = "T" + std::to_string(t);
      db::TableDef def;
      def.name = table;
      const auto column = [&](const char* name) { return table + "_" + name; };
      def.fields = {{column("NR"), db::ftInteger},        {column("NAME"), db::ftString, 30},
                    {column("ORT"), db::ftString, 20},    {column("BETRAG"), db::ftFloat},
                    {column("DATUM"), db::ftDate},        {column("MENGE"), db::ftInteger},
                    {column("KENNUNG"), db::ftString, 8}, {column("TEXT"), db::ftString, 60}};
      db::IndexDef primary;
      primary.primary = primary.unique = true;
      primary.fields = {column("NR")};
      def.indexes = {primary};
      database.CreateTable(def);
      for (int r = 1; r <= 3; ++r)
        database.ExecSql("INSERT INTO " + table + " (" + column("NR") + ", " + column("NAME") + ") VALUES (?, ?)",
                         {db::Value::Int(r), db::Value::Text("Zeile " + std::to_string(r))});
      definitions += "  object Datei_" + std::to_string(t) + ": TDatenDatei\n    DatabaseName = 'BENCH'\n" +
                     "    TableName = '" + table + "'\n  end\n";
      definitions += "  object Satz_" + std::to_string(t) + ": TSatz\n    DataFileName = 'Datei_" + std::to_string(t) +
                     "'\n    FieldDesc.Strings = ('" + column("NR") + ";Zahl;0' '" + column("NAME") + ";alpha;30')\n  end\n";
    }
    if (sqlite3_open_v2((alias.dir + "/kv4.sqlite3").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error("the raw side cannot open the alias's database");
  }
  ~CardFiles() {
    sqlite3_close(raw);
    session.reset();
  }
  CardFiles(const CardFiles&) = delete;
  CardFiles& operator=(const CardFiles&) = delete;

  // The raw opens: each table's first row in key order on a connection already made.
  void RawOpens() const {
    for (int t = 1; t <= KV_BENCH_CARD_FILES; ++t) {
      sqlite3_stmt* statement = nullptr;
      const std::string table = "T" + std::to_string(t);
      const std::string sql = "SELECT * FROM " + table + " ORDER BY " + table + "_NR";
      sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr);
      benchmark::DoNotOptimize(sqlite3_step(statement));
      sqlite3_finalize(statement);
    }
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
  std::string definitions;
  sqlite3* raw = nullptr;
};

// The raw side of a link: the card's widgets made and shown by Qt alone, freed, and the
// raw opens.
void RawLink(const CardFiles& files) {
  auto top = std::make_unique<QWidget>();
  top->resize(640, 1240);
  for (int c = 0; c < kCardControls; ++c) {
    const QString text = QString::fromStdString(CellText(c));
    QWidget* w = nullptr;
    switch (c % 3) {
      case 0: w = new QLineEdit(text, top.get()); break;
      case 1: w = new QCheckBox(text, top.get()); break;
      default: w = new QPushButton(text, top.get()); break;
    }
    w->setGeometry(CardLeft(c), CardTop(c), 56, 21);
  }
  top->show();
  files.RawOpens();
}

void ChainToCardWith35Files(benchmark::State& state) {
  std::unique_ptr<CardFiles> files;
  try {
    files = std::make_unique<CardFiles>();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  {
    RunTime run(files->session.get());
    const std::string project = WriteCardProject("kartenkette.jet", KV_BENCH_CHAIN_CARD_MODULE, false, files->definitions);
    ::setenv("KV_BENCH_CARD_JET", project.c_str(), 1);
    kvbench::PairedPhases phases(state);
    phases.AddRatio("chain_over_raw", "chain", "raw");
    for (auto _ : state) {
      phases.Timed("chain", [&] { run.interpreter->RunProjects(project); });
      phases.Timed("raw", [&] {
        for (int link = 0; link < KV_BENCH_CHAIN_LINKS; ++link) RawLink(*files);
      });
      phases.Timed("raw_opens", [&] {
        for (int link = 0; link < KV_BENCH_CHAIN_LINKS; ++link) files->RawOpens();
      });
    }
  }
  state.counters["per_link"] =
      benchmark::Counter(KV_BENCH_CHAIN_LINKS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChainToCardWith35Files)->Unit(benchmark::kMillisecond);

}  // namespace
