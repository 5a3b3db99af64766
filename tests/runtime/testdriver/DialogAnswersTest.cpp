// The dialog hooks of unattended runs in this process: the script's answers first, then the
// default answers, each dialog written to the transcript and to standard error.
#include <gtest/gtest.h>

#include <sstream>

#include "base/Cp1252.h"
#include "testdriver/TestDriver.h"
#include "testdriver/TestRun.h"
#include "vcl/Dialogs.h"

namespace {

using namespace vcl;

// Opens message, file and input dialogs inside the test process and checks what each call returns
// and which line it leaves. DriverWithAnswers runs a script's steps so its answers are queued,
// then installs the hooks that let the dialog calls reach that driver; one test installs the hooks
// with no driver. The driver writes to the fixture's transcript, which the tests compare as a
// whole. Where a script is meant to fail, the test body runs in a child process and reports
// through its exit code.
class DialogAnswers : public ::testing::Test {
protected:
  // ShowMessage has no type caption, so its transcript line is headed by this title: "message KV4
  // Anwendung: Hallo -> OK".
  void SetUp() override { Application().SetTitle("KV4 Anwendung"); }
  // The hooks outlast the test body, while the driver they were given is a local of that body and
  // is already gone here.
  void TearDown() override { kv::RemoveUnattendedHooks(); }

  // A driver whose answer steps have all run, as at the program's idle times.
  std::unique_ptr<kv::TestDriver> DriverWithAnswers(const std::string& script) {
    auto driver = std::make_unique<kv::TestDriver>(kv::ParseTestScript(script), transcript);
    // One OnIdle call runs one step, so the number of parsed steps is the number of turns needed:
    // five for the first test's script.
    std::size_t steps = kv::ParseTestScript(script).size();
    for (std::size_t i = 0; i < steps; ++i) {
      // Starts as true so that the check proves OnIdle cleared it. This suits answer steps only,
      // because the turn after a wait step leaves it true.
      bool done = true;
      driver->OnIdle(done);
      EXPECT_FALSE(done);
    }
    // Only the bare pointer is handed over, so the caller must keep the returned driver alive for
    // as long as dialogs may open.
    kv::InstallUnattendedHooks(driver.get());
    return driver;
  }

