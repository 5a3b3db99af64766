// The telnet GUI component's panel under the user's hands, against the fake AS/400: clicks
// and cursor keys that move the host caret, overtype and insert typing (continued fields
// included), the full field that moves on or sends Enter, Backspace and Delete in a chain;
// the look of the edits and texts the build makes, NoGUILines, blinking, the language table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Ebcdic.h"
#include "core/KeywordList.h"
#include "host/gui/GUIBtn.h"
#include "host/tngui/TnGUI.h"
#include "support/PumpUntil.h"
#include "support/ScratchDir.h"
#include "support/fake5250/FakeHost.h"
#include "vcl/InputMessages.h"
#include "vcl/KeyboardLayout.h"

namespace {

// Row 1 a text; row 3 a field continued over two segments (columns 2-4 and 7-9, 0-based);
// row 5 a protected field holding "ABCDE"; rows 7 and 8 two plain fields, row 9 one that
// sends Enter when full; row 10 a field of 10 at column 75 (on into row 11); row 11 a
// protected non-display one at column 20; row 12 a red blinking underlined text, row 13 a reversed one, row 14 a red blinking
// field, row 24 a text. The host cursor in the first segment.
const char* const kInputScreen =
    "send 04 40 04 11 00 28 11 01 02 20 \"Kopf\""
    " 11 03 02 1D 40 00 86 01 24 00 03 11 03 07 1D 40 00 86 02 24 00 03"
    " 11 05 02 1D 60 00 20 00 05 \"ABCDE\" 20"
    " 11 07 02 1D 40 00 24 00 02 11 08 02 1D 40 00 24 00 04 11 09 02 1D 40 80 24 00 02"
    " 11 0A 4B 1D 40 00 24 00 0A 11 0B 14 1D 60 00 27 00 04"
    " 11 0C 02 2E \"Blinkt\" 20 11 0D 02 21 \"Invers\" 20 11 0E 02 1D 40 00 2A 00 03 20"
    " 11 18 02 20 \"Fusszeile\" 13 03 03\n";

struct InputSession {
  kvtest::FakeHost host;
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kv::TTnGUI* gui = new kv::TTnGUI(form.get());
  explicit InputSession(const std::string& script, const std::string& noGuiLines = "") : host(script) {
    vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
    form->SetBounds(0, 0, 900, 700);
    gui->SetHost("127.0.0.1");
    gui->SetPort(host.Port());
    gui->SetNoGUILines(noGuiLines);
    gui->Lookup()->Add("3;1;Kopf;10;5;KV;select NAME from KUNDEN;NAME");
    form->Show();
    gui->SetConnected(true);
  }
  ~InputSession() {
    vcl::Application().ProcessMessages();
    vcl::Application().SetExceptionBox(nullptr);
  }
  bool Built() {
    return kvtest::PumpUntil([&] { return Edit(2, 2) != nullptr && !gui->Busy(); }, std::chrono::seconds(20));
  }
  kv::TGUIEdit* Edit(int col, int row) const {
    return dynamic_cast<kv::TGUIEdit*>(form->FindComponent("Edit_" + std::to_string(col) + "_" + std::to_string(row)));
  }
  kv::TGUILabel* Label(int col, int row) const {
    return dynamic_cast<kv::TGUILabel*>(form->FindComponent("Label_" + std::to_string(col) + "_" + std::to_string(row)));
  }
  kv::TGUILabel* Caret() const { return dynamic_cast<kv::TGUILabel*>(form->FindComponent("AS400Caret")); }
  vcl::TWinControl* Panel() const { return dynamic_cast<vcl::TWinControl*>(form->FindComponent("GUIPanel")); }
  bool Send(vcl::HookMessageKind kind, vcl::TControl* target, std::uint16_t key, std::uint32_t data = 1) {
    vcl::HookMessage m;
    m.kind = kind;
    m.target = target;
    m.key = key;
    m.keyData = data;
    bool handled = false;
    gui->HostMessage(m, handled);
    return handled;
  }
  // A key as the user presses it: through the application's hook into the edit.
  void Press(kv::TGUIEdit* edit, std::uint16_t key) {
    vcl::PostKeyDown(*edit, key, 1);
    vcl::Application().ProcessMessages();
  }
};

TEST(TnGUIInput, ClicksAndCursorKeysMoveTheHostCaret) {
  InputSession s(std::string(kInputScreen) + "expect 05 04 F1 *\nclose\n");
  ASSERT_TRUE(s.Built()) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  const int cw = gui.CharWidth(), rh = gui.RowHeight();
  ASSERT_GT(cw, 0);
  vcl::TWinControl* panel = s.Panel();
  ASSERT_NE(panel, nullptr);
  // A click on the protected field's third cell: the caret label stands there, showing the
  // character under it, its position as hint.
  vcl::SendLeftButtonDown(*panel, cw * 5 + 2, rh * 4 + 3);
  kv::TGUILabel* caret = s.Caret();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->Visible());
  EXPECT_EQ(caret->Caption(), "C");
  EXPECT_EQ(caret->Hint(), "5,5");
  EXPECT_EQ(caret->Left(), cw * 5);
  EXPECT_EQ(caret->Top(), rh * 4);
  EXPECT_EQ(caret->Parent(), panel);
  EXPECT_EQ(gui.CursorX(), 5);
  EXPECT_EQ(gui.CursorY(), 5);
  EXPECT_EQ(s.form->ActiveControl(), nullptr);
  // A click in the top pixel row is the control's own.
  EXPECT_FALSE(s.Send(vcl::HookMessageKind::LeftButtonDown, panel, 0, 40));
  EXPECT_EQ(gui.CursorX(), 5);
  // Cursor Right on the last column goes on at column 0 of the same row; Left back again;
  // Up from the first row to the last one above the status line.
  gui.SetCursorX(80);
  gui.SetCursorY(2);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, panel, 39));
  EXPECT_EQ(gui.CursorX(), 1);
  EXPECT_EQ(gui.CursorY(), 2);
  EXPECT_EQ(caret->Left(), cw);
  EXPECT_EQ(caret->Hint(), "1,2");
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, panel, 37));
  EXPECT_EQ(gui.CursorX(), 80);
  gui.SetCursorY(1);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, panel, 38));
  EXPECT_EQ(gui.CursorY(), gui.Display()->Rows() - 1);
  // Down onto an input field: its edit takes over, the caret label goes.
  gui.SetCursorX(3);
  gui.SetCursorY(2);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, panel, 40));
  EXPECT_EQ(s.form->ActiveControl(), s.Edit(2, 2));
  EXPECT_FALSE(caret->Visible());
  // The edit that has the focus moves its own caret.
  EXPECT_FALSE(s.Send(vcl::HookMessageKind::KeyDown, s.Edit(2, 2), 39));
  // A double click on a screen text sends Enter at the cursor.
  gui.SetCursorX(4);
  gui.SetCursorY(5);
  s.Send(vcl::HookMessageKind::LeftButtonDblClick, s.Label(2, 0), 0);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(s.host.Failure(), "");
}

