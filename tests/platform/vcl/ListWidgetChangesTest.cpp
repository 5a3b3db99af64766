// Single changes of a shown list's lines reach its widget line by line (an append, an insert,
// a delete, a replacement), and the widget always shows exactly the lines, also after
// batches, sorting and edits that come in between.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;
using Lines = std::vector<std::string>;

std::string MemoText(const TStrings& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += (i ? "\n" : "") + lines.Get(i);
  return text;
}

// Each step changes the lines; afterwards the widget must show them.
void RunSteps(TStrings& lines, const std::function<void()>& check) {
  const std::vector<std::function<void()>> steps = {
      [&] { lines.Add("eins"); },
      [&] { lines.Add("zwei"); },
      [&] { lines.Insert(0, "null"); },
      [&] { lines.Insert(2, "mitte"); },
      [&] { lines.Put(1, "EINS"); },
      [&] { lines.Delete(0); },
      [&] { lines.Delete(lines.Count() - 1); },
      [&] {
        lines.BeginUpdate();
        lines.Add("a");
        lines.Add("b");
        lines.EndUpdate();
      },
      [&] { lines.SetText("x\r\ny\r\n"); },
      [&] { lines.Add(""); },
      [&] { lines.Clear(); },
      [&] { lines.Add("nach dem Leeren"); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i]();
    SCOPED_TRACE("Schritt " + std::to_string(i));
    check();
  }
}

class ListWidgetChanges : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  template <class C>
  C* Add() {
    auto* c = new C(form.get());
    c->SetParent(form.get());
    return c;
  }
  std::unique_ptr<TForm> form;
};

TEST_F(ListWidgetChanges, ListBoxComboBoxAndMemoFollowEveryChange) {
  auto* list = Add<TListBox>();
  RunSteps(*list->Items(), [&] { EXPECT_EQ(ProbeWidget(*list).items, LinesOf(*list->Items())); });
  auto* combo = Add<TComboBox>();
  RunSteps(*combo->Items(), [&] { EXPECT_EQ(ProbeWidget(*combo).items, LinesOf(*combo->Items())); });
  auto* memo = Add<TMemo>();
  RunSteps(*memo->Lines(), [&] { EXPECT_EQ(ProbeWidget(*memo).text, MemoText(*memo->Lines())); });
}

// The combo box keeps the lines it shows while only its choice changes, and a list loaded
// again shows what it holds, whether its lines stayed, changed in number or only in text.
TEST_F(ListWidgetChanges, AComboBoxShowsItsLinesThroughChoicesAndReloads) {
  auto* combo = Add<TComboBox>();
  const auto check = [&](int index) {
    const WidgetState probe = ProbeWidget(*combo);
    EXPECT_EQ(probe.items, LinesOf(*combo->Items()));
    EXPECT_EQ(probe.itemIndex, index);
  };
  combo->Items()->SetText("Herrn\r\nFrau\r\n");
  combo->SetItemIndex(1);
  check(1);
  combo->SetItemIndex(0);
  check(0);
  combo->Items()->SetText("Herrn\r\nFrau\r\n");
  combo->SetItemIndex(1);
  check(1);
  combo->Items()->SetText("Herr\r\nFrau\r\n");
  combo->SetItemIndex(0);
  check(0);
  combo->Items()->BeginUpdate();
  combo->Items()->Put(1, "Firma");
  combo->Items()->EndUpdate();
  check(0);
  SelectInWidget(*combo, 1);
  combo->Items()->SetText("Herr\r\nFirma\r\n");
  check(combo->ItemIndex());
  combo->Items()->SetText("eins\r\n");
  combo->SetItemIndex(0);
  check(0);
}

