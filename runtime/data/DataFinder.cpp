// Data sources of the data components and the finder's data lookups (DataFinder.h).
#include "data/DataFinder.h"

#include "data/DataFile.h"

namespace kv {

BoundSource::BoundSource(vcl::TComponent& owner, std::function<RecordDataSet*()> records)
    : m_owner(owner), m_records(std::move(records)) {
  RelayTo(&m_notices);
}

BoundSource::~BoundSource() { Follow(nullptr); }

// A field notice goes on with the records it names a field of, so that the controls showing
// other fields let it pass without a call.
void BoundSource::DataChanged(int fieldNo) {
  const RecordDataSet* records = fieldNo >= 0 ? Records() : nullptr;
  if (!records) return m_notices.DataChanged(fieldNo);
  m_notices.DataChanged(fieldNo, db::NoticeRecords{RecordsIdentity(*records), records->StructureStamp()});
}

void BoundSource::Follow(db::NoticeSource* inner) {
  if (inner == m_inner) return;
  if (m_inner) m_inner->Notices().Remove(this);
  m_inner = inner;
  if (m_inner) m_inner->Notices().Add(this);
  m_notices.StateChanged();
  m_notices.DataChanged(-1);
}

BoundSource* SourceOfLink(const db::DataSource& link) { return dynamic_cast<BoundSource*>(link.DataSet()); }

namespace {

DataComponent* DataComponentNamed(std::string_view name) {
  return dynamic_cast<DataComponent*>(FindDefinitionComponent(name));
}

}  // namespace

BoundSource* FindDataSource(std::string_view name) {
  DataComponent* c = DataComponentNamed(name);
  return c ? &c->DataSourceOf() : nullptr;
}

RecordDataSet* FindDataSet(std::string_view name) {
  DataComponent* c = DataComponentNamed(name);
  return c ? c->DataSetOf() : nullptr;
}

}  // namespace kv
