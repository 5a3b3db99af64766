// What the telnet GUI component reads off the screen text besides fields, against the fake
// AS/400: function-key legends of every shape on the button panel, menu options beside an
// input field, a frame definition; a screen without fields; a host window's field taking
// keys at its place; Hebrew fields and the keyboard layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/KeywordList.h"
#include "host/gui/GUIBtn.h"
#include "host/tngui/TnGUI.h"
#include "support/PumpUntil.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/ExtCtrls.h"
#include "vcl/KeyboardLayout.h"
#include "vcl/WidgetProbe.h"
#include "vcl/Screen.h"

namespace {

struct Session {
  kvtest::FakeHost host;
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TTnGUI* gui = new kv::TTnGUI(form.get());
  explicit Session(const std::string& script, const std::function<void(kv::TTnGUI&)>& setUp = {}) : host(script) {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
    form->SetBounds(0, 0, 900, 760);
    gui->SetHost("127.0.0.1");
    gui->SetPort(host.Port());
    if (setUp) setUp(*gui);
    form->Show();
    gui->SetConnected(true);
  }
  ~Session() {
    if (gui->Window() != nullptr) {
      gui->SetInputText("\x1b#13");
      kvtest::PumpUntil([&] { return gui->Window() == nullptr; }, std::chrono::seconds(20));
    }
    vcl::Application().ProcessMessages();
    vcl::Application().SetExceptionBox(nullptr);
  }
  bool Built(const std::string& name) {
    return kvtest::PumpUntil([&] { return form->FindComponent(name) != nullptr && !gui->Busy(); }, std::chrono::seconds(20));
  }
  template <typename T>
  std::vector<T*> All(const std::function<bool(T&)>& which = {}) const {
    std::vector<T*> found;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<T*>(form->Components(i)); c != nullptr && (!which || which(*c))) found.push_back(c);
    return found;
  }
};

// Rows 22 to 24: a legend after a non-display attribute; a legend with a blank, one after
// "P", one starting with "T" and a minus; two with equals signs. Row 5 two menu options,
// row 6 a number and a dot inside an input field; row 1 the text a frame is defined by.
const char* const kLegendScreen =
    "send 04 40 04 11 00 28 11 01 02 20 \"Kopf\" 11 05 02 20 \"   1. Eins   12. Zwoelf\""
    " 11 06 0A 1D 40 00 24 00 04 \"  3.\" 20"
    " 11 16 01 27 \"F9=Geheim\" 20 11 17 01 20 \"F5 Aktualisieren  PF6=Nein  T7-Text\""
    " 11 18 01 20 \"F3=Ende  F12=Zurueck\" 13 06 0B\n";

