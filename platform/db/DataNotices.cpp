// Data notices and data sources (DataNotices.h).
#include "db/DataNotices.h"

#include <algorithm>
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

// Counts every listener that went from any data set on this thread: a round of notices,
// which runs on one thread, asks whether one went meanwhile. A plain count per thread, as a
// shared atomic one cost a locked add at every unbinding.
thread_local std::uint64_t g_listenersGone = 0;

}  // namespace

// Add keeps a listener on one list once: the first found is the only one.
void DataNotices::Remove(DataListener* listener) {
  for (std::vector<DataListener*>* list : {&m_listeners, &m_own})
    if (const auto at = std::find(list->begin(), list->end(), listener); at != list->end()) {
      list->erase(at);
      ++g_listenersGone;
      return;
    }
}

namespace {

// The listeners of one round, copied onto the stack while they are few: a notice under
// fifty bound controls then costs no allocation.
class RoundCopy {
public:
  explicit RoundCopy(const std::vector<DataListener*>& from) : m_size(from.size()) {
    if (m_size > kOnStack) m_heap.assign(from.begin(), from.end());
    else std::copy(from.begin(), from.end(), m_stack);
  }
  DataListener* const* begin() const { return m_size > kOnStack ? m_heap.data() : m_stack; }
  DataListener* const* end() const { return begin() + m_size; }

private:
  static constexpr std::size_t kOnStack = 64;
  std::size_t m_size;
  DataListener* m_stack[kOnStack];
  std::vector<DataListener*> m_heap;
};

}  // namespace

// Listeners may come and go while hearing a notice: each round works on a copy, and once one
// went during the round, each is looked for before it is told.
// A lone listener needs no copy: the round has no other to look for.
template <typename F>
void DataNotices::Send(F&& f, int fieldNo, const NoticeRecords& records) {
  if (m_own.size() == 1) {
    DataListener* l = m_own.front();
    f(*l);
  } else if (!m_own.empty()) {
    for (DataListener* l : RoundCopy(m_own)) f(*l);
  }
  if (m_disabled > 0 || m_listeners.empty()) return;
  if (m_listeners.size() == 1) {
    DataListener* l = m_listeners.front();
    if (!l->Passes(fieldNo, records) && l->Hears()) f(*l);
    return;
  }
  const std::uint64_t gone = g_listenersGone;
  for (DataListener* l : RoundCopy(m_listeners)) {
    if (g_listenersGone != gone && std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
    if (!l->Passes(fieldNo, records) && l->Hears()) f(*l);
  }
}

void DataNotices::SendDataChanged(int fieldNo, const NoticeRecords& records) {
  Send([fieldNo](DataListener& l) { l.DataChanged(fieldNo); }, fieldNo, records);
}

void DataNotices::SendStateChanged() {
  Send([](DataListener& l) { l.StateChanged(); }, -1, NoticeRecords{});
}

void DataNotices::EnableControls() {
  if (m_disabled == 0 || --m_disabled > 0 || m_silenced) return;
  for (DataListener* l : std::vector<DataListener*>(m_listeners)) l->DataChanged(-1);
}

DataSource::~DataSource() { SetDataSet(nullptr); }

void DataSource::SetDataSet(NoticeSource* dataSet) {
  // A source is on its data set's list alone: once taken off it is on none.
  if (m_dataSet) m_dataSet->Notices().Remove(this);
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->Notices().AddNew(this);
}

void DataSource::DataChanged(int fieldNo) {
  if (m_enabled && OnDataChange) OnDataChange(fieldNo);
}

void DataSource::StateChanged() {
  if (m_enabled && OnStateChange) OnStateChange();
}

}  // namespace db
