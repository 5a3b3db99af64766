// The widget of a scroll box: a scroll area whose inner widget holds the child controls and
// is as large as the bars' ranges.
#include <QScrollArea>
#include <QScrollBar>

#include "vcl/ScrollBox.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

namespace {

class ScrollBoxMirror : public QtMirror {
public:
  explicit ScrollBoxMirror(TScrollBox& box)
      : QtMirror(box, new QScrollArea(ParentWidget(box))), m_box(box), m_inner(new QWidget) {
    Area().setWidget(m_inner);  // the area owns it
    Area().setWidgetResizable(false);
    QObject::connect(Area().horizontalScrollBar(), &QScrollBar::valueChanged,
                     [this](int v) { CallHandler([&] { m_box.Scrolled(sbHorizontal, v); }); });
    QObject::connect(Area().verticalScrollBar(), &QScrollBar::valueChanged,
                     [this](int v) { CallHandler([&] { m_box.Scrolled(sbVertical, v); }); });
  }
  ~ScrollBoxMirror() override {
    Area().horizontalScrollBar()->disconnect();
    Area().verticalScrollBar()->disconnect();
  }

  QWidget* ClientWidget() const override { return m_inner; }

protected:
  void SyncBounds() override {
    QtMirror::SyncBounds();
    SyncSpecific();
  }
  void SyncSpecific() override {
    QScrollArea& area = Area();
    area.setFrameShape(m_box.BorderStyle() == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    area.setFrameShadow(QFrame::Sunken);
    const TControlScrollBar& h = *m_box.HorzScrollBar();
    const TControlScrollBar& v = *m_box.VertScrollBar();
    area.setHorizontalScrollBarPolicy(h.Visible() && h.Range() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(v.Visible() && v.Range() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QSize view = area.maximumViewportSize();
    m_inner->resize(std::max(h.Range(), view.width()), std::max(v.Range(), view.height()));
    area.horizontalScrollBar()->setSingleStep(h.Increment());
    area.verticalScrollBar()->setSingleStep(v.Increment());
    area.horizontalScrollBar()->setValue(h.Position());
    area.verticalScrollBar()->setValue(v.Position());
  }

private:
  QScrollArea& Area() const { return static_cast<QScrollArea&>(*m_widget); }

  TScrollBox& m_box;
  QWidget* m_inner;
};

}  // namespace

std::unique_ptr<WidgetMirror> TScrollBox::CreateMirror() { return std::make_unique<ScrollBoxMirror>(*this); }

}  // namespace vcl
