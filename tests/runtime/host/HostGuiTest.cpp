// The host GUI controls offscreen: the label's text, shadow and caret, the buttons' states
// and groups, the choice groups' items and value codes (also as the 5250 display sends
// them), the palettes, the field edit's alignment, margins, Hebrew style and caret; and a
// picture of a panel of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/gui/GUIBtn.h"
#include "host/gui/GUIChoice.h"
#include "host/gui/GUIEdit.h"
#include "host/gui/GUILabel.h"
#include "host/gui/GUIPalettes.h"
#include "host/gui/GUIWin.h"
#include "host/tn5250/Screen.h"
#include "support/CapturedImage.h"
#include "support/ScratchDir.h"
#include "vcl/Forms.h"
#include "vcl/InputMessages.h"
#include "vcl/WidgetProbe.h"

namespace {

// Puts host controls on an offscreen form and checks them through their properties, simulated
// mouse messages and the pixels of a rendered picture. The fixture owns the form, Make hands every
// control to that form, and Shot paints it into a scratch file that is read back as an image.
// Further tests need no fixture: they cover the palettes, the scroll box and an edit bound to a
// 5250 screen. Where a control feeds a screen, the test catches the outgoing bytes in OnPutGet and
// compares them whole.
struct Panel : testing::Test {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  kvtest::ScratchDir dir;
  Panel() {
    form->SetBounds(0, 0, 400, 300);
  }
  // The form is both owner and parent, so it frees the control; tests keep only plain pointers.
  template <typename T>
  T* Make(const std::string& name, int left, int top, int width, int height) {
    auto* c = new T(form.get());
    c->SetName(name);
    c->SetParent(form.get());
    c->SetBounds(left, top, width, height);
    return c;
  }
  // Shows the form and lets pending messages run before rendering, so the controls have their
  // final state when painted. A failed rendering is reported here, even if the caller ignores the
  // image.
  kvtest::CapturedImage Shot(const std::string& file) {
    form->Show();
    vcl::Application().ProcessMessages();
    EXPECT_TRUE(vcl::RenderToPng(*form, dir.Path() + "/" + file));
    return kvtest::CapturedImage(dir.Path() + "/" + file);
  }
};

// Compares the three colour bytes one by one with a tolerance of 0x30, so slightly blended text
// pixels still count.
bool Near(vcl::TColor a, vcl::TColor b) {
  for (int shift : {0, 8, 16})
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 0x30) return false;
  return true;
}

// Right and bottom are exclusive; each match adds 1 through the bool result of Near.
int CountNear(kvtest::CapturedImage& shot, vcl::TColor colour, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += Near(shot.Pixel(x, y), colour);
  return n;
}

TEST_F(Panel, LabelTextShadowAndCaret) {
  auto* blank = Make<kv::TGUILabel>("leer", 0, 0, 60, 20);
  blank->SetCaption("   ");
  // Its caption is as blank as the one above, yet it is expected to paint; what sets it apart is
  // the name AS400Caret.
  auto* caret = Make<kv::TGUILabel>("AS400Caret", 70, 0, 20, 20);
  caret->SetCaption(" ");
  kv::TShadow shadow;
  shadow.SetColor(vcl::clRed);
  shadow.SetDepth(2);
  auto* shadowed = Make<kv::TGUILabel>("schatten", 0, 40, 200, 24);
  shadowed->Font()->SetSize(14);
  shadowed->SetCaption("Kunde");
  shadowed->SetShadow(&shadow);
  shadowed->Underline = true;
  auto* doubled = Make<kv::TGUILabel>("doppelt", 0, 80, 100, 20);
  doubled->SetCaption("A&&B");
  auto* single = Make<kv::TGUILabel>("einfach", 0, 110, 100, 20);
  single->SetCaption("A&B");
  kvtest::CapturedImage shot = Shot("labels.png");
  // A blank caption draws nothing: the form shows through; the caret is yellow.
  const vcl::TColor ground = shot.CommonColor(300, 200, 390, 290);
  EXPECT_EQ(shot.CommonColor(0, 0, 60, 20), ground);
  EXPECT_EQ(CountNear(shot, vcl::clBlack, 0, 0, 60, 20), 0);
  EXPECT_EQ(shot.CommonColor(70, 0, 90, 20), vcl::clYellow);
  // The shadow in its colour, and its underline below the text's.
  EXPECT_GT(CountNear(shot, vcl::clRed, 0, 40, 200, 64), 10);
  EXPECT_GT(CountNear(shot, vcl::clBlack, 0, 40, 200, 64), 10);
  // "&&" is drawn as one ampersand: the same pixels as the single one.
  bool same = true;
  // Both labels have the same size and left edge, so row 80 + y of one must equal row 110 + y of
  // the other; the loops stop at the first difference.
  for (int y = 0; y < 20 && same; ++y)
    for (int x = 0; x < 100 && same; ++x) same = shot.Pixel(x, 80 + y) == shot.Pixel(x, 110 + y);
  EXPECT_TRUE(same);
}

