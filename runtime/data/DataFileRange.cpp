// The index a data file reads by and the range it shows.
#include "data/DataFile.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/MemDataSet.h"

namespace kv {

void TDataFile::ApplyIndex() {
  if (!m_table) return;
  if (!m_indexFieldNames.empty()) m_table->SetIndexFieldNames(m_indexFieldNames);
  else m_table->SetIndexName(m_indexName);
}

void TDataFile::SetIndexName(const std::string& name) {
  const bool same = base::AnsiLowerCase(name) == base::AnsiLowerCase(m_indexName);
  if (!name.empty() && !same) m_indexFieldNames.clear();
  m_indexName = name;
  if (IsLoading() || !m_table || !m_table->Active()) return;
  // The name the table already reads by changes nothing: no index, range or row moves, as
  // modules set it before every keyed read.
  if (!name.empty() && same && m_indexFieldNames.empty() && m_table->IndexFieldNames().empty() &&
      base::AnsiLowerCase(m_table->IndexName()) == base::AnsiLowerCase(name))
    return;
  ApplyIndex();
  ApplyRange();
  ApplyMaster();
  RecordChanged();
}

void TDataFile::SelectIndexKeepingRecord(const std::string& indexName) {
  if (!m_table || !m_table->Active()) return;
  const bool had = !m_table->IsEmpty();
  const db::Bookmark mark = had ? m_table->GetBookmark() : db::Bookmark();
  m_table->SetIndexName(indexName);
  if (!indexName.empty() || m_indexFieldNames.empty()) {
    ApplyRange();
    ApplyMaster();
  }
  if (had) m_table->GotoBookmark(mark);
}

void TDataFile::SetIndexFieldNames(const std::string& names) {
  m_indexFieldNames = names;
  if (names.empty() || IsLoading() || !m_table || !m_table->Active()) return;
  m_table->SetIndexFieldNames(names);
  ApplyRange();
  RecordChanged();
}

// A range that cannot be applied must not leave every row in view: module loops that delete
// a document's positions by range would reach every document. The table then shows nothing
// and the failure is raised.
void TDataFile::SetRange(const std::string& range) {
  m_range = range;
  if (IsLoading() || !m_table || !m_table->Active()) return;
  // The range's first row read by the range itself is not read a second time.
  if (!ApplyRange() || m_table->Unread()) m_table->First();
  RecordChanged();
}

bool TDataFile::ApplyRange() {
  if (!m_table || !m_table->Active() || m_master || m_masterFollower) return false;
  m_rangeBlocked = false;
  if (m_range.empty()) {
    m_table->CancelRange();
    ApplyFilter();
    return true;
  }
  try {
    const db::IndexDef* index = m_table->CurrentIndex();
    if (!index || index->fieldNos.empty()) throw RuntimeError("kein Index");
    const db::FieldDef& field = m_table->Def().fields[static_cast<std::size_t>(index->fieldNos.front())];
    const auto blank = m_range.find(' ');
    const std::string low = m_range.substr(0, blank);
    std::string high;
    if (blank != std::string::npos) {
      std::string rest = m_range.substr(blank);
      const auto start = rest.find_first_not_of(' ');
      if (start != std::string::npos) high = rest.substr(start, rest.find(' ', start) - start);
    }
    m_table->SetRange({ValueFromText(field, low)}, {ValueFromText(field, high)});
    ApplyFilter();
    return true;
  } catch (const std::exception& e) {
    m_table->CancelRange();
    m_rangeBlocked = true;
    ApplyFilter();
    throw RuntimeError("Bereich \"" + m_range + "\" von \"" + Name() + "\" konnte nicht gesetzt werden: " + e.what());
  }
}

}  // namespace kv
