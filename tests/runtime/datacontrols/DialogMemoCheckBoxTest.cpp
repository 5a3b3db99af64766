// The data-bound memo and check box: binding by name, list properties and commands with
// their write-back, the memo that finds no variable; the popup menu filled from a list.
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogMemo.h"
#include "data/controls/KVPopupMenu.h"
#include "controls/ListCommands.h"
#include "core/KeywordList.h"
#include "core/UpperLayers.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/PropAccess.h"

#include <map>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TDialogCheckBox;
using kv::TDialogMemo;

namespace {

class MemoAndCheckBox : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    RecordFixture::SetUp();
    notes = Buffer(defs, "Notizen", {"BEMERKUNG;alpha;200;", "BEZAHLT;Wahrheit;0;"});
    copy = Buffer(sys, "Kopie", {"BEMERKUNG;alpha;200;"});
    form = new vcl::TComponent(root.get());
    form->SetName("Kundenform");
    kv::ClearFieldCache();
  }
  template <class C>
  C* Make(const std::string& name) {
    auto* control = new C(form);
    control->SetName(name);
    control->OnExit() = vcl::TNotifyEvent([this](vcl::TObject*) { ++exits; });
    return control;
  }
  std::string Var(kv::TSatz* buffer, const char* name) { return buffer->DataSet().FieldByName(name).AsText(); }

  kv::TSatz* notes = nullptr;
  kv::TSatz* copy = nullptr;
  vcl::TComponent* form = nullptr;
  int exits = 0;
};

TEST_F(MemoAndCheckBox, AMemoBindsByNameAndWritesEveryVariableOfItsName) {
  notes->DataSet().FieldByName("BEMERKUNG").SetText("alt");
  copy->DataSet().FieldByName("BEMERKUNG").SetText("erste\r\nzweite");
  TDialogMemo* memo = Make<TDialogMemo>("BEMERKUNG");
  memo->Loaded();
  EXPECT_EQ(memo->DataSet(), "Kopie");  // the representative: the last found
  EXPECT_EQ(memo->Buffer(), copy);
  EXPECT_EQ(memo->ItemCount(), 2);

  memo->TextEdited("neu");
  memo->DoExit();
  EXPECT_EQ(Var(copy, "BEMERKUNG"), "neu\r\n");
  EXPECT_EQ(Var(notes, "BEMERKUNG"), "neu\r\n");
  EXPECT_EQ(exits, 1);

  struct Row {
    const char* property;
    const char* value;
    int count;
    const char* item;  // the Item read back after the write
  } rows[] = {
      {"NewItem", "dritte", 2, "neu"},
      {"ItemIndex", "1", 2, "dritte"},
      {"Item", "neu", 2, "neu"},
      {"Item", "fehlt", 2, ""},
      {"ItemCount", "1", 1, ""},
      {"ItemCount", "5", 1, ""},
      {"Order", "Leeren", 0, ""},
  };
  for (const Row& r : rows) {
    vcl::SetPropText(*memo, r.property, r.value);
    EXPECT_EQ(memo->ItemCount(), r.count) << r.property << " " << r.value;
    EXPECT_EQ(vcl::GetPropText(*memo, "Item"), r.item) << r.property << " " << r.value;
    EXPECT_EQ(Var(notes, "BEMERKUNG"), memo->Lines()->Text()) << r.property << " " << r.value;
  }
  memo->SetItemIndex(3);
  EXPECT_EQ(ErrorText([&] { (void)memo->Item(); }), "Listenindex überschreitet das Maximum (3)");
}

