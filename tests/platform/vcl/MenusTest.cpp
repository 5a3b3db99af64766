// Menus: the item tree in streams, radio items, short cuts and the form's Menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"
#include "vcl/PropAccess.h"
#include "vcl/TextForm.h"

namespace {

using namespace vcl;

// Reads forms with menus from text and checks the item tree, the references by name between form,
// controls and menus, and the bar the shown form makes of it. The form class here publishes a
// click handler under its name, so that a stream can bind an item's OnClick to it, and logs who
// was clicked. Tests change or free parts of the tree through the components and then look at the
// form's widget, which has to follow without being told. The last two build their items in code
// and check radio groups and short cut texts.
class TMenuForm : public TForm {
public:
  KV_CLASS(TMenuForm)
  explicit TMenuForm(TComponent* owner) : TForm(owner) {}
  void EndeClick(TObject* sender) { clicked.push_back(static_cast<TComponent*>(sender)->Name()); }
  std::vector<std::string> clicked;
};

const TMetaClass& TMenuForm::StaticClass() {
  // The name given to Method is the one the stream's OnClick line uses, so the two must stay the
  // same. The static is built at the first call and is one object from then on, which lets its
  // address be registered.
  static const TMetaClass meta =
      MetaClassOf<TMenuForm, TForm>("TMenuForm").Methods({Method("EndeClick", &TMenuForm::EndeClick)});
  return meta;
}

// The form names Hauptmenue before the menu's own object comes, so the reader must settle that
// reference later. ShortCut 16464 is 16384 for Ctrl plus 80, the code of P. The text doubles as
// the writer's expected output.
constexpr const char* kMenuForm =
    "object Haupt: TMenuForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  Menu = Hauptmenue\n"
    "  object Hauptmenue: TMainMenu\n"
    "    Left = 16\n"
    "    Top = 8\n"
    "    object Datei: TMenuItem\n"
    "      Caption = '&Datei'\n"
    "      object Drucken: TMenuItem\n"
    "        Caption = '&Drucken...'\n"
    "        ShortCut = 16464\n"
    "      end\n"
    "      object Strich: TMenuItem\n"
    "        Caption = '-'\n"
    "      end\n"
    "      object Ende: TMenuItem\n"
    "        Caption = '&Beenden'\n"
    "        OnClick = EndeClick\n"
    "      end\n"
    "    end\n"
    "    object Ansicht: TMenuItem\n"
    "      Caption = '&Ansicht'\n"
    "      Enabled = False\n"
    "    end\n"
    "  end\n"
    "end\n";

class Menus : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before each test in the same process, so registering a class again has to be harmless.
    RegisterClasses({&TMenuForm::StaticClass(), &TMainMenu::StaticClass(), &TPopupMenu::StaticClass(),
                     &TMenuItem::StaticClass()});
  }
};

TEST_F(Menus, ItemTreeStreamsAsChildrenAndReadsBackTheSame) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kMenuForm)));
  auto& form = static_cast<TMenuForm&>(*root);
  auto* menu = static_cast<TMainMenu*>(form.FindComponent("Hauptmenue"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(form.Menu(), menu);
  ASSERT_EQ(menu->Items()->Count(), 2);
  TMenuItem* datei = menu->Items()->Items(0);
  EXPECT_EQ(datei->Name(), "Datei");
  ASSERT_EQ(datei->Count(), 3);
  // A caption of a single '-' is what makes an item a separator line.
  EXPECT_TRUE(datei->Items(1)->IsLine());
  EXPECT_EQ(datei->Items(2)->Parent(), datei);
  EXPECT_EQ(datei->Items(2)->Menu(), menu);
  EXPECT_FALSE(menu->Items()->Items(1)->Enabled());

  // Click runs the handler the stream bound by name, and the log shows that the item itself came
  // as sender.
  datei->Items(2)->Click();
  EXPECT_EQ(form.clicked, (std::vector<std::string>{"Ende"}));
  // The arguments after the key are Shift, Ctrl and Alt, so this is the Ctrl+P stored as 16464 in
  // the stream.
  EXPECT_EQ(menu->FindItem(ShortCut('P', false, true, false)), datei->Items(0));

  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(form)), kMenuForm);
}

