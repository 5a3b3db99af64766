/*
 * Checks the system component as the go-between for a form and its event handlers. The form stores
 * the key, mouse or drag data in it, calls the handler, and for keys and drags takes the handler's
 * answer back out of it. Most tests put a lambda into EventHook in place of a handler. The last
 * ones use the component's text commands, which assign handlers and create components while the
 * form is running.
 */
#include <gtest/gtest.h>

#include "DialogFormTestSupport.h"
#include "core/PropertyBinding.h"
#include "core/SystemComponent.h"

namespace {

using kvtest::DialogFormTest;

// e1 carries the key bindings that lead its events to the form, and its Left of 10 enters the
// absolute mouse position below. b_frei has no handler, so a test can assign one.
constexpr const char* kSystemEventsForm =
    "object dlg: TKVDialogForm\n"
    "  object e1: TEdit\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    OnKeyDown = CompKeyDown\n"
    "    OnKeyPress = CompKeyPress\n"
    "  end\n"
    "  object b_frei: TButton\n"
    "  end\n"
    "end\n";

class SystemEvents : public DialogFormTest {
protected:
  SystemEvents() {
    form = ReadForm(kSystemEventsForm);
    // The form owns the system component and frees it, so the fixture keeps a plain pointer.
    system = new kv::TKVSystem(form.get());
    system->SetName("System");
    // The finder's part: the form by its name, everything else on it.
    layers.lookUp = [this](vcl::TComponent*, std::string_view name) -> vcl::TComponent* {
      // FindComponent searches only what the form owns, so the form's own name has to be tested
      // first.
      if (name == form->Name()) return form.get();
      return form->FindComponent(name);
    };
  }
  std::unique_ptr<kv::TKVDialogForm> form;
  kv::TKVSystem* system = nullptr;
};

TEST_F(SystemEvents, AKeyDownHandlerThatClearsKeySwallowsTheKey) {
  std::uint16_t seen = 0;
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string& event) {
    seen = static_cast<std::uint16_t>(system->Key());
    EXPECT_EQ(event, "KeyDown");
    EXPECT_TRUE(system->Ctrl());
    system->SetKey(0);
  };
  std::uint16_t key = 65;
  // The key goes in by reference: the handler sees 65, and its SetKey(0) comes back as 0, which
  // tells the caller that the key is used up.
  Child<vcl::TEdit>(*form, "e1").KeyDown(key, vcl::TShiftState{vcl::ssCtrl});
  EXPECT_EQ(seen, 65);
  EXPECT_EQ(key, 0);
}

TEST_F(SystemEvents, AKeyPressHandlerCanTurnTheCharacterIntoAReturn) {
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) { system->SetKey(13); };
  char key = 'a';
  Child<vcl::TEdit>(*form, "e1").KeyPress(key);
  EXPECT_EQ(key, '\r');
}

TEST_F(SystemEvents, MouseEventsStoreThePositionAndButtons) {
  form->CompMouseDown(&Child<vcl::TEdit>(*form, "e1"), vcl::mbRight, vcl::TShiftState{vcl::ssShift}, 3, 4);
  EXPECT_EQ(system->MouseX(), 3);
  EXPECT_EQ(system->MouseY(), 4);
  // The absolute position adds up the offsets: the form's Left, plus 10 for e1, plus 3 inside it.
  EXPECT_EQ(system->MouseXAbs(), form->Left() + 13);
  EXPECT_TRUE(system->MouseRight());
  EXPECT_FALSE(system->MouseLeft());
  EXPECT_TRUE(system->Shift());
}

TEST_F(SystemEvents, ADragOverHandlerAnswersThroughDropAcceptAndRefusesByDefault) {
  auto& target = Child<vcl::TEdit>(*form, "e1");
  auto& source = Child<vcl::TButton>(*form, "b_frei");
  std::string seenSource;
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) { seenSource = system->DragSource(); };
  // Both the stored answer and accept start as true, so the refusal shows that an old answer does
  // not count for a new event.
  system->SetDropAccept(true);
  bool accept = true;
  form->CompDragOver(&target, &source, 1, 2, vcl::dsDragEnter, accept);
  EXPECT_FALSE(accept);
  EXPECT_EQ(seenSource, "b_frei");

  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string&) { system->SetDropAccept(true); };
  form->CompDragOver(&target, &source, 1, 2, vcl::dsDragEnter, accept);
  EXPECT_TRUE(accept);
}

TEST_F(SystemEvents, TheEventPropertyAssignsAHandlerAndEmptyRemovesIt) {
  // The handler module has to be loaded first, since the click below runs its meinhandler, which
  // sets v_zugewiesen to 1.
  LoadHandlers();
  system->SetEvent("dlg b_frei BeiKlick MeinHandler");
  auto& button = Child<vcl::TButton>(*form, "b_frei");
  // The property names the form's common CompClick, not MeinHandler; the assigned handler is kept
  // apart under form, component and event.
  EXPECT_EQ(vcl::GetPropText(button, "OnClick"), "CompClick");
  button.Click();
  EXPECT_EQ(variables.ints["v_zugewiesen"], 1);

  // The word "empty" as handler clears both places, the property and the assigned handler.
  system->SetEvent("dlg b_frei OnClick empty");
  EXPECT_EQ(vcl::GetPropText(button, "OnClick"), "");
  EXPECT_EQ(kv::AssignedHandler("dlg___b_frei___click"), nullptr);
}

TEST_F(SystemEvents, NewComponentCreatesAnInvisibleControlOnItsParent) {
  // The class is written without its T: Button creates a TButton named b_neu.
  system->SetNewComponent("Button b_neu dlg dlg");
  auto& created = Child<vcl::TButton>(*form, "b_neu");
  EXPECT_FALSE(created.Visible());
  EXPECT_EQ(created.Parent(), form.get());
  EXPECT_EQ(system->NewComponent(), "Button b_neu dlg dlg");
}

TEST_F(SystemEvents, ANewDialogFormIsHookedToTheDispatcher) {
  // Creation only reports the new component; joining it to the dispatcher is done in this
  // callback.
  layers.componentCreated = [](vcl::TComponent& c) { kv::JoinNewDialogForm(c, nullptr); };
  system->SetNewComponent("KVDialogForm f_neu dlg");
  auto& created = Child<kv::TKVDialogForm>(*form, "f_neu");
  EXPECT_TRUE(created.Running);
  EXPECT_TRUE(static_cast<bool>(created.EventHook));
  EXPECT_FALSE(created.IsDesigning());
}

}  // namespace
