// The application's idle hook, on which the scripted test driver runs: pending messages
// first, then the hook, and no waiting when the hook has more to do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/LaterCalls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

TEST(ApplicationIdle, HookRunsAfterThePendingMessagesAndKeepsTheLoopFromWaiting) {
  std::vector<std::string> seen;
  Application().SetOnMessage([&](std::uint32_t m, std::intptr_t, std::intptr_t, bool& handled) {
    seen.push_back("message " + std::to_string(m));
    handled = true;
  });
  Application().SetOnIdle([&](bool& done) {
    seen.push_back("idle");
    done = false;
  });
  Application().PostMessage(4711, 0, 0);
  Application().PostMessage(4712, 0, 0);
  Application().HandleMessage();
  // Nothing is pending now: with done cleared the call returns instead of waiting.
  Application().HandleMessage();
  Application().SetOnIdle(nullptr);
  Application().SetOnMessage(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"message 4711", "message 4712", "idle", "idle"}));
}

TEST(ApplicationIdle, ModalDialogHookAnswersOrLeavesTheDialogToShowItself) {
  EXPECT_EQ(AnswerModalDialog({"Eingabe", "Menge", "Wie viele?", "1"}), std::nullopt);
  SetModalDialogHook([](const ModalDialogRequest& r) {
    return std::optional<ModalDialogAnswer>(ModalDialogAnswer(r.kind + ":" + r.defaultAnswer));
  });
  EXPECT_EQ(AnswerModalDialog({"Eingabe", "Menge", "Wie viele?", "1"}),
            std::optional<ModalDialogAnswer>(ModalDialogAnswer("Eingabe:1")));
  SetModalDialogHook(nullptr);
  EXPECT_EQ(AnswerModalDialog({"Eingabe", "Menge", "Wie viele?", "1"}), std::nullopt);
}

// A handler that asks for its messages midway is painted once, at the end, unless it has run
// a frame's time (16 ms).
class MidwayPaint : public ::testing::Test {
protected:
  using Clock = std::chrono::steady_clock;
  void SetUp() override {
    form.SetBounds(0, 0, 200, 120);
    form.OnPaint() = TNotifyEvent([this](TObject*) { ++paints; });
    form.Show();
    Application().ProcessMessages();
    paints = 0;
  }
  TForm form{nullptr};
  int paints = 0;
};

TEST_F(MidwayPaint, APaintAskedForWithinAFrameWaitsForTheNextMessageProcessing) {
  const Clock::time_point before = Clock::now();
  Application().ProcessMessages();
  form.Invalidate();
  Application().ProcessMessagesMidway();
  const int midway = paints;
  if (Clock::now() - before >= std::chrono::milliseconds(15)) GTEST_SKIP() << "a frame passed before the check";
  EXPECT_EQ(midway, 0);
  // Held back, not lost: the next message processing paints it, once.
  Application().ProcessMessages();
  EXPECT_EQ(paints, 1);
  Application().ProcessMessages();
  EXPECT_EQ(paints, 1);
}

// A window the handler shows midway, as a notice while it works, paints with the held paints:
// hidden again before them it never paints; still shown, it paints once.
TEST_F(MidwayPaint, AWindowShownMidwayPaintsOnlyIfStillShownAfterwards) {
  TForm notice(nullptr);
  notice.SetBounds(220, 0, 160, 40);
  int noticePaints = 0;
  notice.OnPaint() = TNotifyEvent([&](TObject*) { ++noticePaints; });
  for (const bool hiddenAgain : {true, false}) {
    SCOPED_TRACE(hiddenAgain ? "hidden again" : "left shown");
    noticePaints = 0;
    const Clock::time_point before = Clock::now();
    Application().ProcessMessages();
    notice.Show();
    Application().ProcessMessagesMidway();
    const int midway = noticePaints;
    if (hiddenAgain) notice.Hide();
    if (Clock::now() - before >= std::chrono::milliseconds(15)) GTEST_SKIP() << "a frame passed before the check";
    EXPECT_EQ(midway, 0);
    Application().ProcessMessages();
    EXPECT_EQ(noticePaints, hiddenAgain ? 0 : 1);
    notice.Hide();
    Application().ProcessMessages();
  }
}

TEST_F(MidwayPaint, AHandlerThatRanAFramePaintsMidway) {
  Application().ProcessMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  form.Invalidate();
  Application().ProcessMessagesMidway();
  EXPECT_EQ(paints, 1);
}

// The handler's own message processing starts no frame: a long loop still shows progress.
TEST_F(MidwayPaint, ALongLoopPaintsFrameByFrame) {
  Application().ProcessMessages();
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::milliseconds(40)) {
    form.Invalidate();
    Application().ProcessMessagesMidway();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(paints, 1);
}

TEST_F(MidwayPaint, PostedMessagesRunMidwayAsTheyDoInProcessMessages) {
  std::vector<std::uint32_t> seen;
  Application().SetOnMessage([&](std::uint32_t m, std::intptr_t, std::intptr_t, bool& handled) {
    seen.push_back(m);
    handled = true;
  });
  Application().ProcessMessages();
  Application().PostMessage(4713, 0, 0);
  Application().ProcessMessagesMidway();
  Application().SetOnMessage(nullptr);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{4713}));
}

// Calls asked for before the next paint run together at the place of the first, in their
// order, before a later call posted between them; one asked for while they run waits for what
// was posted before it.
TEST(ApplicationIdle, CallsBeforePaintRunTogetherInTheirOrderAndOneAskedForMeanwhileAfterThePosted) {
  std::vector<std::string> seen;
  Application().ProcessMessages();
  ASSERT_TRUE(CallBeforePaint([&] {
    seen.push_back("first");
    CallLater([&] { seen.push_back("posted while they run"); });
    CallBeforePaint([&] { seen.push_back("asked for while they run"); });
  }));
  CallLater([&] { seen.push_back("later"); });
  CallBeforePaint([&] { seen.push_back("second"); });
  Application().ProcessMessages();
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "later", "posted while they run",
                                            "asked for while they run"}));
  // Run once: nothing is left to run again.
  Application().ProcessMessages();
  EXPECT_EQ(seen.size(), 5u);
}

// What only the next paint needs (an edit's text that a card empties and fills again) waits
// out a handler's midway message processing and runs once after it; a key the user presses
// midway meets the widgets as that paint would show them, so the held calls run before it.
TEST_F(MidwayPaint, ACallBeforePaintWaitsForTheEndOfTheMidwayProcessingUnlessInputComes) {
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  Application().ProcessMessages();
  for (const bool keyMidway : {false, true}) {
    SCOPED_TRACE(keyMidway ? "key pressed midway" : "no input");
    std::vector<std::string> seen;
    const Clock::time_point before = Clock::now();
    Application().ProcessMessages();
    ASSERT_TRUE(CallBeforePaint([&] { seen.push_back("before paint"); }));
    CallLater([&] {
      seen.push_back("later");
      if (keyMidway) PressKey(*edit, 'A');
      seen.push_back("later done");
    });
    Application().ProcessMessagesMidway();
    const std::vector<std::string> midway = seen;
    if (Clock::now() - before >= std::chrono::milliseconds(15)) GTEST_SKIP() << "a frame passed before the check";
    const std::vector<std::string> expected =
        keyMidway ? std::vector<std::string>{"later", "before paint", "later done"}
                  : std::vector<std::string>{"later", "later done"};
    EXPECT_EQ(midway, expected);
    Application().ProcessMessages();
    Application().ProcessMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"later", keyMidway ? "before paint" : "later done",
                                              keyMidway ? "later done" : "before paint"}));
  }
}

}  // namespace
