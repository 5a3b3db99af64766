#include "data/controls/DialogFeld.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/InputLoop.h"
#include "data/RecordBuffer.h"
#include "vcl/KeyboardLayout.h"
#include "vcl/Dialogs.h"

#include <optional>
#include <vector>

namespace kv {
namespace {

constexpr std::uint16_t kVkInsert = 0x2D;
constexpr std::uint32_t kHebrewLayout = 0x40D;
// The layout before a right-to-left field switched to Hebrew, remembered once for the run.
std::optional<std::uint32_t> g_layoutBeforeRtl;

}  // namespace

const vcl::TMetaClass& TDialogFeld::StaticClass() {
  using F = TDialogFeld;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<F, vcl::TEdit>("TDialogFeld").Props({
      vcl::Prop("DataSet", &F::DataSet, &F::SetDataSet),
      vcl::Prop("DataField", &F::DataField, &F::SetDataField),
      vcl::Prop("AnDatenSatz", &F::AnDatenSatz, &F::SetAnDatenSatz, vcl::Stored<F>{false}),
      vcl::Prop("ColorSel", &F::ColorSel, &F::SetColorSel, vcl::Default{vcl::clWindow}),
      vcl::Prop("EditText", &F::EditText, &F::SetEditText, vcl::Stored<F>{false}),
      vcl::Prop("SelectStart", &F::SelectStart, &F::SetSelectStart, vcl::Stored<F>{false}),
      vcl::Prop("SelectLength", &F::SelectLength, &F::SetSelectLength, vcl::Stored<F>{false}),
      vcl::Prop("RTL", &F::RTL, &F::SetRTL, vcl::Default{false}),
      vcl::Prop("InsertMode", &F::InsertMode, &F::SetInsertMode, vcl::Default{true}),
  }).FinishedByLoaded();
  return meta;
}

TDialogFeld::TDialogFeld(vcl::TComponent* owner) : vcl::TEdit(owner) {
  m_link.OnChange = [this] { ShowField(); };
}

void TDialogFeld::SetDataSet(const std::string& name) { m_link.SetDataSetName(name, *this); }

void TDialogFeld::SetAnDatenSatz(TSatz* buffer) {
  if (buffer) m_link.BindTo(&buffer->DataSourceOf());
}

void TDialogFeld::Loaded() {
  vcl::TEdit::Loaded();
  m_link.BindPendingDataSet(*this);
  CompleteLoading();
}

void TDialogFeld::CompleteLoading() {
  if (m_link.Source()) return;
  // The field keeps its MaxLength across the binding. Only a text shown meanwhile runs code
  // (the field's OnChange) that could change it, so ShowField notes it first: a form's
  // hundreds of empty fields bind without reading it.
  m_maxLengthBefore.reset();
  m_bindingByName = true;
  try {
    BindToVariable(m_link, Name());
  } catch (const std::exception&) {
    NoteMaxLength();
    m_bindingByName = false;
    vcl::MessageDlg("Dialogfeld \"" + Name() + "\" kann keine entsprechende Variable finden.", vcl::mtWarning,
                    vcl::TMsgDlgButtons{vcl::mbOK});
  }
  m_bindingByName = false;
  if (m_maxLengthBefore) SetMaxLength(*m_maxLengthBefore);
}

void TDialogFeld::NoteMaxLength() {
  if (m_bindingByName && !m_maxLengthBefore) m_maxLengthBefore = MaxLength();
}

void TDialogFeld::ShowField() {
  if (const std::optional<std::string> text = m_link.ChangedFieldText(Text())) {
    NoteMaxLength();
    SetText(*text);
    SetModified(false);
  }
}

void TDialogFeld::WriteBack() {
  // The own field first: a text it refuses stops here, before any variable changed.
  if (m_link.ChangedFieldText(Text())) m_link.SetFieldText(Text());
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
  // The layout comes back before the write-back, which may fail and keep the focus here.
  if (g_layoutBeforeRtl) vcl::ActivateKeyboardLayout(*g_layoutBeforeRtl);
  if (!IsDesigning()) WriteBack();
  vcl::TEdit::DoExit();
}

void TDialogFeld::DoEnter() {
  if (RTL()) {
    if (!g_layoutBeforeRtl) g_layoutBeforeRtl = vcl::ActiveKeyboardLayout();
    vcl::ActivateKeyboardLayout(kHebrewLayout);
  }
  vcl::TEdit::DoEnter();
}

void TDialogFeld::Assign(const vcl::TPersistent& source) {
  const auto* other = dynamic_cast<const TDialogFeld*>(&source);
  if (!other) return vcl::TEdit::Assign(source);
  SetColorSel(other->ColorSel());
  SetColor(other->Color());
  SetHeight(other->Height());
  SetWidth(other->Width());
}

void TDialogFeld::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  if (key == kVkInsert && !shift.Contains(vcl::ssShift)) m_insertMode = !m_insertMode;
  vcl::TEdit::KeyDown(key, shift);
}

void TDialogFeld::KeyPress(char& key) {
  if (InputModeActive() && (key == '\r' || key == '\x1b')) {
    std::uint16_t code = static_cast<unsigned char>(key);
    m_onKeyDown(this, code, vcl::TShiftState{});
    key = 0;
    return;
  }
  if (!m_insertMode && static_cast<unsigned char>(key) >= 0x20) SetSelLength(1);
  vcl::TEdit::KeyPress(key);
}

}  // namespace kv
