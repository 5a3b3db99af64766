// The HLLAPI host GUI over the built-in emulator and the fake host, in one run:
//   - a refresh of an unchanged layout (one field's text differs) against the build of a
//     changed layout of the same screen (a new component's first build); the refresh should
//     cost at most 1/4 of the build (x_raw <= 0.25);
//   - 1,000 notifications that touch only the operator area, each refreshed, against 1,000
//     bare Query Host Update calls (x_raw <= 2).
// Run: build/bin/bench_kvgui (a Release build for real figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RawRatio.h"
#include "host/hllapi/KVGUI.h"
#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"

namespace {

constexpr int kNotifications = 1000;

// A full screen: a label and an input field on each of rows 2 to 21, legends on row 22.
std::string Screen() {
  std::string line = "send 04 40 04 11 00 28 11 01 02 20 \"Bestandsliste\"";
  for (int row = 2; row <= 21; ++row) {
    char part[160];
    std::snprintf(part, sizeof part, " 11 %02X 02 20 \"Artikel %02d\" 11 %02X 14 1D 40 00 24 00 0A \"WERT%02d\"", row, row, row, row);
    line += part;
  }
  return line + " 11 16 02 20 \"F3=Ende  F5=Aktualisieren  F12=Abbrechen\" 13 02 15\n";
}

// One session to the fake host for the whole run.
struct Host {
  kvtest::FakeHost fake{Screen() + "expect-aid F1 1,1\n", 3600 * 1000};
  Host() {
    kv::hllapi::GuiSetup setup;
    setup.sessions['a'] = kv::hllapi::HostAddress{"127.0.0.1", fake.Port(), ""};
    kv::hllapi::LoadHllapiFrom(setup);
  }
};
Host& TheHost() {
  static Host* host = new Host;
  return *host;
}

struct Panel {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TKVGUI* gui = nullptr;
  explicit Panel(const std::string& name) {
    form->SetName(name);
    form->SetBounds(0, 0, 760, 640);
    gui = new kv::TKVGUI(form.get());
    gui->SetSession("A");
    gui->SetButtonLines("3");
    form->Show();
  }
};

void BM_ChangedLayoutBuild(benchmark::State& state) {
  TheHost();
  int n = 0;
  kvbench::Timed timed(state, "build", true);
  for (auto _ : state) {
    timed.Pause();
    Panel p("Bau" + std::to_string(++n));
    timed.Resume();
    p.gui->SetConnected(true);  // the first build of a component: every control made
    timed.Pause();
    if (p.gui->Fields().size() < 40) state.SkipWithError("the screen did not come");
    p.gui->SetConnected(false);
    timed.Resume();
  }
}
BENCHMARK(BM_ChangedLayoutBuild)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_UnchangedLayoutRefresh(benchmark::State& state) {
  TheHost();
  Panel p("Gleich");
  p.gui->SetConnected(true);
  bool upper = false;
  kvbench::Timed timed(state, "build", false);
  for (auto _ : state) {
    timed.Pause();
    p.gui->SendKey(upper ? "A@L" : "B@L");  // one character of the cursor's field
    upper = !upper;
    timed.Resume();
    p.gui->BuildPanel(true);
  }
}
BENCHMARK(BM_UnchangedLayoutRefresh)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareQueryHostUpdate(benchmark::State& state) {
  TheHost();
  Panel p("Frage");
  p.gui->SetConnected(true);
  kv::hllapi::Client client;
  int function = 1, length = 1, rc = 0;
  std::string data = "a" + std::string(63, ' ');
  kv::hllapi::Call(client, function, data, length, rc);
  kvbench::Timed timed(state, "oia", true, kNotifications);
  for (auto _ : state) {
    for (int i = 0; i < kNotifications; ++i) {
      function = 24;
      data = " ";
      length = 1;
      kv::hllapi::Call(client, function, data, length, rc);
    }
  }
}
BENCHMARK(BM_BareQueryHostUpdate)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OperatorAreaNotifications(benchmark::State& state) {
  TheHost();
  Panel p("Zustand");
  p.gui->SetConnected(true);
  const int changes = p.gui->Fields().empty() ? -1 : 0;
  int built = 0;
  p.gui->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { ++built; });
  {
    kvbench::Timed timed(state, "oia", false, kNotifications);
    for (auto _ : state) {
      for (int i = 0; i < kNotifications; ++i) {
        timed.Pause();
        p.gui->SendKey("@I");  // Insert: only the operator area changes
        timed.Resume();
        p.gui->BuildPanel(true);
      }
    }
  }
  if (changes < 0 || built != 0) state.SkipWithError("the operator area's notifications built the panel");
}
BENCHMARK(BM_OperatorAreaNotifications)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
