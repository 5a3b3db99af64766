// The window of a form: a top-level widget whose close box asks the form.
#include <QCloseEvent>
#include <QResizeEvent>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class FormWindow : public QWidget {
public:
  explicit FormWindow(TCustomForm& form) : m_form(form) {}

protected:
  void closeEvent(QCloseEvent* event) override {
    // The form decides; the window only hides when the form hides.
    event->ignore();
    if (m_form.IsDestroying()) return;
    CallHandler([&] { m_form.CloseBoxPressed(); });
  }

  // A size the user or the window system gives becomes the form's own, so that aligned
  // controls follow.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (m_form.IsDestroying()) return;
    CallHandler([&] {
      QSize size = event->size();
      if (size.width() != m_form.Width() || size.height() != m_form.Height())
        m_form.SetBounds(m_form.Left(), m_form.Top(), size.width(), size.height());
      m_form.OnResize()(&m_form);
    });
  }

private:
  TCustomForm& m_form;
};

class FormMirror : public QtMirror {
public:
  explicit FormMirror(TCustomForm& form) : QtMirror(form, new FormWindow(form)), m_form(form) {}

protected:
  void SyncText() override { m_widget->setWindowTitle(ToQt(m_form.Caption())); }
  void SyncVisible() override {
    m_widget->setWindowModality(m_form.Modal() ? Qt::ApplicationModal : Qt::NonModal);
    QtMirror::SyncVisible();
  }
  void SyncSpecific() override {
    Qt::WindowFlags flags = Qt::Window;
    switch (m_form.BorderStyle()) {
      case bsNone: flags |= Qt::FramelessWindowHint; break;
      case bsDialog:
      case bsSingle: flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
      case bsToolWindow:
      case bsSizeToolWin: flags |= Qt::Tool; break;
      case bsSizeable: break;
    }
    if (m_form.FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (m_widget->windowFlags() != flags) {
      bool visible = m_widget->isVisible();
      m_widget->setWindowFlags(flags);  // hides the window
      if (visible) m_widget->show();
    }
    static constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    static_assert(std::size(kStates) == 3);
    m_widget->setWindowState(kStates[m_form.WindowState()]);
  }

private:
  TCustomForm& m_form;
};

}  // namespace

std::unique_ptr<WidgetMirror> TCustomForm::CreateMirror() { return std::make_unique<FormMirror>(*this); }

}  // namespace vcl
