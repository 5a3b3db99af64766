// The 5250 terminal against raw counterparts, in one run:
//   - painting a full 24 x 80 screen (a line of text under an attribute on every line) by the
//     display control on a shown window offscreen, against the same control's canvas drawing
//     the 24 lines as text;
//   - 1,000 full screens from the fake host over loopback (telnet, records, the headless
//     screen), against the same records through the headless interpreter alone.
// Run: build/bin/bench_tn5250 (a Release build for real figures).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "RawRatio.h"
#include "base/Ebcdic.h"
#include "host/tn5250/DSP5250.h"
#include "host/tn5250/Session.h"
#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/Forms.h"

namespace {

constexpr int kScreens = 1000;

// A line of letters under an attribute on each of the 24 lines.
std::string FullScreenData() {
  std::string data("\x04\x40\x04\x11\x00\x08", 6);
  for (int row = 1; row <= 24; ++row) {
    data += '\x11';
    data += static_cast<char>(row);
    data += '\x01';
    data += row % 2 == 0 ? '\x20' : '\x22';
    std::string text;
    for (int col = 0; col < 79; ++col) text += static_cast<char>('A' + (row + col) % 26);
    data += base::AsciiToEbcdic(text);
  }
  return data;
}

// The fake host's notation of the same screen.
std::string FullScreenScript() {
  std::string line = "04 40 04 11 00 08";
  for (int row = 1; row <= 24; ++row) {
    char address[32];
    std::snprintf(address, sizeof address, " 11 %02X 01 %s \"", row, row % 2 == 0 ? "20" : "22");
    line += address;
    for (int col = 0; col < 79; ++col) line += static_cast<char>('A' + (row + col) % 26);
    line += '"';
  }
  return line;
}

// The same control and canvas drawing the 24 lines of text only.
class RawLines : public kv::TDSP5250 {
public:
  using kv::TDSP5250::TDSP5250;
  void Paint() override {
    vcl::TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(vcl::Rect(0, 0, Width(), Height()));
    canvas.Font()->SetColor(Green());
    for (std::size_t row = 0; row < m_lines.size(); ++row) canvas.TextOut(0, CellHeight() * static_cast<int>(row), m_lines[row]);
  }
  std::vector<std::string> m_lines;
};

struct Window {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TDSP5250* display = nullptr;
  explicit Window(kv::TDSP5250* d) : display(d) {
    d->SetParent(form.get());
    d->RecordFlags = 0;
    d->ProcessOpcode(3);
    d->ProcessDataStream(FullScreenData());
    d->FitForm();
    form->Show();
    vcl::Application().ProcessMessages();
  }
};

void BM_RawLinesPaint(benchmark::State& state) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  auto* raw = new RawLines(form.get());
  Window w(raw);
  for (int row = 0; row < 24; ++row) raw->m_lines.push_back(raw->LineText(row));
  kvbench::Timed timed(state, "paint", true);
  for (auto _ : state) raw->Repaint();
}
BENCHMARK(BM_RawLinesPaint)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DisplayPaint(benchmark::State& state) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  Window w(new kv::TDSP5250(form.get()));
  kvbench::Timed timed(state, "paint", false);
  for (auto _ : state) w.display->Repaint();
}
BENCHMARK(BM_DisplayPaint)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RawInterpreter(benchmark::State& state) {
  const std::string data = FullScreenData();
  kv::tn5250::Screen screen;
  screen.OnPutGet = [] {};
  kvbench::Timed timed(state, "screens", true, kScreens);
  for (auto _ : state) {
    for (int i = 0; i < kScreens; ++i) {
      screen.RecordFlags = 0;
      screen.ProcessOpcode(3);
      screen.ProcessDataStream(data);
    }
  }
}
BENCHMARK(BM_RawInterpreter)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FakeHostScreens(benchmark::State& state) {
  const std::string script = "repeat " + std::to_string(kScreens) + " send " + FullScreenScript() + "\nclose\n";
  kvbench::Timed timed(state, "screens", false, kScreens);
  for (auto _ : state) {
    timed.Pause();
    kvtest::FakeHost host(script);
    kv::tn5250::Screen screen;
    kv::tn5250::Session session(screen, nullptr);
    int screens = 0;
    bool ended = false;
    screen.OnEndUpdate = [&] { ++screens; };
    session.OnEnded = [&](bool) { ended = true; };
    timed.Resume();
    session.Connect("127.0.0.1", host.Port());
    if (!kvtest::PumpUntil([&] { return ended; }, std::chrono::seconds(60)) || screens != kScreens)
      state.SkipWithError("the fake host's screens did not all come");
  }
}
BENCHMARK(BM_FakeHostScreens)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
