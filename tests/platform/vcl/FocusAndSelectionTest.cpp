// Entering and leaving controls as the focus moves on the real widgets, the form's active
// control that follows it, a failing exit that keeps the focus, the edit's selection and the
// text a masked edit shows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/EditMask.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

class RefusingEdit : public TEdit {
public:
  using TEdit::TEdit;
  bool refuse = false;
  void DoExit() override {
    if (refuse) throw std::runtime_error("abgelehnt");
    TEdit::DoExit();
  }
};

class FocusEvents : public ::testing::Test {
protected:
  void SetUp() override {
    first = Edit<RefusingEdit>("Erstes");
    second = Edit<TEdit>("Zweites");
    second->SetTop(30);
    Application().SetExceptionBox(
        [this](const std::string&, const std::string& message) { log.push_back("Fehler " + message); });
    form.Show();
    Application().ProcessMessages();
  }
  void TearDown() override { Application().SetExceptionBox(nullptr); }
  template <class E>
  E* Edit(const char* name) {
    auto* edit = new E(&form);
    edit->SetName(name);
    edit->SetParent(&form);
    edit->OnEnter() = TNotifyEvent([this, name](TObject*) { log.push_back(std::string("Enter ") + name); });
    edit->OnExit() = TNotifyEvent([this, name](TObject*) { log.push_back(std::string("Exit ") + name); });
    return edit;
  }

  TForm form{nullptr};
  RefusingEdit* first = nullptr;
  TEdit* second = nullptr;
  std::vector<std::string> log;
};

TEST_F(FocusEvents, TabLeavesOneFieldAndEntersTheNext) {
  first->SetFocus();
  ASSERT_TRUE(first->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"Enter Erstes"}));
  PressKey(*first, 0x09);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"Enter Erstes", "Exit Erstes", "Enter Zweites"}));
}

// The form's ActiveControl is where the user is, not only where the program put it; a failing
// exit leaves it on the refusing control.
TEST_F(FocusEvents, TheActiveControlFollowsTheFocus) {
  form.SetActiveControl(first);
  ASSERT_TRUE(first->Focused());
  PressKey(*first, 0x09);
  EXPECT_EQ(form.ActiveControl(), second);
  first->SetFocus();
  EXPECT_EQ(form.ActiveControl(), first);
  first->refuse = true;
  PressKey(*first, 0x09);
  EXPECT_EQ(form.ActiveControl(), first);
  first->refuse = false;
  second->SetFocus();
  EXPECT_EQ(form.ActiveControl(), second);
  delete second;  // a control that took the focus is forgotten with it
  second = nullptr;
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

TEST_F(FocusEvents, AFailingExitKeepsTheFocusWithoutEnteringAgain) {
  first->SetFocus();
  first->refuse = true;
  PressKey(*first, 0x09);
  EXPECT_TRUE(first->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"Enter Erstes", "Fehler abgelehnt"}));
  first->refuse = false;
  second->SetFocus();
  EXPECT_EQ(log.back(), "Enter Zweites");
  EXPECT_EQ(log[log.size() - 2], "Exit Erstes");
}

TEST(EditSelection, FollowsTheWidgetAndIsClampedToTheText) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  form.Show();
  TypeIntoWidget(*edit, "Dezember");
  EXPECT_EQ(edit->SelStart(), 8);  // the caret after the typed text
  EXPECT_EQ(edit->SelLength(), 0);
  edit->SetSelStart(2);
  edit->SetSelLength(3);
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 3);
  TypeIntoWidget(*edit, "Mai");  // replaces everything, caret at the end
  EXPECT_EQ(edit->SelStart(), 3);
  edit->SetSelStart(40);
  EXPECT_EQ(edit->SelStart(), 3);
  edit->SetSelStart(0);
  edit->SetSelLength(10);
  EXPECT_EQ(edit->SelLength(), 3);

  TEdit bare(nullptr);  // without a widget the values are kept and clamped the same way
  bare.SetText("abc");
  bare.SetSelStart(1);
  bare.SetSelLength(5);
  EXPECT_EQ(bare.SelLength(), 2);
  bare.SetText("a");
  EXPECT_EQ(bare.SelStart(), 1);
  EXPECT_EQ(bare.SelLength(), 0);
}

