/*
 * Converts file type texts of the form "Name|Pattern|Name|Pattern" to filter pairs and back, and
 * lets the user edit them with one filter per line. TFilterProperty::Edit first offers the text to
 * AnswerModalDialog and shows its own form only if that gives no answer. Both ways refuse a filter
 * without a pattern, and the property is written only when the text has changed.
 */
#include "design/FilterEditor.h"

#include "core/RuntimeError.h"
#include "vcl/Dialogs.h"

namespace kv {

using namespace vcl;

namespace {

// Empty parts are kept, so that names and patterns stay in step: "A||B" gives "A", "" and "B", and
// a closing bar adds an empty last part. Only an empty text gives no parts.
std::vector<std::string> BarParts(std::string_view text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    parts.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return parts;
    start = bar + 1;
  }
}

// Removes blanks only, not tabs. For a text of blanks the first erase empties it; the second then
// starts at npos + 1, which wraps to 0.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

// Even parts are names, odd parts the patterns after them. A name left over at the end gets an
// empty pattern: "Text|*.txt|All" gives Text with *.txt and All with none.
std::vector<FileFilter> FileFiltersOf(std::string_view fileTypes) {
  const std::vector<std::string> parts = BarParts(fileTypes);
  std::vector<FileFilter> filters;
  for (std::size_t i = 0; i < parts.size(); i += 2)
    filters.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
  return filters;
}

// Pairs with both halves empty are dropped; a pair with one half keeps its bar, so the split back
// still pairs correctly.
std::string FileTypesOf(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& f : filters) {
    if (f.name.empty() && f.pattern.empty()) continue;
    text += (text.empty() ? "" : "|") + f.name + "|" + f.pattern;
  }
  return text;
}

// Returns the message for the first filter without a pattern, or empty text if there is none. An
// empty fileTypes has no filters and so passes.
std::string FileTypesRefusal(std::string_view fileTypes) {
  for (const FileFilter& f : FileFiltersOf(fileTypes))
    if (Trimmed(f.pattern).empty())
      return "Der Filter \"" + f.name + "\" hat kein Dateimuster (Name|Muster)";
  return {};
}

const TMetaClass& TFilterEditorForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TFilterEditorForm, TForm>("TFilterEditorForm");
  return meta;
}

TFilterEditorForm::TFilterEditorForm(TComponent* owner, const std::string& fileTypes) : TForm(owner) {
  SetName("FilterEditor");
  SetCaption("Filter-Editor");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(400);
  SetClientHeight(260);
  SetVisible(false);
  auto* label = new TLabel(this);
  label->SetName("FilterLabel");
  label->SetParent(this);
  label->SetCaption("Filtername|Filter, ein Filter je Zeile:");
  label->SetBounds(8, 8, 384, 16);
  m_lines = new TMemo(this);
  m_lines->SetName("FilterLines");
  m_lines->SetParent(this);
  m_lines->SetBounds(8, 28, 384, 188);
  // Without wrapping, a long filter stays on one line, as the editor expects one filter per line.
  m_lines->SetWordWrap(false);
  for (const FileFilter& f : FileFiltersOf(fileTypes)) m_lines->Lines()->Add(f.name + "|" + f.pattern);
  auto* ok = new TButton(this);
  ok->SetName("OKBtn");
  ok->SetParent(this);
  ok->SetCaption("OK");
  ok->SetModalResult(mrOk);
  ok->SetBounds(232, 226, 75, 25);
  auto* cancel = new TButton(this);
  cancel->SetName("CancelBtn");
  cancel->SetParent(this);
  cancel->SetCaption("Abbrechen");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(317, 226, 75, 25);
  SetActiveControl(m_lines);
}

// Blank lines are skipped but still counted, so the number in the error is the line the user sees.
std::string TFilterEditorForm::FileTypes() const {
  std::vector<FileFilter> filters;
  for (int i = 0; i < m_lines->Lines()->Count(); ++i) {
    const std::string line = m_lines->Lines()->Get(i);
    if (Trimmed(line).empty()) continue;
    const std::size_t bar = line.find('|');
    const FileFilter filter{Trimmed(line.substr(0, bar)), bar == std::string::npos ? "" : Trimmed(line.substr(bar + 1))};
    // A second bar is refused because the joined text would be split there too, shifting all later
    // names and patterns.
    if (filter.pattern.empty() || filter.pattern.find('|') != std::string::npos)
      throw RuntimeError("Zeile " + std::to_string(i + 1) + ": \"" + line + "\" ist kein Filter (Name|Muster)");
    filters.push_back(filter);
  }
  return FileTypesOf(filters);
}

void TFilterProperty::Edit() {
  const std::string current = GetValue();
  ModalDialogRequest request{"Eingabe", "Filter-Editor", GetName(), current};
  request.refusal = [](const std::string& answer) { return FileTypesRefusal(answer); };
  // The outer optional tells whether the request was answered at all, the inner one whether the
  // answer holds a text. An answer without text ends the edit unchanged and does not open the
  // form.
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    if (*answer && **answer != current) {
      SetValue(**answer);
      Modified();
    }
    return;
  }
  // The form is created outside the loop, so the memo keeps its lines when it is shown again after
  // an error.
  TFilterEditorForm form(nullptr, current);
  // A line without pattern keeps the dialog open, so that nothing typed is lost.
  for (;;) {
    if (form.ShowModal() != mrOk) return;
    try {
      const std::string text = form.FileTypes();
      if (text != current) {
        SetValue(text);
        Modified();
      }
      return;
    } catch (const RuntimeError& e) {
      MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    }
  }
}

}  // namespace kv
