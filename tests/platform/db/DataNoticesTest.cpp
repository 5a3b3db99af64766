// Data notices through a relay: a listener that passes notices on to notices of its own is
// called exactly when someone hears those, and what its listeners hear stays the same.
#include "db/DataNotices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes what it hears into a shared log under its name.
struct Logger : db::DataListener {
  Logger(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void DataChanged(int fieldNo) override {
    log.push_back(name + ":" + std::to_string(fieldNo));
    if (then) then();
  }
  void StateChanged() override { log.push_back(name + ":state"); }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> then;  // run after the log entry
};

// Passes every notice on to its own notices, logging that it was called.
struct Relay : db::DataListener, db::NoticeSource {
  explicit Relay(std::vector<std::string>& log) : log(log) { RelayTo(&notices); }
  void DataChanged(int fieldNo) override {
    log.push_back("relay:" + std::to_string(fieldNo));
    notices.DataChanged(fieldNo);
  }
  void StateChanged() override {
    log.push_back("relay:state");
    notices.StateChanged();
  }
  db::DataNotices& Notices() override { return notices; }
  std::vector<std::string>& log;
  db::DataNotices notices;
};

// What the relay's side has before the inner notices send -1, a field notice and a state notice.
enum class RelaySide { Nobody, Control, HeldControl, OwnListener, SilencedControl };

struct Case {
  const char* name;
  RelaySide side;
  bool secondInnerListener;
  std::vector<std::string> expected;
};

TEST(DataNotices, ARelayIsCalledExactlyWhenItsOwnNoticesAreHeard) {
  const std::vector<Case> cases = {
      {"nobody on the relay", RelaySide::Nobody, false, {}},
      {"a control on the relay",
       RelaySide::Control,
       false,
       {"relay:-1", "control:-1", "relay:2", "control:2", "relay:state", "control:state"}},
      {"the relay's controls held back", RelaySide::HeldControl, false, {}},
      {"an own listener on the relay",
       RelaySide::OwnListener,
       false,
       {"relay:-1", "control:-1", "relay:2", "control:2", "relay:state", "control:state"}},
      {"the relay silenced", RelaySide::SilencedControl, false, {}},
      {"nobody on the relay, another on the inner notices",
       RelaySide::Nobody,
       true,
       {"other:-1", "other:2", "other:state"}},
      {"a control on the relay, another on the inner notices",
       RelaySide::Control,
       true,
       {"relay:-1", "control:-1", "other:-1", "relay:2", "control:2", "other:2", "relay:state", "control:state",
        "other:state"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Logger control("control", log), other("other", log);
    Relay relay(log);
    db::DataNotices inner;  // goes first: its listeners are still there
    inner.Add(&relay);
    if (c.secondInnerListener) inner.Add(&other);
    switch (c.side) {
      case RelaySide::Nobody: break;
      case RelaySide::Control: relay.notices.Add(&control); break;
      case RelaySide::HeldControl:
        relay.notices.Add(&control);
        relay.notices.DisableControls();
        break;
      case RelaySide::OwnListener: relay.notices.Add(&control, true); break;
      case RelaySide::SilencedControl:
        relay.notices.Add(&control);
        relay.notices.Silence();
        break;
    }
    inner.DataChanged(-1);
    inner.DataChanged(2);
    inner.StateChanged();
    EXPECT_EQ(log, c.expected);
  }
}

// An own listener of the inner notices runs first and may put a control on the relay: the
// relay, asked after it, passes that very notice on.
TEST(DataNotices, AControlPutOnTheRelayByAnEarlierListenerHearsTheSameNotice) {
  std::vector<std::string> log;
  Logger own("own", log), control("control", log);
  Relay relay(log);
  db::DataNotices inner;
  inner.Add(&own, true);
  inner.Add(&relay);
  own.then = [&] {
    relay.notices.Add(&control);
    own.then = nullptr;
  };
  inner.DataChanged(-1);
  inner.DataChanged(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"own:-1", "relay:-1", "control:-1", "own:-1", "relay:-1", "control:-1"}));
}

// The relay's controls held back and let go: the release tells them the record once, and
// the next inner notice reaches them again.
TEST(DataNotices, ARelayWhoseControlsAreLetGoIsCalledAgain) {
  std::vector<std::string> log;
  Logger control("control", log);
  Relay relay(log);
  db::DataNotices inner;
  inner.Add(&relay);
  relay.notices.Add(&control);
  relay.notices.DisableControls();
  inner.DataChanged(-1);
  relay.notices.EnableControls();
  inner.DataChanged(3);
  EXPECT_EQ(log, (std::vector<std::string>{"control:-1", "relay:3", "control:3"}));
}

}  // namespace
