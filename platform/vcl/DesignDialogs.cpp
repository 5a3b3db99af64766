// The editors' dialogs: hooks in front of the toolkit dialogs, and the string-list editor
// built from our own controls.
#include "vcl/DesignDialogs.h"

#include "vcl/StdCtrls.h"

namespace vcl {

namespace {

// Puts up the dialogs behind the property editors, with each Run function asking its hook first. A
// hook lives in a function-local static; while one is set, its answer is returned and no window
// opens. Assigning an empty function brings the real dialog back. The built string-list dialog is
// a local form whose memo holds a working copy, and the caller's lines are replaced only after OK.
std::function<std::optional<TColor>(TColor)>& ColorHook() {
  static std::function<std::optional<TColor>(TColor)> hook;
  return hook;
}
std::function<bool(TFont&)>& FontHook() {
  static std::function<bool(TFont&)> hook;
  return hook;
}
std::function<bool(TStrings&)>& StringListHook() {
  static std::function<bool(TStrings&)> hook;
  return hook;
}
TCustomForm* g_shownStringListDialog = nullptr;

}  // namespace

std::optional<TColor> RunColorDialog(TColor current) {
  if (ColorHook()) return ColorHook()(current);
  return ShowColorDialog(current);
}
void SetColorDialogHook(std::function<std::optional<TColor>(TColor)> hook) { ColorHook() = std::move(hook); }

bool RunFontDialog(TFont& font) {
  if (FontHook()) return FontHook()(font);
  return ShowFontDialog(font);
}
void SetFontDialogHook(std::function<bool(TFont&)> hook) { FontHook() = std::move(hook); }

bool RunStringListDialog(TStrings& lines, const std::string& title) {
  if (StringListHook()) return StringListHook()(lines);
  TForm form(nullptr);
  form.SetName("StringListEditor");
  form.SetCaption(title);
  form.SetBounds(200, 150, 420, 320);
  form.SetPosition(poScreenCenter);
  form.SetBorderStyle(bsDialog);
  auto* memo = new TMemo(&form);
  memo->SetName("Memo");
  memo->SetParent(&form);
  memo->SetBounds(8, 8, 404, 260);
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssBoth);
  memo->Lines()->Assign(lines);
  auto* ok = new TButton(&form);
  ok->SetName("OK");
  ok->SetCaption("OK");
  ok->SetParent(&form);
  // The right edges line up: OK ends at 248 + 78 = 326, 8 short of Abbrechen at 334, which ends at
  // 412 like the memo (8 + 404).
  ok->SetBounds(248, 280, 78, 26);
  ok->SetModalResult(mrOk);
  auto* cancel = new TButton(&form);
  cancel->SetName("Abbrechen");
  cancel->SetCaption("Abbrechen");
  cancel->SetParent(&form);
  cancel->SetBounds(334, 280, 78, 26);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  // ShowModal returns only once the dialog is closed, so code that runs meanwhile reaches this
  // local form through ShownStringListDialog.
  g_shownStringListDialog = &form;
  const TModalResult result = form.ShowModal();
  g_shownStringListDialog = nullptr;
  if (result != mrOk) return false;
  lines.Assign(*memo->Lines());
  return true;
}
void SetStringListDialogHook(std::function<bool(TStrings&)> hook) { StringListHook() = std::move(hook); }

TCustomForm* ShownStringListDialog() { return g_shownStringListDialog; }

}  // namespace vcl
