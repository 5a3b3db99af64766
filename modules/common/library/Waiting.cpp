// The calendar dialog and the timed wait.
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/WaitClock.h"

using namespace kvmod;

namespace kvlib {
namespace {

// Short enough that a wait ends close to its second, long enough not to spin.
constexpr WaitClock::Duration kLongestNap{100};
constexpr int kLongestWait = 180;

class SteadyWaitClock : public WaitClock {
public:
  Duration Now() override {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void Sleep(Duration span) override { std::this_thread::sleep_for(span); }
};

WaitClock*& ChosenWaitClock() {
  static WaitClock* clock = nullptr;
  return clock;
}

}  // namespace

WaitClock& CurrentWaitClock() {
  static SteadyWaitClock steady;
  WaitClock* chosen = ChosenWaitClock();
  return chosen != nullptr ? *chosen : steady;
}

void SetWaitClock(WaitClock* clock) { ChosenWaitClock() = clock; }

void WaitSeconds(int seconds, WaitClock& clock) {
  if (seconds <= 0) return;
  const WaitClock::Duration span = std::chrono::seconds(seconds);
  const WaitClock::Duration start = clock.Now();
  for (WaitClock::Duration passed = clock.Now() - start; passed < span; passed = clock.Now() - start)
    clock.Sleep(std::min(span - passed, kLongestNap));
}

}  // namespace kvlib

namespace {

// v_zahltext as the number of seconds: its digits (gl_reinezahl),
// below 0 one second, above 180 no more than 180.
int WaitSecondsAsked() {
  kvmod::Call(gl_reinezahl);
  const char* text = GetCharField("v_zahltext");
  // No number is no wait; a number beyond long's range is cut to it.
  const long long seconds = text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
  if (seconds < 0) return 1;
  return static_cast<int>(std::min<long long>(seconds, kvlib::kLongestWait));
}

}  // namespace

// The chosen date goes to v_systemdatum.
KV_PROCEDURE(gl_kalender) {
  SetProperty("calendardatetime", kvlib::kvsystem, GetProperty("datetime", kvlib::kvsystem));
  SetProperty("order", kvlib::kvsystem, "ZeigeKalender");
  SetCharField("v_systemdatum", GetProperty("calendardatetime", kvlib::kvsystem));
  return 0;
}

KV_PROCEDURE(gl_warteschleife) {
  kvlib::WaitSeconds(WaitSecondsAsked(), kvlib::CurrentWaitClock());
  return 0;
}