// A shown combo box emptied and filled line by line, as a card does at every read, shows its
// lines, choice and text once the event loop has run, with the same lines or other ones, in
// both styles; one that goes before its lines were shown takes nothing with it.
TEST_F(ListWidgetChanges, AComboBoxRefilledLineByLineShowsItsLinesChoiceAndTextAfterTheLoop) {
  struct Case {
    TComboBoxStyle style;
    Lines refill;
    int index;
  };
  const Case cases[] = {
      {csDropDown, {"Herrn", "Frau", "Firma"}, 2},     // the lines it showed
      {csDropDown, {"Herr", "Damen"}, 0},              // other lines, fewer
      {csDropDownList, {"Herrn", "Frau", "Firma"}, 1},
      {csDropDownList, {"Herrn", "Frau", "Firma", "Familie"}, 3},
      {csDropDown, {}, -1},                            // emptied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Stil " + std::to_string(c.style) + ", " + std::to_string(c.refill.size()) + " Zeilen");
    auto* combo = Add<TComboBox>();
    combo->SetStyle(c.style);
    combo->Items()->SetText("Herrn\r\nFrau\r\nFirma\r\n");
    combo->SetItemIndex(0);
    ASSERT_EQ(ProbeWidget(*combo).items, (Lines{"Herrn", "Frau", "Firma"}));
    combo->Items()->Clear();
    for (const std::string& line : c.refill) combo->Items()->Add(line);
    combo->SetItemIndex(c.index);
    Application().ProcessMessages();
    const WidgetState probe = ProbeWidget(*combo);
    EXPECT_EQ(probe.items, c.refill);
    EXPECT_EQ(probe.itemIndex, c.index);
    if (c.style == csDropDown) {
      EXPECT_EQ(probe.text, c.index < 0 ? "" : c.refill[static_cast<std::size_t>(c.index)]);
    }
  }
  auto* going = Add<TComboBox>();
  going->Items()->SetText("eins\r\n");
  ASSERT_EQ(ProbeWidget(*going).items, Lines{"eins"});
  going->Items()->Clear();
  going->Items()->Add("zwei");
  delete going;
  Application().ProcessMessages();
  auto* after = Add<TComboBox>();
  after->Items()->Add("drei");
  EXPECT_EQ(ProbeWidget(*after).items, Lines{"drei"});
}

// A line the user typed and took with Enter into a box that types may stand in the widget beside
// the control's lines; the lines loaded again, the same or as many others, are then what the
// widget shows.
TEST_F(ListWidgetChanges, AComboBoxShowsTheLinesLoadedAgainAfterTheUserTookATypedLine) {
  const Lines reloads[] = {{"Herrn", "Frau"}, {"Herrn", "Frau", "Damen"}, {"Herrn"}};
  for (const Lines& reload : reloads) {
    SCOPED_TRACE(std::to_string(reload.size()) + " Zeilen");
    auto* combo = Add<TComboBox>();
    combo->Items()->SetText("Herrn\r\nFrau\r\n");
    combo->SetItemIndex(0);
    ASSERT_EQ(ProbeWidget(*combo).items, (Lines{"Herrn", "Frau"}));
    TypeIntoWidget(*combo, "Firma");
    PressKey(*combo, 0x0D);
    Application().ProcessMessages();
    combo->Items()->Clear();
    for (const std::string& line : reload) combo->Items()->Add(line);
    combo->SetItemIndex(0);
    Application().ProcessMessages();
    EXPECT_EQ(ProbeWidget(*combo).items, reload);
    EXPECT_EQ(ProbeWidget(*combo).itemIndex, 0);
  }
}

TEST_F(ListWidgetChanges, AMemoEditedByHandTakesTheNextLineAfterItsText) {
  auto* memo = Add<TMemo>();
  memo->Lines()->Add("erste");
  memo->TextEdited("erste\r\ngetippt");
  memo->Lines()->Add("dritte");
  EXPECT_EQ(ProbeWidget(*memo).text, MemoText(*memo->Lines()));
  EXPECT_EQ(memo->Lines()->Count(), 3);
}

}  // namespace
