// The application's message loop over Qt's event loop: waiting, draining, posted
// messages, the standard error box.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <functional>
#include <stdexcept>

#include "vcl/Forms.h"
#include "vcl/qt/QtStyle.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kReleaseForm = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kLaterCall = static_cast<QEvent::Type>(QEvent::registerEventType());

class LaterCall : public QEvent {
public:
  explicit LaterCall(std::function<void()> f) : QEvent(kLaterCall), fn(std::move(f)) {}
  std::function<void()> fn;
};

class ReleaseForm : public QEvent {
public:
  explicit ReleaseForm(TCustomForm* f) : QEvent(kReleaseForm), form(f) {}
  TCustomForm* form;
};

class PostedMessage : public QEvent {
public:
  PostedMessage(std::uint32_t m, std::intptr_t w, std::intptr_t l)
      : QEvent(kPostedMessage), message(m), wParam(w), lParam(l) {}
  std::uint32_t message;
  std::intptr_t wParam, lParam;
};

// Stands for the application window that messages are posted to.
class MessageWindow : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() == kReleaseForm) {
      TCustomForm* form = static_cast<ReleaseForm*>(e)->form;
      CallHandler([form] { Application().FreeReleased(form); });
      return true;
    }
    if (e->type() == kLaterCall) {
      CallHandler(static_cast<LaterCall*>(e)->fn);
      return true;
    }
    if (e->type() != kPostedMessage) return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    Application().DeliverMessage(m->message, m->wParam, m->lParam);
    return true;
  }
};

void EnsureQt() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kvwin32";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
  InstallWidgetStyle();
}

MessageWindow& Window() {
  EnsureQt();
  static MessageWindow* window = new MessageWindow();
  return *window;
}

}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::Initialize() { EnsureQt(); }
TApplication::~TApplication() = default;

void TApplication::ProcessMessages() {
  EnsureQt();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::HandleMessage() {
  EnsureQt();
  if (m_onIdle) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    bool done = true;
    m_onIdle(done);
    // A terminated application waits for nothing: its loops are about to end.
    if (!done || m_terminated) return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::PostMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
  QCoreApplication::postEvent(&Window(), new PostedMessage(message, wParam, lParam));
}

void TApplication::PostRelease(TCustomForm* form) {
  QCoreApplication::postEvent(&Window(), new ReleaseForm(form));
}

void TApplication::HandleExceptionLater(std::exception_ptr e) {
  QCoreApplication::postEvent(&Window(), new LaterCall([e] { std::rethrow_exception(e); }));
}

void TApplication::EndPaint() {
  if (--m_paintDepth > 0 || !m_deferredError) return;
  const std::string message = *m_deferredError;
  m_deferredError.reset();
  QCoreApplication::postEvent(&Window(), new LaterCall([message] { throw std::runtime_error(message); }));
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  if (m_paintDepth > 0) {
    if (!m_deferredError) m_deferredError = message;
    return;
  }
  if (m_exceptionBox) return m_exceptionBox(m_title, message);
  EnsureQt();
  QMessageBox::critical(nullptr, ToQt(m_title), ToQt(message));
}

}  // namespace vcl