TEST(TnGUIRecognise, LegendsMenuOptionsAndFrames) {
  Session s(std::string(kLegendScreen) + "expect .. .. F1 *\nclose\n", [](kv::TTnGUI& gui) {
    gui.SetButtonLines("1 2 3");
    gui.SetBtnOnPanel(true);
    gui.SetShowMenueItems(true);
    gui.SubFiles()->Add("3;1;Kopf;2;3;20;6;faRot;1;clYellow");
  });
  ASSERT_TRUE(s.Built("Edit_10_5")) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  const int rh = gui.RowHeight();
  // The captions as made, last row first: blank and minus become "=", "PF6" and the hidden
  // legend make none.
  EXPECT_EQ(gui.FBtnInfo()->Text(), "F3=Ende\r\nF12=Zurueck\r\nF5=Aktualisieren\r\nT7=Text\r\n");
  auto* btnPanel = dynamic_cast<vcl::TPanel*>(s.form->FindComponent("_BtnPanel"));
  ASSERT_NE(btnPanel, nullptr);
  EXPECT_EQ(btnPanel->Height(), rh * 3 + 6);
  std::vector<kv::TGUIBtn*> buttons = s.All<kv::TGUIBtn>();
  ASSERT_EQ(buttons.size(), 4u);
  for (kv::TGUIBtn* b : buttons) EXPECT_EQ(b->Parent(), btnPanel) << b->Caption();
  EXPECT_EQ(buttons[0]->Top(), 1);
  EXPECT_EQ(buttons[2]->Top(), rh + 1);
  // Menu options 1 and 12 with their numbers shown; the "3." inside the field makes none.
  std::vector<vcl::TPanel*> markers = s.All<vcl::TPanel>([](vcl::TPanel& p) { return p.Tag() == -28; });
  ASSERT_EQ(markers.size(), 2u);
  auto* number = dynamic_cast<vcl::TLabel*>(markers[1]->Components(1));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Caption(), "12");
  EXPECT_EQ(number->Tag(), 12);
  // The frame around columns 2-20, rows 3-6: filled in the German colour's red, the heading
  // band yellow, a line under every row below the heading.
  vcl::TWinControl* panel = dynamic_cast<vcl::TWinControl*>(s.form->FindComponent("GUIPanel"));
  ASSERT_NE(panel, nullptr);
  const int cw = gui.CharWidth();
  std::vector<vcl::TPanel*> parts;
  for (int i = 0; i < panel->ComponentCount(); ++i)
    if (auto* p = dynamic_cast<vcl::TPanel*>(panel->Components(i)); p != nullptr && p->Tag() != -28) parts.push_back(p);
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(parts[0]->Color(), vcl::clRed);
  EXPECT_EQ(parts[0]->Left(), cw * 2 - 5);
  EXPECT_EQ(parts[0]->Top(), rh * 2 - 5);
  EXPECT_EQ(parts[0]->Width(), cw * 18 + 10);
  EXPECT_EQ(parts[0]->Height(), rh * 4 + 10);
  EXPECT_EQ(parts[1]->Color(), vcl::clGray);
  EXPECT_EQ(parts[3]->Color(), vcl::clYellow);
  EXPECT_EQ(parts[3]->Height(), rh);
  EXPECT_EQ(parts[4]->Top(), rh * 4);
  EXPECT_EQ(parts[4]->Height(), 1);
  EXPECT_EQ(gui.ScanX(), 3);  // the place tested last
  EXPECT_EQ(gui.ScanLen(), 4);
}

// No field, the host cursor at the start: a click at (1, 1) on the panel puts the caret there.
TEST(TnGUIRecognise, AScreenWithoutFieldsClicksItsFirstCell) {
  Session s("send 04 40 04 11 00 28 11 03 02 20 \"Nur Text\"\nexpect .. .. F1 *\nclose\n");
  ASSERT_TRUE(s.Built("Label_2_2")) << s.host.Failure();
  ASSERT_TRUE(kvtest::PumpUntil([&] {
    auto* caret = dynamic_cast<kv::TGUILabel*>(s.form->FindComponent("AS400Caret"));
    return caret != nullptr && caret->Visible() && caret->Hint() == "1,1";
  })) << s.host.Failure();
  auto* caret = dynamic_cast<kv::TGUILabel*>(s.form->FindComponent("AS400Caret"));
  EXPECT_EQ(caret->Parent(), s.form->FindComponent("GUIPanel"));
  EXPECT_EQ(caret->Left(), s.gui->CharWidth());
  EXPECT_EQ(caret->Top(), 0);
  EXPECT_EQ(s.gui->CursorX(), 1);
  EXPECT_EQ(s.gui->CursorY(), 1);
}

// A host window (origin column 5, row 5, 1-based) with a field and a red blinking text: Enter
// in its field goes to the host at the field's screen position; nothing blinks while it is open.
TEST(TnGUIRecognise, KeysInAHostWindow) {
  Session s(
      "send 04 40 04 11 00 28 11 05 05 15 00 16 D9 51 80 00 00 05 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99"
      " 11 07 08 1D 40 00 24 00 05 11 09 08 2A \"Rot\" 13 07 09\n"
      "expect 07 0B F1 *\nclose\n");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !s.All<kv::TGUIWindow>().empty() && !s.gui->Busy(); }, std::chrono::seconds(20)))
      << s.host.Failure();
  kv::TGUIWindow* window = s.All<kv::TGUIWindow>().front();
  auto* inside = dynamic_cast<kv::TGUIEdit*>(window->FindComponent("Edit_8_6"));
  ASSERT_NE(inside, nullptr);
  auto* red = dynamic_cast<kv::TGUILabel*>(window->FindComponent("Label_8_8"));
  ASSERT_NE(red, nullptr);
  const bool shown = red->Visible();
  s.gui->BlinkTick();
  EXPECT_EQ(red->Visible(), shown);
  // The cursor inside the window counts from its origin; the host gets the screen's.
  inside->SetText("AB");
  inside->SetSelStart(2);
  vcl::HookMessage m;
  m.kind = vcl::HookMessageKind::KeyDown;
  m.target = inside;
  m.key = 13;
  m.keyData = 1;
  bool handled = false;
  s.gui->HostMessage(m, handled);
  EXPECT_TRUE(handled);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return s.gui->Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(s.host.Failure(), "");
}

