// The application's message loop over Qt's event loop: waiting, draining, posted
// messages, the standard error box.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/LaterCalls.h"
#include "vcl/qt/QtStyle.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kReleaseForm = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kLaterCall = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kPaintCall = static_cast<QEvent::Type>(QEvent::registerEventType());

class LaterCall : public QEvent {
public:
  explicit LaterCall(std::function<void()> f, QEvent::Type type = kLaterCall) : QEvent(type), fn(std::move(f)) {}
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
    if (e->type() == kLaterCall || e->type() == kPaintCall) {
      CallHandler(static_cast<LaterCall*>(e)->fn);
      return true;
    }
    if (e->type() != kPostedMessage) return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    Application().DeliverMessage(m->message, m->wParam, m->lParam);
    return true;
  }
};

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kFrame = std::chrono::milliseconds(16);

// When the event loop last woke from waiting or let its paints through: a handler's paint
// asked for within a frame of it would show a picture its next steps replace unseen.
Clock::time_point& FrameStart() {
  static Clock::time_point start;
  return start;
}

// Holds back the windows' paint requests while a handler processes its messages midway; they
// are asked for again afterwards, so the next message processing paints what is pending.
MessageWindow& Window();

// A window shown midway is held alike: it paints then if it is still shown, and one that the
// handler hides again before never paints.
class PaintHold : public QObject {
public:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() == QEvent::Expose && receiver->isWindowType()) {
      QWindow* shown = static_cast<QWindow*>(receiver);
      if (!shown->isExposed()) return false;
      if (std::find(m_exposed.begin(), m_exposed.end(), shown) == m_exposed.end()) m_exposed.emplace_back(shown);
      return true;
    }
    if (e->type() == kPaintCall) {
      m_calls.push_back(std::move(static_cast<LaterCall*>(e)->fn));
      return true;
    }
    // What the user does next meets the widgets as the next paint would show them.
    if (IsInput(e->type())) RunCalls();
    if (e->type() != QEvent::UpdateRequest || !receiver->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(receiver);
    if (std::find(m_held.begin(), m_held.end(), window) == m_held.end()) m_held.emplace_back(window);
    return true;
  }
  void AskAgain() {
    for (std::function<void()>& call : std::exchange(m_calls, {}))
      QCoreApplication::postEvent(&Window(), new LaterCall(std::move(call), kPaintCall));
    for (const QPointer<QWidget>& window : std::exchange(m_held, {}))
      if (window) QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    for (const QPointer<QWindow>& shown : std::exchange(m_exposed, {}))
      QCoreApplication::postEvent(&Window(), new LaterCall([shown] {
                                    if (!shown || !shown->isVisible() || !shown->isExposed()) return;
                                    QExposeEvent again(QRegion(QRect(QPoint(), shown->size())));
                                    QCoreApplication::sendEvent(shown, &again);
                                  }),
                                  Qt::LowEventPriority);
  }

private:
  static bool IsInput(QEvent::Type type) {
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::InputMethod:
        return true;
      default:
        return false;
    }
  }
  void RunCalls() {
    for (std::function<void()>& call : std::exchange(m_calls, {})) CallHandler(call);
  }

  std::vector<QPointer<QWidget>> m_held;
  std::vector<QPointer<QWindow>> m_exposed;
  std::vector<std::function<void()>> m_calls;  // CallBeforePaint's, in their order
};

void EnsureQt() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "kvwin32";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
  InstallWidgetStyle();
  // Only a wake from waiting starts a frame: a handler's own message processing does not.
  static bool waited = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { waited = true; });
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [] {
    if (std::exchange(waited, false)) FrameStart() = Clock::now();
  });
}

// Every pending message, paints included.
void ProcessAll(QEventLoop::ProcessEventsFlags flags) {
  QCoreApplication::processEvents(flags);
  FrameStart() = Clock::now();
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
  ProcessAll(QEventLoop::AllEvents);
}

void TApplication::ProcessMessagesMidway() {
  EnsureQt();
  if (Clock::now() - FrameStart() >= kFrame) return ProcessAll(QEventLoop::AllEvents);
  PaintHold hold;
  qApp->installEventFilter(&hold);
  try {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } catch (...) {
    qApp->removeEventFilter(&hold);
    hold.AskAgain();
    throw;
  }
  qApp->removeEventFilter(&hold);
  hold.AskAgain();
}

void TApplication::HandleMessage() {
  EnsureQt();
  if (m_onIdle) {
    ProcessAll(QEventLoop::AllEvents);
    bool done = true;
    m_onIdle(done);
    // A terminated application waits for nothing: its loops are about to end.
    if (!done || m_terminated) return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  ProcessAll(QEventLoop::AllEvents);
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

bool CallLater(std::function<void()> fn) {
  if (!QCoreApplication::instance()) return false;
  QCoreApplication::postEvent(&Window(), new LaterCall(std::move(fn)));
  return true;
}

namespace {

// CallBeforePaint's calls not run yet, in their order. One posted event runs them all: each
// posted event wakes the loop with a write of its own, and a card's fresh sheet asks for a
// call for every combo box and edit it changes.
std::vector<std::function<void()>>& PaintCalls() {
  static auto* calls = new std::vector<std::function<void()>>();  // lives until the process ends
  return *calls;
}

// A call that adds to the calls runs in the next round.
void RunPaintCalls() {
  for (const std::function<void()>& call : std::exchange(PaintCalls(), {})) CallHandler(call);
}

}  // namespace

bool CallBeforePaint(std::function<void()> fn) {
  if (!QCoreApplication::instance()) return false;
  std::vector<std::function<void()>>& calls = PaintCalls();
  calls.push_back(std::move(fn));
  if (calls.size() == 1) QCoreApplication::postEvent(&Window(), new LaterCall(RunPaintCalls, kPaintCall));
  return true;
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
