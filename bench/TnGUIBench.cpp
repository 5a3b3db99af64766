// The telnet GUI component's panel build against creating its controls raw, offscreen, in
// one run against the fake host:
//   - an 80 x 24 screen of 40 input fields and 60 texts rebuilt (Order "refresh") against
//     100 edits and labels made on a shown panel, those of the round before freed as a
//     build frees the last screen's; within 3x (x_raw <= 3);
//   - a 132 x 27 screen of 200 input fields rebuilt against its 200 edits and 200 labels
//     made raw; within 3x as well, so no step grows with the square of the controls.
// Run: build/bin/bench_tngui (a Release build for real figures).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "RawRatio.h"
#include "host/tngui/TnGUI.h"
#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"

namespace {

// Rows 2 to 21: two fields each, and three texts (a heading, two captions); 40 and 60.
std::string SmallScreen() {
  std::string line = "send 04 40 04 11 00 28";
  for (int row = 2; row <= 21; ++row) {
    char part[240];
    std::snprintf(part, sizeof part,
                  " 11 %02X 02 20 \"Zeile %02d\" 11 %02X 0E 20 \"Menge\" 11 %02X 15 1D 40 00 24 00 08"
                  " 11 %02X 20 20 \"Preis\" 11 %02X 28 1D 40 00 24 00 0A",
                  row, row, row, row, row, row);
    line += part;
  }
  return line + " 13 02 16\n";
}

// 132 x 27: rows 2 to 26, eight fields of 10 each with a text before every one.
std::string WideScreen() {
  std::string line = "send 04 20 00 04 11 00 28";
  for (int row = 2; row <= 26; ++row)
    for (int k = 0; k < 8; ++k) {
      char part[120];
      std::snprintf(part, sizeof part, " 11 %02X %02X 20 \"F%d\" 11 %02X %02X 1D 40 00 24 00 0A", row, 2 + 16 * k, k, row,
                    6 + 16 * k);
      line += part;
    }
  return line + " 13 02 07\n";
}

struct Session {
  kvtest::FakeHost host;
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TTnGUI* gui = new kv::TTnGUI(form.get());
  bool ready = false;
  Session(const std::string& screen, int fields) : host(screen + "expect-aid F1 1,1\n", 3600 * 1000) {
    form->SetBounds(0, 0, 1200, 800);
    gui->SetHost("127.0.0.1");
    gui->SetPort(host.Port());
    form->Show();
    gui->SetConnected(true);
    ready = kvtest::PumpUntil([&] { return gui->FieldCount() == fields && !gui->Busy() && gui->PanelName() == "GUIPanel"; },
                              std::chrono::seconds(20));
  }
};

// The controls of a screen made straight onto a shown panel, as the build's baseline.
void RawControls(benchmark::State& state, int edits, int labels) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 1200, 800);
  form.Show();
  kvbench::Timed timed(state, "controls", true);
  vcl::TScrollBox* previous = nullptr;
  for (auto _ : state) {
    // As a build does: the new screen's controls, then the last screen's go.
    auto* panel = new vcl::TScrollBox(&form);
    panel->SetAlign(vcl::alClient);
    panel->SetParent(&form);
    for (int i = 0; i < edits; ++i) {
      auto* e = new vcl::TEdit(&form);
      e->SetBounds(8 * (i % 8) * 16, 25 * (i / 8), 88, 25);
      e->SetMaxLength(10);
      e->SetText("WERT");
      e->SetParent(panel);
    }
    for (int i = 0; i < labels; ++i) {
      auto* l = new vcl::TLabel(&form);
      l->SetBounds(8 * (i % 8) * 16 + 90, 25 * (i / 8), 40, 25);
      l->SetCaption("Text");
      l->SetParent(panel);
    }
    if (previous != nullptr) {
      for (int i = form.ComponentCount() - 1; i >= 0; --i)
        if (auto* c = dynamic_cast<vcl::TControl*>(form.Components(i)); c != nullptr && c->Parent() == previous) delete c;
      delete previous;
    }
    previous = panel;
  }
}

void Rebuilds(benchmark::State& state, Session& s) {
  if (!s.ready) {
    state.SkipWithError("the screen did not come");
    return;
  }
  kvbench::Timed timed(state, "controls", false);
  for (auto _ : state) s.gui->SetOrder("refresh");
}

void BM_RawSmallScreen(benchmark::State& state) { RawControls(state, 40, 60); }
BENCHMARK(BM_RawSmallScreen)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BuildSmallScreen(benchmark::State& state) {
  Session s(SmallScreen(), 40);
  Rebuilds(state, s);
}
BENCHMARK(BM_BuildSmallScreen)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RawWideScreen(benchmark::State& state) { RawControls(state, 200, 200); }
BENCHMARK(BM_RawWideScreen)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildWideScreen(benchmark::State& state) {
  Session s(WideScreen(), 200);
  Rebuilds(state, s);
}
BENCHMARK(BM_BuildWideScreen)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
