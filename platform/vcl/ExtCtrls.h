// TTimer: a non-visual component that raises OnTimer every Interval milliseconds while it
// is enabled and has a handler. Its clock is under qt/.
#pragma once

#include <memory>

#include "vcl/Classes.h"

namespace vcl {

class TimerClock;

class TTimer : public TComponent {
public:
  KV_CLASS(TTimer)
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  std::uint32_t Interval() const { return m_interval; }
  void SetInterval(std::uint32_t v);
  TNotifyEvent& OnTimer() { return m_onTimer; }
  void SetOnTimer(TNotifyEvent e);
  void Loaded() override;
  // The clock calls it.
  void Timer() { m_onTimer(this); }

private:
  void UpdateTimer();  // under qt/
  bool m_enabled = true;
  std::uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  std::unique_ptr<TimerClock> m_clock;
};

}  // namespace vcl