TEST(TnGUIInput, TypingOvertypeInsertAndContinuedFields) {
  InputSession s(std::string(kInputScreen) + "expect .. .. F1 *\nclose\n");
  ASSERT_TRUE(s.Built()) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  kv::TGUIEdit* first = s.Edit(2, 2);
  kv::TGUIEdit* second = s.Edit(7, 2);
  ASSERT_NE(second, nullptr);
  // Overtype: the typed character takes the place of the one under the caret.
  kv::TGUIEdit* plain = s.Edit(2, 6);
  kv::TGUIEdit* next = s.Edit(2, 7);
  ASSERT_NE(plain, nullptr);
  plain->SetText("12");
  plain->SetFocus();
  plain->SetSelStart(0);
  s.Press(plain, 'X');
  EXPECT_EQ(plain->Text(), "x2");
  EXPECT_EQ(plain->SelStart(), 1);
  // Full with the caret at its end: on to the next field.
  s.Press(plain, 'Y');
  EXPECT_EQ(plain->Text(), "xy");
  ASSERT_NE(s.form->ActiveControl(), nullptr);
  EXPECT_EQ(s.form->ActiveControl()->Name(), next->Name());
  // Insert toggles the mode.
  EXPECT_FALSE(gui.InsertMode());
  s.Send(vcl::HookMessageKind::KeyDown, first, 45);
  EXPECT_TRUE(gui.InsertMode());
  // Insert into a chain: the first segment gives its last character to the next one.
  first->SetText("ABC");
  second->SetText("DE");
  first->SetFocus();
  first->SetSelStart(1);
  s.Press(first, 'X');
  EXPECT_EQ(first->Text(), "AxB");
  EXPECT_EQ(second->Text(), "CDE");
  // The last segment full to its end: the character is refused, nothing moves.
  first->SetSelStart(1);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::Char, first, 'Z'));
  EXPECT_EQ(first->Text(), "AxB");
  EXPECT_EQ(second->Text(), "CDE");
  // Delete and Backspace pull the chain up.
  first->SetSelStart(1);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, first, 46));
  EXPECT_EQ(first->Text(), "ABC");
  EXPECT_EQ(second->Text(), "DE");
  first->SetSelStart(1);
  EXPECT_TRUE(s.Send(vcl::HookMessageKind::KeyDown, first, 8));
  EXPECT_EQ(first->Text(), "BCD");
  EXPECT_EQ(second->Text(), "E ");
  EXPECT_EQ(first->SelStart(), 0);
  s.Send(vcl::HookMessageKind::KeyDown, first, 45);
  EXPECT_FALSE(gui.InsertMode());
  // Keys typed while the host works are queued, 1024 at most; InputBuffer's too.
  gui.Display()->TypeAheadCount = 1024;
  gui.SetCursorX(3);
  gui.SetCursorY(3);
  gui.SetInputBuffer("\x1b#13");
  EXPECT_EQ(gui.Display()->TypeAheadCount, 1024);
  gui.Display()->TypeAheadCount = 0;
  // InputBuffer types at the cursor's field as the user would: a full field moves on and
  // the rest goes into the next one.
  gui.SetCursorX(3);
  gui.SetCursorY(8);
  next->SetText("");
  next->SetSelStart(0);
  gui.SetInputBuffer("1234");
  EXPECT_EQ(next->Text(), "1234");
  EXPECT_TRUE(next->Modified());
  ASSERT_NE(s.form->ActiveControl(), nullptr);
  EXPECT_EQ(s.form->ActiveControl()->Name(), "Edit_2_8");
  EXPECT_EQ(gui.Display()->TypeAheadCount, 0);
  // The field that sends Enter when full.
  kv::TGUIEdit* enter = s.Edit(2, 8);
  ASSERT_NE(enter, nullptr);
  ASSERT_TRUE(enter->AutoEnter());
  enter->SetFocus();
  enter->SetSelStart(0);
  s.Press(enter, '4');
  s.Press(enter, '2');
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
  EXPECT_EQ(s.host.Failure(), "");
}

