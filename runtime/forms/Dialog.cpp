/*
 * Turns the text properties of a non-visual component into modal dialogs. Writing Order is the
 * trigger: its command word picks the action, and for "executedialog" the kind word picks a file,
 * record or message dialog, whose modal result is kept both as a number and as a German word.
 * Command, kind and button words are compared in lower-case English after translation. Kind,
 * caption, buttons and file types must be set before Order is written.
 */
#include "forms/Dialog.h"

#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {

namespace {

DataDialogsMaker g_dataDialogsMaker = nullptr;

struct ButtonWord {
  const char* english;
  vcl::TMsgDlgBtn button;
};
constexpr ButtonWord kDialogButtonWords[] = {
    {"mbyes", vcl::mbYes},     {"mbno", vcl::mbNo},         {"mbok", vcl::mbOK},
    {"mbcancel", vcl::mbCancel}, {"mbabort", vcl::mbAbort}, {"mbretry", vcl::mbRetry},
    {"mbignore", vcl::mbIgnore}, {"mball", vcl::mbAll},     {"mbhelp", vcl::mbHelp},
};

// Indexed by modal result code, so the order is fixed: code 6 gives "mrYes".
constexpr const char* kResultNames[] = {"mrNone", "mrOK",  "mrCancel", "mrAbort", "mrRetry",
                                        "mrIgnore", "mrYes", "mrNo",     "mrAll"};

std::string EnglishLower(std::string_view word) { return Lower(TranslateToEnglish(word)); }

}  // namespace

void SetDataDialogsMaker(DataDialogsMaker maker) { g_dataDialogsMaker = maker; }

const vcl::TMetaClass& TDialog::StaticClass() {
  using D = TDialog;
  // Order is not stored because writing it runs a command, which would otherwise happen while a
  // form is being read.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<D, vcl::TComponent>("TDialog").Props({
      vcl::Prop("DialogFileName", &D::DialogFileName, &D::SetDialogFileName),
      vcl::Prop("DialogKind", &D::DialogKind, &D::SetDialogKind),
      vcl::Prop("Order", &D::Order, &D::SetOrder, vcl::Stored<D>{false}),
      vcl::Prop("Caption", &D::Caption, &D::SetCaption),
      vcl::Prop("Buttons", &D::Buttons, &D::SetButtons),
      vcl::Prop("MessageDialogType", &D::MessageDialogType, &D::SetMessageDialogType, vcl::Default{vcl::mtWarning}),
      vcl::Prop("MessageReturn", &D::MessageReturn, &D::SetMessageReturn),
      vcl::Prop("DataFileName", &D::DataFileName, &D::SetDataFileName),
      vcl::Prop("FileTypes", &D::FileTypes, &D::SetFileTypes),
  });
  return meta;
}

TDialog::TDialog(vcl::TComponent* owner) : vcl::TComponent(owner) {}
TDialog::~TDialog() = default;

void TDialog::SetOrder(const std::string& order) {
  // Kept before the check, so Order reads back even a rejected command.
  m_order = order;
  const std::string command = EnglishLower(order);
  if (command == "executedialog") ExecuteDialog();
  else if (command == "applyfilter") {
    // Before the first search or filter dialog there is no helper and no filter, so the command
    // does nothing.
    if (m_data) m_data->ApplyFilter();
  } else if (command == "clearfilter") {
    if (m_data) m_data->ClearFilter();
  } else {
    throw RuntimeError("ungültiger Befehl");
  }
}

vcl::TMsgDlgButtons TDialog::ButtonsOf(const std::string& text) {
  vcl::TMsgDlgButtons buttons;
  std::string rest = Lower(text);
  // Each pass cuts one word off rest and the first empty word ends the loop; "mbYes,mbNo" gives
  // both buttons, and a repeated word changes nothing in the set.
  for (std::string word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
    const std::string english = EnglishLower(word);
    for (const ButtonWord& b : kDialogButtonWords)
      if (english == b.english) buttons.Include(b.button);
  }
  return buttons;
}

DataDialogs& TDialog::Data() {
  if (!m_data) {
    if (!g_dataDialogsMaker) throw RuntimeError("Such- und Filterdialog sind nicht verfügbar");
    m_data = g_dataDialogsMaker();
  }
  return *m_data;
}

int TDialog::RunFileDialog(bool save) {
  vcl::FileDialogRequest request;
  request.save = save;
  request.fileName = save ? m_saveFileName : m_openFileName;
  request.filter = m_fileTypes;
  request.overwritePrompt = save;
  const std::optional<std::string> chosen = vcl::RunFileDialog(request);
  if (!chosen) return vcl::mrCancel;
  // An open dialog updates both names, so DialogFileName, which reads the save name, also reports
  // an opened file. A save leaves the open name alone, and a cancel leaves both.
  if (save) m_saveFileName = *chosen;
  else m_openFileName = m_saveFileName = *chosen;
  return vcl::mrOk;
}

void TDialog::ExecuteDialog() {
  const std::string kind = EnglishLower(m_kind);
  int code = vcl::mrNone;
  if (kind == "savedialog") code = RunFileDialog(true);
  else if (kind == "opendialog") code = RunFileDialog(false);
  else if (kind == "searchdialog") code = Data().Search(*this) ? vcl::mrOk : vcl::mrCancel;
  else if (kind == "filterdialog") code = Data().Filter(*this) ? vcl::mrOk : vcl::mrCancel;
  else if (kind == "messagedialog") code = vcl::MessageDlg(m_caption, m_type, ButtonsOf(m_buttons));
  else throw RuntimeError("ungültiger DialogTyp");
  // An exception above leaves the previous code and word in place. A code outside the name table
  // gives an empty word.
  m_code = code;
  m_return = code >= 0 && code < static_cast<int>(std::size(kResultNames)) ? TranslateToGerman(kResultNames[code])
                                                                          : std::string();
}

}  // namespace kv
