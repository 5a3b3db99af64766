// The paint box's "line" orders against raw QPainter, and the tree's filling against a raw
// QTreeWidget, each painting on a shown widget offscreen in the same run; and a DDE poke plus
// request against the test server. Ratios, not absolute times, are the measure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <string>

#include "base/Process.h"
#include "controls/KVPaintBox.h"
#include "controls/Tree.h"
#include "vcl/DdeMan.h"
#include "vcl/Forms.h"

namespace {

// Each raw benchmark and its counterpart take the same count, so their times can be set against
// each other; changing a count for one side alone would void the ratio.
constexpr int kLines = 1000;
constexpr int kItems = 10000;

std::string LineOrder(int i) {
  return "line " + std::to_string(i % 200) + " 0 " + std::to_string(199 - i % 200) + " 199";
}

class RawLines : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < kLines; ++i) p.drawLine(i % 200, 0, 199 - i % 200, 199);
  }
};

void BM_RawQPainterLines(benchmark::State& state) {
  vcl::Application().Initialize();
  RawLines widget;
  widget.resize(200, 200);
  widget.show();
  QApplication::processEvents();  // exposed, so that repaint paints
  for (auto _ : state) widget.repaint();
}
BENCHMARK(BM_RawQPainterLines)->Unit(benchmark::kMillisecond);

// The orders are built before the loop, so that putting the strings together is not timed. The
// draw handler holds them by reference and hands over all kLines of them at every draw.
void BM_PaintBoxLineOrders(benchmark::State& state) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 220, 220);
  auto* box = new kv::TKVPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 200, 200);
  std::vector<std::string> orders;
  for (int i = 0; i < kLines; ++i) orders.push_back(LineOrder(i));
  box->OnDraw() = vcl::TNotifyEvent([&](vcl::TObject*) {
    for (const std::string& order : orders) box->SetDrawOrder(order);
  });
  form.Show();
  vcl::Application().ProcessMessages();  // exposed, so that Repaint paints
  for (auto _ : state) box->Repaint();
}
BENCHMARK(BM_PaintBoxLineOrders)->Unit(benchmark::kMillisecond);

// Building, showing and destroying the tree are part of each iteration, as they are for the
// project's tree.
void BM_RawTreeWidgetFill(benchmark::State& state) {
  vcl::Application().Initialize();
  for (auto _ : state) {
    QTreeWidget tree;
    tree.resize(200, 300);
    tree.show();
    QTreeWidgetItem* parent = nullptr;
    for (int i = 0; i < kItems; ++i) {
      // Every tenth item is a top-level one and the nine after it are its children: 10 is the
      // parent of 11 to 19.
      auto* item = i % 10 == 0 || parent == nullptr ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parent);
      item->setText(0, QString::number(i));
      if (i % 10 == 0) parent = item;
      // repaint paints at once, where update would merge the requests of many items into one
      // painting.
      tree.repaint();
    }
    tree.expandAll();
    tree.repaint();
  }
}
BENCHMARK(BM_RawTreeWidgetFill)->Unit(benchmark::kMillisecond);

void BM_TreeNewItemAndOpenTree(benchmark::State& state) {
  for (auto _ : state) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 220, 320);
    auto* tree = new kv::TKVTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 200, 300);
    form.Show();
    // The tab stands before the same numbers that are children in the raw tree: "10", then "\t11"
    // to "\t19".
    for (int i = 0; i < kItems; ++i) tree->SetNewItem((i % 10 == 0 ? "" : "\t") + std::to_string(i));
    tree->SetOrder("opentree");
    tree->Repaint();
  }
}
BENCHMARK(BM_TreeNewItemAndOpenTree)->Unit(benchmark::kMillisecond);

void BM_DdePokeAndRequest(benchmark::State& state) {
  vcl::Application().Initialize();
  vcl::DdeClientConversation client;
  base::ProcessSettings programs = *base::CurrentProcessSettings();
  programs.programs.push_back({"KVDDEBENCH", {KV_DDE_TEST_SERVER}, {}});
  // The entry must be in the process settings before Open, since serviceApplication names the
  // server by it.
  base::SetProcessSettings(programs);
  client.serviceApplication = "KVDDEBENCH KVBENCH";
  if (!client.Open("KVBENCH", "Daten")) {
    state.SkipWithError("test server did not answer");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // The counter makes every poke send a new value. After a refusal the request below still runs
    // once, then the loop ends.
    if (!client.Poke("Wert", std::to_string(++i))) state.SkipWithError("poke refused");
    benchmark::DoNotOptimize(client.Request("Wert"));
  }
}
BENCHMARK(BM_DdePokeAndRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
