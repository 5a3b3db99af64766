/*
 * Sends single System commands to a small form and checks what each one leaves behind: a changed
 * property, a moved or freed component, a called hook or the text of a failure. The form "maske"
 * is built anew for each test, and a command goes in as one line of text through Order, or through
 * FailureOf where the exception's message is wanted. German and English command words are mixed,
 * since both lead to the same command. Where a command needs a dialog, the test first checks the
 * refusal without one and then plugs a lambda into layers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SystemCommandsFixture.h"
#include "core/DllFunction.h"
#include "data/RecordBuffer.h"

namespace {

using systest::SystemCommands;

// The order of the children counts: p_links comes first and so starts at Controls(0). The timer is
// a component but no control, which the Z-order and focus tests need, and it is off so that it
// cannot tick before a test wants it.
constexpr const char* kPanels =
    "object maske: TKVDialogForm\n"
    "  object p_links: TPanel\n"
    "  end\n"
    "  object p_rechts: TPanel\n"
    "  end\n"
    "  object e_name: TEdit\n"
    "  end\n"
    "  object t_uhr: TTimer\n"
    "    Enabled = False\n"
    "  end\n"
    "end\n";

class Commands : public SystemCommands {
protected:
  Commands() { form = AddForm(kPanels); }
  // The list of declared functions is reached through a free function and outlives the test, so it
  // is emptied here; the DLL test counts on starting from zero.
  ~Commands() override { kv::DllFunctions().Clear(); }
  vcl::TComponent* Child(const char* name) { return form->FindComponent(name); }
  kv::TKVDialogForm* form = nullptr;
};

// The word is translated before it is looked up: "Anzeigen" is reported as "SHOW". A word without
// a translation is only put in upper case, umlaut included, and its argument "hoch" is left out of
// the message.
TEST_F(Commands, UnknownWordsAreNamedInUpperCaseEnglish) {
  EXPECT_EQ(FailureOf("hüpfe hoch"), "Befehl \"HÜPFE\" unbekannt");
  EXPECT_EQ(FailureOf("Anzeigen"), "Befehl \"SHOW\" unbekannt");
  EXPECT_EQ(FailureOf(""), "Befehl \"\" unbekannt");
}

// The hook receives property and component joined by "^", both in lower case and the property in
// English: "Beschriftung von E_Name" becomes "caption^e_name".
TEST_F(Commands, EditOpensThePropertyDialogOnceTheDesignerIsThere) {
  Order("Bearbeite Beschriftung");  // no separator: nothing
  EXPECT_EQ(FailureOf("Bearbeite Beschriftung von E_Name"),
            "Eigenschaften bearbeiten ist nicht möglich: kein Formular-Designer vorhanden");
  std::vector<std::string> opened;
  layers.openPropertyDialog = [&](const std::string& reference) { opened.push_back(reference); };
  Order("Bearbeite Beschriftung von E_Name");
  Order("edit Font of maske");
  EXPECT_EQ(opened, (std::vector<std::string>{"caption^e_name", "font^maske"}));
}

TEST_F(Commands, TheAs400ManagerIsNotAvailableYet) {
  EXPECT_EQ(FailureOf("StarteAS400Manager"), "Der AS/400-Manager ist nicht verfügbar");
}

// The dialog changes the date through the reference, so an abort has to undo it. The first call
// moves 16 to 19 December and is accepted with 1; the second moves it on to the 22nd, but returns
// 3, and the calendar is back at the 19th.
TEST_F(Commands, ShowCalendarKeepsTheChosenDateAndAnAbortRestoresIt) {
  const base::TDateTime start = base::EncodeDate(2026, 12, 16);
  system->SetCalendar(start);
  EXPECT_EQ(FailureOf("ZeigeKalender"), "Der Kalender kann nicht angezeigt werden: kein Datumsdialog vorhanden");
  int result = 1;
  layers.calendar = [&](base::TDateTime& date) {
    date += 3;
    return result;
  };
  Order("ZeigeKalender");
  EXPECT_EQ(system->Calendar(), start + 3);
  EXPECT_TRUE(system->CalendarOK());
  // The lambda reads result by reference, so the same hook now answers with an abort.
  result = 3;
  Order("showcalendar");
  EXPECT_EQ(system->Calendar(), start + 3);
  EXPECT_FALSE(system->CalendarOK());
}

TEST_F(Commands, DelayMsgLetsTimersRunAndDelayDoesNot) {
  auto* timer = dynamic_cast<vcl::TTimer*>(Child("t_uhr"));
  ASSERT_NE(timer, nullptr);
  int ticks = 0;
  timer->SetOnTimer(vcl::TNotifyEvent([&](vcl::TObject*) { ++ticks; }));
  timer->SetInterval(5);
  timer->SetEnabled(true);
  Order("delay 60");
  EXPECT_EQ(ticks, 0);
  Order("delaymsg 60");
  // Only "more than none" is asked for, because the number of 5 ms ticks that fit into 60 ms
  // depends on the machine's load.
  EXPECT_GT(ticks, 0);
  // The handler counts into a local variable, so the timer must be off before the test body ends.
  timer->SetEnabled(false);
}

// Two records with different owners share the field name V_NAME, and one command must clear both.
TEST_F(Commands, NullClearsEveryFieldOfTheName) {
  auto* own = new kv::TSatz(definitions);
  own->SetName("Speicher1");
  own->SetFieldDescLines({"V_NAME;alpha;20;", "V_NR;Zahl;0;"});
  auto* other = new kv::TSatz(systemForm);
  other->SetName("Speicher2");
  other->SetFieldDescLines({"V_NAME;alpha;20;"});
  // Fields looked up earlier could hide the two new records, so the cache starts empty.
  kv::ClearFieldCache();
  std::vector<kv::TMemField*> fields;
  kv::TheFieldCache().GetFieldsByName("v_name", &fields);
  // With no fields found, the loops below would pass without checking anything.
  ASSERT_EQ(fields.size(), 2u);
  for (kv::TMemField* field : fields) field->SetText("Meier");

  Order("null V_NAME");
  for (kv::TMemField* field : fields) EXPECT_TRUE(field->IsNull());
  EXPECT_EQ(FailureOf("null v_nirgends"), "Kann Feld \"v_nirgends\" nicht finden.");
}

// Index 0 is the back and the last index the front. An unknown name is passed over in silence,
// while a component that is no control raises an error.
TEST_F(Commands, ZOrderMovesControlsAndNamesWhatIsNoControl) {
  auto* left = dynamic_cast<vcl::TControl*>(Child("p_links"));
  ASSERT_EQ(form->Controls(0), left);
  Order("BringeNachVorn maske___p_links");
  EXPECT_EQ(form->Controls(form->ControlCount() - 1), left);
  Order("sendtoback p_links");
  EXPECT_EQ(form->Controls(0), left);
  Order("bringtofront gibtsnicht");  // nothing
  EXPECT_EQ(FailureOf("bringtofront t_uhr"), "Komponente \"t_uhr\" existiert nicht");
}

TEST_F(Commands, SetFocusNeedsAComponentThatCanTakeTheFocus) {
  EXPECT_EQ(FailureOf("SetzeFokus e_fehlt"), "Kann Focus nicht auf \"e_fehlt\" setzen");
  Order("setfocus t_uhr");  // no control: nothing
  // The class library's rule for a hidden window.
  EXPECT_EQ(FailureOf("SetzeFokus e_name"), "Ein deaktiviertes oder unsichtbares Fenster kann nicht den Fokus erhalten");
  form->Show();
  Order("SetzeFokus e_name");
  form->Hide();
}

TEST_F(Commands, DeleteComponentFreesWhatTheFinderFinds) {
  // Asking the finder before the deletion as well would expose a stale pointer, should it remember
  // its results.
  ASSERT_NE(finder->FindComponentByPath(nullptr, "p_rechts"), nullptr);
  Order("LöscheKomponente p_rechts");
  EXPECT_EQ(Child("p_rechts"), nullptr);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "p_rechts"), nullptr);
  Order("deletecomponent p_rechts");  // gone: nothing
}

// Three types stand against two call arguments, so one of them is the result's. The refused second
// declaration must leave no entry behind: the count stays 1.
TEST_F(Commands, DllFunctionDeclaresOutsideFunctionsByAbsolutePathOnly) {
  Order(std::string("DLLFunktion ") + KV_DLL_SAMPLE + " kv_add VZahl vzahl vzahl");
  const kv::TDLLFunction* add = kv::DllFunctions().Find("kv_add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Types(), (std::vector<std::string>{"vzahl", "vzahl", "vzahl"}));
  EXPECT_EQ(add->Call({"1", "2"}), "3");
  const std::string fileName = std::filesystem::path(KV_DLL_SAMPLE).filename().string();
  EXPECT_EQ(FailureOf("dllfunction " + fileName + " kv_two vzahl"), "kann Funktion \"kv_two\" nicht laden");
  EXPECT_EQ(kv::DllFunctions().Count(), 1u);
}

TEST_F(Commands, StartSynchronReturnsWhenTheProgramHasEnded) {
  const std::string marker = scratch.Path("gestartet");
  Order("startsynchron versteckt /usr/bin/touch \"" + marker + "\"");
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(Commands, PrivateDirMovesTheTemporaryTables) {
  const std::string other = scratch.MakeDir("anders");
  Order("PrivatPfad " + other);
  EXPECT_EQ(session->PrivateDir(), other);
  // The wording of the failure is left open; "keine Ausnahme" is what FailureOf returns when
  // nothing was thrown.
  EXPECT_NE(FailureOf("privatedir " + scratch.Path("fehlt")), "keine Ausnahme");
  EXPECT_EQ(session->PrivateDir(), other);
}

TEST_F(Commands, BeepAndProcessMessagesRunWithoutArguments) {
  Order("beep");
  Order("NachrichtenAbarbeiten");
  // The property gives back the command as it was written, not its English translation.
  EXPECT_EQ(system->Order(), "NachrichtenAbarbeiten");
}

}  // namespace
