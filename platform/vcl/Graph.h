// The business graph: data columns (by name) over rows that a data provider hands out, drawn
// as bars, lines, areas or a pie with a title and a legend. The provider belongs to the
// owner (the run-time's data components, above the class library); the widget is
// qt/QtGraph.cpp over Qt Charts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

struct GraphRow {
  std::string label;
  std::vector<double> values;  // one per column
};

class GraphDataProvider {
public:
  // Every row of the data, each with the columns' values in the columns' order.
  virtual std::vector<GraphRow> GraphRows(const std::vector<std::string>& columns) = 0;

protected:
  ~GraphDataProvider() = default;
};

// 0 bars, 1 lines, 2 areas, 3 a pie of the first column; other numbers draw bars.
enum TGraphKindCode { gkcBar = 0, gkcLine = 1, gkcArea = 2, gkcPie = 3 };

class TGraphWindow : public TWinControl {
public:
  KV_CLASS(TGraphWindow)
  explicit TGraphWindow(TComponent* owner);
  ~TGraphWindow() override;

  std::int32_t GraphKind() const { return m_graphKind; }
  void SetGraphKind(std::int32_t v);
  const std::string& GraphTitle() const { return m_graphTitle; }
  void SetGraphTitle(const std::string& v);
  bool LegendVisible() const { return m_legendVisible; }
  void SetLegendVisible(bool v);

  const std::vector<std::string>& Columns() const { return m_columns; }
  // A column that is there already stays where it is.
  void AddColumn(const std::string& name);
  // Not owned; null: no data.
  GraphDataProvider* Provider() const { return m_provider; }
  void SetProvider(GraphDataProvider* provider) { m_provider = provider; }
  // Reads the rows again and repaints.
  void RefreshData();
  const std::vector<GraphRow>& Rows() const { return m_rows; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  std::int32_t m_graphKind = gkcBar;
  std::string m_graphTitle;
  bool m_legendVisible = true;
  std::vector<std::string> m_columns;
  std::vector<GraphRow> m_rows;
  GraphDataProvider* m_provider = nullptr;
};

}  // namespace vcl