TEST_F(Panel, ButtonStatesAndGroups) {
  auto* alone = Make<kv::TGUIBtn>("allein", 0, 0, 60, 25);
  alone->SetDown(true);
  EXPECT_FALSE(alone->Down());  // outside a group a button never stays down
  auto* first = Make<kv::TGUIBtn>("erster", 0, 30, 60, 25);
  auto* second = Make<kv::TGUIBtn>("zweiter", 70, 30, 60, 25);
  // A shared group index other than 0 ties the two together: pressing one releases the other.
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  int clicks = 0;
  second->OnClick() = vcl::TNotifyEvent([&clicks](vcl::TObject*) { ++clicks; });
  form->Show();
  first->SetDown(true);
  EXPECT_TRUE(first->Down());
  vcl::SendLeftButtonDown(*second, 5, 5);
  // The button only looks pressed so far; Down and the click follow on release.
  EXPECT_EQ(second->State(), kv::TGUIBtnState::Down);
  vcl::SendLeftButtonUp(*second, 5, 5);
  EXPECT_TRUE(second->Down());
  EXPECT_FALSE(first->Down());
  EXPECT_EQ(clicks, 1);
  // Pressed again without AllowAllUp it stays down; released outside it does not click.
  vcl::SendLeftButtonDown(*second, 5, 5);
  vcl::SendLeftButtonUp(*second, 5, 5);
  EXPECT_TRUE(second->Down());
  // Exclusive is the resting state of a button that stays down, as opposed to Down while the mouse
  // holds it.
  EXPECT_EQ(second->State(), kv::TGUIBtnState::Exclusive);
  vcl::SendLeftButtonDown(*second, 5, 5);
  vcl::SendLeftButtonUp(*second, 500, 5);
  // The first two releases clicked, the second although Down did not change; the third, at x =
  // 500, did not.
  EXPECT_EQ(clicks, 2);
  // A caption wider than the button: the font shrinks, not below 6 points.
  auto* narrow = Make<kv::TGUIBtn>("eng", 0, 60, 40, 25);
  narrow->Font()->SetSize(10);
  narrow->SetCaption("Auftragsbestätigung");
  auto* wide = Make<kv::TGUIBtn>("breit", 50, 60, 120, 25);
  wide->Font()->SetSize(10);
  wide->SetCaption("OK");
  kvtest::CapturedImage shot = Shot("buttons.png");
  // The long caption does not fit into 40 pixels even at the lower limit, so it stops at 6, while
  // the short one keeps its 10 points.
  EXPECT_EQ(narrow->DrawnFontSize(), 6);
  EXPECT_EQ(wide->DrawnFontSize(), 10);
  EXPECT_GT(CountNear(shot, vcl::clBlack, 50, 60, 170, 85), 5);
}

