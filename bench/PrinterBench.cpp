// The printer component's recorded commands replayed into a PDF, against the same drawing
// done straight with QPainter onto a QPdfWriter: 10,000 commands, 100 to a page.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPdfWriter>

#include <filesystem>
#include <string>

#include "RawPdf.h"
#include "base/TempFiles.h"
#include "controls/KVPrinter.h"
#include "print/PrintOutput.h"
#include "vcl/Forms.h"

namespace {

constexpr int kCommands = 10000;
// Page breaks fall before commands 100, 200 and so on up to 9,900, so 99 breaks give 100 pages.
constexpr int kPerPage = 100;

std::string BenchPdf(const char* name) { return base::RunTempDirectory() + "/" + name; }

void BM_RecordedCommandsToPdf(benchmark::State& state) {
  vcl::Application().Initialize();
  const std::string pdf = BenchPdf("recorded.pdf");
  for (auto _ : state) {
    // A new printer for each iteration keeps the commands of one round out of the next; its
    // construction is timed too.
    kv::TKVPrinter printer(nullptr);
    printer.SetState("draw");
    for (int i = 0; i < kCommands; ++i) {
      if (i > 0 && i % kPerPage == 0) printer.SetDrawOrder("newpage");
      const int row = i % kPerPage;
      // Even commands write text and odd ones draw a line just below: row 98 gives "text 10 206
      // Position 98", row 99 a line at 209.
      if (i % 2 == 0)
        printer.SetDrawOrder("text 10 " + std::to_string(10 + row * 2) + " Position " + std::to_string(i));
      else
        printer.SetDrawOrder("line 10 " + std::to_string(11 + row * 2) + " 200 " + std::to_string(11 + row * 2));
    }
    // Inside the timed loop, so the result covers recording, replay and saving together.
    print::SavePdf(printer.ReplayedPages(), pdf);
  }
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_RecordedCommandsToPdf)->Unit(benchmark::kMillisecond);

void BM_RawQPainterToPdf(benchmark::State& state) {
  vcl::Application().Initialize();
  const QString pdf = QString::fromStdString(BenchPdf("raw.pdf"));
  for (auto _ : state) {
    kvbench::RawPdf raw(pdf, QString(), "Arial", 10);
    // The names refer into raw, which ends with each iteration, so its teardown is timed as well.
    auto& [writer, painter] = raw;
    // Units per millimetre at 600 to the inch, about 23.62: 10 mm become about 236.
    const double mm = 600 / 25.4;
    for (int i = 0; i < kCommands; ++i) {
      if (i > 0 && i % kPerPage == 0) writer.newPage();
      const int row = i % kPerPage;
      if (i % 2 == 0)
        painter.drawText(QPointF(10 * mm, (10 + row * 2) * mm), QStringLiteral("Position %1").arg(i));
      else
        painter.drawLine(QPointF(10 * mm, (11 + row * 2) * mm), QPointF(200 * mm, (11 + row * 2) * mm));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_RawQPainterToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
