/*
 * Checks how an event of a form finds its code when programs are interpreted, and how the
 * handler's name is formed. In the first suite the form's list boxes hold the lines; they are
 * collected, the dispatch hooks are installed, and an event then ends in a replaced runLines that
 * only notes what it was given. The second suite asks for handler names directly: a binding listed
 * in the viewer's boxes wins, otherwise the name is built from the component and the German event
 * word.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogFormTestSupport.h"
#include "core/EventViewer.h"
#include "core/Interpreter.h"
#include "vcl/StdCtrls.h"

namespace {

using kvtest::DialogFormTest;

// Makes a named list box with the given lines. It belongs to owner, which frees it, so callers
// must not delete the result.
vcl::TListBox* ListBox(vcl::TComponent& owner, const char* name, const std::vector<std::string>& lines) {
  auto* box = new vcl::TListBox(&owner);
  box->SetName(name);
  for (const std::string& line : lines) box->Items()->Add(line);
  return box;
}

// A run in interpreted mode (the interpreter form's mode when no program chose compiled),
// with a program form whose list boxes carry its line code.
class InterpretedDispatch : public DialogFormTest {
protected:
  InterpretedDispatch() {
    form = new kv::TKVDialogForm(&interpreter);
    form->SetName("dlg");
    form->SetFileName("C:\\TOV\\DLG.KVF");
    form->SetDesigning(false);
    (new vcl::TButton(form))->SetName("b_ok");
    // A box is found by its name: three underscores, the component and the German event word, so
    // Click on b_ok leads to ___b_okKlick. The boxes have to exist before CollectCodeLists gathers
    // them.
    ListBox(*form, "___b_okKlick", {"v_a := 1", "v_b := 2"});
    ListBox(*form, "___quelle", {"start"});
    ListBox(*form, "___b_fehlerKlick", {"fehler"});
    interpreter.CollectCodeLists(*form);
    kv::InstallDispatchHooks(*form);
    // Stands in for the line interpreter. It notes the form, its file and the first line only, so
    // "v_b := 2" does not show up in runs; the line "fehler" plays a run-time error.
    layers.runLines = [this](vcl::TComponent& f, const std::string& file, const std::vector<std::string>& lines) {
      runs.push_back(f.Name() + " " + file + " " + lines.front());
      if (lines.front() == "fehler") throw kv::RuntimeError("Zeile 1: Fehler");
    };
  }

  template <class Fn>
  static std::string FailureOf(Fn fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    // A marker instead of an empty text, so that a missing exception fails the comparison with a
    // readable message.
    return "keine Ausnahme";
  }

  kv::TInterpreter interpreter{nullptr};
  kv::TKVDialogForm* form = nullptr;
  std::vector<std::string> runs;
};

TEST_F(InterpretedDispatch, AClickRunsTheLinesOfTheDefaultHandlerName) {
  ASSERT_TRUE(kv::InterpretedDispatch());
  ASSERT_TRUE(form->Running);
  // A marker that has to survive the click unchanged.
  kv::SetEventComponent("vorher");
  form->CompClick(form->FindComponent("b_ok"));
  EXPECT_EQ(runs, (std::vector<std::string>{"dlg C:\\TOV\\DLG.KVF v_a := 1"}));
  EXPECT_EQ(kv::EventComponent(), "vorher");  // only compiled events name their source
}

TEST_F(InterpretedDispatch, TheStartEventRunsTheStartLines) {
  form->RunStartEvent();
  EXPECT_EQ(runs, (std::vector<std::string>{"dlg C:\\TOV\\DLG.KVF start"}));
}

TEST_F(InterpretedDispatch, AnEventWithoutLinesRaisesTheNameWithoutItsUnderscores) {
  // There is no component b_nix either: DispatchFormEvent works from the names alone.
  EXPECT_EQ(FailureOf([&] { kv::DispatchFormEvent(*form, "b_nix", "Click"); }),
            "Kann Ereignis oder Ausführung b_nixKlick nicht verarbeiten");
  EXPECT_TRUE(runs.empty());
}

TEST_F(InterpretedDispatch, AnExceptionOfTheLinesIsShownAndPassedOn) {
  EXPECT_EQ(FailureOf([&] { kv::DispatchFormEvent(*form, "b_fehler", "Click"); }), "Zeile 1: Fehler");
  // The message is shown exactly once, although the exception also travels on to the caller.
  EXPECT_EQ(shown, (std::vector<std::string>{"Zeile 1: Fehler"}));
}

class EventViewer : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
};

TEST_F(EventViewer, TheLastBindingOfTheComponentNamesTheHandler) {
  vcl::TForm viewer(nullptr);
  ListBox(viewer, "EventListBox", {"Change", "Click"});
  // Lines read "component -> handler". The third line beats the first because it comes later, and
  // KU_B_Endex must not match although it begins with the name asked for.
  ListBox(viewer, "Click", {"KU_B_Ende -> Erster", "KU_B_Endex -> Fremd", "KU_B_Ende -> KU_B_Schluss"});
  EXPECT_EQ(kv::EventHandlerName(&viewer, "KU_B_Ende", "Click"), "KU_B_Schluss");
  EXPECT_EQ(kv::EventHandlerName(&viewer, "ku_b_ende", "Click"), "ku_b_endeKlick");  // exact names only
}

TEST_F(EventViewer, WithoutABindingTheNameIsBuiltFromTheGermanEventWord) {
  vcl::TForm viewer(nullptr);
  ListBox(viewer, "EventListBox", {"Exit"});
  // Exit is in the event list but has no binding, so the name is built with its German word,
  // Verlassen.
  ListBox(viewer, "Exit", {});
  ListBox(viewer, "Click", {"KU_B_Ende -> NichtGelistet"});  // its event is not in the event list
  EXPECT_EQ(kv::EventHandlerName(&viewer, "KU_B_Ende", "Click"), "KU_B_EndeKlick");
  EXPECT_EQ(kv::EventHandlerName(&viewer, "KU_E_Name", "Exit"), "KU_E_NameVerlassen");
  // Without a viewer there are no bindings to look at, and the name is built at once. An event
  // without a German word keeps its own name behind "On", as in the next case.
  EXPECT_EQ(kv::EventHandlerName(nullptr, "KU_Ascii_Import", "AfterImport"), "KU_Ascii_ImportEndeImport");
  EXPECT_EQ(kv::EventHandlerName(nullptr, "X", "Gibtsnicht"), "XOnGibtsnicht");
}

}  // namespace