TEST(EditSelection, EditTextShowsTheLiteralsTheTextLeavesOut) {
  struct Row {
    const char* mask;
    const char* text;
    const char* shown;
  } rows[] = {
      {"!99/99/0000;0;_", "24122026", "24.12.2026"},
      {"!99/99/0000;1;_", "24.12.2026", "24.12.2026"},
      {"00000;0;_", "803  ", "803__"},
      {">LL-000;0;*", "AB1", "AB-1**"},
      {"", "frei", "frei"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ShownText(r.mask, r.text), r.shown) << r.mask;
    EXPECT_EQ(MaskedText(r.mask, ShownText(r.mask, r.text)).substr(0, std::string(r.text).size()), r.text) << r.mask;
  }
  TEdit edit(nullptr);
  edit.SetEditMask("!99/99/0000;0;_");
  edit.SetEditText("01.02.2003");
  EXPECT_EQ(edit.Text(), "01022003");
  EXPECT_EQ(edit.EditText(), "01.02.2003");
}

// The number of pixels in which the two controls' pictures in the form differ.
int EditPixelsDiffering(TForm& form, const TControl& a, const TControl& b) {
  auto picture = CaptureWindowBitmap(form, Rect(0, 0, form.ClientWidth(), form.ClientHeight()));
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (picture->Canvas()->Pixel(a.Left() + x, a.Top() + y) != picture->Canvas()->Pixel(b.Left() + x, b.Top() + y))
        ++differing;
  return differing;
}

// An edit without the focus, shown or hidden, takes program texts when the event loop runs;
// what the program reads back (text, caret) is the same at once, and the widget shows the
// last text, a hidden one once it is shown again.
TEST(EditSelection, AnEditWithoutTheFocusShowsTheLastTextTheProgramSet) {
  struct Step {
    const char* text;  // set by the program; null: none
    int selStart;      // then set by the program; -1: none
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    const char* shown;
    int caret;  // SelStart before the event loop and after it
  };
  const Row rows[] = {
      {"one text", {{"Koeln", -1}}, "Koeln", 5},
      {"filled and emptied", {{"Neu 1", -1}, {"", -1}}, "", 0},
      {"back to the shown text", {{"Anfang", -1}, {"Mitte", -1}, {"Anfang", -1}}, "Anfang", 6},
      {"caret set after the text", {{"Hauptstrasse", 4}}, "Hauptstrasse", 4},
      {"caret, then a shorter text", {{"Hauptstrasse", 9}, {"Weg", -1}}, "Weg", 3},
  };
  enum class Shown { Always, HiddenThenShown, ShownBeforeTheLoop };
  for (const Shown where : {Shown::Always, Shown::HiddenThenShown, Shown::ShownBeforeTheLoop}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.name) + ", Fall " + std::to_string(static_cast<int>(where)));
      TForm form(nullptr);
      auto* other = new TEdit(&form);
      other->SetParent(&form);
      auto* edit = new TEdit(&form);
      edit->SetParent(&form);
      edit->SetTop(30);
      edit->SetText("Anfang");
      // What the edit must look like in the end: one that was given the text at once.
      auto* same = new TEdit(&form);
      same->SetParent(&form);
      same->SetTop(60);
      same->SetText(r.shown);
      form.Show();
      other->SetFocus();
      Application().ProcessMessages();
      if (where != Shown::Always) {
        edit->SetVisible(false);
        Application().ProcessMessages();
      }
      for (const Step& step : r.steps) {
        if (step.text) edit->SetText(step.text);
        if (step.selStart >= 0) edit->SetSelStart(step.selStart);
      }
      EXPECT_EQ(edit->Text(), r.shown);
      EXPECT_EQ(edit->SelStart(), r.caret);
      if (where == Shown::ShownBeforeTheLoop) edit->SetVisible(true);
      Application().ProcessMessages();
      if (where == Shown::HiddenThenShown) {
        edit->SetVisible(true);
        Application().ProcessMessages();
      }
      // Looked at before the probe, which would take a waiting text itself.
      EXPECT_EQ(EditPixelsDiffering(form, *edit, *same), 0);
      EXPECT_EQ(ProbeWidget(*edit).text, r.shown);
      EXPECT_EQ(edit->SelStart(), r.caret);
      EXPECT_EQ(edit->SelLength(), 0);
      EXPECT_EQ(other->Focused(), true);
    }
  }
}

// The edit the user types in has the program's text before the typing.
TEST(EditSelection, TypingFollowsTheTextTheProgramSet) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  form.Show();
  Application().ProcessMessages();
  edit->SetText("alt");
  TypeIntoWidget(*edit, "neu");
  EXPECT_EQ(edit->Text(), "neu");
  EXPECT_EQ(ProbeWidget(*edit).text, "neu");
  EXPECT_EQ(edit->SelStart(), 3);
}

}  // namespace