// A right-to-left host: entering a Hebrew field (empty) switches to the Hebrew layout and the
// right-to-left styles; any other field brings the earlier layout back.
TEST(TnGUIRecognise, HebrewFieldsSwitchTheKeyboardLayout) {
  Session s("send 04 40 04 11 00 28 11 03 02 1D 44 00 24 00 06 11 04 02 1D 40 00 24 00 06 13 03 03\n"
            "expect .. .. F1 *\nclose\n",
            [](kv::TTnGUI& gui) { gui.SetRTL(true); });
  ASSERT_TRUE(s.Built("Edit_2_3")) << s.host.Failure();
  auto* hebrew = dynamic_cast<kv::TGUIEdit*>(s.form->FindComponent("Edit_2_2"));
  auto* latin = dynamic_cast<kv::TGUIEdit*>(s.form->FindComponent("Edit_2_3"));
  ASSERT_NE(hebrew, nullptr);
  ASSERT_TRUE(hebrew->Hebrew());
  EXPECT_TRUE(s.gui->Display()->HebrewVisual);
  EXPECT_EQ(hebrew->Alignment(), kv::GUIEditAlignment::Right);
  latin->OnEnter()(latin);
  const std::uint32_t before = vcl::ActiveKeyboardLayout();
  EXPECT_NE(before, 0x040Du);
  hebrew->OnEnter()(hebrew);
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x040Du);
  EXPECT_EQ(hebrew->ExStyle(), 0x7200u);
  latin->OnEnter()(latin);
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), before);
  EXPECT_EQ(latin->ExStyle(), 0x200u);
}

}  // namespace

