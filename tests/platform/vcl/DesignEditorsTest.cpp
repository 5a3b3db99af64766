// Property editors: which editor serves a property, values as text, value lists,
// sub-properties, events through the designer and the dialogs on real widgets offscreen.
#include <gtest/gtest.h>

#include <typeinfo>

#include "TestComponents.h"
#include "vcl/DesignDialogs.h"
#include "vcl/DesignEditors.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// These tests drive property editors the way an object inspector would: find the editor for a
// component and a property path, then read, write or list values as text. The fixture builds one
// small form, and its helper makes that form the designer's current one before each lookup. Tests
// then check the effect on the component itself or through a newly found editor. Dialogs are
// answered either by hooks or by a timer that fires while the dialog runs its own loop. Registered
// editors and hooks outlive a single call, so they are cleared again.
class DesignEditors : public ::testing::Test {
protected:
  // The form owns all four components, so the raw pointers stay valid as long as it lives. The
  // menu item gets no parent because it is not a control.
  void SetUp() override {
    form = std::make_unique<TForm>(nullptr);
    form->SetName("Kunden");
    edit = new TEdit(form.get());
    edit->SetName("Name1");
    edit->SetParent(form.get());
    label = new TLabel(form.get());
    label->SetName("Titel");
    label->SetParent(form.get());
    memo = new TMemo(form.get());
    memo->SetName("Notiz");
    memo->SetParent(form.get());
    item = new TMenuItem(form.get());
    item->SetName("Speichern");
  }
  // Registrations are shared by the whole process, so one left behind would change which editor
  // later tests find.
  void TearDown() override { ClearPropertyEditors(); }

  // Each call looks the editor up anew, so a value read after a write comes from the property and
  // not from state kept in the first editor. A failed lookup is only recorded here, because ASSERT
  // macros cannot be used in a function that returns a value; the caller gets null.
  TPropertyEditorPtr Editor(TPersistent& object, std::string_view path) {
    RunDesigner().SetForm(form.get());
    TPropertyEditorPtr e = FindPropertyEditor(RunDesigner(), object, path);
    EXPECT_NE(e, nullptr) << path;
    return e;
  }

  std::unique_ptr<TForm> form;
  TEdit* edit = nullptr;
  TLabel* label = nullptr;
  TMemo* memo = nullptr;
  TMenuItem* item = nullptr;
};

TEST_F(DesignEditors, EachPropertyGetsTheEditorOfItsType) {
  struct Row {
    TPersistent* object;
    const char* path;
    // Held as a reference since type_info cannot be copied.
    const std::type_info& editor;
  };
  const Row rows[] = {
      {edit, "Color", typeid(TColorProperty)},          {edit, "Font", typeid(TFontProperty)},
      {edit, "Font.Name", typeid(TFontNameProperty)},   {edit, "Font.Size", typeid(TIntegerProperty)},
      {edit, "Font.Style", typeid(TSetProperty)},       {edit, "Font.Charset", typeid(TIdentIntegerProperty)},
      {label, "Caption", typeid(TCaptionProperty)},     {edit, "Name", typeid(TComponentNameProperty)},
      {edit, "Visible", typeid(TEnumProperty)},         {edit, "Align", typeid(TEnumProperty)},
      {edit, "Left", typeid(TIntegerProperty)},         {edit, "Cursor", typeid(TCursorProperty)},
      {edit, "PasswordChar", typeid(TCharProperty)},    {edit, "OnChange", typeid(TMethodProperty)},
      {memo, "Lines", typeid(TStringListProperty)},     {item, "ShortCut", typeid(TShortCutProperty)},
      {form.get(), "ActiveControl", typeid(TComponentProperty)},
  };
  for (const Row& r : rows) {
    TPropertyEditorPtr e = Editor(*r.object, r.path);
    ASSERT_NE(e, nullptr);
    // typeid on the dereferenced pointer gives the exact dynamic type, so an editor merely derived
    // from the expected class fails as well.
    EXPECT_EQ(typeid(*e), r.editor) << r.path;
  }
}

TEST_F(DesignEditors, ValuesReadAndWriteAsText) {
  struct Row {
    TPersistent* object;
    const char* path;
    const char* text;
  };
  // The texts are in the form the editor itself returns: a colour without a name comes back as "$"
  // and eight hex digits, sets have no blanks after the comma, and shortcuts use German key names.
  const Row rows[] = {{edit, "Color", "clRed"},        {edit, "Color", "$00123456"},  {edit, "Left", "-17"},
                      {edit, "Visible", "False"},      {edit, "Align", "alClient"},   {edit, "Font.Size", "14"},
                      {edit, "Font.Style", "[fsBold,fsUnderline]"}, {edit, "Font.Name", "Arial"},
                      {label, "Caption", "Kunde & Co"},  {item, "ShortCut", "Strg+S"}, {item, "ShortCut", "(Keine)"},
                      {form.get(), "ActiveControl", "Name1"}, {edit, "PasswordChar", "*"}};
  for (const Row& r : rows) {
    Editor(*r.object, r.path)->SetValue(r.text);
    EXPECT_EQ(Editor(*r.object, r.path)->GetValue(), r.text) << r.path;
  }
  // Text can survive a round trip without reaching the component, so two rows are checked on the
  // objects. The name "Name1" must have become the pointer to the edit, and size 14 must have
  // outlasted the later writes to style and font name.
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_EQ(edit->Font()->Size(), 14);
}

