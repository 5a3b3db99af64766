// The list controls, the string manager and the file manager as modules drive them, each
// against its raw counterpart:
//   - 10,000 NewItem writes through the property binding into a shown list box, combo box
//     and memo, against one batch of the same lines;
//   - "LadeDatei" of 10,000 lines into a shown list, against reading the file plus one batch;
//   - the string manager as gl_suche_datum_in_string drives it (Text, nine "Ersetze .N.
//     .0N.", twelve TextPartPos, read) against the same raw helper calls, on 30 characters
//     and on 64 KB, and "SchreibeGross", "stutzen", "SchneideBis" alike;
//   - FileSpec + Exists in a directory of 10,000 files, present and missing (another
//     spelling is searched), against a raw stat; the directory settles first, so that its
//     folded listing is kept.
// Run: build/bin/bench_list_controls (a Release build for real figures).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "controls/FileManager.h"
#include "controls/ListControls.h"
#include "controls/StringManager.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/StrUtils.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "vcl/Forms.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 10000;

void Prepare() {
  static const bool done = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::CreateFormDesigner();
    kv::RegisterPropertyEditors();
    return true;
  }();
  (void)done;
}

std::string RowText(int i) { return "Kunde " + std::to_string(100000 + i) + " GmbH"; }

struct ShownForm {
  ShownForm() {
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  template <class C>
  C* Add() {
    auto* c = new C(form.get());
    c->SetParent(form.get());
    c->SetBounds(0, 0, 200, 200);
    return c;
  }
  std::unique_ptr<vcl::TForm> form;
};

template <class C>
void BM_NewItemOneByOne(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    ShownForm shown;
    C* list = shown.Add<C>();
    state.ResumeTiming();
    for (int i = 0; i < kRows; ++i) kv::BindProperty(*list, "NeuerEintrag").SetValue(RowText(i));
    vcl::Application().ProcessMessages();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK_TEMPLATE(BM_NewItemOneByOne, kv::TKVListBox)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NewItemOneByOne, kv::TKVComboBox)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NewItemOneByOne, kv::TKVMemo)->Unit(benchmark::kMillisecond);

// The yardstick: the same lines as one batch.
template <class C>
void BM_OneBatch(benchmark::State& state) {
  Prepare();
  vcl::TStringList lines;
  for (int i = 0; i < kRows; ++i) lines.Add(RowText(i));
  for (auto _ : state) {
    state.PauseTiming();
    ShownForm shown;
    C* list = shown.Add<C>();
    state.ResumeTiming();
    if constexpr (std::is_same_v<C, kv::TKVMemo>)
      list->Lines()->Assign(lines);
    else
      list->Items()->Assign(lines);
    vcl::Application().ProcessMessages();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK_TEMPLATE(BM_OneBatch, kv::TKVListBox)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneBatch, kv::TKVComboBox)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneBatch, kv::TKVMemo)->Unit(benchmark::kMillisecond);

std::string ListFile() {
  static const std::string file = [] {
    std::string name = (fs::temp_directory_path() / "kv_bench_liste.txt").string();
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < kRows; ++i) out << RowText(i) << "\r\n";
    return name;
  }();
  return file;
}

void BM_LoadFileIntoShownList(benchmark::State& state) {
  Prepare();
  const std::string order = "LadeDatei " + ListFile();
  ShownForm shown;
  auto* list = shown.Add<kv::TKVListBox>();
  for (auto _ : state) {
    kv::BindProperty(*list, "Befehl").SetValue(order);
    vcl::Application().ProcessMessages();
  }
}
BENCHMARK(BM_LoadFileIntoShownList)->Unit(benchmark::kMillisecond);

void BM_ReadFilePlusOneBatch(benchmark::State& state) {
  Prepare();
  ShownForm shown;
  auto* list = shown.Add<kv::TKVListBox>();
  for (auto _ : state) {
    vcl::TStringList lines;
    lines.LoadFromFile(ListFile());
    list->Items()->Assign(lines);
    vcl::Application().ProcessMessages();
  }
}
BENCHMARK(BM_ReadFilePlusOneBatch)->Unit(benchmark::kMillisecond);

// ---- string manager ----

std::string DateText(std::int64_t size) {
  std::string text = "Lieferung am 3.1.2003 an Lager";
  while (static_cast<std::int64_t>(text.size()) < size) text += " und am 4.5.2004 weiter";
  return text.substr(0, static_cast<std::size_t>(size));
}