// A control names its popup menu in the stream; the writer puts the menu first, a reader
// also takes it later.
constexpr const char* kPopupForm =
    "object Auswahl: TMenuForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  object Kontext: TPopupMenu\n"
    "    Left = 16\n"
    "    Top = 120\n"
    "    object Loeschen: TMenuItem\n"
    "      Caption = 'Löschen'\n"
    "    end\n"
    "  end\n"
    "  object Felder: TListBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 150\n"
    "    Height = 100\n"
    "    PopupMenu = Kontext\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object Ohne: TListBox\n"
    "    Left = 160\n"
    "    Top = 8\n"
    "    Width = 100\n"
    "    Height = 100\n"
    "    TabOrder = 1\n"
    "  end\n"
    "end\n";

TEST_F(Menus, AControlsPopupMenuIsWrittenAndReadBackByName) {
  // Only this test's form has list boxes, so the fixture doesn't register them.
  RegisterClasses({&TListBox::StaticClass()});
  const std::string written = kPopupForm;
  const std::size_t from = written.find("  object Kontext"), to = written.find("  object Felder");
  // Moves the menu's block behind the two list boxes: the text up to the menu, then from Felder to
  // just before the closing "end\n" (its 4 characters are the 4 taken off), then the menu, then
  // the end again.
  const std::string menuLast = written.substr(0, from) + written.substr(to, written.size() - 4 - to) +
                               written.substr(from, to - from) + "end\n";
  for (const std::string& text : {written, menuLast}) {
    std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(text)));
    auto* menu = static_cast<TPopupMenu*>(root->FindComponent("Kontext"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(static_cast<TControl*>(root->FindComponent("Felder"))->PopupMenu(), menu);
    EXPECT_EQ(static_cast<TControl*>(root->FindComponent("Ohne"))->PopupMenu(), nullptr);
    // Both orders must come out as the same text, with the menu ahead of the controls.
    EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*root)), kPopupForm);
  }
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kPopupForm)));
  auto* menu = static_cast<TPopupMenu*>(root->FindComponent("Kontext"));
  // A freed menu is no longer named.
  delete menu;
  // The search also matches the class name TPopupMenu, so it proves that the menu's object is gone
  // as well as the reference in Felder.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*root)).find("PopupMenu"), std::string::npos);
}

TEST_F(Menus, FreeingAnItemFreesItsChildrenAndTheFormForgetsAFreedMenu) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kMenuForm)));
  auto& form = static_cast<TMenuForm&>(*root);
  int before = form.ComponentCount();
  delete form.FindComponent("Datei");
  // Four go at once: Datei and its items Drucken, Strich and Ende, which the form counted as its
  // components too.
  EXPECT_EQ(form.ComponentCount(), before - 4);
  auto* menu = static_cast<TMainMenu*>(form.FindComponent("Hauptmenue"));
  EXPECT_EQ(menu->Items()->Count(), 1);
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  // Ansicht, the last item left, went with its menu.
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST_F(Menus, FormShowsItsMenuBarAboveTheClientArea) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kMenuForm)));
  auto& form = static_cast<TMenuForm&>(*root);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 100, 40);
  form.Show();
  WidgetState shown = ProbeWidget(form);
  EXPECT_EQ(shown.menuBar, (std::vector<std::string>{"&Datei", "&Ansicht"}));
  ASSERT_GT(shown.menuBarHeight, 0);
  // The bar adds to the window and takes nothing from the client area: a bar 20 high would make
  // the window 220.
  EXPECT_EQ(shown.height, 200 + shown.menuBarHeight);  // Height is the client area's
  EXPECT_EQ(ProbeWidget(*panel).top, 0);              // at its place in the client area
  EXPECT_EQ(ProbeWidget(*panel).parent, &form);

  // The bar follows the tree and the form's choice of menu.
  auto* menu = form.Menu();
  // Only the item is changed, and the menu isn't assigned again; the bar has to pick up the new
  // caption from the tree.
  menu->Items()->Items(1)->SetCaption("&Extras");
  EXPECT_EQ(ProbeWidget(form).menuBar, (std::vector<std::string>{"&Datei", "&Extras"}));
  form.SetMenu(nullptr);
  EXPECT_TRUE(ProbeWidget(form).menuBar.empty());
  EXPECT_EQ(ProbeWidget(form).height, 200);
  // Set again so that the menu is in use when it is deleted.
  form.SetMenu(menu);
  delete menu;  // the form forgets it, and so does its bar
  EXPECT_TRUE(ProbeWidget(form).menuBar.empty());
}