TEST(TnGUIInput, TheLookOfTheBuiltScreen) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  InputSession s(std::string(kInputScreen) + "expect .. .. F1 *\nclose\n", "24");
  ASSERT_TRUE(s.Built()) << s.host.Failure();
  kv::TTnGUI& gui = *s.gui;
  const int cw = gui.CharWidth();
  // A field of 10 at column 75 of 80 ends at the right edge.
  kv::TGUIEdit* edge = s.Edit(75, 9);
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->Width(), cw * 6);
  // A protected non-display field: hidden, read-only, with "*".
  kv::TGUIEdit* hidden = s.Edit(20, 10);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(hidden->ReadOnly());
  EXPECT_EQ(hidden->PasswordChar(), '*');
  EXPECT_EQ(s.Edit(2, 4)->Color(), vcl::clBtnFace);
  // Red, blinking, underlined: the red entries and the underline.
  kv::TGUILabel* blink = s.Label(2, 11);
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->Font()->Color(), gui.GUIFonts()->Font(4)->Color());
  EXPECT_EQ(blink->Shadow(), gui.GUIShadows()->Shadow(4));
  EXPECT_TRUE(blink->Underline);
  EXPECT_TRUE(blink->Font()->Style().Contains(vcl::fsUnderline));
  // A reversed text is not transparent; a plain one takes the panel's colour.
  kv::TGUILabel* reversed = s.Label(2, 12);
  ASSERT_NE(reversed, nullptr);
  EXPECT_FALSE(reversed->Transparent());
  EXPECT_EQ(reversed->Color(), gui.GUIInversColors()->Color(2));
  EXPECT_TRUE(s.Label(2, 0)->Transparent());
  EXPECT_EQ(s.Label(2, 0)->Color(), s.Panel()->Color());
  // NoGUILines "24" hides the texts of row 24, and FieldInfo says so.
  kv::TGUILabel* foot = s.Label(2, 23);
  ASSERT_NE(foot, nullptr);
  EXPECT_FALSE(foot->Visible());
  bool found = false;
  vcl::TStrings* info = gui.FieldInfo();
  for (int i = 0; i < info->Count(); ++i)
    if (info->Get(i).rfind("3;24;", 0) == 0) {
      found = true;
      EXPECT_EQ(info->Get(i).substr(info->Get(i).size() - 11), ";NonDisplay");
    }
  EXPECT_TRUE(found);
  // The lookup line whose text stands on the screen: a button at its field, the optional
  // columns empty.
  kv::TLookupBtn* lookup = nullptr;
  for (int i = 0; i < s.form->ComponentCount() && lookup == nullptr; ++i) lookup = dynamic_cast<kv::TLookupBtn*>(s.form->Components(i));
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->LookupX, 10);
  EXPECT_EQ(lookup->ResultField, "NAME");
  EXPECT_EQ(lookup->KeySuffix, "");
  EXPECT_EQ(lookup->Width(), 2 * cw);
  EXPECT_EQ(lookup->Left(), cw * 10);
  // Blinking: the red blinking text comes and goes, the red blinking field turns red and back.
  kv::TGUIEdit* blinking = s.Edit(2, 13);
  ASSERT_NE(blinking, nullptr);
  const bool shown = blink->Visible();
  gui.BlinkTick();
  EXPECT_NE(blink->Visible(), shown);
  EXPECT_EQ(blinking->Color(), vcl::clRed);
  EXPECT_EQ(blinking->Font()->Color(), vcl::TColor(0x00FFFF));
  gui.BlinkTick();
  EXPECT_EQ(blink->Visible(), shown);
  EXPECT_EQ(blinking->Color(), vcl::clWindow);
  EXPECT_EQ(blinking->Font()->Color(), vcl::clBlack);
  // fontsfrombasefont: name and size of the base font in all four sets, colours kept.
  vcl::TFont base;
  base.SetName("Arial");
  base.SetSize(12);
  gui.SetBaseFont(&base);
  const vcl::TColor cyan = gui.GUIFonts()->Font(3)->Color();
  gui.SetOrder("FontsVonBasisFont");
  for (kv::TGUIFonts* set : {gui.GUIFonts(), gui.EditFonts(), gui.GUIInversFonts(), gui.EditInversFonts()}) {
    EXPECT_EQ(set->Font(3)->Name(), "Arial");
    EXPECT_EQ(set->Font(15)->Size(), 12);
  }
  EXPECT_EQ(gui.GUIFonts()->Font(3)->Color(), cyan);
  // API-only: no panel shown by name.
  gui.SetAPIOnly(true);
  EXPECT_EQ(gui.PanelName(), "KeinGUIPanel");
  gui.SetAPIOnly(false);
  EXPECT_EQ(gui.PanelName(), "GUIPanel");
  gui.SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui.Window() == nullptr; }, std::chrono::seconds(20))) << s.host.Failure();
}

