// A form's window gaining and losing activation raises its OnActivate and OnDeactivate,
// on real windows (QT_QPA_PLATFORM=offscreen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// Two shown forms that log what they are told, each line "<form> <event>".
class FormActivation : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto [form, name] : {std::pair{&first, "Kunden"}, std::pair{&second, "Artikel"}}) {
      form->SetName(name);
      form->SetBounds(10, 10, 200, 100);
      const std::string who = name;
      form->OnActivate() = TNotifyEvent([this, who](TObject*) { log.push_back(who + " aktiviert"); });
      form->OnDeactivate() = TNotifyEvent([this, who](TObject*) { log.push_back(who + " deaktiviert"); });
      form->Show();
    }
    ActivateWindow(first);
    log.clear();
  }

  TForm first{nullptr};
  TForm second{nullptr};
  std::vector<std::string> log;
};

TEST_F(FormActivation, ActivatingAnotherWindowDeactivatesTheActiveOneFirst) {
  ActivateWindow(second);
  EXPECT_EQ(log, (std::vector<std::string>{"Kunden deaktiviert", "Artikel aktiviert"}));
  log.clear();
  ActivateWindow(first);
  EXPECT_EQ(log, (std::vector<std::string>{"Artikel deaktiviert", "Kunden aktiviert"}));
}

TEST_F(FormActivation, TheActiveWindowActivatedAgainRaisesNothing) {
  ActivateWindow(first);
  EXPECT_TRUE(log.empty()) << log.front();
}

// Hiding the active form takes its activation: it hears OnDeactivate.
TEST_F(FormActivation, HidingTheActiveFormDeactivatesIt) {
  first.Hide();
  Application().ProcessMessages();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Kunden deaktiviert");
}

// A form being destroyed hears nothing more, although its window loses activation.
TEST_F(FormActivation, AFormBeingFreedIsNotToldItLostActivation) {
  {
    TForm third(nullptr);
    third.SetName("Lager");
    third.OnDeactivate() = TNotifyEvent([this](TObject*) { log.push_back("Lager deaktiviert"); });
    third.Show();
    ActivateWindow(third);
    log.clear();
  }
  Application().ProcessMessages();
  for (const std::string& line : log) EXPECT_NE(line, "Lager deaktiviert");
}

}  // namespace