TEST_F(DesignEditors, ATextThePropertyCannotTakeLeavesItAsItWas) {
  edit->SetLeft(5);
  // An empty text is an error for a number and does not count as zero; "1,5" must not be cut to 1.
  // Left still being 5 shows that nothing is stored before the text is accepted.
  for (const char* bad : {"abc", "1,5", ""}) {
    EXPECT_THROW(Editor(*edit, "Left")->SetValue(bad), EPropertyError) << bad;
    EXPECT_EQ(edit->Left(), 5);
  }
  EXPECT_THROW(Editor(*edit, "Align")->SetValue("alMitte"), EPropertyError);
  // Well-formed as a name, but no component of the form bears it.
  EXPECT_THROW(Editor(*form, "ActiveControl")->SetValue("Gibtsnicht"), EPropertyError);
  EXPECT_THROW(Editor(*item, "ShortCut")->SetValue("Strg+Nirgends"), EPropertyError);
}

TEST_F(DesignEditors, ValueListsOfferTheTypesIdentifiersAndTheFormsComponents) {
  // The whole list is compared, so the order of the identifiers counts too.
  EXPECT_EQ(Editor(*edit, "Align")->Values(),
            (std::vector<std::string>{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}));
  EXPECT_EQ(Editor(*edit, "Visible")->Values(), (std::vector<std::string>{"False", "True"}));
  const std::vector<std::string> colours = Editor(*edit, "Color")->Values();
  EXPECT_NE(std::find(colours.begin(), colours.end(), "clBtnFace"), colours.end());
  // The active control takes windowed controls of the form only: the label is none.
  EXPECT_EQ(Editor(*form, "ActiveControl")->Values(), (std::vector<std::string>{"Name1", "Notiz"}));
  const std::vector<std::string> keys = Editor(*item, "ShortCut")->Values();
  ASSERT_FALSE(keys.empty());
  // The entry for no shortcut comes first, so a shortcut can be removed by choosing from the list.
  EXPECT_EQ(keys.front(), "(Keine)");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Strg+A"), keys.end());
  // Font names depend on the machine, so the test asks only for a list that is not empty.
  EXPECT_FALSE(Editor(*edit, "Font.Name")->Values().empty());
}

TEST_F(DesignEditors, SubPropertiesReachIntoFontsAndSets) {
  TPropertyEditorPtr font = Editor(*edit, "Font");
  EXPECT_TRUE(font->GetAttributes().Contains(paSubProperties));
  EXPECT_EQ(font->GetValue(), "(TFont)");
  std::vector<std::string> names;
  // GetProperties hands over one editor per sub-property, and these write straight into the edit's
  // font. Setting the element fsItalic to "True" adds it to the style set, which was empty, so the
  // set ends as "[fsItalic]".
  font->GetProperties([&](TPropertyEditorPtr sub) {
    names.push_back(sub->GetName());
    if (sub->GetName() == "Size") sub->SetValue("12");
    if (sub->GetName() == "Style")
      sub->GetProperties([](TPropertyEditorPtr element) {
        // The static cast relies on the style editor handing out nothing but set element editors.
        if (static_cast<TSetElementProperty&>(*element).ElementName() == "fsItalic") element->SetValue("True");
      });
  });
  EXPECT_NE(std::find(names.begin(), names.end(), "Name"), names.end());
  EXPECT_EQ(edit->Font()->Size(), 12);
  EXPECT_EQ(GetPropText(*edit, "Font.Style"), "[fsItalic]");
}

TEST_F(DesignEditors, TheLaterAndTheMoreSpecificRegistrationWins) {
  struct Marked : TStringProperty {
    using TStringProperty::TStringProperty;
    std::string GetValue() override { return "markiert"; }
  };
  struct Other : TStringProperty {
    using TStringProperty::TStringProperty;
    std::string GetValue() override { return "anders"; }
  };
  // The property name matches regardless of case: "text" serves "Text". Being bound to a class and
  // a property, this entry beats the general one registered after it.
  RegisterPropertyEditor("TCaption", TEdit::StaticClass(), "text", EditorClass<Marked>());
  RegisterPropertyEditor("TCaption", {}, "", EditorClass<Other>());  // later, but for any
  EXPECT_EQ(Editor(*edit, "Text")->GetValue(), "markiert");
  EXPECT_EQ(Editor(*label, "Caption")->GetValue(), "anders");
  RegisterPropertyEditor("TCaption", ComponentClass("TLabel"), "", EditorClass<Marked>());  // by class name
  EXPECT_EQ(Editor(*label, "Caption")->GetValue(), "markiert");
  // Clearing drops the added registrations only; the built-in caption editor serves the label
  // again.
  ClearPropertyEditors();
  EXPECT_EQ(typeid(*Editor(*label, "Caption")), typeid(TCaptionProperty));
}