void BM_StringManagerDateSearch(benchmark::State& state) {
  Prepare();
  const std::string text = DateText(state.range(0));
  kv::TStringManager manager(nullptr);
  for (auto _ : state) {
    kv::BindProperty(manager, "Text").SetValue(text);
    for (int n = 1; n <= 9; ++n) {
      const std::string order = "Ersetze ." + std::to_string(n) + ". .0" + std::to_string(n) + ".";
      kv::BindProperty(manager, "Befehl").SetValue(order);
    }
    for (int m = 1; m <= 12; ++m) {
      kv::BindProperty(manager, "TeilText").SetValue("." + std::string(m < 10 ? "0" : "") + std::to_string(m) + ".");
      benchmark::DoNotOptimize(kv::BindProperty(manager, "TeilTextPos").GetValue());
    }
    benchmark::DoNotOptimize(kv::BindProperty(manager, "Text").GetValue());
  }
}
BENCHMARK(BM_StringManagerDateSearch)->Arg(30)->Arg(64 * 1024);

void BM_RawDateSearch(benchmark::State& state) {
  const std::string original = DateText(state.range(0));
  for (auto _ : state) {
    std::string text = original;
    for (int n = 1; n <= 9; ++n)
      text = kv::ReplaceAllExact(text, "." + std::to_string(n) + ".", ".0" + std::to_string(n) + ".");
    const std::string lower = base::AnsiLowerCase(text);
    for (int m = 1; m <= 12; ++m) {
      const std::string part = "." + std::string(m < 10 ? "0" : "") + std::to_string(m) + ".";
      benchmark::DoNotOptimize(lower.find(base::AnsiLowerCase(part)));
    }
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RawDateSearch)->Arg(30)->Arg(64 * 1024);

void BM_StringManagerCommand(benchmark::State& state, const char* order) {
  Prepare();
  const std::string text = "  " + DateText(state.range(0)) + " = Rest  ";
  kv::TStringManager manager(nullptr);
  for (auto _ : state) {
    manager.SetText(text);
    kv::BindProperty(manager, "Befehl").SetValue(order);
    benchmark::DoNotOptimize(manager.Text());
  }
}
BENCHMARK_CAPTURE(BM_StringManagerCommand, SchreibeGross, "SchreibeGross")->Arg(30)->Arg(64 * 1024);
BENCHMARK_CAPTURE(BM_StringManagerCommand, stutzen, "stutzen")->Arg(30)->Arg(64 * 1024);
BENCHMARK_CAPTURE(BM_StringManagerCommand, SchneideBis, "SchneideBis =")->Arg(30)->Arg(64 * 1024);

void BM_RawCommand(benchmark::State& state, int which) {
  const std::string text = "  " + DateText(state.range(0)) + " = Rest  ";
  for (auto _ : state) {
    std::string t = text;
    if (which == 0) {
      t = base::AnsiUpperCase(t);
    } else if (which == 1) {
      t.erase(0, t.find_first_not_of(' '));
      t.erase(t.find_last_not_of(' ') + 1);
    } else {
      std::string part;
      kv::CutUntilChar(t, '=', part);
      if (!t.empty()) t.erase(0, 1);
      benchmark::DoNotOptimize(part);
    }
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK_CAPTURE(BM_RawCommand, SchreibeGross, 0)->Arg(30)->Arg(64 * 1024);
BENCHMARK_CAPTURE(BM_RawCommand, stutzen, 1)->Arg(30)->Arg(64 * 1024);
BENCHMARK_CAPTURE(BM_RawCommand, SchneideBis, 2)->Arg(30)->Arg(64 * 1024);

// ---- file manager ----

const fs::path& ManyFiles() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "kv_bench_dateien-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    for (int i = 0; i < kRows; ++i) std::ofstream(fs::path(pattern) / ("datei" + std::to_string(i) + ".txt"));
    base::WinPathSettings settings;
    settings.installRoot = pattern;
    settings.drives['C'] = pattern;
    base::SetWinPathSettings(settings);
    // The folded listing of a directory is kept only once it has stood unchanged a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    return fs::path(pattern);
  }();
  return dir;
}

void BM_FileSpecExists(benchmark::State& state, const char* name) {
  Prepare();
  ManyFiles();
  kv::TFileManager manager(nullptr);
  const std::string fileSpec = std::string("C:\\") + name;
  for (auto _ : state) {
    kv::BindProperty(manager, "DateiBezeichnung").SetValue(fileSpec);
    benchmark::DoNotOptimize(kv::BindProperty(manager, "Existiert").GetValue());
  }
}
BENCHMARK_CAPTURE(BM_FileSpecExists, present, "datei5000.txt");
BENCHMARK_CAPTURE(BM_FileSpecExists, otherSpelling, "DATEI5000.TXT");
BENCHMARK_CAPTURE(BM_FileSpecExists, missing, "fehlt.txt");

void BM_RawStat(benchmark::State& state) {
  const std::string file = (ManyFiles() / "datei5000.txt").string();
  for (auto _ : state) {
    struct stat st;
    benchmark::DoNotOptimize(stat(file.c_str(), &st));
  }
}
BENCHMARK(BM_RawStat);

}  // namespace
