// The standard dialogs as toolkit windows: a QMessageBox whose buttons carry the German
// captions and modal results, and the toolkit's own file dialog (not the system's, so
// that it looks the same everywhere and the offscreen tests can drive it).
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "vcl/DialogHooks.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
  static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                 QMessageBox::Information, QMessageBox::Question,
                                                 QMessageBox::NoIcon};
  static_assert(std::size(kIcons) == std::size(kMsgDlgTypeNames));
  return kIcons[type];
}

bool Has(const std::vector<TMsgDlgBtn>& buttons, TMsgDlgBtn b) {
  return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*" as the toolkit writes filters.
QString QtFilter(const std::string& filter) {
  QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
      patterns << ToQt(ToolkitFilePattern(FromQt(p.trimmed())));
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

}  // namespace

TModalResult ShowMessageBox(const MessageDlgRequest& request) {
  Application().Initialize();  // the toolkit exists from here on
  QMessageBox box(IconOf(request.type), ToQt(request.title), ToQt(request.message));
  std::vector<std::pair<QAbstractButton*, TModalResult>> results;
  for (TMsgDlgBtn b : request.buttons) {
    QPushButton* button = box.addButton(ToQt(MsgDlgButtonCaption(b)), QMessageBox::ActionRole);
    results.emplace_back(button, MsgDlgButtonResult(b));
    if (b == mbOK || (b == mbYes && !Has(request.buttons, mbOK))) box.setDefaultButton(button);
    if (b == mbCancel || (b == mbNo && !Has(request.buttons, mbCancel))) box.setEscapeButton(button);
  }
  box.exec();
  for (const auto& [button, result] : results)
    if (box.clickedButton() == button) return result;
  return mrCancel;
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) {
  Application().Initialize();
  QFileDialog dialog(nullptr, ToQt(request.title), ToQt(request.initialDir), QtFilter(request.filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The run-time asks itself, through the message hooks.
  if (request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQt(dialog.selectedFiles().front());
}

}  // namespace vcl
