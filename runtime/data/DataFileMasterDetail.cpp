// The master/detail link: a detail shows the rows of its master's current record.
#include "data/DataFile.h"

#include "core/Interpreter.h"
#include "core/RuntimeError.h"
#include "data/FieldHelpers.h"
#include "data/MemDataSet.h"

#include <algorithm>

namespace kv {

void TDataFile::Detach(TDataFile* detail) { m_details.erase(std::remove(m_details.begin(), m_details.end(), detail), m_details.end()); }

TDataFile::MasterFollower::MasterFollower(TDataFile& detail, BoundSource& source) : m_detail(detail), m_source(source) {
  m_source.Notices().Add(this, true);  // held-back controls do not hold back a detail
}

TDataFile::MasterFollower::~MasterFollower() {
  if (!m_gone) m_source.Notices().Remove(this);
}

void TDataFile::MasterFollower::DataChanged(int) {
  if (m_gone) return;
  m_detail.ApplyMaster();
  m_detail.RecordChanged();
}

void TDataFile::SetMasterSource(const std::string& name) {
  m_masterSource = name;
  if (IsLoading()) return;
  if (m_master) m_master->Detach(this);
  m_master = nullptr;
  m_masterFollower.reset();
  if (!name.empty()) {
    if (auto* master = dynamic_cast<TDataFile*>(FindDefinitionComponent(name))) {
      m_master = master;
      master->m_details.push_back(this);
    } else if (BoundSource* source = FindDataSource(name)) {
      m_masterFollower = std::make_unique<MasterFollower>(*this, *source);
    } else {
      throw RuntimeError("Datenquelle \"" + name + "\" nicht gefunden");
    }
  }
  if (!ApplyMaster() && m_table && m_table->Active()) {
    if (!m_master && !m_masterFollower) ApplyRange();
    m_table->First();
  }
}

void TDataFile::SetMasterFields(const std::string& fields) {
  m_masterFields = fields;
  if (!IsLoading()) ApplyMaster();
}

// The detail rows of the master's current record: a range on the leading fields of this
// table's index; no current master record shows none. True when it read the first row.
bool TDataFile::ApplyMaster() {
  if ((!m_master && !m_masterFollower) || !m_table || !m_table->Active() || m_masterFields.empty()) return false;
  RecordDataSet* records = nullptr;
  if (m_master) {
    const bool any = m_master->m_table ? !m_master->m_table->IsEmpty() : m_master->m_query && !m_master->m_query->IsEmpty();
    if (any) records = m_master->m_records.get();
  } else {
    // A closed query gives none; an empty result reads null fields, which no detail matches.
    records = m_masterFollower->Records();
  }
  std::vector<db::Value> key;
  bool none = true;
  if (records) {
    none = false;
    for (const std::string& f : SplitFieldList(m_masterFields)) {
      const int at = records->FindField(f);
      if (at < 0) ThrowFieldNotFound(f);
      key.push_back(records->Get(at));
    }
  }
  m_noMasterRecord = none;
  // One read of the detail's rows for each move of the master.
  m_table->NarrowThenFirst([&] {
    ApplyFilter();
    if (!none) m_table->SetRange(key, key);
  });
  return true;
}

// Every move of a walk comes here: the tests that are plain fields go first, before a call.
void TDataFile::RecordChanged() {
  if (!m_systemOpen && m_calculated.FieldCount() != 0) Calculate();
  for (TDataFile* d : m_details) {
    d->ApplyMaster();
    d->RecordChanged();
  }
  if (m_onChangeRecord && DefsMerged() && !IsDesigning()) m_onChangeRecord(this);
}

}  // namespace kv
