// The graph's widget over Qt Charts: one series per column (bars, lines or areas, with the
// rows' labels on the category axis) or a pie of the first column, rebuilt whenever the
// graph's data or look changes.
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

#include "vcl/Graph.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class GraphMirror : public QtMirror {
public:
  explicit GraphMirror(TGraphWindow& graph) : QtMirror(graph, new QChartView(ParentWidget(graph))), m_graph(graph) {
    // The view comes with a chart of its own, kept by its scene; a chart set over it would
    // let go of that one without deleting it.
    View().chart()->setAnimationOptions(QChart::NoAnimation);
  }

protected:
  QChartView& View() const { return static_cast<QChartView&>(*m_widget); }

  void SyncSpecific() override {
    QChart& chart = *View().chart();
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
      chart.removeAxis(axis);
      delete axis;
    }
    chart.setTitle(ToQt(m_graph.GraphTitle()));
    chart.legend()->setVisible(m_graph.LegendVisible());
    const auto& columns = m_graph.Columns();
    const auto& rows = m_graph.Rows();
    if (columns.empty()) return;
    if (m_graph.GraphKind() == gkcPie) return FillPie(chart, rows);
    if (m_graph.GraphKind() == gkcLine || m_graph.GraphKind() == gkcArea) return FillLines(chart, columns, rows);
    FillBars(chart, columns, rows);
  }

private:
  static void FillPie(QChart& chart, const std::vector<GraphRow>& rows) {
    auto* pie = new QPieSeries();
    for (const GraphRow& row : rows)
      if (!row.values.empty()) pie->append(ToQt(row.label), row.values.front());
    chart.addSeries(pie);
  }

  static void FillBars(QChart& chart, const std::vector<std::string>& columns, const std::vector<GraphRow>& rows) {
    auto* bars = new QBarSeries();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      auto* set = new QBarSet(ToQt(columns[c]));
      for (const GraphRow& row : rows) *set << (c < row.values.size() ? row.values[c] : 0.0);
      bars->append(set);
    }
    chart.addSeries(bars);
    AddAxes(chart, bars, rows);
  }

  void FillLines(QChart& chart, const std::vector<std::string>& columns, const std::vector<GraphRow>& rows) const {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      auto* line = new QLineSeries();
      for (std::size_t r = 0; r < rows.size(); ++r)
        line->append(static_cast<double>(r), c < rows[r].values.size() ? rows[r].values[c] : 0.0);
      QAbstractSeries* series = line;
      if (m_graph.GraphKind() == gkcArea) series = new QAreaSeries(line);
      series->setName(ToQt(columns[c]));
      chart.addSeries(series);
    }
    chart.createDefaultAxes();
  }

  static void AddAxes(QChart& chart, QAbstractSeries* series, const std::vector<GraphRow>& rows) {
    auto* categories = new QBarCategoryAxis();
    for (const GraphRow& row : rows) categories->append(ToQt(row.label));
    chart.addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis();
    double low = 0, high = 0;
    for (const GraphRow& row : rows)
      for (double v : row.values) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    values->setRange(low, high > low ? high : low + 1);
    chart.addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
  }

  TGraphWindow& m_graph;
};

}  // namespace

std::unique_ptr<WidgetMirror> TGraphWindow::CreateMirror() { return std::make_unique<GraphMirror>(*this); }

}  // namespace vcl
