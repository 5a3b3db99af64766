// The graph's columns, rows and stream properties. The widget is in qt/QtGraph.cpp.
#include "vcl/Graph.h"

#include <algorithm>

namespace vcl {

const TMetaClass& TGraphWindow::StaticClass() {
  using G = TGraphWindow;
  static const TMetaClass meta =
      MetaClassOf<G, TWinControl>("TGraphWindow")
          .Props({
              Prop("GraphKind", &G::GraphKind, &G::SetGraphKind, Default{0}),
              Prop("GraphTitle", &G::GraphTitle, &G::SetGraphTitle),
              Prop("LegendVisible", &G::LegendVisible, &G::SetLegendVisible, Default{true}),
          })
          .Skip({
              {"Effect3D", "Darstellung des Grafikpakets; Qt Charts zeichnet flach"},
              {"EffectFilled", "Darstellung des Grafikpakets"},
              {"AngleZX", "räumliche Ansicht des Grafikpakets"},
              {"GridXY", "Gitter des Grafikpakets"},
              {"GridZX", "Gitter des Grafikpakets"},
              {"GridZY", "Gitter des Grafikpakets"},
              {"TitleX", "Achsentitel des Grafikpakets"},
              {"TitleY", "Achsentitel des Grafikpakets"},
              {"HeaderX", "Achsenbeschriftung des Grafikpakets"},
              {"HeaderY", "Achsenbeschriftung des Grafikpakets"},
              {"ShowHScrollBar", "Bildlaufleisten des Grafikpakets"},
              {"ShowVScrollBar", "Bildlaufleisten des Grafikpakets"},
              {"ShowHorzScroll", "Bildlaufleisten des Grafikpakets"},
              {"ShowVertScroll", "Bildlaufleisten des Grafikpakets"},
              {"ShowToolbar", "Werkzeugleiste des Grafikpakets"},
              {"ToolBarStyle", "Werkzeugleiste des Grafikpakets"},
              {"ToolbarHints", "Werkzeugleiste des Grafikpakets"},
              {"ToolbarSetup", "Werkzeugleiste des Grafikpakets"},
              {"ToolbarShowHint", "Werkzeugleiste des Grafikpakets"},
              {"VisibleColumns", "Ausschnitt des Grafikpakets; es zeigt alle Spalten"},
              {"VisibleRows", "Ausschnitt des Grafikpakets; es zeigt alle Zeilen"},
              {"ZoomColumnBy", "Zoom des Grafikpakets"},
              {"ZoomRowBy", "Zoom des Grafikpakets"},
              {"DialogAccess", "Einstelldialoge des Grafikpakets"},
              {"ErrorDialogEnabled", "Fehlerdialoge des Grafikpakets"},
              {"ShowFlyOver", "Schwebehinweise des Grafikpakets"},
              {"FlyOverColor", "Schwebehinweise des Grafikpakets"},
              {"FlyOverFont", "Schwebehinweise des Grafikpakets"},
              {"FlyOverJustify", "Schwebehinweise des Grafikpakets"},
          });
  return meta;
}

TGraphWindow::TGraphWindow(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 200, 150); }

TGraphWindow::~TGraphWindow() {
  Destroying();
  DestroyHandle();
}

void TGraphWindow::SetGraphKind(std::int32_t v) {
  m_graphKind = v;
  Sync(Aspect::Specific);
}

void TGraphWindow::SetGraphTitle(const std::string& v) {
  m_graphTitle = v;
  Sync(Aspect::Specific);
}

void TGraphWindow::SetLegendVisible(bool v) {
  m_legendVisible = v;
  Sync(Aspect::Specific);
}

void TGraphWindow::AddColumn(const std::string& name) {
  if (std::find(m_columns.begin(), m_columns.end(), name) != m_columns.end()) return;
  m_columns.push_back(name);
}

void TGraphWindow::RefreshData() {
  m_rows = m_provider != nullptr ? m_provider->GraphRows(m_columns) : std::vector<GraphRow>{};
  Sync(Aspect::Specific);
  Invalidate();
}

}  // namespace vcl
