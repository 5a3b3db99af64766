// The clock of TTimer: a QTimer whose timeout raises OnTimer through CallHandler.
#include <QApplication>
#include <QTimer>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace vcl {

class TimerClock {
public:
  explicit TimerClock(TTimer& owner) {
    QObject::connect(&m_timer, &QTimer::timeout, [&owner] { CallHandler([&] { owner.Timer(); }); });
  }
  QTimer m_timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() {
  Destroying();
  m_clock.reset();
}

void TTimer::UpdateTimer() {
  bool run = m_enabled && m_interval > 0 && !IsLoading() && !IsDesigning() && !IsDestroying();
  if (!run) {
    if (m_clock) m_clock->m_timer.stop();
    return;
  }
  Application().Initialize();  // a QTimer needs the toolkit's event loop
  if (!m_clock) m_clock = std::make_unique<TimerClock>(*this);
  m_clock->m_timer.start(static_cast<int>(m_interval));
}

}  // namespace vcl
