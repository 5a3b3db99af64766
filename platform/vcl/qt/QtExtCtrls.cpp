// Widgets of TPanel (a frame with the bevel and the caption in the middle), TBevel (a
// frame or a line), TImage (a label with the picture), TRadioGroup (a group box with one
// radio button per line) and TSplitter (a bar that reports drags).
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>

#include "vcl/ExtCtrls.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtLabelPicture.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// A panel's frame and caption; a hint line repaints at each step that sets its text.
class PanelLabel : public QLabel {
public:
  using QLabel::QLabel;

protected:
  void paintEvent(QPaintEvent* event) override { PaintLabelFromPicture(*this, [&] { QLabel::paintEvent(event); }); }
};

class PanelMirror : public QtMirror {
public:
  explicit PanelMirror(TPanel& panel) : QtMirror(panel, new PanelLabel(ParentWidget(panel))), m_panel(panel) {}

protected:
  QLabel& Frame() const { return static_cast<QLabel&>(*m_widget); }
  void SyncText() override { Frame().setText(ToQt(m_panel.Caption())); }
  void SyncSpecific() override {
    static constexpr QFrame::Shadow kShadow[] = {QFrame::Plain, QFrame::Sunken, QFrame::Raised};
    static_assert(std::size(kShadow) == 3);
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static_assert(std::size(kAlign) == 3);
    TPanelBevel outer = m_panel.BevelOuter();
    Frame().setFrameShape(outer == bvNone && m_panel.BevelInner() == bvNone ? QFrame::NoFrame : QFrame::Panel);
    Frame().setFrameShadow(kShadow[outer != bvNone ? outer : m_panel.BevelInner()]);
    Frame().setLineWidth(m_panel.BevelWidth());
    Frame().setAlignment(kAlign[m_panel.Alignment()] | Qt::AlignVCenter);
    Frame().setMargin(m_panel.BorderWidth());
    SyncBorder();
  }
  void SyncBounds() override {
    QtMirror::SyncBounds();
    SyncBorder();
  }

private:
  // The bevels lie inside the single line.
  void SyncBorder() {
    bool single = m_panel.BorderStyle() == TBorderStyle::bsSingle;
    QRect all = Frame().rect();
    Frame().setFrameRect(single ? all.adjusted(1, 1, -1, -1) : all);
    if (!m_border && !single) return;
    if (!m_border) MakeBorder();
    m_border->setGeometry(all);
    m_border->setVisible(single);
    m_border->lower();
  }

