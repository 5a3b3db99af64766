/*
 * Keeps a check box and a truth field in step through a field link. A change in the link runs
 * ShowField, which sets the box; a user's click runs Click, which sets the field. The m_showing
 * flag keeps the first path from setting off the second.
 */
#include "data/controls/DialogCheckBox.h"

#include "data/RecordBuffer.h"

namespace kv {

const vcl::TMetaClass& TDialogCheckBox::StaticClass() {
  using C = TDialogCheckBox;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<C, vcl::TCheckBox>("TDialogCheckBox").Props({
      vcl::Prop("DataSet", &C::DataSet, &C::SetDataSet),
      vcl::Prop("DataField", &C::DataField, &C::SetDataField),
      vcl::Prop("AnDatenSatz", &C::AnDatenSatz, &C::SetAnDatenSatz, vcl::Stored<C>{false}),
  }).FinishedByLoaded();
  return meta;
}

TDialogCheckBox::TDialogCheckBox(vcl::TComponent* owner) : vcl::TCheckBox(owner) {
  m_link.OnChange = [this] { ShowField(); };
}

void TDialogCheckBox::SetDataSet(const std::string& name) { m_link.SetDataSetName(name, *this); }

void TDialogCheckBox::SetAnDatenSatz(TSatz* buffer) {
  if (!buffer) return;
  m_buffer = buffer;
  m_link.BindTo(&buffer->DataSourceOf());
}

void TDialogCheckBox::Loaded() {
  vcl::TCheckBox::Loaded();
  m_link.BindPendingDataSet(*this);
  CompleteLoading();
}

void TDialogCheckBox::ShowField() {
  const std::optional<db::Value> value = m_link.FieldValue();
  if (!value) return;
  // A null field shows as unchecked; without any field value the box stays as it is.
  const bool checked = !value->IsNull() && value->AsBool();
  if (checked == Checked()) return;
  // Setting Checked also runs Click, which must not write the value just shown back to the field.
  m_showing = true;
  SetChecked(checked);
  m_showing = false;
}

void TDialogCheckBox::Click() {
  if (!m_showing && !IsLoading() && !IsDesigning() && m_link.FieldIndex() >= 0) {
    const std::optional<db::Value> value = m_link.FieldValue();
    // A null field is written even when the box is unchecked, turning null into a definite false.
    if (!value || value->IsNull() || value->AsBool() != Checked()) m_link.SetFieldValue(db::Value::Bool(Checked()));
  }
  vcl::TCheckBox::Click();
}

}  // namespace kv
