#include "data/controls/DialogMemo.h"

#include "controls/ListCommands.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "design/EditProperty.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kv {
namespace {

void MemoStringListWritten(vcl::TComponent& component) {
  if (auto* memo = dynamic_cast<TDialogMemo*>(&component)) memo->StoreText();
}

// Plugged in when the library is loaded: "writeto" lies in a layer below the memo.
const bool g_memoWriteToPlugged = (StringListWrittenHook = &MemoStringListWritten, true);

// Whether the lines joined as Text() joins them (each followed by CR LF) are the text, without
// joining them: a memo filled line by line compares its field with its lines at every line.
bool LinesAreText(const vcl::TStrings& lines, std::string_view text) {
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    if (text.size() < line.size() + 2 || text.compare(0, line.size(), line) != 0 ||
        text.compare(line.size(), 2, "\r\n") != 0)
      return false;
    text.remove_prefix(line.size() + 2);
  }
  return text.empty();
}

}  // namespace

const vcl::TMetaClass& TDialogMemo::StaticClass() {
  using M = TDialogMemo;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<M, vcl::TMemo>("TDialogMemo").Props({
      vcl::Prop("DataSet", &M::DataSet, &M::SetDataSet),
      vcl::Prop("DataField", &M::DataField, &M::SetDataField),
      vcl::Prop("AnDatenSatz", &M::AnDatenSatz, &M::SetAnDatenSatz, vcl::Stored<M>{false}),
      vcl::Prop("ItemIndex", &M::ItemIndex, &M::SetItemIndex, vcl::Stored<M>{false}),
      vcl::Prop("Item", &M::Item, &M::SetItem, vcl::Stored<M>{false}),
      vcl::Prop("NewItem", &M::NewItem, &M::SetNewItem, vcl::Stored<M>{false}),
      vcl::Prop("Order", &M::Order, &M::SetOrder, vcl::Stored<M>{false}),
      vcl::Prop("ItemCount", &M::ItemCount, &M::SetItemCount, vcl::Stored<M>{false}),
      vcl::Prop("InsertMode", &M::InsertMode, &M::SetInsertMode, vcl::Default{true}),
  }).FinishedByLoaded();
  return meta;
}

TDialogMemo::TDialogMemo(vcl::TComponent* owner) : vcl::TMemo(owner) {
  m_link.OnChange = [this] { ShowField(); };
}

void TDialogMemo::SetDataSet(const std::string& name) { m_link.SetDataSetName(name, *this); }

void TDialogMemo::SetAnDatenSatz(TSatz* buffer) {
  if (!buffer) return;
  m_buffer = buffer;
  m_link.BindTo(&buffer->DataSourceOf());
}

std::string TDialogMemo::Item() const {
  if (m_itemIndex >= Lines()->Count())
    throw RuntimeError("Listenindex überschreitet das Maximum (" + std::to_string(m_itemIndex) + ")");
  return ItemAt(*Lines(), m_itemIndex);
}

void TDialogMemo::SetItem(const std::string& v) { m_itemIndex = Lines()->IndexOf(v); }

void TDialogMemo::SetNewItem(const std::string& v) {
  m_newItem = v;
  Lines()->Add(v);
  WriteBack();
}

void TDialogMemo::SetItemCount(int v) {
  CutToCount(*Lines(), v);
  if (!IsLoading()) WriteBack();
}

void TDialogMemo::SetOrder(const std::string& v) {
  m_order = v;
  ExecuteListCommand(Name(), v, *Lines(), "Lines", m_itemIndex);
  WriteBack();
}

void TDialogMemo::Loaded() {
  vcl::TMemo::Loaded();
  m_link.BindPendingDataSet(*this);
  CompleteLoading();
}

void TDialogMemo::CompleteLoading() { BindToVariable(m_link, Name(), &m_buffer); }

void TDialogMemo::ShowField() {
  // The notice of the memo's own write: the lines are the text it wrote, unless the field
  // took another text or the lines moved on meanwhile.
  if (m_written && Lines()->Count() == m_writtenCount && !m_link.ChangedFieldText(*m_written)) return;
  const std::optional<std::string> text = m_link.FieldText();
  if (!text || LinesAreText(*Lines(), *text)) return;
  m_showing = true;
  Lines()->SetText(*text);
  m_showing = false;
}

bool TDialogMemo::WriteBack() {
  if (IsDesigning()) return true;
  std::vector<TMemField*> fields;
  TheFieldCache().GetFieldsByName(Name(), &fields);
  if (fields.empty()) return false;
  const std::string text = Lines()->Text();
  {
    // A nested write (a handler run by a notice) has its own text; this one comes back after.
    const std::string* outer = std::exchange(m_written, &text);
    const int outerCount = std::exchange(m_writtenCount, Lines()->Count());
    const struct Restore {
      TDialogMemo& memo;
      const std::string* written;
      int count;
      ~Restore() {
        memo.m_written = written;
        memo.m_writtenCount = count;
      }
    } restore{*this, outer, outerCount};
    m_link.SetFieldText(text);
  }
  const std::optional<db::Value> value = m_link.FieldValue();
  if (value) {
    const auto* own = m_link.Source() ? m_link.Source()->Records() : nullptr;
    for (TMemField* f : fields)
      if (!own || own->Identity() != &f->DataSet()) SetVariableValue(*f, *value);
  }
  vcl::TMemo::DoExit();
  return true;
}

void TDialogMemo::StoreText() {
  (void)g_memoWriteToPlugged;
  if (m_link.FieldIndex() >= 0) m_link.SetFieldText(Lines()->Text());
}

void TDialogMemo::DoExit() {
  if (IsDesigning()) return vcl::TMemo::DoExit();
  WriteBack();
}

void TDialogMemo::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  if (key == 0x2D && !shift.Contains(vcl::ssShift)) SetOverwrite(!Overwrite());
  vcl::TMemo::KeyDown(key, shift);
}

}  // namespace kv
