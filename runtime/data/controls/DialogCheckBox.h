// TDialogCheckBox: the data-bound check box. It shows a truth field and sets it when
// clicked; at the end of loading it binds to the variable of its name. No write-back.
#pragma once

#include "data/controls/FieldLink.h"
#include "vcl/StdCtrls.h"

#include <string>

namespace kv {

class TDialogCheckBox : public vcl::TCheckBox {
public:
  KV_CLASS(TDialogCheckBox)
  explicit TDialogCheckBox(vcl::TComponent* owner);

  std::string DataSet() const { return m_link.SourceName(); }
  void SetDataSet(const std::string& name);
  std::string DataField() const { return m_link.FieldName(); }
  void SetDataField(const std::string& name) { m_link.SetFieldName(name); }
  // Write only: binds to the buffer's source and remembers the buffer; null is ignored.
  TSatz* AnDatenSatz() const { return nullptr; }
  void SetAnDatenSatz(TSatz* buffer);
  TSatz* Buffer() const { return m_buffer; }

  FieldLink& Link() { return m_link; }
  void Loaded() override;
  void CompleteLoading() { BindToVariable(m_link, Name(), &m_buffer); }
  void Click() override;

private:
  void ShowField();

  FieldLink m_link;
  TSatz* m_buffer = nullptr;
  bool m_showing = false;
};

}  // namespace kv
