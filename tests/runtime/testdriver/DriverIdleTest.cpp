// The driver's turns at idle time: one step each, and a wait lets the loop wait once.
#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
