// Data notices and data sources (DataNotices.h).
#include "db/DataNotices.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace db {

DataNotices::~DataNotices() {
  for (DataListener* l : std::vector<DataListener*>(m_own)) l->DataSetGone();
  for (DataListener* l : std::vector<DataListener*>(m_listeners)) l->DataSetGone();
}

void DataNotices::Add(DataListener* listener, bool ownListener) {
  Remove(listener);
  (ownListener ? m_own : m_listeners).push_back(listener);
}

namespace {

// Counts every listener that went from any data set.
std::atomic<std::uint64_t> g_listenersGone{0};

}  // namespace

void DataNotices::Remove(DataListener* listener) {
  if (std::erase(m_own, listener) + std::erase(m_listeners, listener) > 0) ++g_listenersGone;
}

// Listeners may come and go while hearing a notice: each round works on a copy, and once one
// went during the round, each is looked for before it is told.
template <typename F>
void DataNotices::Send(F&& f) {
  for (DataListener* l : std::vector<DataListener*>(m_own)) f(*l);
  if (m_disabled > 0) return;
  const std::uint64_t gone = g_listenersGone;
  for (DataListener* l : std::vector<DataListener*>(m_listeners))
    if (g_listenersGone == gone || std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) f(*l);
}

void DataNotices::DataChanged(int fieldNo) {
  Send([fieldNo](DataListener& l) { l.DataChanged(fieldNo); });
}

void DataNotices::StateChanged() {
  Send([](DataListener& l) { l.StateChanged(); });
}

void DataNotices::EnableControls() {
  if (m_disabled == 0 || --m_disabled > 0) return;
  for (DataListener* l : std::vector<DataListener*>(m_listeners)) l->DataChanged(-1);
}

DataSource::~DataSource() { SetDataSet(nullptr); }

void DataSource::SetDataSet(NoticeSource* dataSet) {
  if (m_dataSet) m_dataSet->Notices().Remove(this);
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->Notices().Add(this);
}

void DataSource::DataChanged(int fieldNo) {
  if (m_enabled && OnDataChange) OnDataChange(fieldNo);
}

void DataSource::StateChanged() {
  if (m_enabled && OnStateChange) OnStateChange();
}

}  // namespace db
