// TMemo's alignment, Enter and Tab, and TListBox's styles, multi-selection and columns:
// streams, properties by name and what the widgets do.
#include <gtest/gtest.h>

#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// Loads a form with a memo, a list box and a button from text and checks the properties of the
// first two in the controls, by name as text, and in the widgets behind them. Tests that need the
// whole form get it from Load, which turns the text below into a binary stream and reads that into
// components; the others build bare controls. Before a test of the form looks at a widget, it
// shows the form and runs the message loop. The text is also what the writer is expected to give
// back, so an edit here must keep the writer's order and spelling.
constexpr const char* kNoteForm =
    "object Notiz: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  Caption = 'Notiz'\n"
    "  object Text: TMemo\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 185\n"
    "    Height = 89\n"
    "    TabOrder = 0\n"
    "    Alignment = taCenter\n"
    "    WantReturns = False\n"
    "    WantTabs = True\n"
    "  end\n"
    "  object Wahl: TListBox\n"
    "    Left = 200\n"
    "    Top = 8\n"
    "    Width = 180\n"
    "    Height = 89\n"
    "    TabOrder = 1\n"
    "    Columns = 2\n"
    "    ExtendedSelect = False\n"
    "    ItemHeight = 20\n"
    "    Items.Strings = (\n"
    "      'eins'\n"
    "      'zwei'\n"
    "      'drei'\n"
    "      'vier'\n"
    "      'fünf'\n"
    "      'sechs')\n"
    "    MultiSelect = True\n"
    "    Style = lbOwnerDrawFixed\n"
    "  end\n"
    "  object Ok: TButton\n"
    "    Left = 8\n"
    "    Top = 200\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    TabOrder = 2\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = mrOk\n"
    "  end\n"
    "end\n";

class MemoAndListBox : public ::testing::Test {
protected:
  void SetUp() override {
    // The reader makes its objects from the class names in the stream, so the four classes that
    // kNoteForm names have to be known before Load runs.
    RegisterClasses({&TForm::StaticClass(), &TMemo::StaticClass(), &TListBox::StaticClass(),
                     &TButton::StaticClass()});
  }
  // The caller owns the form and through it the controls, so pointers from FindComponent last only
  // as long as the returned pointer does.
  std::unique_ptr<TComponent> Load() { return std::unique_ptr<TComponent>(ReadComponentStream(ObjectTextToBinary(kNoteForm))); }
};

TEST_F(MemoAndListBox, TextFormTurnsToBinaryAndBackUnchanged) {
  // The first comparison makes no controls and tests the two converters alone; the second goes
  // through real controls, so a property that is read but not written, or written out of order,
  // shows up only there.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(kNoteForm)), kNoteForm);
  auto root = Load();  // and the controls write what they read
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*root)), kNoteForm);
}

// The values in the stream all differ from the defaults listed in PropertiesByNameAsText, so a
// property the reader skipped would fail here.
TEST_F(MemoAndListBox, StreamedValuesReachTheControls) {
  auto root = Load();
  auto* memo = static_cast<TMemo*>(root->FindComponent("Text"));
  auto* list = static_cast<TListBox*>(root->FindComponent("Wahl"));
  EXPECT_EQ(memo->Alignment(), taCenter);
  EXPECT_FALSE(memo->WantReturns());
  EXPECT_TRUE(memo->WantTabs());
  EXPECT_TRUE(list->MultiSelect());
  EXPECT_FALSE(list->ExtendedSelect());
  EXPECT_EQ(list->Columns(), 2);
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
}