namespace {

template <typename F>
std::string RecogniseErrorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Two windows over a screen that was not cleared: the panel is replaced (enabled), the
// earlier one goes; a menu image that names nothing makes no difference.
TEST(TnGUIRecognise, TwoWindowsReplaceThePanel) {
  const std::string window =
      " 15 00 16 D9 51 80 00 00 03 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99";
  Session s("send 04 40 04 11 00 28 11 01 02 20 \"Liste\" 11 03 02 1D 40 00 24 00 05 13 03 03\n"
            "expect .. .. F1 *\n"
            "send 04 11 00 28 11 05 05" + window + " 11 06 08 1D 40 00 24 00 05 11 0C 05" + window +
                " 11 0D 08 1D 40 00 24 00 05 13 06 09\n"
                "expect .. .. F1 *\nclose\n",
            [](kv::TTnGUI& gui) { gui.SetMenuImageName("Gibtsnicht"); });
  ASSERT_TRUE(s.Built("Edit_2_2")) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  auto* first = s.form->FindComponent("GUIPanel");
  ASSERT_NE(first, nullptr);
  // Input that is no number, an escape without keys: the conversion error, nothing queued.
  gui.SetCursorX(3);
  gui.SetCursorY(3);
  EXPECT_NE(RecogniseErrorOf([&] { gui.SetInputBuffer("\x1b#zwoelf"); }), "");
  EXPECT_NE(RecogniseErrorOf([&] { gui.SetInputTextXY("drei 3 x"); }), "");
  EXPECT_EQ(gui.Display()->TypeAheadCount, 0);
  // Junk in NoGUILines is kept as tokens that name no row.
  gui.SetNoGUILines("x, 2;;");
  gui.SetNoGUILines("");
  gui.SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return s.All<kv::TGUIWindow>().size() == 2 && !gui.Busy(); }, std::chrono::seconds(20)))
      << s.host.Failure();
  auto* panel = dynamic_cast<vcl::TWinControl*>(s.form->FindComponent("GUIPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel, first);
  EXPECT_TRUE(panel->Enabled());
  EXPECT_EQ(s.form->FindComponent("GUIPanelOld"), nullptr);
  // The screen's own field stays (the host did not clear it), now on the new panel.
  auto* own = dynamic_cast<vcl::TControl*>(s.form->FindComponent("Edit_2_2"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Parent(), panel);
  std::vector<kv::TGUIWindow*> windows = s.All<kv::TGUIWindow>();
  EXPECT_NE(windows[0]->FindComponent("Edit_8_5"), nullptr);
  EXPECT_NE(windows[1]->FindComponent("Edit_8_12"), nullptr);
}

// Two fields at one place, on the panel and inside a host window: the later edit takes the
// name, the earlier one keeps none (and the build does not fail on the name).
TEST(TnGUIRecognise, TwoFieldsAtOnePlace) {
  Session s(
      "send 04 40 04 11 00 28 11 03 02 1D 40 00 24 00 05"
      " 11 05 05 15 00 16 D9 51 80 00 00 05 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99"
      " 11 07 08 1D 40 00 24 00 05 13 03 03\n"
      "expect .. .. F1 *\nclose\n");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return !s.All<kv::TGUIWindow>().empty() && !s.gui->Busy(); }, std::chrono::seconds(20)))
      << s.host.Failure();
  kv::TDSP5250& d = *s.gui->Display();
  ASSERT_EQ(d.FieldList.size(), 2u);
  d.NewField(2, 2, 0x20, 0x4000, 0, 5);
  d.NewField(6, 8, 0x20, 0x4000, 0, 5);
  d.HomeCol = 2;
  d.HomeRow = 2;
  s.gui->SetOrder("refresh");
  std::vector<kv::TGUIWindow*> windows = s.All<kv::TGUIWindow>();
  ASSERT_EQ(windows.size(), 1u);
  struct Case {
    const char* where;
    vcl::TComponent* owner;
    const char* name;
    std::size_t earlier, later;
  } cases[] = {{"panel", s.form.get(), "Edit_2_2", 0, 2}, {"window", windows[0], "Edit_8_6", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto* earlier = dynamic_cast<kv::TGUIEdit*>(d.FieldList[c.earlier]->FEdit);
    auto* later = dynamic_cast<kv::TGUIEdit*>(d.FieldList[c.later]->FEdit);
    ASSERT_NE(earlier, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(c.owner->FindComponent(c.name), later);
    EXPECT_EQ(earlier->Name(), "");
    EXPECT_EQ(earlier->Owner(), c.owner);
  }
}

// The host cursor inside a host window but on no field: a click posted to the window puts
// the caret there; the window stands over the panel of the first screen; cursor keys wrap
// within the window while it is the active form.
TEST(TnGUIRecognise, TheHostCursorInAWindowOffItsFields) {
  Session s(
      "send 04 40 04 11 00 28 11 05 05 15 00 16 D9 51 80 00 00 05 14 0D 10 00 00 00 00 C6 85 95 A2 A3 85 99"
      " 11 07 08 1D 40 00 24 00 05 11 09 08 2A \"Rot\" 13 09 0A\n"
      "expect .. .. F1 *\nclose\n");
  kv::TGUILabel* caret = nullptr;
  ASSERT_TRUE(kvtest::PumpUntil([&] {
    caret = dynamic_cast<kv::TGUILabel*>(s.form->FindComponent("AS400Caret"));
    return !s.All<kv::TGUIWindow>().empty() && !s.gui->Busy() && caret != nullptr && !caret->Hint().empty();
  }, std::chrono::seconds(20))) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  kv::TGUIWindow* window = s.All<kv::TGUIWindow>().front();
  const int cw = gui.CharWidth(), rh = gui.RowHeight();
  EXPECT_EQ(caret->Parent(), window);
  EXPECT_EQ(caret->Hint().substr(caret->Hint().find(',')), ",9");
  EXPECT_EQ(s.form->ActiveControl(), nullptr);
  auto* panel = dynamic_cast<vcl::TControl*>(s.form->FindComponent("GUIPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(window->Left(), s.form->Left() + panel->Left() + cw * window->HostX);
  EXPECT_EQ(window->Top(), s.form->Top() + panel->Top() + rh * (window->HostY - 1));
  vcl::ActivateWindow(*window);
  vcl::Application().ProcessMessages();
  ASSERT_EQ(vcl::Screen().ActiveForm(), window);
  const int last = window->HostWidth - 2;  // the window's last column, counted from X + 1
  auto key = [&](std::uint16_t k) {
    vcl::HookMessage m;
    m.kind = vcl::HookMessageKind::KeyDown;
    m.target = window;
    m.key = k;
    m.keyData = 1;
    bool handled = false;
    gui.HostMessage(m, handled);
    return handled;
  };
  gui.SetCursorX(window->HostX + 1 + last + 1);
  gui.SetCursorY(9);
  EXPECT_TRUE(key(39));
  EXPECT_EQ(gui.CursorX(), window->HostX + 2);
  EXPECT_EQ(gui.CursorY(), 9);
  EXPECT_EQ(caret->Parent(), window);
  EXPECT_TRUE(key(37));
  EXPECT_EQ(gui.CursorX(), window->HostX + 1 + last + 1);
  gui.SetCursorY(window->HostY + 1);
  EXPECT_TRUE(key(38));
  EXPECT_EQ(gui.CursorY(), window->HostY + window->HostHeight);
}

// A 132 x 27 screen of 500 texts, a field that crosses the right edge and a legend on the
// 27th row; a Lookup line with a column that is no number; a right-to-left menu whose
// numbers follow their dots.
TEST(TnGUIRecognise, AWideScreenOfFiveHundredTexts) {
  std::string screen = "send 04 20 00 04 11 00 28";
  for (int row = 2; row <= 26; ++row)
    for (int k = 0; k < 20; ++k) {
      char part[40];
      std::snprintf(part, sizeof part, " 11 %02X %02X 20 \"Tx\"", row, 2 + 6 * k);
      screen += part;
    }
  screen += " 11 1A 7F 1D 40 00 24 00 0A 11 1B 0A 20 \"F3=Ende\" 13 1A 80\n";
  Session s(screen + "expect .. .. F1 *\nclose\n", [](kv::TTnGUI& gui) { gui.SetButtonLines("1"); });
  ASSERT_TRUE(s.Built("Edit_127_25")) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  EXPECT_EQ(gui.ScreenWidth(), 132);
  // Every text a label (beside the runs of empty cells before the first attribute of a row).
  std::size_t texts = 0;
  for (const auto& l : gui.Display()->LabelList) texts += kv::tn5250::TrimBlanks(kv::HostTextToPc(l->Text)) == "Tx";
  EXPECT_EQ(texts, 500u);
  EXPECT_EQ(gui.Labels().size(), gui.Display()->LabelList.size());
  EXPECT_NE(s.form->FindComponent("Label_116_25"), nullptr);
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(s.form->FindComponent("Edit_127_25"))->Width(), gui.CharWidth() * 6);
  EXPECT_EQ(gui.FBtnInfo()->Text(), "F3=Ende\r\n");
  EXPECT_NE(s.form->FindComponent("Btn_" + std::to_string(gui.CharWidth() * 10) + "_27"), nullptr);
  gui.SetScanParams("3 26 2");
  EXPECT_EQ(gui.TextPart(), "Tx");
  gui.Lookup()->Add("3;2;Tx;zehn;5;KV;select 1;NAME");
  EXPECT_NE(RecogniseErrorOf([&] { gui.SetOrder("refresh"); }), "");
  EXPECT_FALSE(gui.Busy());
  gui.Lookup()->Delete(gui.Lookup()->Count() - 1);
}

TEST(TnGUIRecognise, ARightToLeftMenuWithNumbersAfterTheDots) {
  Session s("send 04 40 04 11 00 28 11 05 02 20 \"  .1  Eins   .12  Zwei\" 11 14 0B 1D 40 00 24 00 05 13 14 0C\n"
            "expect .. .. F1 *\nclose\n",
            [](kv::TTnGUI& gui) {
              gui.SetRTL(true);
              gui.SetMenuLines("5");
            });
  ASSERT_TRUE(s.Built("Edit_11_19")) << s.host.Failure();
  std::vector<vcl::TPanel*> markers = s.All<vcl::TPanel>([](vcl::TPanel& p) { return p.Tag() == -28; });
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->Hint(), "Auswahl:1");
  EXPECT_EQ(markers[1]->Hint(), "Auswahl:12");
  EXPECT_EQ(markers[0]->Left(), s.gui->CharWidth() * 6 - 1);  // the dot at index 4: after it
}

}  // namespace
