// WidgetProbe over the Qt widgets.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>

#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

QWidget* FlushedWidgetOf(const TControl& c) {
  if (!c.HasHandle()) return nullptr;
  auto& mirror = static_cast<QtMirror&>(c.Mirror());
  mirror.Flush();
  return mirror.Widget();
}

const TControl* ControlOfWidget(const TControl& start, const QWidget* w) {
  for (const TControl* p = start.Parent(); p; p = p->Parent())
    if (p->HasHandle() && static_cast<QtMirror&>(p->Mirror()).ClientWidget() == w) return p;
  return nullptr;
}

QList<QRadioButton*> RadioButtonsOf(QGroupBox& group) {
  QList<QRadioButton*> buttons;
  for (QRadioButton* b : group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (b->group()) buttons.push_back(b);
  return buttons;
}

// A scroll box's widget, or the scroll area that holds a form's client area.
QScrollArea* ScrollAreaOf(QWidget* w) {
  if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
  return w->isWindow() ? w->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

WidgetState ProbeWidget(const TControl& control) {
  WidgetState s;
  QWidget* w = FlushedWidgetOf(control);
  if (!w) return s;
  s.exists = true;
  s.hint = FromQt(w->toolTip());
  if (auto* label = qobject_cast<QLabel*>(w)) {
    s.text = FromQt(label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                        : label->text());
    s.pictureWidth = label->pixmap().width();
    s.pictureHeight = label->pixmap().height();
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    s.text = FromQt(edit->text());
    s.maxLength = edit->maxLength();
    s.readOnly = edit->isReadOnly();
    s.password = edit->echoMode() == QLineEdit::Password;
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    s.text = FromQt(button->text());
    s.checked = button->isChecked();
    if (auto* push = qobject_cast<QPushButton*>(button)) s.defaultButton = push->isDefault();
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    s.text = FromQt(combo->currentText());
    for (int i = 0; i < combo->count(); ++i) s.items.push_back(FromQt(combo->itemText(i)));
    s.itemIndex = combo->currentIndex();
    s.readOnly = !combo->isEditable();
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    s.text = FromQt(group->title());
    // A radio group's lines are its own radio buttons, not those of child controls.
    for (QRadioButton* b : RadioButtonsOf(*group)) {
      if (b->isChecked()) s.itemIndex = static_cast<int>(s.items.size());
      s.items.push_back(FromQt(b->text()));
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    s.text = FromQt(memo->toPlainText());
    s.readOnly = memo->isReadOnly();
    Qt::Alignment a = memo->document()->defaultTextOption().alignment();
    s.alignment = a.testFlag(Qt::AlignRight) ? 1 : a.testFlag(Qt::AlignHCenter) ? 2 : 0;
    s.tabChangesFocus = memo->tabChangesFocus();
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) {
      s.items.push_back(FromQt(list->item(i)->text()));
      if (list->item(i)->isSelected()) s.selectedRows.push_back(i);
      QRect r = list->visualItemRect(list->item(i));
      s.itemLefts.push_back(r.left());
      s.itemTops.push_back(r.top());
    }
    s.itemIndex = list->currentRow();
    s.multiSelect = list->selectionMode() == QAbstractItemView::MultiSelection ||
                    list->selectionMode() == QAbstractItemView::ExtendedSelection;
    s.extendedSelect = list->selectionMode() == QAbstractItemView::ExtendedSelection;
  }
  else if (auto* tabs = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (int i = 0; i < tabs->count(); ++i) s.items.push_back(FromQt(tabs->tabText(i)));
    s.itemIndex = tabs->currentIndex();
  } else {
    s.text = FromQt(w->windowTitle());
  }
  QRect g = w->geometry();
  s.left = g.x();
  s.top = g.y();
  s.width = g.width();
  s.height = g.height();
  s.visible = w->isVisible();
  s.enabled = w->isEnabled();
  s.updatesEnabled = w->updatesEnabled();
  s.fontFamily = FromQt(w->font().family());
  s.fontPixelSize = w->font().pixelSize();
  s.bold = w->font().bold();
  QColor bg = w->palette().color(w->backgroundRole());
  s.backgroundRgb = bg.red() | (bg.green() << 8) | (bg.blue() << 16);
  QColor fg = w->palette().color(w->foregroundRole());
  s.textRgb = fg.red() | (fg.green() << 8) | (fg.blue() << 16);
  s.parent = ControlOfWidget(control, w->parentWidget());
  if (w->isWindow()) {
    Qt::WindowFlags flags = w->windowFlags();
    s.closeButton = flags.testFlag(Qt::WindowCloseButtonHint);
    s.minimizeButton = flags.testFlag(Qt::WindowMinimizeButtonHint);
    s.maximizeButton = flags.testFlag(Qt::WindowMaximizeButtonHint);
  }
  if (auto* area = ScrollAreaOf(w)) {
    // As the next layout shows them: a bar that may appear and has something to scroll.
    s.horzBar = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->horizontalScrollBar()->maximum() > 0;
    s.vertBar = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->verticalScrollBar()->maximum() > 0;
    s.scrollLeft = area->horizontalScrollBar()->value();
    s.scrollTop = area->verticalScrollBar()->value();
  }
  if (auto* border = w->findChild<QFrame*>(kSingleBorderName, Qt::FindDirectChildrenOnly))
    s.singleBorder = border->isVisibleTo(w);
  if (w->isWindow() && !w->windowIcon().isNull() && !w->windowIcon().availableSizes().isEmpty()) {
    QSize size = w->windowIcon().availableSizes().first();
    s.iconWidth = size.width();
    s.iconHeight = size.height();
  }
  if (auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (QAction* a : bar->actions()) {
      s.menuBar.push_back(a->isSeparator() ? "-" : FromQt(a->text()));
      s.menuBarEnabled.push_back(a->isEnabled());
    }
    s.menuBarHeight = bar->height();
  }
  return s;
}

void ClickWidget(TControl& control) {
  if (auto* button = qobject_cast<QAbstractButton*>(FlushedWidgetOf(control))) button->click();
}

bool ClickInnerButton(TControl& control, const std::string& name) {
  QWidget* w = FlushedWidgetOf(control);
  auto* button = w ? w->findChild<QAbstractButton*>(ToQt(name)) : nullptr;
  if (!button || !button->isVisibleTo(w) || !button->isEnabled()) return false;
  button->click();
  return true;
}

void TypeIntoWidget(TControl& control, const std::string& text) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(FlushedWidgetOf(control))) {
    memo->selectAll();
    memo->insertPlainText(ToQt(text));
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(FlushedWidgetOf(control));
  if (auto* combo = qobject_cast<QComboBox*>(FlushedWidgetOf(control)); combo && combo->isEditable()) edit = combo->lineEdit();
  if (!edit) return;
  edit->selectAll();
  edit->insert(ToQt(text));  // as typing does: textEdited follows
}

void SelectInWidget(TControl& control, int index) {
  if (auto* group = qobject_cast<QGroupBox*>(FlushedWidgetOf(control))) {
    auto buttons = RadioButtonsOf(*group);
    // The run-time's radio group keeps its buttons itself, in no button group of the toolkit.
    if (buttons.isEmpty()) buttons = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    if (index >= 0 && index < buttons.size()) buttons[index]->click();
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(FlushedWidgetOf(control))) list->setCurrentRow(index);
  if (QWidget* w = FlushedWidgetOf(control); w && !qobject_cast<QComboBox*>(w))
    if (auto* tabs = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) tabs->setCurrentIndex(index);
  if (auto* combo = qobject_cast<QComboBox*>(FlushedWidgetOf(control))) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);  // what a choice with the mouse raises
  }
}

