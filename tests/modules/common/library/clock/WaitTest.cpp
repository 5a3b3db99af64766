// The shared library's timed wait on a clock the test sets: gl_warteschleife reads
// v_zahltext, reduced to its digits by gl_reinezahl (the two services they need, answered here) and waits on that clock, so that
// waits of any length, and one begun just before midnight, take no real time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "library/Procedures.h"
#include "library/WaitClock.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

std::string waitSecondsText;

class SetClock : public kvlib::WaitClock {
public:
  explicit SetClock(Duration start) : m_now(start) {}
  Duration Now() override {
    ++readings;
    return m_now;
  }
  void Sleep(Duration span) override {
    EXPECT_GT(span.count(), 0);
    slept += span;
    ++naps;
    m_now += span;
  }
  Duration slept{0};
  int naps = 0;
  int readings = 0;

private:
  Duration m_now;
};

class TimedWait : public ::testing::Test {
protected:
  TimedWait() {
    kvmod::GetCharField = [](const char* name) -> const char* {
      return std::string(name) == "v_zahltext" ? waitSecondsText.c_str() : "";
    };
    // gl_reinezahl writes the digits back.
    kvmod::SetCharField = [](const char* name, const char* value) {
      if (std::string(name) == "v_zahltext") waitSecondsText = value != nullptr ? value : "";
    };
  }
  ~TimedWait() override {
    kvlib::SetWaitClock(nullptr);
    kvmod::GetCharField = nullptr;
    kvmod::SetCharField = nullptr;
  }

  // What gl_warteschleife slept for v_zahltext on a clock that starts at start.
  milliseconds Wait(const std::string& text, milliseconds start = milliseconds(0)) {
    waitSecondsText = text;
    SetClock clock(start);
    kvlib::SetWaitClock(&clock);
    gl_warteschleife();
    kvlib::SetWaitClock(nullptr);
    // It sleeps between its readings, never more than one reading a nap and the two ends.
    EXPECT_LE(clock.readings, clock.naps + 2) << text;
    return clock.slept;
  }
};

TEST_F(TimedWait, SecondsAreCutToTheirRange) {
  struct Case {
    const char* text;
    milliseconds slept;
  };
  const Case cases[] = {
      {"0", seconds(0)}, {"", seconds(0)},      {"keine", seconds(0)},   {"-1", seconds(1)},
      {"-30", seconds(30)}, {"3", seconds(3)},   {"180", seconds(180)},   {"500", seconds(180)},
      {"99999999999999999999", seconds(180)},
  };
  for (const Case& c : cases) EXPECT_EQ(Wait(c.text), c.slept) << c.text;
}

// The old wait compared seconds of the day and never ended once midnight came between.
TEST_F(TimedWait, AWaitBegunBeforeMidnightEnds) {
  const milliseconds beforeMidnight = std::chrono::hours(24) - milliseconds(1500);
  EXPECT_EQ(Wait("5", beforeMidnight), seconds(5));
  EXPECT_EQ(Wait("180", beforeMidnight), seconds(180));
}

// The steady clock itself: a wait of no seconds returns without sleeping.
TEST_F(TimedWait, TheSteadyClockGoesForward) {
  kvlib::WaitClock& steady = kvlib::CurrentWaitClock();
  const auto first = steady.Now();
  kvlib::WaitSeconds(0, steady);
  EXPECT_GE(steady.Now(), first);
}

}  // namespace