// A changed variable reaches the memo's lines unless it holds their text already (each line
// followed by CR LF); a text that only splits into the same lines is set again all the same.
TEST_F(MemoAndCheckBox, AMemoTakesItsVariableWhenItHoldsAnotherText) {
  TDialogMemo* memo = Make<TDialogMemo>("BEMERKUNG");
  memo->Loaded();
  ASSERT_EQ(memo->Buffer(), copy);
  int changes = 0;
  memo->OnChange() = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  struct Case {
    const char* lines;  // the memo's text before
    const char* field;  // the variable's new text
    bool set;           // whether the lines were set anew
    const char* after;
  } cases[] = {
      {"eins\r\nzwei\r\n", "eins\r\nzwei\r\n", false, "eins\r\nzwei\r\n"},
      {"eins\r\nzwei\r\n", "eins\r\nzwei", true, "eins\r\nzwei\r\n"},
      {"eins\r\nzwei\r\n", "eins\nzwei\n", true, "eins\r\nzwei\r\n"},
      {"eins\r\nzwei\r\n", "eins\r\nzwei\r\ndrei\r\n", true, "eins\r\nzwei\r\ndrei\r\n"},
      {"eins\r\nzwei\r\n", "eins\r\n", true, "eins\r\n"},
      {"eins\r\nzwei\r\n", "eins\r\nzweI\r\n", true, "eins\r\nzweI\r\n"},
      {"eins\r\n\r\n", "eins\r\n\r\n", false, "eins\r\n\r\n"},
      {"eins\r\n\r\n", "eins\r\n", true, "eins\r\n"},
      {"eins\r\n", "einsX\r\n", true, "einsX\r\n"},
      {"eins\r\n", "ein\r\n\r\n", true, "ein\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The variable changes to another text first, then the lines alone (no write-back).
    copy->DataSet().FieldByName("BEMERKUNG").SetText("x");
    memo->Lines()->SetText(c.lines);
    changes = 0;
    copy->DataSet().FieldByName("BEMERKUNG").SetText(c.field);
    EXPECT_EQ(memo->Lines()->Text(), c.after) << c.lines << " / " << c.field;
    EXPECT_EQ(changes > 0, c.set) << c.lines << " / " << c.field;
  }
}

TEST_F(MemoAndCheckBox, AMemoWithoutVariableRunsItsCommandsAndRaisesNoExit) {
  TDialogMemo* memo = Make<TDialogMemo>("M_Fehlt");
  memo->Loaded();
  EXPECT_EQ(memo->DataSet(), "");
  memo->SetNewItem("eins");
  vcl::SetPropText(*memo, "Order", "Leeren");
  EXPECT_EQ(memo->ItemCount(), 0);
  memo->DoExit();
  EXPECT_EQ(exits, 0);
}

// A run's lookup of components by name, on the test's form.
struct FormLookUp : kv::UpperLayers {
  explicit FormLookUp(vcl::TComponent& form) : form(form) {}
  vcl::TComponent* LookUpComponent(vcl::TComponent*, std::string_view name) override {
    return form.FindComponent(name);
  }
  vcl::TComponent& form;
};

// "writeto" a memo's Lines sets its lines and then stores the memo's whole text into its own
// field (no other variable of the name); an unbound memo takes the lines and stores nothing.
TEST_F(MemoAndCheckBox, WriteToABoundMemoStoresItsWholeTextInItsField) {
  notes->DataSet().FieldByName("BEMERKUNG").SetText("alt");
  TDialogMemo* memo = Make<TDialogMemo>("BEMERKUNG");
  memo->Loaded();
  ASSERT_EQ(memo->Buffer(), copy);
  TDialogMemo* unbound = Make<TDialogMemo>("M_Fehlt");
  unbound->Loaded();
  FormLookUp layers(*form);
  const kv::PluggedLayers plugged(layers);
  vcl::TStringList lines;
  lines.SetText("eins\r\nzwei\r\n");
  kv::ExecuteListCommand("Liste", "schreibeIn Lines von BEMERKUNG", lines, "Items", -1);
  EXPECT_EQ(memo->Lines()->Text(), "eins\r\nzwei\r\n");
  EXPECT_EQ(Var(copy, "BEMERKUNG"), "eins\r\nzwei\r\n");
  EXPECT_EQ(Var(notes, "BEMERKUNG"), "alt");
  kv::ExecuteListCommand("Liste", "writeto Lines of M_Fehlt", lines, "Items", -1);
  EXPECT_EQ(unbound->Lines()->Text(), "eins\r\nzwei\r\n");
  EXPECT_EQ(Var(copy, "BEMERKUNG"), "eins\r\nzwei\r\n");
  EXPECT_EQ(exits, 0);  // no exit step: nothing was left
}

// Each new line reaches the memo's field and every other variable of its name at once, so a
// read between two adds finds every line added so far, and each add runs the exit step; a
// variable changed between two adds is what the memo shows and the next add extends.
TEST_F(MemoAndCheckBox, EachNewLineIsInTheFieldBeforeTheNextIsAdded) {
  TDialogMemo* memo = Make<TDialogMemo>("BEMERKUNG");
  memo->Loaded();
  ASSERT_EQ(memo->Buffer(), copy);
  struct Step {
    const char* newItem;  // null: the variable is set to `set` instead
    const char* set;
    const char* field;    // the variable afterwards, read through its record
    const char* lines;    // the memo's text afterwards
    const char* other;    // the other variable of the name afterwards
  } steps[] = {
      {"eins", nullptr, "eins\r\n", "eins\r\n", "eins\r\n"},
      {"zwei", nullptr, "eins\r\nzwei\r\n", "eins\r\nzwei\r\n", "eins\r\nzwei\r\n"},
      {"", nullptr, "eins\r\nzwei\r\n\r\n", "eins\r\nzwei\r\n\r\n", "eins\r\nzwei\r\n\r\n"},
      {nullptr, "fremd", "fremd", "fremd\r\n", "eins\r\nzwei\r\n\r\n"},
      {"drei", nullptr, "fremd\r\ndrei\r\n", "fremd\r\ndrei\r\n", "fremd\r\ndrei\r\n"},
      {nullptr, "", "", "", "fremd\r\ndrei\r\n"},
      {"vier ", nullptr, "vier \r\n", "vier \r\n", "vier \r\n"},
  };
  int expectedExits = 0;
  for (const Step& s : steps) {
    const std::string what = s.newItem ? std::string("+") + s.newItem : std::string("=") + s.set;
    if (s.newItem) {
      vcl::SetPropText(*memo, "NewItem", s.newItem);
      ++expectedExits;
    } else {
      copy->DataSet().FieldByName("BEMERKUNG").SetText(s.set);
    }
    EXPECT_EQ(Var(copy, "BEMERKUNG"), s.field) << what;
    EXPECT_EQ(memo->Lines()->Text(), s.lines) << what;
    EXPECT_EQ(Var(notes, "BEMERKUNG"), s.other) << what;
    EXPECT_EQ(exits, expectedExits) << what;
  }
}

TEST_F(MemoAndCheckBox, ACheckBoxShowsItsTruthFieldAndSetsItWhenClicked) {
  notes->DataSet().FieldByName("BEZAHLT").SetValue(db::Value::Bool(true));
  TDialogCheckBox* box = Make<TDialogCheckBox>("BEZAHLT");
  box->Loaded();
  EXPECT_EQ(box->Buffer(), notes);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_FALSE(notes->DataSet().FieldByName("BEZAHLT").AsBool());
  notes->DataSet().FieldByName("BEZAHLT").SetValue(db::Value::Bool(true));
  EXPECT_TRUE(box->Checked());

  TDialogCheckBox* other = Make<TDialogCheckBox>("Andere");
  other->SetAnDatenSatz(nullptr);  // ignored
  other->SetAnDatenSatz(notes);
  other->SetDataField("BEZAHLT");
  EXPECT_EQ(other->DataSet(), "Notizen");
  EXPECT_TRUE(other->Checked());
}

class PopupMenuItems : public ::testing::Test {
protected:
  void SetUp() override {
    form.SetName("Menueform");
    menu = new kv::TKVPopupMenu(&form);
    menu->SetName("Menue");
    for (const char* name : {"Ende", "Alt"}) {
      auto* item = new vcl::TMenuItem(&form);
      item->SetName(name);
      item->SetCaption(name);
      menu->Items()->Add(item);
    }
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> names;
    for (int i = 0; i < menu->Items()->Count(); ++i) names.push_back(menu->Items()->Items(i)->Name());
    return names;
  }
  void Write(const std::string& text) {
    vcl::TStringList lines;
    lines.SetText(text);
    menu->SetMenuItems(&lines);
  }

  vcl::TComponent form{nullptr};
  kv::TKVPopupMenu* menu = nullptr;
};

TEST_F(PopupMenuItems, KnownItemsMoveNewOnesAreAddedTheRestGo) {
  vcl::TMenuItem* ende = form.FindComponent("Ende") ? static_cast<vcl::TMenuItem*>(form.FindComponent("Ende")) : nullptr;
  Write("Neu\r\nEnde\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Ende", "Neu"}));
  EXPECT_EQ(menu->Items()->Items(0), ende);  // the same object, moved
  EXPECT_EQ(menu->Items()->Items(1)->Caption(), "Neu");
  EXPECT_EQ(form.FindComponent("Alt"), nullptr);
  EXPECT_EQ(menu->MenuItems()->Text(), "Neu\r\nEnde\r\n");

  Write("\r\nEnde\r\nNeu\r\nNeu\r\n");  // empty lines are skipped, a twice named item stays once
  EXPECT_EQ(Items(), (std::vector<std::string>{"Ende", "Neu"}));
}

TEST_F(PopupMenuItems, ALineNamingAnotherComponentOrNoNameLeavesTheMenu) {
  auto* button = new vcl::TComponent(&form);
  button->SetName("Knopf");
  auto* otherMenu = new kv::TKVPopupMenu(&form);
  auto* foreign = new vcl::TMenuItem(&form);
  foreign->SetName("Fremd");
  otherMenu->Items()->Add(foreign);
  struct Row {
    const char* text;
    const char* error;
  } rows[] = {
      {"Neu\r\nKnopf\r\n", "Komponente \"Knopf\" ist kein Eintrag des Menüs Menue"},
      {"Fremd\r\n", "Komponente \"Fremd\" ist kein Eintrag des Menüs Menue"},
      {"Neu\r\nmit Blank\r\n", "Menüeintrag \"mit Blank\" ist kein gültiger Name"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ErrorText([&] { Write(r.text); }), r.error) << r.text;
    EXPECT_EQ(Items(), (std::vector<std::string>{"Ende", "Alt"})) << r.text;
    EXPECT_EQ(form.FindComponent("Neu"), nullptr);
    EXPECT_EQ(foreign->Parent(), otherMenu->Items());
  }
}

}  // namespace
