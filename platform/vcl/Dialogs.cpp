// The toolkit-free half of the standard dialogs: captions, results, titles and hooks.
#include "vcl/Dialogs.h"

#include "vcl/DialogHooks.h"

namespace vcl {

const EnumName kMsgDlgTypeNames[5] = {{mtWarning, "mtWarning"},
                                      {mtError, "mtError"},
                                      {mtInformation, "mtInformation"},
                                      {mtConfirmation, "mtConfirmation"},
                                      {mtCustom, "mtCustom"}};
const EnumName kMsgDlgBtnNames[9] = {{mbYes, "mbYes"},     {mbNo, "mbNo"},       {mbOK, "mbOK"},
                                     {mbCancel, "mbCancel"}, {mbAbort, "mbAbort"}, {mbRetry, "mbRetry"},
                                     {mbIgnore, "mbIgnore"}, {mbAll, "mbAll"},     {mbHelp, "mbHelp"}};

namespace {

struct ButtonRole {
  const char* caption;
  TModalResult result;
};
constexpr ButtonRole kButtons[] = {
    {"&Ja", mrYes},       {"&Nein", mrNo},           {"OK", mrOk},
    {"Abbrechen", mrCancel}, {"&Abbrechen", mrAbort}, {"&Wiederholen", mrRetry},
    {"&Ignorieren", mrIgnore}, {"&Alle", mrAll},      {"&Hilfe", mrNone},
};
static_assert(std::size(kButtons) == std::size(kMsgDlgBtnNames));

constexpr const char* kTitles[] = {"Warnung", "Fehler", "Information", "Bestätigen"};

}  // namespace

const char* MsgDlgButtonCaption(TMsgDlgBtn button) { return kButtons[button].caption; }
TModalResult MsgDlgButtonResult(TMsgDlgBtn button) { return kButtons[button].result; }

std::string MsgDlgTitle(TMsgDlgType type) {
  if (type == mtCustom) return Application().Title();
  return kTitles[type];
}

std::function<TModalResult(const MessageDlgRequest&)>& MessageDlgHook() {
  static std::function<TModalResult(const MessageDlgRequest&)> hook;
  return hook;
}
std::function<std::optional<std::string>(const FileDialogRequest&)>& FileDialogHook() {
  static std::function<std::optional<std::string>(const FileDialogRequest&)> hook;
  return hook;
}

void SetMessageDlgHook(std::function<TModalResult(const MessageDlgRequest&)> hook) {
  MessageDlgHook() = std::move(hook);
}
void SetFileDialogHook(std::function<std::optional<std::string>(const FileDialogRequest&)> hook) {
  FileDialogHook() = std::move(hook);
}

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons) {
  MessageDlgRequest request{MsgDlgTitle(type), message, type, {}};
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) request.buttons.push_back(static_cast<TMsgDlgBtn>(b));
  if (request.buttons.empty()) request.buttons.push_back(mbOK);
  if (MessageDlgHook()) return MessageDlgHook()(request);
  return ShowMessageBox(request);
}

void ShowMessage(const std::string& message) {
  MessageDlgRequest request{Application().Title(), message, mtCustom, {mbOK}};
  if (MessageDlgHook()) {
    MessageDlgHook()(request);
    return;
  }
  ShowMessageBox(request);
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request) {
  if (FileDialogHook()) return FileDialogHook()(request);
  return ShowFileDialog(request);
}

namespace {

std::function<std::optional<std::string>(const ModalDialogRequest&)>& ModalDialogHook() {
  static std::function<std::optional<std::string>(const ModalDialogRequest&)> hook;
  return hook;
}

}  // namespace

std::optional<std::string> AnswerModalDialog(const ModalDialogRequest& request) {
  if (ModalDialogHook()) return ModalDialogHook()(request);
  return std::nullopt;
}

bool ModalDialogsAnswered() { return static_cast<bool>(ModalDialogHook()); }

void SetModalDialogHook(std::function<std::optional<std::string>(const ModalDialogRequest&)> hook) {
  ModalDialogHook() = std::move(hook);
}

}  // namespace vcl