// Each row reads the default, sets another value and reads it back, on controls without owner or
// parent, so the properties have to work before there is a form.
TEST_F(MemoAndListBox, PropertiesByNameAsText) {
  TMemo memo(nullptr);
  TListBox list(nullptr);
  struct Row {
    TPersistent* obj;
    const char* name;
    const char* byDefault;
    const char* set;
  };
  const Row rows[] = {
      {&memo, "Alignment", "taLeftJustify", "taRightJustify"},
      {&memo, "WantReturns", "True", "False"},
      {&memo, "WantTabs", "False", "True"},
      {&list, "Style", "lbStandard", "lbOwnerDrawVariable"},
      {&list, "MultiSelect", "False", "True"},
      {&list, "ExtendedSelect", "True", "False"},
      {&list, "Columns", "0", "3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(GetPropText(*r.obj, r.name), r.byDefault);
    SetPropText(*r.obj, r.name, r.set);
    EXPECT_EQ(GetPropText(*r.obj, r.name), r.set);
  }
  // Enumerated values are taken by name and only from the property's own type: csSimple belongs to
  // the combo box styles, and taJustify is no alignment.
  EXPECT_THROW(SetPropText(list, "Style", "csSimple"), EPropertyError);
  EXPECT_THROW(SetPropText(memo, "Alignment", "taJustify"), EPropertyError);
}

TEST_F(MemoAndListBox, MemoWidgetShowsAlignmentAndTabHandling) {
  auto root = Load();
  auto& form = static_cast<TForm&>(*root);
  auto* memo = static_cast<TMemo*>(form.FindComponent("Text"));
  form.Show();
  Application().ProcessMessages();
  // The probe gives the alignment as a number, 2 for taCenter here and 1 for taRightJustify below.
  EXPECT_EQ(ProbeWidget(*memo).alignment, 2);
  EXPECT_FALSE(ProbeWidget(*memo).tabChangesFocus);  // it wants Tab
  // Changed while the form is shown: the setters must pass the values on to the existing widget.
  memo->SetWantTabs(false);
  memo->SetAlignment(taRightJustify);
  EXPECT_TRUE(ProbeWidget(*memo).tabChangesFocus);
  EXPECT_EQ(ProbeWidget(*memo).alignment, 1);
}

TEST_F(MemoAndListBox, EnterInAMemoThatDoesNotWantItPressesTheDefaultButton) {
  auto root = Load();
  auto& form = static_cast<TForm&>(*root);
  auto* memo = static_cast<TMemo*>(form.FindComponent("Text"));
  form.Show();
  Application().ProcessMessages();
  // The stream set WantReturns to False, so the Enter that follows goes to the form's default
  // button, whose ModalResult ends up in the form.
  TypeIntoWidget(*memo, "Zeile");
  PressKey(*memo, 0x0D);
  EXPECT_EQ(form.ModalResult(), mrOk);
  EXPECT_EQ(memo->Lines()->Count(), 1);  // no line break
  EXPECT_EQ(memo->Lines()->Get(0), "Zeile");

  // Without this reset the mrOk of the first Enter would still stand, and the check for mrNone
  // below would say nothing about the second one.
  form.SetModalResult(mrNone);
  memo->SetWantReturns(true);
  PressKey(*memo, 0x0D);
  EXPECT_EQ(form.ModalResult(), mrNone);
  EXPECT_EQ(ProbeWidget(*memo).text, "Zeile\n");
}

TEST_F(MemoAndListBox, EnterWithoutADefaultButtonDoesNothing) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetWantReturns(false);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetModalResult(mrOk);
  button->SetDefault(true);
  button->SetEnabled(false);  // a disabled default button is not pressed
  form.Show();
  Application().ProcessMessages();
  PressKey(*memo, 0x0D);
  EXPECT_EQ(form.ModalResult(), mrNone);
  // The key is used up without a trace: no button result and no line break in the memo, whose
  // WantReturns is off.
  EXPECT_EQ(memo->Lines()->Count(), 0);
}

