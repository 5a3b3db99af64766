// Data notices through a relay: a listener that passes notices on to notices of its own is
// called exactly when someone hears those, and what its listeners hear stays the same.
#include "db/DataNotices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// A control that hears one field of some records, or every field (-1), and may do something
// to the others when it hears.
struct FieldControl : db::DataListener {
  FieldControl(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void Hear(int fieldNo, const db::NoticeRecords& of) { HearOnlyField(fieldNo, of); }
  void DataChanged(int fieldNo) override {
    log.push_back(name + ":" + std::to_string(fieldNo));
    if (then) std::exchange(then, nullptr)();
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> then;  // run once, after the log entry
};

// Many controls on one set of notices, each of one field of the records but two of every
// field: a field notice reaches those of its field and those of every field, in their order,
// also when controls come, go or change their field while it is told, and again after.
TEST(DataNotices, AFieldNoticeAmongManyControlsReachesThoseOfItsFieldInTheirOrder) {
  const int shown = 0, other = 0;  // what the records are known by
  const db::NoticeRecords records{&shown, 7};
  const db::NoticeRecords others{&other, 7};
  struct Round {
    int field;
    db::NoticeRecords of;
  };
  struct FieldCase {
    const char* name;
    std::function<void(std::vector<std::unique_ptr<FieldControl>>&, db::DataNotices&, FieldControl& late)> before;
    std::vector<Round> rounds;
    std::vector<std::string> expected;
  };
  // c0..c9 hear field k % 5, except c3 and c7, which hear every field.
  const std::vector<FieldCase> cases = {
      {"one notice", nullptr, {{2, records}}, {"c2:2", "c3:2", "c7:2"}},
      {"the same notice twice", nullptr, {{4, records}, {4, records}}, {"c3:4", "c4:4", "c7:4", "c9:4", "c3:4", "c4:4", "c7:4", "c9:4"}},
      {"other records", nullptr, {{1, others}}, {"c0:1", "c1:1", "c2:1", "c3:1", "c4:1", "c5:1", "c6:1", "c7:1", "c8:1", "c9:1"}},
      {"a control changes its field between two notices",
       [records](auto& c, auto&, auto&) { c[2]->then = [&c, records] { c[0]->Hear(2, records); }; },
       {{2, records}, {2, records}},
       {"c2:2", "c3:2", "c7:2", "c0:2", "c2:2", "c3:2", "c7:2"}},
      {"an earlier control gives a later one the notice's field",
       [records](auto& c, auto&, auto&) { c[2]->then = [&c, records] { c[8]->Hear(2, records); }; },
       {{2, records}},
       {"c2:2", "c3:2", "c7:2", "c8:2"}},
      {"an earlier control takes a later one's field away",
       [records](auto& c, auto&, auto&) { c[3]->then = [&c, records] { c[7]->Hear(4, records); }; },
       {{2, records}, {4, records}},
       {"c2:2", "c3:2", "c3:4", "c4:4", "c7:4", "c9:4"}},
      {"an earlier control removes a later one",
       [](auto& c, auto& notices, auto&) { c[3]->then = [&c, &notices] { notices.Remove(c[7].get()); }; },
       {{2, records}, {2, records}},
       {"c2:2", "c3:2", "c2:2", "c3:2"}},
      {"a control added during a notice hears the next",
       [](auto& c, auto& notices, auto& late) { c[2]->then = [&notices, &late] { notices.Add(&late); }; },
       {{2, records}, {2, records}},
       {"c2:2", "c3:2", "c7:2", "c2:2", "c3:2", "c7:2", "late:2"}},
      {"controls held back", [](auto&, auto& notices, auto&) { notices.DisableControls(); }, {{2, records}}, {}},
      {"a whole-record notice", nullptr, {{-1, records}},
       {"c0:-1", "c1:-1", "c2:-1", "c3:-1", "c4:-1", "c5:-1", "c6:-1", "c7:-1", "c8:-1", "c9:-1"}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FieldControl>> controls;
    FieldControl late("late", log);
    db::DataNotices notices;  // goes first: its listeners are still there
    late.Hear(2, records);
    for (int k = 0; k < 10; ++k) {
      controls.push_back(std::make_unique<FieldControl>("c" + std::to_string(k), log));
      if (k != 3 && k != 7) controls.back()->Hear(k % 5, records);
      notices.Add(controls.back().get());
    }
    if (c.before) c.before(controls, notices, late);
    for (const Round& round : c.rounds) notices.DataChanged(round.field, round.of);
    EXPECT_EQ(log, c.expected);
  }
}