// The language table replaces both translation tables from a file named as a Windows path
// (its spelling of the name need not match the disk's); a file of one record changes none.
TEST(TnGUIInput, LanguageTableBothOrNeither) {
  kvtest::ScratchDir dir;
  base::HostTable toAscii{}, toEbcdic{};
  for (int i = 0; i < 256; ++i) {
    toAscii[static_cast<std::size_t>(i)] = base::EbcdicToAsciiByte(static_cast<unsigned char>(i));
    toEbcdic[static_cast<std::size_t>(i)] = base::AsciiToEbcdicByte(static_cast<unsigned char>(i));
  }
  toAscii[0xD2] = 'Q';  // the host's "K" reads as "Q"
  {
    std::ofstream one(dir.Path() + "/eins.tbl", std::ios::binary);
    one.write(reinterpret_cast<const char*>(toAscii.data()), 256);
    std::ofstream two(dir.Path() + "/sprache.tbl", std::ios::binary);
    two.write(reinterpret_cast<const char*>(toAscii.data()), 256);
    two.write(reinterpret_cast<const char*>(toEbcdic.data()), 256);
  }
  struct Case {
    std::string file;
    std::string caption;
  } cases[] = {{"/eins.tbl", "Kopf"}, {"/fehlt.tbl", "Kopf"}, {"/SPRACHE.TBL", "Qopf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kvtest::FakeHost host("send 04 40 04 11 00 28 11 01 02 20 \"Kopf\" 13 01 01\nexpect .. .. F1 *\nclose\n");
    vcl::TForm form(nullptr);
    auto* gui = new kv::TTnGUI(&form);
    gui->SetHost("127.0.0.1");
    gui->SetPort(host.Port());
    gui->SetLangTbl(dir.Path() + c.file);
    form.Show();
    gui->SetConnected(true);
    ASSERT_TRUE(kvtest::PumpUntil([&] { return form.FindComponent("Label_2_0") != nullptr; }, std::chrono::seconds(20)))
        << host.Failure();
    ASSERT_TRUE(kvtest::PumpUntil([&] { return !gui->Busy(); }, std::chrono::seconds(20)));
    EXPECT_EQ(kv::tn5250::TrimBlanks(dynamic_cast<kv::TGUILabel*>(form.FindComponent("Label_2_0"))->Caption()), c.caption);
    base::ResetHostTables();
    gui->SetInputText("\x1b#13");
    ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->Window() == nullptr; }, std::chrono::seconds(20))) << host.Failure();
    vcl::Application().ProcessMessages();
  }
}

