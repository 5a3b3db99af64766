// A control's hint is the tip its widget shows: set again to the hint it has, changed, emptied,
// and given before the control has a widget, for the kinds of control a card sets hints on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

struct Step {
  std::string hint;
  std::string shown;  // the widget's tip afterwards
};

// Each run starts on a new control of the form's and sets the hints in turn.
const std::vector<Step> kSteps = {
    {"Kundennummer", "Kundennummer"},  // a first hint
    {"Kundennummer", "Kundennummer"},  // the same again
    {"Auftragsnummer", "Auftragsnummer"},
    {"", ""},                          // emptied
    {"", ""},                          // empty again
    {"Kundennummer", "Kundennummer"},  // back to an earlier one
};

class ControlHint : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  std::unique_ptr<TForm> form;
};

TEST_F(ControlHint, TheWidgetShowsTheHintAfterEverySet) {
  const std::vector<std::pair<const char*, std::function<TControl*()>>> kinds = {
      {"Edit", [&] { return new TEdit(form.get()); }},
      {"Label", [&] { return new TLabel(form.get()); }},
      {"Button", [&] { return new TButton(form.get()); }},
      {"ComboBox", [&] { return new TComboBox(form.get()); }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    TControl* control = make();
    control->SetParent(form.get());
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
      SCOPED_TRACE("Schritt " + std::to_string(i));
      control->SetHint(kSteps[i].hint);
      EXPECT_EQ(control->Hint(), kSteps[i].hint);
      EXPECT_EQ(ProbeWidget(*control).hint, kSteps[i].shown);
    }
  }
}

// A hint given while the control has no parent, and so no widget, is the tip once it is shown;
// setting the same hint afterwards keeps it.
TEST_F(ControlHint, AHintGivenBeforeTheWidgetIsShownByIt) {
  auto* edit = new TEdit(form.get());
  edit->SetHint("Postleitzahl");
  edit->SetHint("Postleitzahl");
  edit->SetParent(form.get());
  EXPECT_EQ(ProbeWidget(*edit).hint, "Postleitzahl");
  edit->SetHint("Postleitzahl");
  EXPECT_EQ(ProbeWidget(*edit).hint, "Postleitzahl");
  edit->SetHint("Ort");
  EXPECT_EQ(ProbeWidget(*edit).hint, "Ort");
}

}  // namespace
