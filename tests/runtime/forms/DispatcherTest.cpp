/*
 * Follows an event from a control to a function exported by the handler module. A control read
 * from text fires a Comp method of its form, and the dispatcher builds a German and an English
 * export name and calls the first one it finds. A handler shows that it ran by writing an integer,
 * which the fixture's service functions store in variables. LoadHandlers must come before the
 * event, since without a module events are ignored. Assigned handler names take the place of the
 * built ones and are cleared again after each test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "DialogFormTestSupport.h"

namespace {

using kvtest::DialogFormTest;

// Each button stands for one outcome: b_ok has a handler under the German name, b_english only
// under the English one, b_nix has none, and the handler of b_fehler raises an error. The timer is
// disabled so that it ticks only when a test calls it.
constexpr const char* kForm =
    "object dlg: TKVDialogForm\n"
    "  OnClose = CompClose\n"
    "  object b_ok: TButton\n"
    "    OnClick = CompClick\n"
    "  end\n"
    "  object b_english: TButton\n"
    "    OnClick = CompClick\n"
    "  end\n"
    "  object b_nix: TButton\n"
    "    OnClick = CompClick\n"
    "  end\n"
    "  object b_fehler: TButton\n"
    "    OnClick = CompClick\n"
    "  end\n"
    "  object t1: TTimer\n"
    "    Enabled = False\n"
    "    OnTimer = CompTimer\n"
    "  end\n"
    "end\n";

struct CandidateCase {
  const char* form;
  const char* control;
  const char* event;
  const char* first;
  const char* second;
};

// Lets a failed case be reported as form/control/event instead of as the raw bytes of the struct.
void PrintTo(const CandidateCase& c, std::ostream* out) { *out << c.form << "/" << c.control << "/" << c.event; }

class HandlerNames : public DialogFormTest, public ::testing::WithParamInterface<CandidateCase> {};

// Both names are lower case and carry the stdcall decoration, a leading underscore and "@0" for no
// arguments, with "___" between form and control. Change on Edit1 of Definitionen gives
// "_defs___edit1aenderung@0" and then "_defs___edit1change@0": the form name is shortened and
// umlauts are spelled out.
TEST_P(HandlerNames, BuildsTheGermanAndTheEnglishExport) {
  const CandidateCase& c = GetParam();
  const kv::HandlerCandidates names = kv::BuildHandlerCandidates(c.form, c.control, c.event);
  EXPECT_EQ(names.first, c.first);
  EXPECT_EQ(names.second, c.second);
}

// An event word without a translation, such as KeinEreignis, yields the same name twice.
INSTANTIATE_TEST_SUITE_P(
    Events, HandlerNames,
    ::testing::Values(
        CandidateCase{"Hauptmenue", "Button1", "Click", "_hauptmenue___button1klick@0", "_hauptmenue___button1click@0"},
        CandidateCase{"Definitionen", "Edit1", "Change", "_defs___edit1aenderung@0", "_defs___edit1change@0"},
        CandidateCase{"Form", "T1", "Timer", "_form___t1takt@0", "_form___t1timer@0"},
        CandidateCase{"Form", "Form", "Sized", "_form___formchgroessenaenderung@0", "_form___formsized@0"},
        CandidateCase{"Form", "Grid", "KeinEreignis", "_form___gridkeinereignis@0", "_form___gridkeinereignis@0"},
        CandidateCase{"Form", "Liste", "CloseQuery", "_form___listeschliessenformular@0", "_form___listeclosequery@0"},
        CandidateCase{"Form", "Port", "TrigData", "_form___portdatenpassen@0", "_form___porttrigdata@0"},
        CandidateCase{"Form", "Server", "Job", "_form___serverjob@0", "_form___serverjob@0"}));

TEST_F(DialogFormTest, AClickOnAStreamedButtonRunsTheGermanExport) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  ASSERT_NE(form, nullptr);
  Child<vcl::TButton>(*form, "b_ok").Click();
  EXPECT_EQ(variables.ints["v_klick"], 1);
  // The current component keeps the form and control names without the event or the decoration.
  EXPECT_EQ(kv::EventComponent(), "dlg___b_ok");
}

TEST_F(DialogFormTest, TheEnglishEventNameIsTheSecondCandidate) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  Child<vcl::TButton>(*form, "b_english").Click();
  EXPECT_EQ(variables.ints["v_englisch"], 1);
}

TEST_F(DialogFormTest, AMissingHandlerRaisesTheMessageNamingTheEnglishCandidate) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  try {
    Child<vcl::TButton>(*form, "b_nix").Click();
    FAIL() << "no exception";
  } catch (const kv::RuntimeError& e) {
    // The message uses the English candidate without its leading underscore and "@0". Unlike an
    // error inside a handler, this exception leaves Click.
    EXPECT_STREQ(e.what(), "Ereignis \"dlg___b_nixclick\" konnte nicht gefunden werden.");
  }
}

TEST_F(DialogFormTest, EventsWithoutAModuleAreIgnored) {
  auto form = ReadForm(kForm);
  // The same click raises an error once a module is set; here there is none.
  EXPECT_NO_THROW(Child<vcl::TButton>(*form, "b_nix").Click());
  EXPECT_TRUE(variables.ints.empty());
}

TEST_F(DialogFormTest, AnAssignedHandlerReplacesTheBuiltNameAndFallsBackToTheEnglishOne) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  // The key is form, control and event joined by "___", and its case does not matter.
  kv::AssignEventHandler("DLG___B_NIX___Click", "MeinHandler");
  Child<vcl::TButton>(*form, "b_nix").Click();
  EXPECT_EQ(variables.ints["v_zugewiesen"], 1);

  // The module has no function of this name, so the built English name is tried next and found.
  kv::AssignEventHandler("dlg___b_english___Click", "fehlt");
  Child<vcl::TButton>(*form, "b_english").Click();
  EXPECT_EQ(variables.ints["v_englisch"], 1);
}

// The dispatcher remembers what it found per event: an assignment after a click counts.
TEST_F(DialogFormTest, AnAssignmentAfterAClickTakesEffectAndItsRemovalToo) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  auto& button = Child<vcl::TButton>(*form, "b_ok");
  button.Click();
  EXPECT_EQ(variables.ints["v_klick"], 1);
  // Uses count because the index operator would create the missing entry.
  EXPECT_EQ(variables.ints.count("v_zugewiesen"), 0u);

  kv::AssignEventHandler("dlg___b_ok___Click", "meinhandler");
  // Emptied so that the first click cannot be mistaken for a result of the second.
  variables.ints.clear();
  button.Click();
  EXPECT_EQ(variables.ints["v_zugewiesen"], 1);
  EXPECT_EQ(variables.ints.count("v_klick"), 0u);

  kv::ClearAssignedHandler("dlg___b_ok___Click");
  variables.ints.clear();
  button.Click();
  EXPECT_EQ(variables.ints["v_klick"], 1);
  EXPECT_EQ(variables.ints.count("v_zugewiesen"), 0u);
}

TEST_F(DialogFormTest, AssignedDefinitionsHandlersAreNamedDefs) {
  // The form part of an assigned name is shortened to defs just like a built one, and the rest is
  // put in lower case.
  kv::AssignEventHandler("definitionen___e1___Exit", "Definitionen___E1Weg");
  EXPECT_EQ(kv::BuildHandlerCandidates("Definitionen", "e1", "Exit").first, "_defs___e1weg@0");
}

TEST_F(DialogFormTest, AHandlersExceptionIsShownAndTheRunGoesOn) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  EXPECT_NO_THROW(Child<vcl::TButton>(*form, "b_fehler").Click());
  ASSERT_EQ(shown.size(), 1u);
  // The text comes from the fixture's GetIntField, which raises for a field that was never
  // written. The dispatcher catches it and hands it to the error box, recorded in shown.
  EXPECT_EQ(shown[0], "Feld \"NIX\" nicht gefunden");
  Child<vcl::TButton>(*form, "b_ok").Click();
  EXPECT_EQ(variables.ints["v_klick"], 1);
}

TEST_F(DialogFormTest, TheTimerIsOffWhileItsHandlerRunsAndOnAgainAfterwards) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  auto& timer = Child<vcl::TTimer>(*form, "t1");
  timer.SetEnabled(true);
  // Starts as True, so the check below also fails if the handler never wrote its variable.
  bool enabledInHandler = true;
  // Called while the handler is still running, because its write goes through SetIntField.
  variables.onWrite = [&](const std::string& name) {
    if (name == "v_takt") enabledInHandler = timer.Enabled();
  };
  timer.Timer();
  EXPECT_EQ(variables.ints["v_takt"], 1);
  EXPECT_FALSE(enabledInHandler);
  EXPECT_TRUE(timer.Enabled());
  timer.SetEnabled(false);
}

TEST_F(DialogFormTest, TimersOfAFormThatIsNotRunningRaiseNothing) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  // Timers look at Running, so a form that is not running stays quiet although the module has a
  // handler for t1.
  form->Running = false;
  Child<vcl::TTimer>(*form, "t1").Timer();
  EXPECT_EQ(variables.ints.count("v_takt"), 0u);
}

TEST_F(DialogFormTest, TheCloseBoxOfARunningFormRaisesCloseAndLeavesItOpen) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  form->Show();
  // The close box only raises the event; the form goes away when it is ordered to, as the last
  // lines show.
  form->CloseBoxPressed();
  EXPECT_EQ(variables.ints["v_schliessen"], 1);
  EXPECT_TRUE(form->Visible());
  form->SetOrder("Schliessen");
  EXPECT_FALSE(form->Visible());
}

// With no handler of that name the close box still leaves the form open, and the log names
// the form instead of dropping the error.
TEST_F(DialogFormTest, TheCloseBoxOfAFormWithoutHandlerLogsTheFormByName) {
  LoadHandlers();
  auto form = ReadForm("object ohne: TKVDialogForm\n  OnClose = CompClose\nend\n");
  form->Show();
  // Only the press itself is captured, so the log holds nothing from loading or showing the form.
  testing::internal::CaptureStderr();
  form->CloseBoxPressed();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(form->Visible());
  EXPECT_NE(log.find("Schließen des Formulars \"ohne\": Ereignis"), std::string::npos) << log;
  // The error goes to the log alone, and no box appears.
  EXPECT_TRUE(shown.empty());
}

TEST_F(DialogFormTest, TheStartEventRunsTheFormsExecProcedure) {
  LoadHandlers();
  auto form = ReadForm(kForm);
  // The start procedure belongs to the form itself, so no control is involved in finding it.
  form->RunStartEvent();
  EXPECT_EQ(variables.ints["v_start"], 1);
}

}  // namespace
