// TScreen over the toolkit's primary screen, override cursor and active window.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "vcl/Screen.h"
#include "vcl/qt/QtMirror.h"

namespace vcl {

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

int TScreen::Width() const {
  Application().Initialize();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
  Application().Initialize();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor v) {
  Application().Initialize();
  if (m_cursor != crDefault) QGuiApplication::restoreOverrideCursor();
  m_cursor = v;
  if (v == crDefault) return;
  QGuiApplication::setOverrideCursor(QCursor(QtCursorShape(v).value_or(Qt::ArrowCursor)));
}

TCustomForm* TScreen::ActiveForm() const {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  for (TCustomForm* form : m_forms)
    if (form->HasHandle() && static_cast<QtMirror&>(form->Mirror()).Widget() == active) return form;
  return nullptr;
}

void TScreen::RemoveForm(TCustomForm* form) { m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), form), m_forms.end()); }

}  // namespace vcl