void DragInWidget(TControl& source, int fromX, int fromY, TControl& target, int toX, int toY) {
  QWidget* from = FlushedWidgetOf(source);
  QWidget* to = FlushedWidgetOf(target);
  if (!from || !to) return;
  // The press goes to the innermost widget there (a list's viewport), which then keeps the mouse.
  QWidget* pressed = from->childAt(fromX, fromY);
  if (!pressed) pressed = from;
  const QPoint start = from->mapToGlobal(QPoint(fromX, fromY));
  const QPoint end = to->mapToGlobal(QPoint(toX, toY));
  const auto send = [pressed](QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pressed->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(pressed, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i)
    send(QEvent::MouseMove, start + (end - start) * i / kSteps, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

void ToggleInWidget(TControl& control, int index) {
  auto* list = qobject_cast<QListWidget*>(FlushedWidgetOf(control));
  if (!list || index < 0 || index >= list->count()) return;
  list->setCurrentRow(index, QItemSelectionModel::Toggle);
}

void DoubleClickInWidget(TControl& control, int index) {
  auto* list = qobject_cast<QListWidget*>(FlushedWidgetOf(control));
  if (!list || index < 0 || index >= list->count()) return;
  list->setCurrentRow(index);
  emit list->itemDoubleClicked(list->item(index));
}

bool PointOfListLine(const TControl& control, int index, int& x, int& y) {
  auto* list = qobject_cast<QListWidget*>(FlushedWidgetOf(control));
  if (!list || list->count() == 0 || index < 0) return false;
  const bool beyond = index >= list->count();
  const QRect line = list->visualItemRect(list->item(beyond ? list->count() - 1 : index));
  QPoint at = line.center();
  if (beyond) at.setY(line.bottom() + line.height());
  at = list->viewport()->mapTo(list, at);
  x = at.x();
  y = at.y();
  return true;
}

void RightClickInWidget(TControl& control, int x, int y) {
  QWidget* w = FlushedWidgetOf(control);
  if (!w) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  QWidget* target = area ? area->viewport() : w;
  const QPoint at = target->mapFrom(w, QPoint(x, y));
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
}

void PressCloseBox(TControl& form) {
  if (QWidget* w = FlushedWidgetOf(form)) {
    QCloseEvent event;
    QApplication::sendEvent(w, &event);
  }
}

void ActivateWindow(TControl& form) {
  if (QWidget* w = WidgetOf(form); w && w->isVisible()) QApplication::setActiveWindow(w);
}

void ScrollWidget(TControl& control, int horizontal, int vertical) {
  QWidget* w = FlushedWidgetOf(control);
  auto* area = w ? ScrollAreaOf(w) : nullptr;
  if (!area) return;
  area->horizontalScrollBar()->setValue(horizontal);
  area->verticalScrollBar()->setValue(vertical);
}

BarState ProbeVerticalBar(TControl& control) {
  QWidget* w = FlushedWidgetOf(control);
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  if (!area) return {};
  QScrollBar* bar = area->verticalScrollBar();
  return BarState{bar->minimum(), bar->maximum(), bar->value()};
}

void DragVerticalThumb(TControl& control, int value) {
  QWidget* w = FlushedWidgetOf(control);
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  if (!area) return;
  QScrollBar* bar = area->verticalScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(value);
  bar->setSliderDown(false);  // the thumb let go: sliderReleased
}

void PressKey(TControl& control, std::uint16_t vk) {
  QWidget* w = FlushedWidgetOf(control);
  int key = QtKeyOf(vk);
  if (!w || !key) return;
  QString text = (vk >= 'A' && vk <= 'Z') ? QString(QChar(vk + 32)) : (vk == 0x0D ? QString("\r") : QString());
  // A key reaches the control that has the focus: the user is in the control first.
  if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &event);
}

DialogState ProbeMessageBox() {
  DialogState s;
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return s;
  s.exists = true;
  s.title = FromQt(box->windowTitle());
  s.text = FromQt(box->text());
  for (QAbstractButton* b : box->buttons()) s.buttons.push_back(FromQt(b->text()));
  return s;
}

bool PressMessageBoxButton(const std::string& caption) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return false;
  for (QAbstractButton* b : box->buttons())
    if (FromQt(b->text()) == caption) {
      b->click();
      return true;
    }
  return false;
}

bool RenderToPng(TControl& control, const std::string& path) {
  control.HandleNeeded();
  QWidget* w = FlushedWidgetOf(control);
  if (!w) return false;
  Application().ProcessMessages();
  return w->grab().save(ToQt(path), "PNG");
}

}  // namespace vcl
