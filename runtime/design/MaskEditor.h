// The edit-mask editor of an edit field's EditMask: the mask, whether its literals are saved
// with the text, the blank character, and a test line that takes input through the mask as
// it stands. OK gives the mask's text ("!99/99/00;1;_"); an empty mask clears it.
#pragma once

#include "vcl/DesignEditors.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <string>

namespace kv {

class TMaskEditorForm : public vcl::TForm {
public:
  KV_CLASS(TMaskEditorForm)
  TMaskEditorForm(vcl::TComponent* owner, const std::string& editMask);

  // The mask as the controls give it.
  std::string EditMask() const;
  vcl::TEdit& MaskEdit() const { return *m_mask; }
  vcl::TCheckBox& SaveLiterals() const { return *m_saveLiterals; }
  vcl::TEdit& BlankEdit() const { return *m_blank; }
  vcl::TEdit& TestEdit() const { return *m_test; }

private:
  // The test line follows every change of the mask.
  void MaskChanged();

  vcl::TEdit* m_mask = nullptr;
  vcl::TCheckBox* m_saveLiterals = nullptr;
  vcl::TEdit* m_blank = nullptr;
  vcl::TEdit* m_test = nullptr;
};

// The dialog answers first through the modal-dialog hook ("Eingabe", the mask's text); else
// the form is shown. Any text is a mask.
class TMaskProperty : public vcl::TStringProperty {
public:
  using vcl::TStringProperty::TStringProperty;
  vcl::TPropertyAttributes GetAttributes() const override {
    return {vcl::paDialog, vcl::paMultiSelect, vcl::paRevertable};
  }
  void Edit() override;
};

}  // namespace kv
