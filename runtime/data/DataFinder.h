// The data sources that data files, record buffers and query components offer to bound
// controls, and the finder's lookups FindDataSource and FindDataSet.
//
// A component's source stays the same for the component's life: it passes on the notices of
// whatever records the component shows now (a data file's table or query across re-opens, a
// buffer's own record). Each bound control keeps its own db::DataSource onto it, so any
// number of controls follow one component.
#pragma once

#include "data/RecordDataSet.h"
#include "db/DataNotices.h"

#include <functional>
#include <string_view>

namespace vcl {
class TComponent;
}

namespace kv {

class BoundSource : public db::NoticeSource, private db::DataListener {
public:
  // records: what the component shows now, null while none (a closed data file).
  BoundSource(vcl::TComponent& owner, std::function<RecordDataSet*()> records);
  // Records that stay for the component's life (a record buffer's), asked without a call.
  BoundSource(vcl::TComponent& owner, RecordDataSet& records) : m_owner(owner), m_fixed(&records) { RelayTo(&m_notices); }
  BoundSource(const BoundSource&) = delete;
  BoundSource& operator=(const BoundSource&) = delete;
  ~BoundSource();

  vcl::TComponent& Owner() const { return m_owner; }
  RecordDataSet* Records() const { return m_fixed ? m_fixed : m_records(); }
  // Whether Records is the same object for the source's whole life.
  bool RecordsFixed() const { return m_fixed != nullptr; }
  // What records are recognised by: a source's own records stay the same object as long as
  // it lives, others by the object behind them; with the stamp of their structure.
  const void* RecordsIdentity(const RecordDataSet& records) const {
    return RecordsFixed() ? static_cast<const void*>(&records) : records.Identity();
  }
  db::DataNotices& Notices() override { return m_notices; }

  // Relays inner's notices from now on (null: none) and tells the controls of the record.
  void Follow(db::NoticeSource* inner);
  db::NoticeSource* Following() const { return m_inner; }

private:
  void DataChanged(int fieldNo) override;
  void StateChanged() override { m_notices.StateChanged(); }
  void DataSetGone() override { m_inner = nullptr; }

  vcl::TComponent& m_owner;
  std::function<RecordDataSet*()> m_records;
  RecordDataSet* m_fixed = nullptr;
  db::NoticeSource* m_inner = nullptr;
  db::DataNotices m_notices;
};

// What the finder asks of a data component (data file, record buffer, query component).
class DataComponent {
public:
  virtual BoundSource& DataSourceOf() = 0;
  // The data set the finder hands out; null where the component gives none (a query
  // component other than TKVQuery).
  virtual RecordDataSet* DataSetOf() { return DataSourceOf().Records(); }

protected:
  ~DataComponent() = default;
};

// The source a control's link is on, or null (unbound, or its component is gone).
BoundSource* SourceOfLink(const db::DataSource& link);

// The definitions form's data component of that name ("$" removed): its source or data set;
// null for no component or one that is no data component.
BoundSource* FindDataSource(std::string_view name);
RecordDataSet* FindDataSet(std::string_view name);

}  // namespace kv
