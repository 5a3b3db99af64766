// The German message box, the clipboard and the screen, on real widgets offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vcl/Clipbrd.h"
#include "vcl/DialogHooks.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Screen.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// These tests run message boxes, file dialogs, the clipboard and the screen without a user. A
// modal call blocks, so its answer must be arranged beforehand: a timer presses a button in the
// real box, or a hook replies in place of the dialog. The hooks are global and capture locals by
// reference, so each test that sets one resets it to null before it ends.
TEST(MessageBox, ButtonsCarryGermanCaptionsAndAnswerWithTheirResult) {
  // A timer presses the button while the box runs its own loop.
  TTimer timer(nullptr);
  timer.SetInterval(10);
  DialogState seen;
  bool pressed = false;
  timer.SetOnTimer(TNotifyEvent([&](TObject*) {
    // The timer can fire before the box exists; then nothing is pressed and the next tick tries
    // again.
    seen = ProbeMessageBox();
    // The button is found by its full caption, including the ampersand that marks the access key.
    if (seen.exists) pressed = PressMessageBoxButton("&Nein");
  }));
  TModalResult result = MessageDlg("Beleg löschen?", mtConfirmation, {mbYes, mbNo, mbCancel});
  timer.SetEnabled(false);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(result, mrNo);
  EXPECT_EQ(seen.title, "Bestätigen");
  EXPECT_EQ(seen.text, "Beleg löschen?");
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&Ja", "&Nein", "Abbrechen"}));
}

TEST(MessageBox, HookAnswersInsteadOfTheBox) {
  std::vector<MessageDlgRequest> asked;
  SetMessageDlgHook([&](const MessageDlgRequest& r) {
    asked.push_back(r);
    return mrOk;
  });
  EXPECT_EQ(MessageDlg("Fertig", mtInformation, {}), mrOk);
  ShowMessage("Hallo");
  SetMessageDlgHook(nullptr);
  // Stops here on a wrong count, because the next lines index into the vector.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].buttons, (std::vector<TMsgDlgBtn>{mbOK}));  // no button shows OK
  EXPECT_EQ(asked[0].title, "Information");
  EXPECT_EQ(asked[1].message, "Hallo");
  struct Row {
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
  } rows[] = {{mbOK, "OK", mrOk},           {mbCancel, "Abbrechen", mrCancel}, {mbYes, "&Ja", mrYes},
              {mbNo, "&Nein", mrNo},         {mbAbort, "&Abbrechen", mrAbort}, {mbIgnore, "&Ignorieren", mrIgnore},
              {mbAll, "&Alles", mrAll}};
  for (const Row& r : rows) {
    EXPECT_STREQ(MsgDlgButtonCaption(r.button), r.caption);
    EXPECT_EQ(MsgDlgButtonResult(r.button), r.result);
  }
}

TEST(FileDialog, ASaveDialogThatPromptsAsksThroughTheMessageHookBeforeAnExistingFile) {
  const std::filesystem::path existing = std::filesystem::temp_directory_path() / "kv-dialogs-vorhanden.txt";
  { std::ofstream(existing) << "x"; }
  // This file is never created, so choosing it must not raise a question.
  const std::string missing = (std::filesystem::temp_directory_path() / "kv-dialogs-fehlt.txt").string();
  std::vector<std::string> asked;
  TModalResult answer = mrNo;
  SetMessageDlgHook([&](const MessageDlgRequest& r) {
    asked.push_back(r.message);
    return answer;
  });
  std::string chosen;
  // Returns whatever chosen holds at the time of the call, so the test picks the file by assigning
  // it beforehand.
  SetFileDialogHook([&](const FileDialogRequest&) { return std::optional<std::string>(chosen); });
  FileDialogRequest request;
  request.save = true;
  request.overwritePrompt = true;
  chosen = existing.string();
  EXPECT_EQ(RunFileDialog(request), std::nullopt);  // "Nein": nothing chosen
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("ist bereits vorhanden"), std::string::npos);
  answer = mrYes;
  EXPECT_EQ(RunFileDialog(request), std::optional<std::string>(existing.string()));
  chosen = missing;
  EXPECT_EQ(RunFileDialog(request), std::optional<std::string>(missing));
  request.overwritePrompt = false;
  chosen = existing.string();
  EXPECT_EQ(RunFileDialog(request), std::optional<std::string>(existing.string()));
  // Four runs but two questions: the existing file answered with no, then with yes. Neither the
  // missing file nor the run with the prompt switched off asked.
  EXPECT_EQ(asked.size(), 2u);
  SetMessageDlgHook(nullptr);
  SetFileDialogHook(nullptr);
  std::filesystem::remove(existing);
}

TEST(FileDialog, PatternsMatchEveryFileAndEitherCase) {
  // "*.*" becomes "*" so that names without a dot match too. Otherwise each letter turns into a
  // bracket pair of both cases, while wildcards, dots and digits stay as they are.
  EXPECT_EQ(ToolkitFilePattern("*.*"), "*");
  EXPECT_EQ(ToolkitFilePattern("*.txt"), "*.[tT][xX][tT]");
  EXPECT_EQ(ToolkitFilePattern("KV?.1"), "[kK][vV]?.1");
}

TEST(Clipboard, TextGoesRoundInTheCodePage) {
  // The text holds characters beyond ASCII, which a wrong conversion in either direction would
  // alter.
  Clipboard().SetAsText("µ kunde@example.de µ Mahnung für Müller");
  EXPECT_EQ(Clipboard().AsText(), "µ kunde@example.de µ Mahnung für Müller");
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasText());
}

TEST(Screen, KnowsItsFormsAndSize) {
  // Forms from elsewhere may already be listed, so counts are relative to this number. With two
  // more forms, b is the last one, at index before + 1, and both leave the list when their scope
  // ends.
  int before = Screen().FormCount();
  {
    TForm a(nullptr), b(nullptr);
    EXPECT_EQ(Screen().FormCount(), before + 2);
    EXPECT_EQ(Screen().Forms(before + 1), &b);
  }
  EXPECT_EQ(Screen().FormCount(), before);
  EXPECT_GT(Screen().Width(), 0);
  EXPECT_GT(Screen().Height(), 0);
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

}  // namespace
