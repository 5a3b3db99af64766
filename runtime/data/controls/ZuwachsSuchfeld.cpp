/*
 * Moves a data file along while the user types. Change passes the text to Seek, which first sees
 * to a fitting index, then turns the text into a key of that index's leading field and places the
 * cursor. The file is kept by name and not by pointer: Bind notes whether the name was found, and
 * File looks it up for each search.
 */
#include "data/controls/ZuwachsSuchfeld.h"

#include "base/AnsiCase.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"

#include <exception>
#include <optional>

namespace kv {
namespace {

// The index whose leading field is that one; null for none.
const db::IndexDef* IndexLeadingWith(const db::TableCursor& table, const std::string& field) {
  // Names are compared without case, and the first match wins. The result points into the table's
  // definition and is not the caller's to free.
  for (const db::IndexDef& index : table.Def().indexes)
    if (!index.fields.empty() && base::AnsiSameText(index.fields.front(), field)) return &index;
  return nullptr;
}

}  // namespace

const vcl::TMetaClass& TZuwachsSuchfeld::StaticClass() {
  using Z = TZuwachsSuchfeld;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<Z, vcl::TEdit>("TZuwachsSuchfeld").Props({
      vcl::Prop("DataFileName", &Z::DataFileName, &Z::SetDataFileName),
      vcl::Prop("SearchField", &Z::SearchField, &Z::SetSearchField),
  }).FinishedByLoaded();
  return meta;
}

TZuwachsSuchfeld::TZuwachsSuchfeld(vcl::TComponent* owner) : vcl::TEdit(owner) {}

void TZuwachsSuchfeld::SetDataFileName(const std::string& v) {
  m_dataFileName = v;
  if (!IsLoading()) Bind();
}

void TZuwachsSuchfeld::Loaded() {
  vcl::TEdit::Loaded();
  Bind();
}

void TZuwachsSuchfeld::Bind() {
  m_bound = !m_dataFileName.empty() && dynamic_cast<TDataFile*>(FindDefinitionComponent(m_dataFileName));
}

TDataFile* TZuwachsSuchfeld::File() const {
  // Looked up again by the kept name: the finder's cache is emptied whenever a component goes.
  if (!m_bound) return nullptr;
  return dynamic_cast<TDataFile*>(FindDefinitionComponent(m_dataFileName));
}

void TZuwachsSuchfeld::Change() {
  // The search runs before the inherited Change, so whatever that sets off finds the file already
  // moved.
  if (!IsLoading() && !IsDesigning()) Seek(Text());
  vcl::TEdit::Change();
}

void TZuwachsSuchfeld::Seek(const std::string& text) {
  TDataFile* file = File();
  db::TableCursor* table = file ? file->Table() : nullptr;
  if (!table || !table->Active()) return;
  // SearchField is read here and not in its setter, so a new value counts from the next change of
  // text. If no index leads with that field, the current one stays in use.
  if (!m_searchField.empty()) {
    const db::IndexDef* current = table->CurrentIndex();
    if (!current || current->fields.empty() || !base::AnsiSameText(current->fields.front(), m_searchField))
      if (const db::IndexDef* wanted = IndexLeadingWith(*table, m_searchField))
        file->SelectIndexKeepingRecord(wanted->name);
  }
  // Asked for again, since the index may just have been switched.
  const db::IndexDef* index = table->CurrentIndex();
  if (!index || index->fieldNos.empty()) return;
  if (text.empty()) {
    table->First();
  } else {
    std::optional<db::Value> key;
    try {
      // The text is read by the type of the leading field; further fields of the index take no
      // part in the key.
      key = ValueFromText(table->Def().fields[static_cast<std::size_t>(index->fieldNos.front())], text);
    } catch (const std::exception&) {
      return;  // letters for a number: the file stays
    }
    table->FindNearest({*key});
  }
  // Reached only after the cursor was placed; the early returns above report no change of record.
  file->RecordChanged();
}

}  // namespace kv
