#include "data/InputLoop.h"

#include "core/Finder.h"
#include "core/ServiceTable.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "support/FakeLayers.h"

#include <chrono>
#include <deque>

using datatest::ErrorText;

namespace {

constexpr std::uint16_t kTab = 9, kEnter = 13, kEscape = 27, kUp = 38, kCancel = 3;

struct Key {
  vcl::TEdit* field;
  std::uint16_t key;
  vcl::TShiftState shift;
  const char* text = nullptr;  // typed into the field before the key
};

// An input form "Eingabe" with the fields E_Name and E_Ort, found through the finder; the
// flags on the system form; keys delivered one by one from a timer, as a user would press
// them, each once its field is in input. Every script ends the loop with its own keys; only
// when that has not happened long after (a wrong step) the stop mark ends it, so that the
// test fails rather than hangs.
class InputLoop : public datatest::RecordFixture {
protected:
  kvtest::FakeLayers<> layers;
  void SetUp() override {
    RecordFixture::SetUp();
    kv::PlugVariableServices();
    kv::PlugInputService();
    kv::SetStopMark(false);
    Buffer<kv::TSpeicher>(sys, "SystemMemory", {"EingabeEnde;Wahrheit;0;Falsch"});
    finder = new kv::TFinder(nullptr);
    forms = new vcl::TForm(nullptr);
    finder->SetRoot(forms);
    kv::SetFinder(finder);
    form = new vcl::TForm(forms);
    form->SetName("Eingabe");
    name = Edit("E_Name");
    place = Edit("E_Ort");
    ok = new vcl::TBitBtn(form);
    ok->SetName("OK");
    ok->SetDefault(true);
    ok->SetCancel(true);
    layers.storeText = [this](vcl::TWinControl& f) {
      if (f.Text() == "falsch") throw std::runtime_error("ungültig");
      stored.push_back(f.Name() + "=" + f.Text());
    };
    layers.restoreText = [this](vcl::TWinControl& f) { restored.push_back(f.Name()); };
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { shown.push_back(m); });
    timer = new vcl::TTimer(nullptr);
    timer->SetInterval(5);
    timer->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject*) { Press(); }));
  }
  void TearDown() override {
    delete timer;
    vcl::Application().SetExceptionBox(nullptr);
    kv::SetFinder(nullptr);
    delete finder;
    delete forms;
    kv::SetStopMark(false);
    kv::SetPasswordMark(false);
    RecordFixture::TearDown();
  }
  vcl::TEdit* Edit(const char* n) {
    auto* e = new vcl::TEdit(form);
    e->SetName(n);
    e->SetParent(form);
    e->SetTabStop(true);
    return e;
  }
  void Press() {
    if (std::chrono::steady_clock::now() > giveUp) {
      kv::SetStopMark(true);
      return;
    }
    // A loaded machine may run more ticks before the loop looks again at what the last key
    // did; a person presses nothing more after the last key, nor after asking the loop to stop.
    if (keys.empty() || kv::StopMark()) return;
    Key k = keys.front();
    if (!k.field->OnKeyDown()) return;  // not yet in input: the key waits for the next tick
    keys.pop_front();
    passwordChars += k.field->PasswordChar() ? k.field->PasswordChar() : '-';
    tabStops += k.field->TabStop() ? 't' : '-';
    if (k.text) k.field->SetText(k.text);
    std::uint16_t key = k.key;
    k.field->KeyDown(key, k.shift);
  }
  void Run(const char* list, std::vector<Key> script) {
    keys.assign(script.begin(), script.end());
    giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    timer->SetEnabled(true);
    s.KVInput(list);
    timer->SetEnabled(false);
  }
  bool Ended() { return s.GetBoolField("EingabeEnde") != 0; }

  kvtest::CleanServices clean;
  const kv4::ServiceTable& s = kv::ServiceEntries();
  kv::TFinder* finder = nullptr;
  vcl::TForm* forms = nullptr;
  vcl::TForm* form = nullptr;
  vcl::TEdit *name = nullptr, *place = nullptr;
  vcl::TBitBtn* ok = nullptr;
  vcl::TTimer* timer = nullptr;
  std::deque<Key> keys;
  std::vector<std::string> stored, restored, shown;
  std::string passwordChars, tabStops;
  std::chrono::steady_clock::time_point giveUp;
};

TEST_F(InputLoop, EnterStoresAndMovesOnArrowsAndTabMoveEscapeEnds) {
  Run("Eingabe___E_Name, E_Ort", {{name, kEnter, {}, "Meier"},
                                  {place, kUp, {}},
                                  {name, kTab, {}},
                                  {place, kTab, {vcl::ssShift, vcl::ssCtrl}},  // back up
                                  {name, kEnter, {}, "Meyer"},
                                  {place, kEnter, {}, "Bonn"},                 // after the last: the first
                                  {name, kEscape, {}}});
  EXPECT_EQ(stored, (std::vector<std::string>{"E_Name=Meier", "E_Name=Meyer", "E_Ort=Bonn"}));
  EXPECT_EQ(restored, (std::vector<std::string>{"E_Name"}));
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(kv::StopMark());
  EXPECT_FALSE(kv::InputModeActive());
  EXPECT_EQ(tabStops, "-------");  // out of the tab order while in input
  EXPECT_TRUE(name->TabStop());    // and back in it afterwards
  EXPECT_FALSE(ok->Default());
  EXPECT_FALSE(ok->Cancel());
}

TEST_F(InputLoop, ARejectedTextIsShownAndTheFieldStaysInInput) {
  Run("E_Name,E_Ort", {{name, kEnter, {}, "falsch"}, {name, kEnter, {}, "richtig"}, {place, kEscape, {}}});
  EXPECT_EQ(shown, (std::vector<std::string>{"ungültig"}));
  EXPECT_EQ(stored, (std::vector<std::string>{"E_Name=richtig"}));
  EXPECT_TRUE(Ended());
}

TEST_F(InputLoop, TheLastCharacterOfAFullFieldEndsItAsEnter) {
  name->SetMaxLength(3);
  Run("E_Name,E_Ort", {{name, 'C', {}, "AB__"}, {place, 'X', {vcl::ssShift}, "ab"}, {place, kEscape, {}}});
  EXPECT_EQ(stored, (std::vector<std::string>{"E_Name=ABc"}));
  EXPECT_EQ(place->Text(), "ab");  // a field without maximum length only takes the key
}

TEST_F(InputLoop, CtrlBreakSetsTheStopMarkAndEndsTheLoop) {
  Run("E_Name", {{name, kCancel, {vcl::ssCtrl}}, {name, kEnter, {}, "nie"}});
  EXPECT_TRUE(kv::StopMark());
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_TRUE(stored.empty());
  EXPECT_FALSE(Ended());
}

TEST_F(InputLoop, ThePasswordMarkShowsStarsForOneLoopOnly) {
  kv::SetPasswordMark(true);
  Run("E_Name", {{name, kEscape, {}}});
  EXPECT_EQ(passwordChars, "*");
  EXPECT_EQ(name->PasswordChar(), '\0');
  EXPECT_FALSE(kv::PasswordMark());
}

TEST_F(InputLoop, AFieldThatDoesNotExistIsReportedAndTheMarksAreCleared) {
  kv::SetPasswordMark(true);
  EXPECT_EQ(ErrorText([&] { s.KVInput("E_Name,E_Fehlt"); }), "Dialogfeld E_FEHLT nicht gefunden");
  EXPECT_FALSE(kv::InputModeActive());
  EXPECT_FALSE(kv::PasswordMark());
}

}  // namespace
