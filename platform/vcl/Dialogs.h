// The standard message box with German buttons ("OK", "Abbrechen", "&Ja", "&Nein", ...)
// and the open and save file dialogs. The boxes are toolkit windows under qt/QtDialogs.cpp;
// hooks let unattended runs and the scripted test driver answer them and every other modal
// dialog instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Forms.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
extern const EnumName kMsgDlgTypeNames[5];
KV_ENUM_TYPE(TMsgDlgType, kMsgDlgTypeNames);

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
extern const EnumName kMsgDlgBtnNames[9];
KV_ENUM_TYPE(TMsgDlgBtn, kMsgDlgBtnNames);

// The German caption of a button, and the modal result it gives.
const char* MsgDlgButtonCaption(TMsgDlgBtn button);
TModalResult MsgDlgButtonResult(TMsgDlgBtn button);
// "Warnung", "Fehler", "Information", "Bestätigen"; mtCustom has the application's title.
std::string MsgDlgTitle(TMsgDlgType type);

// Shows the message with the buttons in the class library's order and returns the modal
// result of the one pressed; the close box gives mrCancel. OK, else Yes, is the default
// button; Cancel, else No, answers Escape. No button at all shows OK.
TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons);
// An information box with one "OK" button and the application's title.
void ShowMessage(const std::string& message);

struct MessageDlgRequest {
  std::string title;
  std::string message;
  TMsgDlgType type;
  std::vector<TMsgDlgBtn> buttons;  // in the order shown
};
// Answers every message box instead of showing it (tests, the scripted driver); null to
// show them again.
void SetMessageDlgHook(std::function<TModalResult(const MessageDlgRequest&)> hook);

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string fileName;  // proposed
  std::string filter;    // "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"
  std::string initialDir;
  // A save dialog that asks, through MessageDlg, before it gives an existing file.
  bool overwritePrompt = false;
};
// Returns the chosen path, or nothing when the user cancelled.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request);
void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRequest&)> hook);

// The run-time's other modal dialogs (input form, date dialog, search and filter dialogs,
// print dialog) ask this before they show themselves and take the answer when there is one;
// unattended runs and the test driver answer here. Nothing when no hook is set.
struct ModalDialogRequest {
  ModalDialogRequest() = default;
  ModalDialogRequest(std::string kind_, std::string title_, std::string text_, std::string defaultAnswer_)
      : kind(std::move(kind_)), title(std::move(title_)), text(std::move(text_)), defaultAnswer(std::move(defaultAnswer_)) {}
  std::string kind;  // "Eingabe", "Datum", "Suchen", "Filter", "Drucken", ...
  std::string title;
  std::string text;
  std::string defaultAnswer;  // what confirming the dialog as shown gives
  // False while the dialog cannot be confirmed as shown (an input form's empty line):
  // confirming it then cancels it.
  bool confirmable = true;
  // Why the dialog cannot take an answer (German), empty when it can; null: takes any.
  std::function<std::string(const std::string& answer)> refusal;
};
// The text the dialog takes, or nothing: the dialog was cancelled.
using ModalDialogAnswer = std::optional<std::string>;
std::optional<ModalDialogAnswer> AnswerModalDialog(const ModalDialogRequest& request);
// Whether a hook answers the modal dialogs (a run without a person).
bool ModalDialogsAnswered();
void SetModalDialogHook(std::function<std::optional<ModalDialogAnswer>(const ModalDialogRequest&)> hook);

}  // namespace vcl