  // The single border is a plain line drawn beneath the panel's controls, made the first
  // time the panel has one.
  void MakeBorder() {
    m_border = new QFrame(m_widget);
    m_border->setObjectName(kSingleBorderName);
    m_border->setFrameShape(QFrame::Box);
    m_border->setFrameShadow(QFrame::Plain);
    m_border->setLineWidth(1);
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  TPanel& m_panel;
  QFrame* m_border = nullptr;  // a child of the panel's widget, once it has a single border
};

class BevelMirror : public QtMirror {
public:
  explicit BevelMirror(TBevel& bevel) : QtMirror(bevel, new QFrame(ParentWidget(bevel))), m_bevel(bevel) {}

protected:
  void SyncSpecific() override {
    // A line lies along the side it names; Qt draws lines centred, so the frame hugs it.
    static constexpr QFrame::Shape kShape[] = {QFrame::Box,   QFrame::Panel, QFrame::HLine,
                                               QFrame::HLine, QFrame::VLine, QFrame::VLine};
    static_assert(std::size(kShape) == std::size(kBevelShapeNames));
    auto& frame = static_cast<QFrame&>(*m_widget);
    frame.setFrameShape(kShape[m_bevel.Shape()]);
    frame.setFrameShadow(m_bevel.Style() == bsLowered ? QFrame::Sunken : QFrame::Raised);
    frame.setAttribute(Qt::WA_TransparentForMouseEvents);
  }

private:
  TBevel& m_bevel;
};

class ImageMirror : public QtMirror {
public:
  explicit ImageMirror(TImage& image) : QtMirror(image, new QLabel(ParentWidget(image))), m_image(image) {}

protected:
  void SyncSpecific() override {
    auto& label = static_cast<QLabel&>(*m_widget);
    label.setPixmap(QPixmap::fromImage(ImageOf(m_image.Picture()->Graphic())));
    label.setScaledContents(m_image.Stretch());
    label.setAlignment(m_image.Center() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  }

private:
  TImage& m_image;
};

class RadioGroupMirror : public QtMirror {
public:
  explicit RadioGroupMirror(TRadioGroup& group)
      : QtMirror(group, new QGroupBox(ParentWidget(group))), m_group(group), m_buttons(new QButtonGroup(m_widget)) {
    QObject::connect(m_buttons, &QButtonGroup::idClicked, [this](int id) {
      CallHandler([&] { m_group.Selected(id); });
    });
  }

protected:
  QGroupBox& Box() const { return static_cast<QGroupBox&>(*m_widget); }
  void SyncText() override { Box().setTitle(ToQt(m_group.Caption())); }
  void SyncBounds() override {
    QtMirror::SyncBounds();
    PlaceButtons();
  }
  void SyncSpecific() override {
    const TStrings& items = *m_group.Items();
    while (static_cast<int>(m_buttons->buttons().size()) > items.Count()) {
      QAbstractButton* last = m_buttons->button(static_cast<int>(m_buttons->buttons().size()) - 1);
      m_buttons->removeButton(last);
      delete last;
    }
    for (int i = static_cast<int>(m_buttons->buttons().size()); i < items.Count(); ++i) {
      auto* button = new QRadioButton(m_widget);
      m_buttons->addButton(button, i);
      button->show();
    }
    for (int i = 0; i < items.Count(); ++i) m_buttons->button(i)->setText(ToQt(items[i]));
    // No button checked stands for ItemIndex -1; an exclusive group cannot uncheck its last.
    m_buttons->setExclusive(false);
    for (QAbstractButton* b : m_buttons->buttons()) b->setChecked(m_buttons->id(b) == m_group.ItemIndex());
    m_buttons->setExclusive(true);
    PlaceButtons();
  }

private:
  // Column by column, the rows sharing the height below the caption evenly.
  void PlaceButtons() {
    int count = static_cast<int>(m_buttons->buttons().size());
    if (count == 0) return;
    int columns = m_group.Columns();
    int rows = (count + columns - 1) / columns;
    int top = 14, left = 8;
    int colWidth = (m_group.Width() - left - 2) / columns;
    int rowHeight = std::max(1, (m_group.Height() - top - 4) / rows);
    for (int i = 0; i < count; ++i) {
      int col = i / rows, row = i % rows;
      m_buttons->button(i)->setGeometry(left + col * colWidth, top + row * rowHeight, colWidth - 4, rowHeight);
    }
  }

  TRadioGroup& m_group;
  QButtonGroup* m_buttons;
};

// Reports horizontal or vertical drags of the bar to the splitter.
class SplitterBar : public QFrame {
public:
  SplitterBar(QWidget* parent, TSplitter& splitter) : QFrame(parent), m_splitter(splitter) {}

protected:
  void mousePressEvent(QMouseEvent* e) override { m_start = e->globalPosition().toPoint(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint delta = e->globalPosition().toPoint() - m_start;
    bool horizontal = m_splitter.Align() == alLeft || m_splitter.Align() == alRight;
    int d = horizontal ? delta.x() : delta.y();
    CallHandler([&] { m_splitter.MoveBy(d); });
  }

private:
  TSplitter& m_splitter;
  QPoint m_start;
};

class SplitterMirror : public QtMirror {
public:
  explicit SplitterMirror(TSplitter& splitter)
      : QtMirror(splitter, new SplitterBar(ParentWidget(splitter), splitter)), m_splitter(splitter) {}

protected:
  void SyncSpecific() override {
    auto& bar = static_cast<QFrame&>(*m_widget);
    bar.setFrameShape(m_splitter.Beveled() ? QFrame::Panel : QFrame::NoFrame);
    bar.setFrameShadow(QFrame::Raised);
  }

private:
  TSplitter& m_splitter;
};

}  // namespace

std::unique_ptr<WidgetMirror> TBevel::CreateMirror() { return std::make_unique<BevelMirror>(*this); }
std::unique_ptr<WidgetMirror> TImage::CreateMirror() { return std::make_unique<ImageMirror>(*this); }
std::unique_ptr<WidgetMirror> TRadioGroup::CreateMirror() { return std::make_unique<RadioGroupMirror>(*this); }
std::unique_ptr<WidgetMirror> TSplitter::CreateMirror() { return std::make_unique<SplitterMirror>(*this); }
std::unique_ptr<WidgetMirror> TPanel::CreateMirror() { return std::make_unique<PanelMirror>(*this); }

}  // namespace vcl
