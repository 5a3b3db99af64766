// The toolkit-free half of the standard dialogs: captions, results, titles and hooks.
#include "vcl/Dialogs.h"

#include "vcl/DialogHooks.h"

#include <cctype>
#include <filesystem>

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
    {"&Ignorieren", mrIgnore}, {"&Alles", mrAll},      {"&Hilfe", mrNone},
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
  std::optional<std::string> chosen = FileDialogHook() ? FileDialogHook()(request) : ShowFileDialog(request);
  if (chosen && request.save && request.overwritePrompt) {
    std::error_code ec;
    if (std::filesystem::exists(*chosen, ec) &&
        MessageDlg("\"" + *chosen + "\" ist bereits vorhanden.\r\nMöchten Sie die Datei ersetzen?", mtWarning,
                   TMsgDlgButtons{mbYes, mbNo}) != mrYes)
      return std::nullopt;
  }
  return chosen;
}

std::string ToolkitFilePattern(std::string_view pattern) {
  if (pattern == "*.*") return "*";
  std::string out;
  for (const char c : pattern) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 128 && std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

std::function<std::optional<ModalDialogAnswer>(const ModalDialogRequest&)>& ModalDialogHook() {
  static std::function<std::optional<ModalDialogAnswer>(const ModalDialogRequest&)> hook;
  return hook;
}

}  // namespace

std::optional<ModalDialogAnswer> AnswerModalDialog(const ModalDialogRequest& request) {
  if (ModalDialogHook()) return ModalDialogHook()(request);
  return std::nullopt;
}

bool ModalDialogsAnswered() { return static_cast<bool>(ModalDialogHook()); }

void SetModalDialogHook(std::function<std::optional<ModalDialogAnswer>(const ModalDialogRequest&)> hook) {
  ModalDialogHook() = std::move(hook);
}

}  // namespace vcl
