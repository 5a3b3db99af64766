// TInputForm: the run's one-line text input dialog "InputForm" ("Eingabe"), created at
// start-up and kept to the end. Callers set Edit's text (and the caption and maximum length
// if they like), run it and take the text when the result is OK.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TInputForm : public vcl::TForm {
public:
  KV_CLASS(TInputForm)
  explicit TInputForm(vcl::TComponent* owner);

  vcl::TEdit& Edit() const { return *m_edit; }
  vcl::TBitBtn& OKBtn() const { return *m_ok; }

  void FormShow(vcl::TObject*);
  // OK is enabled exactly while the line holds text.
  void EditChange(vcl::TObject*);
  // A limit set by one caller does not stay for the next.
  void FormClose(vcl::TObject*, vcl::TCloseAction&);

  // The answer hook first ("Eingabe", the edit text; an empty line cannot be confirmed),
  // else shown modally. mrOk with the text in Edit, or mrCancel.
  vcl::TModalResult Execute();

private:
  vcl::TEdit* m_edit = nullptr;
  vcl::TBitBtn* m_ok = nullptr;
};

}  // namespace kv
