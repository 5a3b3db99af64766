// The page editor of tabbed notebooks ("Registerseiten"): the editor of "Pages" opens it
// for one notebook; every change is made on the notebook at once. Names are asked for
// with the run's input form.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "design/DesignerPlugs.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace kv {

class TInputForm;

class TRegisterEditDlg : public vcl::TForm {
public:
  KV_CLASS(TRegisterEditDlg)
  // The entered name, or none when the input was cancelled; initial is the text shown.
  using AskName = std::function<std::optional<std::string>(const std::string& initial)>;
  TRegisterEditDlg(vcl::TComponent* owner, vcl::TTabbedNotebook& notebook, AskName askName);

  vcl::TListBox* ListBox() const { return m_list; }
  vcl::TBitBtn* InsertButton() const { return m_insert; }
  vcl::TBitBtn* RemoveButton() const { return m_remove; }
  vcl::TBitBtn* RenameButton() const { return m_rename; }

  // The events.
  void FormShow();
  void ListBoxClick();
  void InsertClick();
  void RemoveClick();
  void RenameClick();
  // The selected page moves to the place of the line dropped on (beyond the last: last).
  void MoveSelectedTo(int dropLine);

private:
  void Refill(int select);
  void UpdateButtons();

  vcl::TTabbedNotebook& m_notebook;
  AskName m_askName;
  vcl::TListBox* m_list = nullptr;
  vcl::TBitBtn* m_insert = nullptr;
  vcl::TBitBtn* m_remove = nullptr;
  vcl::TBitBtn* m_rename = nullptr;
  vcl::TBitBtn* m_close = nullptr;
};

// The name question of the page editor through the run's input form ("Eingabe").
std::optional<std::string> AskWithInputForm(TInputForm& input, const std::string& initial);
// The page editor as the dialog of "Pages" (DesignerPlugs), asking names with the input form;
// owner holds the shown dialog, so that the test driver reaches it ("RegisterEditDlg___...").
PageEditor PageEditorAsking(TInputForm& input, vcl::TComponent* owner = nullptr);

}  // namespace kv
