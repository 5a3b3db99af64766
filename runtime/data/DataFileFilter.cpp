// A data file's filter: FilterText, OnCheckRecord and the field it reads while deciding.
#include "data/DataFile.h"

#include "core/RuntimeError.h"
#include "data/MemDataSet.h"

namespace kv {

void TDataFile::SetFiltered(bool on) {
  m_filtered = on;
  if (!IsLoading()) ApplyFilter();
}

void TDataFile::SetFilterText(const std::string& text) {
  m_filterText = text;
  // Dropping the compiled expression makes ApplyFilter compile the new text; an empty text leaves
  // none.
  m_filter.reset();
  if (!IsLoading()) ApplyFilter();
}

void TDataFile::ApplyFilter() {
  if (!m_table || !m_table->Active()) return;
  // Compiled only once the table is open, because field numbers and types come from its
  // definition, then reused until the text is set again.
  if (!m_filterText.empty() && !m_filter) {
    const db::TableDef& def = m_table->Def();
    m_filter = FilterExpression::Compile(
        TranslateFilterText(m_filterText), [&](std::string_view name) { return def.FieldIndex(name); },
        [&](int no) { return def.fields[static_cast<std::size_t>(no)].type; });
  }
  const bool any = m_filter || m_onCheckRecord;
  // A blocked range or a missing master record decides even when m_filtered is false: with
  // m_rangeBlocked set, the callback refuses each row. A filter text alone, with m_filtered false,
  // decides nothing.
  const bool decides = (m_filtered && any) || m_rangeBlocked || m_noMasterRecord;
  m_table->SetFilterCriteria(m_dialogFilter);
  // Without a row to decide, the dialog's criteria alone count and fetch in SQL.
  if (!decides) m_table->SetOnFilterRecord(nullptr);
  else m_table->SetOnFilterRecord([this](const db::TableCursor& row) {
    if (m_rangeBlocked || m_noMasterRecord) return false;
    // The expression goes first, so OnCheckRecord is raised only for rows it matches.
    if (m_filter && !m_filter->Matches([&](int no) -> const db::Value& { return row.Field(no); })) return false;
    if (!m_onCheckRecord || IsDesigning()) return true;
    // While the handler runs, FilterFieldValue and FilterFieldText read the row under test instead
    // of the table's current one. A handler that leaves m_accept alone keeps the row.
    m_deciding = &row;
    m_accept = true;
    m_onCheckRecord(this);
    m_deciding = nullptr;
    return m_accept;
  });
  m_table->SetFiltered(decides || m_dialogFilter);
}

void TDataFile::SetDialogFilter(std::optional<db::FilterNode> criteria) {
  m_dialogFilter = std::move(criteria);
  if (m_query && m_query->Active() && !m_table) {
    // SQL rows: the query runs anew and passes over the rows the criteria refuse.
    m_query->SetRowFilter(m_dialogFilter);
    m_query->First();
    RecordChanged();
    return;
  }
  if (!m_table || !m_table->Active()) return;
  ApplyFilter();
  // The current row may no longer pass the criteria, so reading restarts at the first that does.
  m_table->First();
  RecordChanged();
}

double TDataFile::FilterFieldValue() const {
  if (m_filterField.empty() || !m_table) return 0;
  const db::TableCursor& row = m_deciding ? *m_deciding : *m_table;
  return row.FieldByName(m_filterField).AsFloat();
}
void TDataFile::SetFilterFieldValue(double) {
  // A value arriving while loading is ignored; afterwards setting it raises.
  if (!IsLoading()) throw RuntimeError("FilterFeldWert kann nicht gesetzt werden");
}
std::string TDataFile::FilterFieldText() const {
  if (m_filterField.empty() || !m_table) return {};
  const db::TableCursor& row = m_deciding ? *m_deciding : *m_table;
  const int no = row.FieldNo(m_filterField);
  return ValueText(row.Def().fields[static_cast<std::size_t>(no)].type, row.Field(no));
}
void TDataFile::SetFilterFieldText(const std::string&) {
  if (!IsLoading()) throw RuntimeError("FilterFeldText kann nicht gesetzt werden");
}

}  // namespace kv
