/*
 * Edits the pages of one notebook through a list of their names. The handlers take the line
 * selected in the list as the page index, change the notebook itself and then call Refill, which
 * copies the names back and sets the selection. List and notebook must therefore keep the same
 * order and count between events. Names come from the AskName callback, which PageEditorAsking
 * binds to the input form.
 */
#include "design/RegisterEditDlg.h"

#include <algorithm>

#include "design/UnwatchedDialog.h"
#include "forms/InputForm.h"
#include "vcl/Dialogs.h"

namespace kv {

using namespace vcl;

const TMetaClass& TRegisterEditDlg::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TRegisterEditDlg, TForm>("TRegisterEditDlg");
  return meta;
}

namespace {

TBitBtn* AddPageEditorButton(TForm& form, const char* name, const char* caption, int top) {
  auto* button = new TBitBtn(&form);
  button->SetName(name);
  button->SetParent(&form);
  button->SetCaption(caption);
  button->SetBounds(208, top, 89, 25);
  return button;
}

// Adapts a function without parameters to a notify event; the sender is dropped.
TNotifyEvent Handler(std::function<void()> fn) {
  return TNotifyEvent([fn = std::move(fn)](TObject*) { fn(); });
}

}  // namespace

TRegisterEditDlg::TRegisterEditDlg(TComponent* owner, TTabbedNotebook& notebook, AskName askName)
    : TForm(owner), m_notebook(notebook), m_askName(std::move(askName)) {
  SetName("RegisterEditDlg");
  SetCaption("Registerseiten");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(305);
  SetClientHeight(200);
  m_list = new TListBox(this);
  m_list->SetName("ListBox");
  m_list->SetParent(this);
  m_list->SetBounds(8, 8, 190, 184);
  m_list->SetDragMode(dmAutomatic);
  m_insert = AddPageEditorButton(*this, "BitBtn1", "Einfügen", 8);
  m_remove = AddPageEditorButton(*this, "BitBtn2", "Entfernen", 40);
  m_rename = AddPageEditorButton(*this, "BitBtn3", "Bearbeiten", 72);
  m_close = AddPageEditorButton(*this, "OKBtn", "Schliessen", 167);
  m_close->SetModalResult(mrOk);
  m_close->SetDefault(true);

  OnShow() = Handler([this] { FormShow(); });
  m_list->OnClick() = Handler([this] { ListBoxClick(); });
  m_insert->OnClick() = Handler([this] { InsertClick(); });
  m_remove->OnClick() = Handler([this] { RemoveClick(); });
  m_rename->OnClick() = Handler([this] { RenameClick(); });
  // Only a drag that began in this list is accepted, since the drop moves the list's own selected
  // line and ignores the source.
  m_list->OnDragOver() = TDragOverEvent([this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = source == m_list;
  });
  m_list->OnDragDrop() = TDragDropEvent([this](TObject*, TObject*, int x, int y) {
    MoveSelectedTo(m_list->ItemAtPos(x, y, false));
  });
}

void TRegisterEditDlg::Refill(int select) {
  m_list->Items()->Assign(*m_notebook.Pages());
  m_list->SetItemIndex(select < m_list->Items()->Count() ? select : m_list->Items()->Count() - 1);
  UpdateButtons();
}

void TRegisterEditDlg::UpdateButtons() {
  const bool selected = m_list->ItemIndex() >= 0;
  m_remove->SetEnabled(selected);
  m_rename->SetEnabled(selected);
}

void TRegisterEditDlg::FormShow() { Refill(0); }

void TRegisterEditDlg::ListBoxClick() {
  // Brings the clicked page to the front in the notebook; Refill only sets the list's selection.
  if (m_list->ItemIndex() >= 0) m_notebook.SetPageIndex(m_list->ItemIndex());
  UpdateButtons();
}

void TRegisterEditDlg::InsertClick() {
  // The new page goes in before the selected one, so without a selection the first line is taken
  // and the page becomes the first.
  if (m_list->ItemIndex() < 0 && m_list->Items()->Count() > 0) m_list->SetItemIndex(0);
  const std::optional<std::string> name = m_askName("");
  if (name) {
    // An empty notebook takes the page as its first.
    const int at = std::max(0, m_list->ItemIndex());
    m_notebook.Pages()->Insert(at, *name);
    Refill(at);
  }
  // Needed after a cancelled question as well, because the first line may have been selected above
  // without a Refill.
  UpdateButtons();
}

void TRegisterEditDlg::RemoveClick() {
  const int at = m_list->ItemIndex();
  if (at < 0) return UpdateButtons();
  if (MessageDlg("Wollen Sie wirklich die Seite mit allen Elementen entfernen ?", mtConfirmation,
                 TMsgDlgButtons{mbYes, mbNo}) == mrYes) {
    // The same index is selected again afterwards, which is now the page that followed the removed
    // one, or the last.
    m_notebook.DeletePage(at);
    Refill(at);
  }
  UpdateButtons();
}

void TRegisterEditDlg::RenameClick() {
  const int at = m_list->ItemIndex();
  if (at < 0) return UpdateButtons();
  // Only a cancelled question leaves the page alone; an empty text that was confirmed is written
  // as its name.
  if (const std::optional<std::string> name = m_askName(m_notebook.Pages()->Get(at))) {
    m_notebook.Pages()->Put(at, *name);
    Refill(at);
  }
  UpdateButtons();
}

void TRegisterEditDlg::MoveSelectedTo(int dropLine) {
  const int from = m_list->ItemIndex();
  const int count = m_notebook.PageCount();
  if (from < 0 || count == 0) return;
  const int to = dropLine < 0 || dropLine >= count ? count - 1 : dropLine;
  m_notebook.MovePage(from, to);
  Refill(to);
}

std::optional<std::string> AskWithInputForm(TInputForm& input, const std::string& initial) {
  // The input form is shared between questions, so the text of the previous one has to be replaced
  // each time.
  input.Edit().SetText(initial);
  if (input.Execute() != mrOk) return std::nullopt;
  return input.Edit().Text();
}

PageEditor PageEditorAsking(TInputForm& input, TComponent* owner) {
  // The returned function keeps a reference to the input form and the bare owner pointer, so both
  // must outlive it. Components other than tabbed notebooks are passed over without a message.
  return [&input, owner](TComponent& component) {
    auto* notebook = dynamic_cast<TTabbedNotebook*>(&component);
    if (!notebook) return;
    // The dialog lives only for this call. Its result is dropped because there is nothing left to
    // apply or undo when it closes.
    TRegisterEditDlg dialog(owner, *notebook,
                            [&input](const std::string& initial) { return AskWithInputForm(input, initial); });
    (void)ShowModalUnlessUnwatched(dialog, "Schliessen");
  };
}

}  // namespace kv
