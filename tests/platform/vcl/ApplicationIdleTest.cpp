// The application's idle hook, on which the scripted test driver runs: pending messages
// first, then the hook, and no waiting when the hook has more to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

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

}  // namespace
