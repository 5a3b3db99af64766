#include "data/controls/DialogFeld.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "vcl/Dialogs.h"

#include <vector>

namespace kv {

const vcl::TMetaClass& TDialogFeld::StaticClass() {
  using F = TDialogFeld;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<F, vcl::TEdit>("TDialogFeld").Props({
      vcl::Prop("DataSet", &F::DataSet, &F::SetDataSet),
      vcl::Prop("DataField", &F::DataField, &F::SetDataField),
      vcl::Prop("ColorSel", &F::ColorSel, &F::SetColorSel, vcl::Default{vcl::clWindow}),
  });
  return meta;
}

TDialogFeld::TDialogFeld(vcl::TComponent* owner) : vcl::TEdit(owner) {
  m_link.OnChange = [this] { ShowField(); };
}

void TDialogFeld::SetDataSet(const std::string& name) {
  if (name.empty()) return;
  if (IsLoading()) {
    m_pendingDataSet = name;
    return;
  }
  try {
    m_link.BindTo(FindDataSource(name));
  } catch (const std::exception& e) {
    vcl::MessageDlg(DataSetFailureText(e.what(), *this), vcl::mtError, vcl::TMsgDlgButtons{vcl::mbOK});
  }
}

void TDialogFeld::Loaded() {
  vcl::TEdit::Loaded();
  if (!m_pendingDataSet.empty()) SetDataSet(std::exchange(m_pendingDataSet, std::string()));
  CompleteLoading();
}

void TDialogFeld::CompleteLoading() {
  if (m_link.Source()) return;
  const int maxLength = MaxLength();
  try {
    BindToVariable(m_link, Name());
  } catch (const std::exception&) {
    vcl::MessageDlg("Dialogfeld \"" + Name() + "\" kann keine entsprechende Variable finden.", vcl::mtWarning,
                    vcl::TMsgDlgButtons{vcl::mbOK});
  }
  SetMaxLength(maxLength);
}

void TDialogFeld::ShowField() {
  if (const std::optional<std::string> text = m_link.FieldText(); text && *text != Text()) {
    SetText(*text);
    SetModified(false);
  }
}

void TDialogFeld::WriteBack() {
  // The own field first: a text it refuses stops here, before any variable changed.
  if (const std::optional<std::string> own = m_link.FieldText(); own && *own != Text()) m_link.SetFieldText(Text());
  if (!DataSetGlobal()) return;
  std::vector<TMemField*> fields;
  TheFieldCache().GetFieldsByName(m_link.FieldName(), &fields);
  if (fields.empty()) throw RuntimeError("Feld " + base::AnsiUpperCase(Name()) + " nicht gefunden");
  const std::string text = m_link.FieldText().value_or(Text());
  const auto* buffer = m_link.Source() ? dynamic_cast<const TSatz*>(&m_link.Source()->Owner()) : nullptr;
  // Every value is made before any is set, so that a variable refusing the text leaves all.
  std::vector<std::pair<TMemField*, db::Value>> writes;
  for (TMemField* f : fields)
    if (!buffer || &f->DataSet() != &buffer->DataSet()) writes.emplace_back(f, ValueFromText(f->Def(), text));
  for (auto& [f, value] : writes) {
    if (f->DataSet().State() == MemState::Browse) f->DataSet().Edit();
    f->SetValue(value);
  }
}

void TDialogFeld::DoExit() {
  if (!IsDesigning()) WriteBack();
  vcl::TEdit::DoExit();
}

void RegisterDataControlClasses() { vcl::RegisterClasses({&TDialogFeld::StaticClass()}); }

}  // namespace kv