// A text of every attribute class on rows 2 to 11, a red and a reversed field, a legend row
// with a legend before any attribute, one after white and one after red blinking.
const char* const kClassScreen =
    "send 04 40 04 11 00 28 11 02 02 20 \"Gruen\" 20 11 03 02 21 \"GruenInv\" 20 11 04 02 22 \"Weiss\" 20"
    " 11 05 02 28 \"Rot\" 20 11 06 02 2A \"RotBlink\" 20 11 07 02 2B \"RotBlinkInv\" 20"
    " 11 08 02 30 \"Tuerkis\" 20 11 09 02 32 \"Gelb\" 20 11 0A 02 38 \"Pink\" 20 11 0B 02 3A \"Blau\" 20"
    " 11 0D 02 1D 40 00 28 00 04 11 0E 02 1D 40 00 25 00 04"
    " 11 18 05 \"F4=Suchen\" 22 \"F6=Neu\" 2A \"F7=Rot\" 20 13 0D 03\n";

std::vector<std::string> InfoColumns(const std::string& line) {
  std::vector<std::string> columns(1);
  for (char c : line) {
    if (c == ';') columns.emplace_back();
    else columns.back() += c;
  }
  return columns;
}

// The look of every attribute class: the texts' fonts, shadows and colours (red blinking
// takes the red entries, reversed ones the inverse sets), FieldInfo's colours, the host
// caret's font (the base font where no attribute is in force) and the legend buttons' font
// colours, green where no attribute came before the legend; TextPart over attributes.
TEST(TnGUIInput, TheFontsAndColoursOfEveryAttributeClass) {
  const auto base = vcl::TColor(0x123456), white = vcl::TColor(0x800080);
  kvtest::FakeHost host(std::string(kClassScreen) + "expect .. .. F1 *\nclose\n");
  vcl::Application().SetExceptionBox([](const std::string&, const std::string& m) { ADD_FAILURE() << m; });
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 900, 700);
  auto* gui = new kv::TTnGUI(&form);
  gui->SetHost("127.0.0.1");
  gui->SetPort(host.Port());
  gui->BaseFont()->SetColor(base);
  gui->GUIFonts()->Font(7)->SetColor(white);
  gui->SetButtonLines("1");
  gui->SetBtnUseGUIFont(true);
  form.Show();
  gui->SetConnected(true);
  ASSERT_TRUE(kvtest::PumpUntil([&] { return form.FindComponent("Edit_2_13") != nullptr && !gui->Busy(); },
                                std::chrono::seconds(20)))
      << host.Failure();
  kv::TGUIFonts& fonts = *gui->GUIFonts();
  kv::TGUIFonts& invers = *gui->GUIInversFonts();
  struct Case {
    int row;  // 0-based
    vcl::TColor font;
    int shadow;        // index into the shadow set, -1: the inverse set's
    bool transparent;  // reversed texts are not
    vcl::TColor colour;  // of a reversed text
    const char* info;    // FieldInfo's foreground and background
  } cases[] = {
      {1, fonts.Font(2)->Color(), 2, true, {}, "#008000;#FFFFFF"},
      {2, invers.Font(2)->Color(), -1, false, gui->GUIInversColors()->Color(2), "#FFFFFF;#008000"},
      {3, white, 7, true, {}, "#000000;#FFFFFF"},
      {4, fonts.Font(4)->Color(), 4, true, {}, "#FF0000;#FFFFFF"},
      {5, fonts.Font(4)->Color(), 4, true, {}, "#000000;#FFFFFF"},
      {6, invers.Font(4)->Color(), -1, false, gui->GUIInversColors()->Color(4), "#FFFFFF;#000000"},
      {7, fonts.Font(3)->Color(), 3, true, {}, "#00FFFF;#FFFFFF"},
      {8, fonts.Font(14)->Color(), 14, true, {}, "#FFFF00;#FFFFFF"},
      {9, fonts.Font(5)->Color(), 5, true, {}, "#FF00FF;#FFFFFF"},
      {10, fonts.Font(1)->Color(), 1, true, {}, "#0000FF;#FFFFFF"},
  };
  vcl::TStrings* info = gui->FieldInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto* label = dynamic_cast<kv::TGUILabel*>(form.FindComponent("Label_2_" + std::to_string(c.row)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font()->Color(), c.font);
    EXPECT_EQ(label->Font()->Name(), "Courier New");
    EXPECT_EQ(label->Shadow(), c.shadow >= 0 ? gui->GUIShadows()->Shadow(c.shadow) : gui->GUIInversShadows()->Shadow(c.row == 2 ? 2 : 4));
    EXPECT_EQ(label->Transparent(), c.transparent);
    if (!c.transparent) {
      EXPECT_EQ(label->Color(), c.colour);
    }
    std::string line;
    for (int i = 0; i < info->Count(); ++i)
      if (info->Get(i).rfind("3;" + std::to_string(c.row + 1) + ";", 0) == 0) line = info->Get(i);
    const std::vector<std::string> columns = InfoColumns(line);
    ASSERT_EQ(columns.size(), 12u) << line;
    EXPECT_EQ(columns[4], "T");
    EXPECT_EQ(columns[7] + ";" + columns[8], c.info);
  }
  // The edits by the same classes from the edit sets; a reversed one from the inverse sets.
  auto* redEdit = dynamic_cast<kv::TGUIEdit*>(form.FindComponent("Edit_2_12"));
  auto* reversedEdit = dynamic_cast<kv::TGUIEdit*>(form.FindComponent("Edit_2_13"));
  ASSERT_NE(redEdit, nullptr);
  ASSERT_NE(reversedEdit, nullptr);
  EXPECT_EQ(redEdit->Color(), gui->EditColors()->Color(4));
  EXPECT_EQ(redEdit->Font()->Color(), gui->EditFonts()->Font(4)->Color());
  EXPECT_EQ(reversedEdit->Color(), gui->EditInversColors()->Color(2));
  EXPECT_EQ(reversedEdit->Font()->Color(), gui->EditInversFonts()->Font(2)->Color());
  // The fields' colours in the other notation.
  const std::string red = info->Get(info->Count() - 2), reversed = info->Get(info->Count() - 1);
  EXPECT_EQ(InfoColumns(red)[7] + ";" + InfoColumns(red)[8], "rgb(255,0,0);rgb(255,255,255)");
  EXPECT_EQ(InfoColumns(reversed)[7] + ";" + InfoColumns(reversed)[8], "rgb(255,255,255);rgb(0,128,0)");
  // The host caret takes the look of the text under it, bold; the base font where no
  // attribute is in force.
  auto* panel = dynamic_cast<vcl::TWinControl*>(form.FindComponent("GUIPanel"));
  ASSERT_NE(panel, nullptr);
  const int cw = gui->CharWidth(), rh = gui->RowHeight();
  struct CaretCase {
    int col, row;
    const char* caption;
    vcl::TColor font;
  } carets[] = {{3, 5, "o", fonts.Font(4)->Color()}, {3, 2, "r", invers.Font(2)->Color()}, {3, 3, "e", white}, {0, 0, " ", base}};
  for (const CaretCase& c : carets) {
    SCOPED_TRACE(c.caption);
    vcl::SendLeftButtonDown(*panel, cw * (c.col + 1) + 2, rh * c.row + 3);
    auto* caret = dynamic_cast<kv::TGUILabel*>(form.FindComponent("AS400Caret"));
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->Hint(), std::to_string(c.col + 1) + "," + std::to_string(c.row + 1));
    EXPECT_EQ(caret->Caption(), c.caption);
    EXPECT_EQ(caret->Font()->Color(), c.font);
    EXPECT_TRUE(caret->Font()->Style().Contains(vcl::fsBold));
  }
  // The legends' buttons in the colour of the attribute before them; none yet: green.
  EXPECT_EQ(gui->FBtnInfo()->Text(), "F4=Suchen\r\nF6=Neu\r\nF7=Rot\r\n");
  std::vector<vcl::TColor> buttonFonts;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* b = dynamic_cast<kv::TGUIBtn*>(form.Components(i))) buttonFonts.push_back(b->Font()->Color());
  EXPECT_EQ(buttonFonts, (std::vector<vcl::TColor>{fonts.Font(2)->Color(), white, fonts.Font(4)->Color()}));
  // TextPart: an attribute position reads as a blank, or as its own character with
  // Attribute; lengths below 0 and places past the screen give what lies on it.
  gui->SetScanParams("2 2 3");
  EXPECT_EQ(gui->TextPart(), " Gr");
  gui->SetAttribute(true);
  EXPECT_EQ(gui->TextPart(), kv::HostTextToPc("\x20") + "Gr");
  gui->SetAttribute(false);
  struct PartCase {
    const char* params;
    std::size_t length;
  } parts[] = {{"3 2 -4", 0}, {"1 99 5", 0}, {"75 24 500", 7}, {"80 24 1", 1}};
  for (const PartCase& c : parts) EXPECT_EQ(gui->TextPart().size(), (gui->SetScanParams(c.params), c.length)) << c.params;
  gui->SetInputText("\x1b#13");
  ASSERT_TRUE(kvtest::PumpUntil([&] { return gui->Window() == nullptr; }, std::chrono::seconds(20))) << host.Failure();
  vcl::Application().ProcessMessages();
  vcl::Application().SetExceptionBox(nullptr);
}

}  // namespace
