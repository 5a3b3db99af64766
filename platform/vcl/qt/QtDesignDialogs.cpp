// The colour and font dialogs of the property editors as the toolkit's own dialogs (not the
// system's, so that they look the same everywhere and the offscreen tests can answer them),
// and the screen's font families.
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFontDatabase>
#include <QFontDialog>

#include <algorithm>

#include "vcl/DesignDialogs.h"
#include "vcl/qt/QtText.h"

namespace vcl {

// Each dialog blocks in exec() until the user, or AnswerToolkitDialog called from within that
// nested event loop, accepts or rejects it. Results are taken over only on acceptance, so
// cancelling leaves the caller's colour or font alone. The functions that open a dialog or list
// fonts call Initialize() first, because Qt needs its application object.
std::optional<TColor> ShowColorDialog(TColor current) {
  Application().Initialize();
  const std::int32_t rgb = ColorToRGB(current);
  // Red lies in the lowest byte: 0xFF8000 opens as red 0, green 128, blue 255.
  QColorDialog dialog(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor c = dialog.selectedColor();
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool ShowFontDialog(TFont& font) {
  Application().Initialize();
  QFont initial(ToQt(font.Name()));
  // QFont refuses point sizes below 1.
  initial.setPointSize(std::max(1, font.Size()));
  initial.setBold(font.Style().Contains(fsBold));
  initial.setItalic(font.Style().Contains(fsItalic));
  initial.setUnderline(font.Style().Contains(fsUnderline));
  initial.setStrikeOut(font.Style().Contains(fsStrikeOut));
  QFontDialog dialog(initial);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font.SetName(FromQt(chosen.family()));
  // A font sized in pixels reports -1; the old size then stays.
  if (chosen.pointSize() > 0) font.SetSize(chosen.pointSize());
  // Built from empty, so that styles the user unticked disappear.
  TFontStyles style;
  if (chosen.bold()) style.Include(fsBold);
  if (chosen.italic()) style.Include(fsItalic);
  if (chosen.underline()) style.Include(fsUnderline);
  if (chosen.strikeOut()) style.Include(fsStrikeOut);
  font.SetStyle(style);
  return true;
}

std::vector<std::string> ScreenFontNames() {
  Application().Initialize();
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(FromQt(family));
  // unique() drops only neighbouring duplicates, hence the sort first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool AnswerToolkitDialog(bool accept) {
  // Gives null both without a modal widget and for one that is no QDialog.
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog) return false;
  if (accept)
    dialog->accept();
  else
    dialog->reject();
  return true;
}

}  // namespace vcl