TEST_F(DesignEditors, EventsBindThroughTheDesignersMethods) {
  vcltest::RegisterTestClasses();
  vcltest::TTestForm root(nullptr);
  root.SetName("Form1");
  auto* box = new vcltest::TBox(&root);
  box->SetName("Box1");
  TFormDesigner designer;
  // Only the box is given, and the designer finds the form from it. The event editor needs that
  // form, since its methods are the ones offered as handlers.
  designer.SetEditedComponent(box);
  EXPECT_EQ(designer.Form(), &root);
  TPropertyEditorPtr e = FindPropertyEditor(designer, *box, "OnClick");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Values(), (std::vector<std::string>{"CompClick", "FormClick"}));
  e->SetValue("CompClick");
  EXPECT_EQ(e->GetValue(), "CompClick");
  EXPECT_THROW(e->SetValue("Fehlt"), EPropertyError);
  // An empty text unbinds the event and is no error, unlike the unknown method name above.
  e->SetValue("");
  EXPECT_EQ(e->GetValue(), "");
}

TEST_F(DesignEditors, ColourAndFontDialogsChangeOnlyWhenAccepted) {
  // An empty optional stands for a cancelled dialog. The hook captures it by reference, so
  // resetting it changes the next answer.
  std::optional<TColor> answer = clLime;
  SetColorDialogHook([&](TColor) { return answer; });
  Editor(*edit, "Color")->Edit();
  EXPECT_EQ(edit->Color(), clLime);
  answer.reset();
  Editor(*edit, "Color")->Edit();
  EXPECT_EQ(edit->Color(), clLime);
  SetColorDialogHook(nullptr);

  bool accept = true;
  // The hook changes the size even when it refuses. The edit's font must still keep its 9
  // afterwards, so a rejected change may not remain in the property.
  SetFontDialogHook([&](TFont& f) {
    f.SetSize(20);
    return accept;
  });
  Editor(*edit, "Font")->Edit();
  EXPECT_EQ(edit->Font()->Size(), 20);
  accept = false;
  edit->Font()->SetSize(9);
  Editor(*edit, "Font")->Edit();
  EXPECT_EQ(edit->Font()->Size(), 9);
  // The hook refers to locals of this test and must be gone before they are.
  SetFontDialogHook(nullptr);
}

TEST_F(DesignEditors, TheToolkitsColourDialogAnswersWithTheChosenColour) {
  TTimer timer(nullptr);
  timer.SetInterval(20);
  bool answered = false;
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    // The timer may fire before the dialog is up, so it keeps trying until one attempt succeeds.
    // Edit does not return until then.
    if (!answered) answered = AnswerToolkitDialog(true);
  }));
  // The three colour bytes all differ, so a swap of red and blue on the way through the dialog
  // would show as 0x00996633.
  edit->SetColor(static_cast<TColor>(0x00336699));
  Editor(*edit, "Color")->Edit();
  timer.SetEnabled(false);
  EXPECT_TRUE(answered);
  EXPECT_EQ(static_cast<std::int32_t>(edit->Color()), 0x00336699);
}

TEST_F(DesignEditors, TheStringListDialogEditsTheLinesInAMemo) {
  memo->Lines()->SetText("eins\r\nzwei\r\n");
  // Cancelling comes first: it must leave "eins" and "zwei" in place, which the second pass again
  // expects to find in the dialog.
  for (bool ok : {false, true}) {
    TTimer timer(nullptr);
    timer.SetInterval(20);
    bool done = false;
    timer.SetOnTimer(TNotifyEvent([&](TObject*) {
      TCustomForm* dialog = ShownStringListDialog();
      // The timer goes on firing, so done keeps the typing and the click to a single time.
      if (done || !dialog) return;
      done = true;
      EXPECT_EQ(ProbeWidget(*dialog).text, "Stringlisten-Editor");
      auto* lines = static_cast<TMemo*>(dialog->FindComponent("Memo"));
      // The widget separates lines with a bare line feed and has none at the end, while the string
      // list's text ends every line with CR LF.
      EXPECT_EQ(ProbeWidget(*lines).text, "eins\nzwei");
      TypeIntoWidget(*lines, "drei\nvier\nfünf");
      ClickWidget(*static_cast<TControl*>(dialog->FindComponent(ok ? "OK" : "Abbrechen")));
    }));
    Editor(*memo, "Lines")->Edit();
    EXPECT_TRUE(done);
    EXPECT_EQ(memo->Lines()->Text(), ok ? "drei\r\nvier\r\nfünf\r\n" : "eins\r\nzwei\r\n");
  }
}

}  // namespace
