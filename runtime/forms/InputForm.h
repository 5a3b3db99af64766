// TInputForm: the run's one-line text input dialog "InputForm" ("Eingabe"), created at
// start-up and kept to the end. Callers set Edit's text, show it modally and take the text
// when the result is OK.
// FIXME: its FormShow, EditChange and FormClose behaviour once the page editor uses it.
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

private:
  vcl::TEdit* m_edit = nullptr;
};

}  // namespace kv
