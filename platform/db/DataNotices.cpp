// Data notices and data sources (DataNotices.h).
#include "db/DataNotices.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace db {

DataNotices::~DataNotices() {
  for (DataListener* l : std::vector<DataListener*>(m_own)) l->DataSetGone();
  for (DataListener* l : std::vector<DataListener*>(m_listeners)) l->DataSetGone();
}

void DataNotices::Add(DataListener* listener, bool ownListener) {
  Remove(listener);
  (ownListener ? m_own : m_listeners).push_back(listener);
  if (!ownListener) ++m_listenersVersion;
}

namespace {

// Counts every listener that went from any data set on this thread: a round of notices,
// which runs on one thread, asks whether one went meanwhile. A plain count per thread, as a
// shared atomic one cost a locked add at every unbinding.
thread_local std::uint64_t g_listenersGone = 0;
// Counts every change of the field a listener hears, on this thread.
thread_local std::uint64_t g_hearingChanges = 0;

// From so many controls on, a field notice visits only those of the field: a card's record
// shows most of its fields in controls of their own, and each field set asked each of them.
constexpr std::size_t kFewListeners = 8;

}  // namespace

void DataListener::HearingChanged() { ++g_hearingChanges; }

// The listeners as they were and, per field notice of one records, the places among them of
// those that do not pass it by. Kept while no listener came or went and none changed the
// field it hears; a round holds the one it started with.
struct DataNotices::Hearing {
  std::uint64_t listenersVersion = 0, hearingChanges = 0;
  NoticeRecords records;
  std::vector<DataListener*> listeners;
  std::unordered_map<int, std::vector<std::uint32_t>> hearersOf;
};

// Add keeps a listener on one list once: the first found is the only one.
void DataNotices::Remove(DataListener* listener) {
  for (std::vector<DataListener*>* list : {&m_listeners, &m_own})
    if (const auto at = std::find(list->begin(), list->end(), listener); at != list->end()) {
      list->erase(at);
      ++g_listenersGone;
      if (list == &m_listeners) ++m_listenersVersion;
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
void DataNotices::SendToOwn(F&& f) {
  if (m_own.size() == 1) {
    DataListener* l = m_own.front();
    f(*l);
  } else if (!m_own.empty()) {
    for (DataListener* l : RoundCopy(m_own)) f(*l);
  }
}

template <typename F>
void DataNotices::SendToListeners(F&& f, int fieldNo, const NoticeRecords& records) {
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

// The same round as Send's for a field notice: in the listeners' order, each that does not
// pass it by and hears is told. Once a listener came, went or changed its field during the
// round, the rest of the round asks each listener after the last one told, as Send does.
void DataNotices::SendFieldToSome(int fieldNo, const NoticeRecords& records) {
  std::shared_ptr<Hearing> hearing = m_hearing;
  if (!hearing || hearing->listenersVersion != m_listenersVersion || hearing->hearingChanges != g_hearingChanges ||
      hearing->records != records) {
    hearing = std::make_shared<Hearing>();
    hearing->listenersVersion = m_listenersVersion;
    hearing->hearingChanges = g_hearingChanges;
    hearing->records = records;
    hearing->listeners = m_listeners;
    m_hearing = hearing;
  }
  auto [at, made] = hearing->hearersOf.try_emplace(fieldNo);
  if (made)
    for (std::uint32_t i = 0; i < hearing->listeners.size(); ++i)
      if (!hearing->listeners[i]->Passes(fieldNo, records)) at->second.push_back(i);
  const std::vector<std::uint32_t>& hearers = at->second;
  const std::vector<DataListener*>& listeners = hearing->listeners;
  const auto unchanged = [&] {
    return hearing->listenersVersion == m_listenersVersion && hearing->hearingChanges == g_hearingChanges;
  };
  std::size_t next = 0;  // the first place in listeners not yet asked
  for (const std::uint32_t i : hearers) {
    if (!unchanged()) break;
    next = i + 1;
    if (listeners[i]->Hears()) listeners[i]->DataChanged(fieldNo);
  }
  if (unchanged()) return;
  for (std::size_t i = next; i < listeners.size(); ++i) {
    DataListener* l = listeners[i];
    if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
    if (!l->Passes(fieldNo, records) && l->Hears()) l->DataChanged(fieldNo);
  }
}

void DataNotices::SendDataChanged(int fieldNo, const NoticeRecords& records) {
  const auto tell = [fieldNo](DataListener& l) { l.DataChanged(fieldNo); };
  SendToOwn(tell);
  if (m_disabled > 0 || m_listeners.empty()) return;
  if (fieldNo >= 0 && records.stamp != 0 && m_listeners.size() >= kFewListeners) return SendFieldToSome(fieldNo, records);
  SendToListeners(tell, fieldNo, records);
}

void DataNotices::SendStateChanged() {
  const auto tell = [](DataListener& l) { l.StateChanged(); };
  SendToOwn(tell);
  if (m_disabled > 0 || m_listeners.empty()) return;
  SendToListeners(tell, -1, NoticeRecords{});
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