// A card enables and disables items at every sheet: the bar and the window's place hold
// through changes that leave the bar's entries as they were, and follow those that do not.
TEST_F(Menus, MenuBarHoldsThroughChangesInsideItsSubmenus) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kMenuForm)));
  auto& form = static_cast<TMenuForm&>(*root);
  form.Show();
  const WidgetState shown = ProbeWidget(form);
  ASSERT_GT(shown.menuBarHeight, 0);
  // None of the steps frees an item, so the reference holds for the whole test.
  TMenuItem& datei = *form.Menu()->Items()->Items(0);
  ASSERT_GT(datei.Count(), 0);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> bar;
    std::vector<bool> enabled;
  };
  const std::vector<std::string> both = {"&Datei", "&Ansicht"};
  // The steps build on each other, so their order matters. Ansicht comes disabled from the stream,
  // hence {true, false} at first; Datei stays disabled after the sixth step, so enabling Ansicht
  // gives {false, true}. A hidden entry drops out of both lists, and the bar's height must stay
  // the same even then.
  const Step steps[] = {
      {"submenu item disabled", [&] { datei.Items(0)->SetEnabled(false); }, both, {true, false}},
      {"submenu item enabled", [&] { datei.Items(0)->SetEnabled(true); }, both, {true, false}},
      {"submenu item renamed", [&] { datei.Items(0)->SetCaption("&Schluss"); }, both, {true, false}},
      {"entry hidden", [&] { form.Menu()->Items()->Items(1)->SetVisible(false); }, {"&Datei"}, {true}},
      {"entry shown", [&] { form.Menu()->Items()->Items(1)->SetVisible(true); }, both, {true, false}},
      {"entry disabled", [&] { datei.SetEnabled(false); }, both, {false, false}},
      {"entry enabled", [&] { form.Menu()->Items()->Items(1)->SetEnabled(true); }, both, {false, true}},
  };
  for (const Step& step : steps) {
    step.change();
    const WidgetState now = ProbeWidget(form);
    EXPECT_EQ(now.menuBar, step.bar) << step.what;
    EXPECT_EQ(now.menuBarEnabled, step.enabled) << step.what;
    EXPECT_EQ(now.menuBarHeight, shown.menuBarHeight) << step.what;
    EXPECT_EQ(now.height, shown.height) << step.what;
  }
}

TEST_F(Menus, RadioItemsOfAGroupExcludeEachOther) {
  TPopupMenu popup(nullptr);
  TMenuItem* items[3];
  for (auto*& item : items) {
    // The popup owns the items and frees them; Add only puts them into its tree.
    item = new TMenuItem(&popup);
    item->SetRadioItem(true);
    popup.Items()->Add(item);
  }
  // The third item leaves the group before anything is checked. Checking 0, 2 and then 1 must
  // clear 0, which shares a group with 1, and leave 2 alone.
  items[2]->SetGroupIndex(1);
  items[0]->SetChecked(true);
  items[2]->SetChecked(true);
  items[1]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());  // another group
  // The item already stands in this menu, and an item can have only one place in a tree.
  EXPECT_THROW(popup.Items()->Add(items[0]), EInvalidOperation);
}

TEST_F(Menus, ShortCutTextsAreGerman) {
  struct Row {
    TShortCut shortCut;
    const char* text;
  } rows[] = {{ShortCut('S', false, true, false), "Strg+S"},
              {ShortCut(0x74, true, false, false), "Umschalt+F5"},
              {ShortCut(0x2E, false, false, false), "Entf"},
              {ShortCut('X', false, false, true), "Alt+X"},
              {0, ""}};
  for (const Row& r : rows) EXPECT_EQ(ShortCutToText(r.shortCut), r.text);
  TMenuItem item(nullptr);
  // As a property the short cut is a plain number: 16467 is 16384 for Ctrl plus 83, the code of S.
  SetPropText(item, "ShortCut", "16467");
  EXPECT_EQ(item.ShortCut(), ShortCut('S', false, true, false));
  EXPECT_EQ(GetPropText(item, "Break"), "mbNone");
}

}  // namespace
