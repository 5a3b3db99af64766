// The clock of the shared library's timed wait: a monotonic reading and a sleep, so that a
// wait neither spins nor depends on the time of day (a wait begun before midnight ends).
// Tests put a clock of their own in place of the steady one.
#pragma once

#include <chrono>

namespace kvlib {

class WaitClock {
public:
  using Duration = std::chrono::milliseconds;
  virtual ~WaitClock() = default;
  // Time since some fixed point; never goes back.
  virtual Duration Now() = 0;
  virtual void Sleep(Duration span) = 0;
};

// The clock gl_warteschleife uses: the steady clock unless one was set (null: the steady
// one again).
WaitClock& CurrentWaitClock();
void SetWaitClock(WaitClock* clock);

// Returns once seconds have passed on the clock, sleeping between readings; at once for 0
// or less. Processes no messages.
void WaitSeconds(int seconds, WaitClock& clock);

}  // namespace kvlib
