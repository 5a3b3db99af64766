// The widget of a grid: a scroll area whose viewport the grid paints cell by cell; its bars
// move the grid's top row and left column, mouse and keys go back to the grid.
#include <QPaintEvent>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <utility>

#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

TShiftState MouseShiftOf(const QMouseEvent& e) {
  TShiftState s = ShiftStateOf(e.modifiers());
  if (e.buttons() & Qt::LeftButton) s.Include(ssLeft);
  if (e.buttons() & Qt::RightButton) s.Include(ssRight);
  if (e.buttons() & Qt::MiddleButton) s.Include(ssMiddle);
  return s;
}

TMouseButton MouseButtonOf(const QMouseEvent& e) {
  if (e.button() == Qt::RightButton) return mbRight;
  if (e.button() == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

class GridWidget : public QAbstractScrollArea {
public:
  GridWidget(TCustomGrid& grid, QWidget* parent) : QAbstractScrollArea(parent), m_grid(grid) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    QScrollBar* vert = verticalScrollBar();
    connect(vert, &QScrollBar::valueChanged, this, [this](int v) {
      if (!m_syncing && m_grid.VerticalBarTracks()) CallHandler([&] { m_grid.VerticalBarReleased(v); });
    });
    // Arrows and track step by the grid; the bar then shows where the grid says.
    connect(vert, &QScrollBar::actionTriggered, this, [this](int action) {
      const int step = BarStep(action);
      if (step == 0 || m_syncing) return;
      CallHandler([&] { m_grid.VerticalBarStep(step); });
      SyncVerticalBar();
      verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
    });
    connect(vert, &QScrollBar::sliderReleased, this, [this] {
      if (m_grid.VerticalBarTracks()) return;
      const int at = verticalScrollBar()->sliderPosition();
      CallHandler([&] { m_grid.VerticalBarReleased(at); });
      SyncVerticalBar();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
      if (!m_syncing) CallHandler([&] { m_grid.SetLeftCol(v); });
    });
  }

  void SyncBars() {
    m_syncing = true;
    TScrollStyle bars = m_grid.ScrollBars();
    bool vert = bars == ssVertical || bars == ssBoth;
    bool horz = bars == ssHorizontal || bars == ssBoth;
    setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    int lastLeft = std::max(m_grid.FixedCols(), m_grid.ColCount() - std::max(1, m_grid.VisibleColCount()));
    // A data grid's bar asks its records (a count): only after its page is painted.
    if (m_grid.VerticalBarTracks()) SetVerticalBar();
    else QueueVerticalBar();
    horizontalScrollBar()->setRange(m_grid.FixedCols(), lastLeft);
    horizontalScrollBar()->setPageStep(std::max(1, m_grid.VisibleColCount()));
    horizontalScrollBar()->setValue(m_grid.LeftCol());
    m_syncing = false;
    viewport()->update();
  }

  // The bar alone, as the grid's rows changed (no repaint: the rows are being painted).
  void SyncVerticalBar() {
    m_syncing = true;
    SetVerticalBar();
    m_syncing = false;
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (m_grid.IsDestroying() || HiddenByFillingWidgets(*viewport(), event->region())) return;
    {
      QPainter painter(viewport());
      TCanvas& canvas = *m_grid.Canvas();
      PaintScope scope(canvas, painter, viewport()->size());
      CallHandler([&] { m_grid.Paint(); });
    }
    if (m_grid.TakeBarChange()) QueueVerticalBar();
    // A handler's fault is shown once the painting is over.
    if (std::exception_ptr fault = m_grid.TakePaintFault())
      QMetaObject::invokeMethod(
          this, [fault] { Application().HandleException(fault); }, Qt::QueuedConnection);
  }

  void mousePressEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    CallHandler([&] { m_grid.MouseDown(MouseButtonOf(*e), MouseShiftOf(*e), p.x(), p.y()); });
  }

  void mouseDoubleClickEvent(QMouseEvent*) override {
    CallHandler([&] { m_grid.DblClick(); });
  }

  // The grid moves by the keys (its KeyDown, through the key filter); the scroll area must
  // not scroll by them too.
  void keyPressEvent(QKeyEvent* e) override { e->accept(); }

  void showEvent(QShowEvent* e) override {
    QAbstractScrollArea::showEvent(e);
    if (std::exchange(m_barWhenShown, false)) QueueVerticalBar();
  }

private:
  int BarStep(int action) const {
    const int page = verticalScrollBar()->pageStep();
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: return 1;
      case QAbstractSlider::SliderSingleStepSub: return -1;
      case QAbstractSlider::SliderPageStepAdd: return page;
      case QAbstractSlider::SliderPageStepSub: return -page;
      default: return 0;
    }
  }

  // A hidden grid reads no page for its bar: a card hides its browser while it rebinds it,
  // and the bar follows when the grid is shown again.
  void QueueVerticalBar() {
    if (m_barQueued) return;
    m_barQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          m_barQueued = false;
          if (m_grid.IsDestroying()) return;
          if (!isVisible()) {
            m_barWhenShown = true;
            return;
          }
          CallHandler([&] { SyncVerticalBar(); });
        },
        Qt::QueuedConnection);
  }

  void SetVerticalBar() {
    int min = 0, max = 0, page = 1, value = 0;
    m_grid.VerticalBar(min, max, page, value);
    QScrollBar* bar = verticalScrollBar();
    bar->setTracking(m_grid.VerticalBarTracks());
    bar->setRange(min, max);
    bar->setPageStep(std::max(1, page));
    bar->setValue(value);
  }

  TCustomGrid& m_grid;
  bool m_syncing = false;
  bool m_barQueued = false;
  bool m_barWhenShown = false;
};

class GridMirror : public QtMirror {
public:
  GridMirror(TCustomGrid& grid, GridWidget* widget) : QtMirror(grid, widget), m_view(widget) {}
  QWidget* ClientWidget() const override { return m_view->viewport(); }

protected:
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncSpecific() override { m_view->SyncBars(); }
  void SyncBounds() override {
    QtMirror::SyncBounds();
    m_view->SyncBars();
  }

private:
  GridWidget* m_view;
};

}  // namespace

std::unique_ptr<WidgetMirror> TCustomGrid::CreateMirror() {
  return std::make_unique<GridMirror>(*this, new GridWidget(*this, ParentWidget(*this)));
}

void ClickGridCell(TCustomGrid& grid, int col, int row, bool doubleClick) {
  grid.HandleNeeded();
  TRect r = grid.CellRect(col, row);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  QWidget* target = static_cast<QtMirror&>(grid.Mirror()).ClientWidget();
  QPointF at(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  QPointF global = target->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  if (!doubleClick) return;
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &twice);
}

}  // namespace vcl