TEST_F(Panel, ChoiceGroupsAndTheirCodes) {
  auto* radio = Make<kv::TGUIRadioGroup>("radio", 0, 0, 150, 100);
  radio->ItemHeight = 20;
  for (const char* item : {"A", "", "C"}) radio->Items()->Add(item);
  radio->SetSelectText("001");
  radio->BuildItems();
  std::vector<int> tags;
  for (int i = 0; i < radio->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<vcl::TRadioButton*>(radio->Components(i))) tags.push_back(b->Tag());
  // The empty item gets no button, but the tags keep the original item positions, hence 0 and 2.
  EXPECT_EQ(tags, (std::vector<int>{0, 2}));
  // The length is passed explicitly because the code starts with a zero byte, which would end a C
  // string.
  EXPECT_EQ(radio->SelectionCode(), std::string("\0\x22", 2));
  // One digit for each button made, not for each item: 001 over three items becomes 01 over two
  // buttons.
  EXPECT_EQ(radio->SelectText(), "01");
  auto* multi = Make<kv::TGUIMultiChoice>("mehr", 160, 0, 150, 100);
  multi->ItemHeight = 20;
  for (const char* item : {" Rot ", "Grün", "Blau"}) multi->Items()->Add(item);
  multi->SetSelectText("010");
  multi->BuildItems();
  // Unlike the radio group's two bytes, this is one byte per item: 0xF1 for a checked one and 0
  // for the others.
  EXPECT_EQ(multi->SelectionCode(), std::string("\0\xF1\0", 3));
  EXPECT_EQ(multi->SelectText(), "010");
  auto* empty = Make<kv::TGUIRadioGroup>("leer", 0, 110, 150, 40);
  // Without items or a selection the radio code is still two bytes long, both zero.
  EXPECT_EQ(empty->SelectionCode(), std::string(2, '\0'));
  // The labels of the items: the radio group's untrimmed, the check boxes' trimmed.
  std::vector<std::string> captions;
  for (int i = 0; i < multi->ComponentCount(); ++i)
    if (auto* l = dynamic_cast<kv::TGUILabel*>(multi->Components(i))) captions.push_back(l->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Rot", "Grün", "Blau"}));
  // The 5250 display sends a selection field's value from its control.
  kv::tn5250::Screen screen;
  std::string sent;
  // Copies the data at the moment the screen sends it, so the test can look at it afterwards.
  screen.OnPutGet = [&] { sent = screen.InboundData; };
  screen.StrucList.push_back(std::make_unique<kv::tn5250::TStrucField>(&screen, 4, 6, 10));
  auto selection = std::make_unique<kv::tn5250::TSelectionField>();
  selection->SelType = 0x12;
  selection->MultiChoice = multi;
  screen.StrucList.back()->SetSelection(std::move(selection));
  screen.SendAid(0xF1);
  // The cursor at 1,1 and the key F1 come first, then 0x11 with row 5 and column 8, then the three
  // bytes of the control's SelectionCode, zeros included: nine bytes in all.
  EXPECT_EQ(sent, std::string("\x01\x01\xF1\x11\x05\x08\0\xF1\0", 9));
  // Sending also stores the control's choice in the selection itself.
  EXPECT_EQ(screen.StrucList.back()->Selection()->States, "010");
  Shot("choices.png");
}

TEST(HostPalettes, ShadowsColoursAndFonts) {
  kv::TGUIShadows shadows;
  shadows.InitShadows(false);
  EXPECT_EQ(shadows.Shadow(15)->Color(), vcl::clSilver);
  shadows.InitShadows(true);
  EXPECT_EQ(shadows.Shadow(0)->Color(), vcl::clGray);
  EXPECT_EQ(shadows.Shadow(0)->Depth(), 0);
  kv::TShadow deep;
  deep.SetColor(vcl::clRed);
  deep.SetDepth(3);
  // Fetched before the change, to show that SetShadow keeps the same object and that pointers
  // handed out earlier see the new values.
  kv::TShadow* stored = shadows.Shadow(4);
  shadows.SetShadow(4, deep);
  EXPECT_EQ(shadows.Shadow(4), stored);  // the entry stays, its values are copied
  EXPECT_EQ(stored->Depth(), 3);
  kv::TGUIColors colours;
  EXPECT_EQ(colours.Color(14), vcl::clBlack);
  colours.SetColor(14, vcl::clYellow);
  EXPECT_EQ(colours.Color(14), vcl::clYellow);
  EXPECT_STREQ(kv::kHostColourNames[14], "Yellow");
  kv::TGUIFonts fonts;
  vcl::TFont courier;
  courier.SetName("Courier New");
  fonts.SetFont(3, courier);
  EXPECT_EQ(fonts.Font(3)->Name(), "Courier New");
}

TEST_F(Panel, EditAlignmentCaretAndHebrew) {
  // Nothing passes this label to the edits; they share only the form, and the edit that gains the
  // focus is expected to hide it.
  auto* caret = Make<kv::TGUILabel>("AS400Caret", 0, 0, 10, 16);
  auto* number = Make<kv::TGUIEdit>("Edit_10_5", 0, 30, 100, 21);
  number->SetAlignment(kv::GUIEditAlignment::Right);
  auto* other = Make<kv::TGUIEdit>("Edit_10_6", 0, 60, 100, 21);
  form->Show();
  // Another edit takes the focus first, so that number is certain to start without it. The message
  // loop then runs a few times to let the focus change arrive.
  other->SetFocus();
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  caret->Show();
  EXPECT_EQ(number->TextAlignment(), vcl::taRightJustify);  // without the focus: flush right
  number->SetFocus();
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  ASSERT_TRUE(number->Focused());
  EXPECT_EQ(number->TextAlignment(), vcl::taLeftJustify);  // with it: as the class library draws
  EXPECT_FALSE(caret->Visible());
  other->SetFocus();
  for (int i = 0; i < 3; ++i) vcl::Application().ProcessMessages();
  EXPECT_EQ(number->TextAlignment(), vcl::taRightJustify);
  auto* hebrew = Make<kv::TGUIEdit>("Edit_10_7", 0, 90, 100, 21);
  hebrew->SetAlignment(kv::GUIEditAlignment::Right);
  hebrew->SetHebrew(true);
  EXPECT_EQ(hebrew->ExStyle(), 0x7200u);
  EXPECT_TRUE(hebrew->RightToLeft());
  // In Hebrew style the same Right setting without the focus gives left justification, the
  // opposite of what number showed above.
  EXPECT_EQ(hebrew->TextAlignment(), vcl::taLeftJustify);
  // Margins and the start of the drawn text.
  struct Case {
    bool newStyle, border, ctl3d;
    int margin, system, font;
    kv::TextMarginsResult expected;
  };
  // With the new style the margin 3 is the base: no border adds nothing, a border adds 1 with
  // ctl3d and 2 without it, and the second value is that same addition. In the old style only a
  // bordered edit gets margins.
  const Case cases[] = {{true, false, true, 3, 16, 13, {3, 0}}, {true, true, true, 3, 16, 13, {4, 1}},
                        {true, true, false, 3, 16, 13, {5, 2}}, {false, true, true, 3, 16, 13, {3, 3}},
                        {false, false, true, 3, 16, 13, {0, 0}}};
  for (const Case& c : cases)
    EXPECT_EQ(kv::TextMargins(c.newStyle, c.border, c.ctl3d, c.margin, c.system, c.font), c.expected);
  // Right: 100 - 30 - 4 leaves 66, and one more pixel is kept free, giving 65. Centred ignores the
  // margin: (100 - 30) / 2 = 35. Left is the margin itself.
  EXPECT_EQ(kv::AlignedTextX(kv::GUIEditAlignment::Right, 100, 30, 4), 65);
  EXPECT_EQ(kv::AlignedTextX(kv::GUIEditAlignment::Centred, 100, 30, 4), 35);
  EXPECT_EQ(kv::AlignedTextX(kv::GUIEditAlignment::Left, 100, 30, 4), 4);
}

TEST(HostGuiEdit, TheDisplaySendsWhatTheEditHolds) {
  vcl::TForm form(nullptr);
  auto* edit = new kv::TGUIEdit(&form);
  kv::tn5250::Screen screen;
  std::string sent;
  screen.OnPutGet = [&] { sent = screen.InboundData; };
  kv::tn5250::TFieldC& field = screen.NewField(2, 10, 0x24, 0x4700, 0, 5);
  field.SetEdit(edit);
  // Derived from the same format word as the field, so that edit and field agree on the kind of
  // input.
  edit->Flags = kv::tn5250::EditFlagsOfFfw(0x4700);
  edit->SetText("12-");
  screen.SetCursor(1, 1);
  screen.SendAid(0xF1);
  EXPECT_EQ(sent, "\x01\x01\xF1");  // not changed by the user: not sent
  // Stands in for typing by the user; SetText alone does not mark the edit as changed.
  edit->SetModified(true);
  screen.SendAid(0xF1);
  // The field made at 2,10 is addressed as row 3, column 11. In EBCDIC the data is a blank, the
  // digit 1 and a 2 whose zone D carries the minus, so the sign takes no byte of its own.
  EXPECT_EQ(sent, "\x01\x01\xF1\x11\x03\x0B\x40\xF1\xD2");
  EXPECT_EQ(screen.FieldOfEdit(edit), &field);
}

TEST(HostGuiWindow, RightToLeftAndTheScrollBoxFreesWhatItOwns) {
  kv::TGUIWindow window(nullptr);
  window.SetRTL(true);
  EXPECT_TRUE(window.RightToLeft());
  // The box has no owner and must be deleted by hand; the label belongs to the box and must not be
  // deleted separately.
  auto* box = new kv::TGUIScrollBox(nullptr);
  auto* label = new kv::TGUILabel(box);
  label->SetName("inhalt");
  EXPECT_EQ(box->ComponentCount(), 1);
  delete box;  // ASan watches that the label went with it
}

}  // namespace
