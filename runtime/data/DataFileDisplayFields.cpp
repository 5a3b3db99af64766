// How a data file's fields show (VisibleFields, VirtualFields) and its calculated fields.
#include "data/DataFile.h"

#include "data/DBBrowser.h"
#include "data/FieldFormulas.h"
#include "data/MemDataSet.h"

namespace kv {

using namespace vcl;

namespace {

// The list's lines against the lines kept, without a copy of either.
bool SameLines(const TStringList& list, const std::vector<std::string>& lines) {
  if (list.Count() != static_cast<int>(lines.size())) return false;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Line(i) != lines[static_cast<std::size_t>(i)]) return false;
  return true;
}

// A record with its calculated fields behind its own: the formulas read both and write
// the calculated ones only.
class WithCalculated : public RecordDataSet {
public:
  WithCalculated(RecordDataSet& record, TMemDataSet& calculated, const DisplayFieldList& display)
      : m_record(record), m_calc(calculated), m_display(display) {}
  int FieldCount() const override { return m_record.FieldCount() + m_calc.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override {
    return index < m_record.FieldCount() ? m_record.FieldDefAt(index) : Calc(index).Def();
  }
  int FindField(std::string_view name) const override {
    const int own = m_record.FindField(name);
    if (own >= 0) return own;
    TMemField* f = m_calc.FindField(name);
    return f ? m_record.FieldCount() + f->Index() : -1;
  }
  db::Value Get(int index) const override { return index < m_record.FieldCount() ? m_record.Get(index) : Calc(index).Value(); }
  void Set(int index, const db::Value& value) override {
    if (index >= m_record.FieldCount()) Calc(index).SetValue(value);
  }
  // The definitions first, then the calculated fields, as the display list counts them.
  std::string DisplayFormatAt(int index) const override {
    for (const DisplayField& field : m_display)
      if (field.definition == index) return field.displayFormat;
    return {};
  }
  bool Modifying() const override { return false; }
  void Edit() override {}
  void Post() override {}
  void Cancel() override {}
  const void* Identity() const override { return &m_calc; }

private:
  TMemField& Calc(int index) const { return m_calc.Field(index - m_record.FieldCount()); }
  RecordDataSet& m_record;
  TMemDataSet& m_calc;
  const DisplayFieldList& m_display;
};

// A row of the file's fields that is not the current record, read only.
class PageRowRecord : public RecordDataSet {
public:
  PageRowRecord(const RecordDataSet& shape, const std::vector<db::Value>& values) : m_shape(shape), m_values(values) {}
  int FieldCount() const override { return m_shape.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override { return m_shape.FieldDefAt(index); }
  int FindField(std::string_view name) const override { return m_shape.FindField(name); }
  db::Value Get(int index) const override {
    return index >= 0 && index < static_cast<int>(m_values.size()) ? m_values[static_cast<std::size_t>(index)] : db::Value();
  }
  const std::vector<db::Value>* Values() const override { return &m_values; }
  void Set(int, const db::Value&) override {}
  bool Modifying() const override { return false; }
  void Edit() override {}
  void Post() override {}
  void Cancel() override {}
  const void* Identity() const override { return &m_values; }

private:
  const RecordDataSet& m_shape;
  const std::vector<db::Value>& m_values;
};

}  // namespace

std::vector<db::Value> TDataFile::CalculateRow(const std::vector<db::Value>& row) {
  std::vector<db::Value> out;
  if (!m_records || m_calculated.FieldCount() == 0) return out;
  out.resize(static_cast<std::size_t>(m_calculated.FieldCount()));
  if (m_formulas->Count() == 0 && !m_onCalcRecord) return out;
  TMemDataSet calculated;
  calculated.SetFieldDesc(LinesOf(*m_virtualFields));
  PageRowRecord record(*m_records, row);
  WithCalculated both(record, calculated, m_display);
  try {
    if (m_formulas->Count() > 0) AssignFieldValues(both, LinesOf(*m_formulas));
    if (m_onCalcRecord) m_onCalcRecord(both);
  } catch (const std::exception&) {
    // as far as the formulas went: the grid shows the rest empty
  }
  for (int i = 0; i < calculated.FieldCount() && i < static_cast<int>(out.size()); ++i)
    out[static_cast<std::size_t>(i)] = calculated.Field(i).Value();
  return out;
}

void TDataFile::SetVisibleFields(TStrings* lines) {
  if (lines && lines != m_visibleFields.get()) m_visibleFields->Assign(*lines);
  if (IsLoading()) return;
  if (m_records && !m_systemOpen) BuildDisplayFields();
  RefreshAllBrowserColumns();
}

void TDataFile::SetVirtualFields(TStrings* lines) {
  if (lines && lines != m_virtualFields.get()) m_virtualFields->Assign(*lines);
  if (!IsLoading() && m_records && !m_systemOpen) {
    BuildDisplayFields();
    Calculate();
  }
}

// Reopening a file over the same structure gives the same fields: they are built again only
// when the columns, VirtualFields or VisibleFields changed.
bool TDataFile::DisplayFieldsKey::Matches(const RecordDataSet& records, const std::vector<std::string>& virtualLines,
                                          const std::vector<std::string>& visibleLines) const {
  return valid && SameColumns(records) && virtualLines == virtualFields &&
         (visibleLines == visibleFields || visibleLines == rewritten);
}

bool TDataFile::DisplayFieldsKey::SameColumns(const RecordDataSet& records) const {
  if (columns.size() != static_cast<std::size_t>(records.FieldCount())) return false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const db::FieldDef& def = records.FieldDefAt(static_cast<int>(i));
    if (def.type != columns[i].type || def.size != columns[i].size || def.name != columns[i].name) return false;
  }
  return true;
}

void TDataFile::BuildDisplayFields() {
  // A reopen over the same columns keeps what was built, without copying the lines, where they
  // are those of the last build: unchanged since (a card's fresh sheet switches its files off
  // and on), or written again as they were (the card writes its browser's visible fields at
  // every fresh sheet), compared in place.
  const std::uint64_t structure = m_records->StructureStamp();
  const bool linesUnchanged = m_displayKey.virtualGeneration == m_virtualFields->Generation() &&
                              m_displayKey.visibleGeneration == m_visibleFields->Generation();
  if (m_displayKey.valid &&
      (linesUnchanged || (SameLines(*m_virtualFields, m_displayKey.virtualFields) &&
                          SameLines(*m_visibleFields, m_displayKey.rewritten))) &&
      ((structure != 0 && structure == m_displayKey.structure) || m_displayKey.SameColumns(*m_records))) {
    m_displayKey.virtualGeneration = m_virtualFields->Generation();
    m_displayKey.visibleGeneration = m_visibleFields->Generation();
    m_displayKey.structure = structure;
    if (!m_displayKey.virtualFields.empty()) m_calculated.SetFieldDesc(m_displayKey.virtualFields);
    return;
  }
  std::vector<std::string> virtualLines = LinesOf(*m_virtualFields);
  m_calculated.SetFieldDesc(virtualLines);
  std::vector<std::string> lines = LinesOf(*m_visibleFields);
  if (!m_displayKey.Matches(*m_records, virtualLines, lines)) {
    m_displayKey.valid = false;
    std::vector<db::FieldDef> defs;
    defs.reserve(static_cast<std::size_t>(m_records->FieldCount()));
    for (int i = 0; i < m_records->FieldCount(); ++i) defs.push_back(m_records->FieldDefAt(i));
    m_display = CreateDataSetFields(defs, virtualLines);
    ++m_displaySerial;
    m_displayKey.visibleFields = lines;
    ApplyVisibleFields(m_display, lines);
    m_displayKey.columns.clear();
    for (db::FieldDef& def : defs) m_displayKey.columns.push_back({std::move(def.name), def.type, def.size});
    m_displayKey.virtualFields = std::move(virtualLines);
    m_displayKey.rewritten = std::move(lines);
    m_displayKey.valid = true;
  }
  if (m_displayKey.rewritten != LinesOf(*m_visibleFields)) {
    m_visibleFields->Clear();
    for (const std::string& line : m_displayKey.rewritten) m_visibleFields->Add(line);
  }
  m_displayKey.virtualGeneration = m_virtualFields->Generation();
  m_displayKey.visibleGeneration = m_visibleFields->Generation();
  m_displayKey.structure = structure;
}

// The calculated fields of the current record: the formulas run for every record reached.
void TDataFile::Calculate() {
  if (!m_records || m_calculated.FieldCount() == 0) return;
  for (int i = 0; i < m_calculated.FieldCount(); ++i) m_calculated.Field(i).Clear();
  const bool none = m_table ? m_table->IsEmpty() : m_query ? m_query->IsEmpty() : true;
  if (none || (m_formulas->Count() == 0 && !m_onCalcRecord)) return;
  WithCalculated record(*m_records, m_calculated, m_display);
  if (m_formulas->Count() > 0) AssignFieldValues(record, LinesOf(*m_formulas));
  if (m_onCalcRecord) m_onCalcRecord(record);
}

void TDataFile::SetOnCalcRecord(CalcHook hook) {
  m_onCalcRecord = std::move(hook);
  if (m_records && !m_systemOpen) Calculate();
}

}  // namespace kv
