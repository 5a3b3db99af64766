// The driver's turns at idle time: one step each, a wait lets the loop wait once, and a
// wait for a variable lets it wait until the variable reads its value.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/ServiceTable.h"
#include "testdriver/TestDriver.h"

namespace {

TEST(DriverIdle, OneStepPerIdleAndWaitLetsTheLoopWaitOnce) {
  std::ostringstream transcript;
  kv::TestDriver driver(kv::ParseTestScript("answer input a\nwait\nanswer input b\n"), transcript);
  std::vector<bool> waits;
  for (int i = 0; i < 4; ++i) {
    bool done = true;
    driver.OnIdle(done);
    waits.push_back(done);
  }
  // answer, wait, (the loop waits), answer: the answers are queued in order.
  EXPECT_EQ(waits, (std::vector<bool>{false, false, true, false}));
  const vcl::ModalDialogRequest request;
  EXPECT_EQ(driver.TakeInputAnswer(request), std::optional<vcl::ModalDialogAnswer>("a"));
  EXPECT_EQ(driver.TakeInputAnswer(request), std::optional<vcl::ModalDialogAnswer>("b"));
  EXPECT_EQ(driver.TakeInputAnswer(request), std::nullopt);
  EXPECT_FALSE(driver.Failed());
  EXPECT_EQ(transcript.str(), "");
}

std::string changes = "0";

TEST(DriverIdle, WaitForAVariableHoldsTheNextStepUntilItReadsTheValue) {
  kv4::ServiceTable& bodies = kv::ServiceBodies();
  const auto saved = bodies.GetCharField;
  bodies.GetCharField = [](const char* name) -> const char* {
    return std::string(name) == "v_geaendert" ? changes.c_str() : nullptr;
  };
  std::ostringstream transcript;
  kv::TestDriver driver(kv::ParseTestScript("wait var v_geaendert 2\nanswer input a\n"), transcript);
  const auto idle = [&] {
    bool done = true;
    driver.OnIdle(done);
    return done;
  };
  EXPECT_FALSE(idle());  // the wait itself
  EXPECT_TRUE(idle());   // "0": the loop waits for more messages
  changes = "1";
  EXPECT_TRUE(idle());
  changes = "2";
  EXPECT_FALSE(idle());  // now the answer is queued
  const vcl::ModalDialogRequest request;
  EXPECT_EQ(driver.TakeInputAnswer(request), std::optional<vcl::ModalDialogAnswer>("a"));
  EXPECT_FALSE(driver.Failed());
  bodies.GetCharField = saved;
}

}  // namespace