  std::ostringstream transcript;
};

TEST_F(DialogAnswers, ScriptAnswersComeFirstInTheirOrderThenTheDefaults) {
  // Answers are queued by kind: the file and input answers wait untouched while message boxes come
  // up. A bare "answer file" stands for cancelling.
  const auto driver = DriverWithAnswers(
      "answer message nein\nanswer message Abbrechen\nanswer file /tmp/a b.txt\nanswer file\nanswer input 7\n");
  testing::internal::CaptureStderr();
  // The script's "nein" matches the No button without regard to case, and the transcript shows the
  // button's own caption, "Nein".
  EXPECT_EQ(MessageDlg("Beleg löschen?", mtConfirmation, {mbYes, mbNo}), mrNo);
  EXPECT_EQ(MessageDlg("Speichern?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrCancel);
  // Both message answers are used up by now, so the same question as before gets its default, Yes.
  EXPECT_EQ(MessageDlg("Speichern?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrYes);
  EXPECT_EQ(MessageDlg("Fertig", mtInformation, {mbOK, mbCancel}), mrOk);
  EXPECT_EQ(MessageDlg("Drucker", mtError, {mbAbort, mbRetry, mbIgnore}), mrAbort);
  ShowMessage("Hallo");
  EXPECT_EQ(RunFileDialog({false, "Öffnen", "", "", ""}), std::optional<std::string>("/tmp/a b.txt"));
  EXPECT_EQ(RunFileDialog({true, "Speichern", "x.txt", "", ""}), std::nullopt);
  // No file answer is left here, yet the default gives the same result and the same transcript
  // line as the scripted cancel before it.
  EXPECT_EQ(RunFileDialog({true, "Speichern", "x.txt", "", ""}), std::nullopt);
  EXPECT_EQ(AnswerModalDialog({"Eingabe", "Menge", "Wie viele?", "1"}), std::optional<ModalDialogAnswer>("7"));
  EXPECT_EQ(AnswerModalDialog({"Datum", "Datum", "Lieferdatum", "16.12.2026"}),
            std::optional<ModalDialogAnswer>("16.12.2026"));
  // The line break inside the message is written as the visible characters \r\n, which keeps each
  // transcript entry on one line.
  Application().ShowException(std::runtime_error("Zeile 1\r\nZeile 2"));
  const std::string errors = testing::internal::GetCapturedStderr();
  // The literals are Windows-1252 text and the transcript is UTF-8, so the expected text is
  // converted before comparing.
  EXPECT_EQ(transcript.str(), base::Cp1252ToUtf8(
                                  "message Bestätigen: Beleg löschen? -> Nein\n"
                                  "message Bestätigen: Speichern? -> Abbrechen\n"
                                  "message Bestätigen: Speichern? -> Ja\n"
                                  "message Information: Fertig -> OK\n"
                                  "message Fehler: Drucker -> Abbrechen\n"
                                  "message KV4 Anwendung: Hallo -> OK\n"
                                  "file Öffnen -> /tmp/a b.txt\n"
                                  "file Speichern [x.txt] -> (abgebrochen)\n"
                                  "file Speichern [x.txt] -> (abgebrochen)\n"
                                  "input Menge: Wie viele? -> 7\n"
                                  "input Datum: Lieferdatum -> 16.12.2026\n"
                                  "error: Zeile 1\\r\\nZeile 2\n"));
  EXPECT_NE(errors.find(base::Cp1252ToUtf8("kvwin32: Meldung \"Bestätigen\": Beleg löschen? [Nein]\n")),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("kvwin32: Fehler: Zeile 1\\r\\nZeile 2\n"), std::string::npos) << errors;
  EXPECT_FALSE(driver->Failed());
}

TEST_F(DialogAnswers, WithoutDriverEveryDialogTakesItsDefault) {
  kv::InstallUnattendedHooks(nullptr);
  testing::internal::CaptureStderr();
  // No is listed first and Yes is still chosen, so the default does not depend on the order of the
  // buttons.
  EXPECT_EQ(MessageDlg("Weiter?", mtConfirmation, {mbNo, mbYes}), mrYes);
  EXPECT_EQ(RunFileDialog({false, "Öffnen", "a.txt", "", ""}), std::nullopt);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("kvwin32: Meldung \"") , std::string::npos) << errors;
  EXPECT_NE(errors.find("(abgebrochen)"), std::string::npos) << errors;
}

TEST_F(DialogAnswers, CancelAndDialogsThatCannotBeConfirmedAsShown) {
  const auto driver = DriverWithAnswers("answer cancel\nanswer input Neu\n");
  testing::internal::CaptureStderr();
  // The expected value is a filled optional holding an empty answer: the dialog was dealt with and
  // cancelled, which differs from nullopt.
  EXPECT_EQ(AnswerModalDialog({"Datum", "Datum", "Lieferdatum", "16.12.2026"}), std::optional<ModalDialogAnswer>(ModalDialogAnswer()));
  ModalDialogRequest empty{"Eingabe", "Seite", "Name", ""};
  empty.confirmable = false;
  EXPECT_EQ(AnswerModalDialog(empty), std::optional<ModalDialogAnswer>("Neu"));  // the script's text is typed
  EXPECT_EQ(AnswerModalDialog(empty), std::optional<ModalDialogAnswer>(ModalDialogAnswer()));  // OK disabled: cancelled
  (void)testing::internal::GetCapturedStderr();
  EXPECT_EQ(transcript.str(), "input Datum: Lieferdatum -> (abgebrochen)\ninput Seite: Name -> Neu\n"
                              "input Seite: Name -> (abgebrochen)\n");
  EXPECT_FALSE(driver->Failed());
}

// A date dialog that refuses 31.02.2003; true when the driver failed and the dialog took
// its default.
bool RefusedAnswerFailsTheDriver(kv::TestDriver& driver) {
  ModalDialogRequest request("Datum", "Datum", "Lieferdatum", "16.12.2026");
  // An empty string accepts the answer; other text is the reason for refusing it, which appears in
  // the failure message.
  request.refusal = [](const std::string& a) { return a == "31.02.2003" ? std::string("kein gültiges Datum") : std::string(); };
  const bool fallback = AnswerModalDialog(request) == std::optional<ModalDialogAnswer>("16.12.2026");
  return fallback && driver.Failed();
}

TEST_F(DialogAnswers, AnAnswerTheDialogRefusesFailsTheScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Expectations failing in the child would not reach the parent, so the result travels in the
  // exit code. The pattern stops before the umlaut and needs no encoding.
  EXPECT_EXIT(
      {
        const auto driver = DriverWithAnswers("answer input 31.02.2003\n");
        std::exit(RefusedAnswerFailsTheDriver(*driver) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "nimmt \"31.02.2003\" nicht: kein g");
}

// A failed driver ends the run: the application is terminated, so this runs in a child.
TEST_F(DialogAnswers, AnswerWithAButtonTheBoxLacksFailsTheScriptAndTakesTheDefault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto driver = DriverWithAnswers("answer message Vielleicht\n");
        const bool yes = MessageDlg("Löschen?", mtConfirmation, {mbYes, mbNo}) == mrYes;
        const bool logged =
            transcript.str() ==
            base::Cp1252ToUtf8("Testskript Zeile 1: die Meldung \"Löschen?\" hat keine Schaltfläche \"Vielleicht\"\n"
                               "message Bestätigen: Löschen? -> Ja\n");
        std::exit(yes && logged && driver->Failed() && Application().Terminated() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "kvwin32: Testskript Zeile 1: die Meldung");
}

}  // namespace
