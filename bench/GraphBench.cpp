// The business graph's "refresh" of 1,000 rows of three number fields from a data file
// against the engine's raw scan of the same rows plus the same Qt Charts series filled by
// hand (target: within 3x); and 50 tree rows painted while a colour handler, through the
// property services as a module's handler reaches them, colours the "Gesperrt" rows
// (target: under 10 ms), beside the same rows of a raw QTreeWidget. SQLite.
// Run: build-rel/bin/bench_graph.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QTreeWidget>
#include <QValueAxis>

#include <memory>
#include <string>

#include "controls/KVGraph.h"
#include "controls/Tree.h"
#include "core/PropertyBinding.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/VariableServices.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

#include "EngineSetup.h"

namespace {

constexpr int kGraphRows = 1000;
constexpr int kTreeRows = 50;

struct GraphSetup : kvbench::EngineSetup {
  GraphSetup() : EngineSetup("sqlite", "graph_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    database.ExecSql("CREATE TABLE WERTE (NR INTEGER NOT NULL PRIMARY KEY, A FLOAT, B FLOAT, C FLOAT)");
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= kGraphRows; ++i)
      database.ExecSql("INSERT INTO WERTE VALUES (?, ?, ?, ?)",
                       {db::Value::Int(i), db::Value::Float(i * 1.5), db::Value::Float(i % 17), db::Value::Float(1000 - i)});
    database.Commit();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("Werte_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("WERTE");
    file->SetActive(true);
  }
  kv::TDatenDatei* file = nullptr;
};

GraphSetup* TheGraphSetup(benchmark::State& state) {
  static GraphSetup* setup = [&]() -> GraphSetup* {
    try {
      return new GraphSetup;  // kept to the end: the engine's statics go after it
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return nullptr;
    }
  }();
  return setup;
}

void BM_GraphRefresh(benchmark::State& state) {
  GraphSetup* s = TheGraphSetup(state);
  if (!s) return;
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 420, 320);
  auto* graph = new kv::TKVGraph(&form);
  graph->SetParent(&form);
  graph->SetBounds(0, 0, 400, 300);
  graph->SetDataFileName("Werte_Datei");
  for (const char* column : {"A", "B", "C"}) graph->AddColumn(column);
  form.Show();
  vcl::Application().ProcessMessages();
  for (auto _ : state) {
    graph->SetOrder("refresh");
    vcl::Application().ProcessMessages();
  }
  state.counters["rows"] = static_cast<double>(graph->Rows().size());
}
BENCHMARK(BM_GraphRefresh)->Unit(benchmark::kMillisecond);

// The yardstick: the rows read by the engine and the same bar series, axes and repaint.
void BM_RawScanPlusSeriesFill(benchmark::State& state) {
  GraphSetup* s = TheGraphSetup(state);
  if (!s) return;
  vcl::Application().Initialize();
  QChartView view;
  view.resize(400, 300);
  view.show();
  db::QueryCursor cursor(*s->session, "BENCH");
  cursor.SetSql("SELECT A, B, C FROM WERTE ORDER BY NR");
  QApplication::processEvents();
  for (auto _ : state) {
    QChart& chart = *view.chart();
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
      chart.removeAxis(axis);
      delete axis;
    }
    QBarSet* sets[3] = {new QBarSet("A"), new QBarSet("B"), new QBarSet("C")};
    auto* categories = new QBarCategoryAxis();
    double high = 0;
    int n = 0;
    cursor.Open();
    for (; !cursor.Eof(); cursor.Next()) {
      for (int f = 0; f < 3; ++f) {
        const double v = cursor.FieldByName(f == 0 ? "A" : f == 1 ? "B" : "C").AsFloat();
        *sets[f] << v;
        high = std::max(high, v);
      }
      categories->append(QString::number(++n));
    }
    cursor.Close();
    auto* bars = new QBarSeries();
    for (QBarSet* set : sets) bars->append(set);
    chart.addSeries(bars);
    chart.addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* values = new QValueAxis();
    values->setRange(0, high);
    chart.addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
    view.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_RawScanPlusSeriesFill)->Unit(benchmark::kMillisecond);

std::string TreeRowText(int i) { return (i % 5 == 0 ? "Gesperrt " : "Kunde ") + std::to_string(i); }

void BM_TreeRowsWithColourHandler(benchmark::State& state) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 320, 1100);
  auto* tree = new kv::TKVTree(&form);
  tree->SetParent(&form);
  tree->SetBounds(0, 0, 300, 1080);
  for (int i = 0; i < kTreeRows; ++i) tree->SetNewItem(TreeRowText(i));
  int asked = 0;
  tree->OnCalcCellColors() = vcl::TCalcCellColorsEvent(
      [tree, &asked](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
        ++asked;
        const std::string value = kv::BindProperty(*tree, "CellValue").GetValue();
        if (value.rfind("Gesperrt", 0) == 0) kv::BindProperty(*tree, "CellColor").SetValue("clRed");
      });
  form.Show();
  vcl::Application().ProcessMessages();
  for (auto _ : state) tree->Repaint();
  state.counters["rows_asked"] = benchmark::Counter(asked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TreeRowsWithColourHandler)->Unit(benchmark::kMillisecond);

void BM_RawTreeWidgetColouredRows(benchmark::State& state) {
  vcl::Application().Initialize();
  QTreeWidget tree;
  tree.setHeaderHidden(true);
  tree.resize(300, 1080);
  for (int i = 0; i < kTreeRows; ++i) {
    auto* item = new QTreeWidgetItem(&tree, QStringList(QString::fromStdString(TreeRowText(i))));
    if (i % 5 == 0) item->setBackground(0, Qt::red);
  }
  tree.show();
  QApplication::processEvents();
  for (auto _ : state) tree.viewport()->repaint();
}
BENCHMARK(BM_RawTreeWidgetColouredRows)->Unit(benchmark::kMillisecond);

}  // namespace