TEST_F(MemoAndListBox, MultiSelectListSelectsSeveralLines) {
  auto root = Load();
  auto& form = static_cast<TForm&>(*root);
  auto* list = static_cast<TListBox*>(form.FindComponent("Wahl"));
  int clicks = 0;
  list->OnClick() = TNotifyEvent([&](TObject*) { ++clicks; });
  form.Show();
  Application().ProcessMessages();
  WidgetState s = ProbeWidget(*list);
  EXPECT_TRUE(s.multiSelect);
  EXPECT_FALSE(s.extendedSelect);
  EXPECT_EQ(list->SelCount(), 0);

  // Selecting from code leaves the click count alone; the two clicks expected below come from the
  // two toggles in the widget.
  list->SetSelected(0, true);
  list->SetSelected(3, true);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_EQ(ProbeWidget(*list).selectedRows, (std::vector<int>{0, 3}));

  // Rows 0 and 3 are selected; toggling 4 adds it and toggling 0 takes it away, which leaves 3 and
  // 4 and a count of 2 again.
  ToggleInWidget(*list, 4);
  ToggleInWidget(*list, 0);
  EXPECT_TRUE(list->Selected(4));
  EXPECT_FALSE(list->Selected(0));
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_EQ(clicks, 2);
  // The six lines have the indexes 0 to 5, so 6 is the first one past the end.
  EXPECT_THROW(list->Selected(6), EStringListError);
  EXPECT_THROW(list->SetSelected(-1, true), EStringListError);

  list->SetExtendedSelect(true);
  EXPECT_TRUE(ProbeWidget(*list).extendedSelect);
  list->SetMultiSelect(false);
  EXPECT_FALSE(ProbeWidget(*list).multiSelect);
}

TEST_F(MemoAndListBox, SingleSelectionListHasItsItemIndexAsSelection) {
  TListBox list(nullptr);
  list.Items()->SetText("a\r\nb\r\nc\r\n");
  // A single-selection list answers -1, not 0 or 1, so callers can't use SelCount to ask whether a
  // line is chosen there.
  EXPECT_EQ(list.SelCount(), -1);
  list.SetSelected(1, true);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_TRUE(list.Selected(1));
  EXPECT_FALSE(list.Selected(0));
  // Deselecting the chosen line clears the choice altogether and leaves ItemIndex at -1.
  list.SetSelected(1, false);
  EXPECT_EQ(list.ItemIndex(), -1);
  list.SetItemIndex(2);
  list.SetMultiSelect(true);  // the chosen line stays selected
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Selected(2));
}

TEST_F(MemoAndListBox, ColumnsLayTheLinesOutSideBySide) {
  auto root = Load();
  auto& form = static_cast<TForm&>(*root);
  auto* list = static_cast<TListBox*>(form.FindComponent("Wahl"));
  form.Show();
  Application().ProcessMessages();
  // Rows of 20 in a list 89 high leave room for at most four whole ones in a column, so the sixth
  // line has to stand further right.
  WidgetState s = ProbeWidget(*list);
  ASSERT_EQ(s.itemLefts.size(), 6u);
  EXPECT_EQ(s.itemLefts[0], s.itemLefts[1]);  // down the first column
  EXPECT_LT(s.itemTops[0], s.itemTops[1]);
  EXPECT_LT(s.itemLefts[0], s.itemLefts[5]);  // the last line in a later column
  EXPECT_EQ(s.itemTops[1] - s.itemTops[0], 20);  // owner-drawn rows are ItemHeight high

  // Zero columns means one plain list: equal left edges, with the row height of 20 still in force
  // because the style is still owner-drawn.
  list->SetColumns(0);
  Application().ProcessMessages();
  s = ProbeWidget(*list);
  for (int left : s.itemLefts) EXPECT_EQ(left, s.itemLefts[0]);
  EXPECT_EQ(s.itemTops[5] - s.itemTops[4], 20);

  // ItemHeight counts only for owner-drawn styles, so the 40 set here must not reach the rows; the
  // check assumes a font row lower than that.
  list->SetStyle(lbStandard);  // rows follow the font
  list->SetItemHeight(40);
  Application().ProcessMessages();
  s = ProbeWidget(*list);
  EXPECT_LT(s.itemTops[1] - s.itemTops[0], 40);
}

}  // namespace
