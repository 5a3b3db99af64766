// The notices a data set sends to those that show it, and the data source that passes
// them on to data-bound controls:
//   DataChanged(-1)   the record changed as a whole: a move, an open, a refresh, a post or
//                     a cancel, an append or insert (after OnNewRecord); no field is named
//   DataChanged(no)   one field of the record being edited was set
//   StateChanged()    the data set's state changed (open, close, edit, insert, browse)
// DisableControls counts: while the count is above zero, data sources hear nothing; the
// EnableControls that brings it back to zero sends one record-level notice. The data set's
// own listeners (the calculated fields) hear every notice and hear it first.
//
// A listener that shows one field may say which: a field notice that names another field of
// the same records, structured as when it said so, then passes it by without a call.
// A listener that only passes notices on (a component's source relaying its records') may say
// so: while nobody hears its own notices, it needs no call either.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// The records a field notice is about: who they are and the stamp of their structure
// (0: unknown, every listener hears the notice).
class DataNotices;

struct NoticeRecords {
  const void* identity = nullptr;
  std::uint64_t stamp = 0;
  bool operator==(const NoticeRecords&) const = default;
};

class DataListener {
public:
  virtual void DataChanged(int fieldNo) = 0;
  virtual void StateChanged() {}
  // The data set is being destroyed: forget it.
  virtual void DataSetGone() {}

  // Whether a notice of that field of those records passes this listener by.
  bool Passes(int fieldNo, const NoticeRecords& records) const {
    return m_onlyField >= 0 && fieldNo >= 0 && fieldNo != m_onlyField && records.stamp != 0 && records == m_onlyOf;
  }
  // Whether a notice told to this listener can reach anyone.
  bool Hears() const;

protected:
  ~DataListener() = default;
  // Field notices of those records hear only that field; -1: every field.
  void HearOnlyField(int fieldNo, const NoticeRecords& of) {
    const int only = of.stamp != 0 ? fieldNo : -1;
    if (only == m_onlyField && of == m_onlyOf) return;
    m_onlyField = only;
    m_onlyOf = of;
    HearingChanged();
  }
  // This listener does nothing with a notice but pass it on to those of relayed.
  void RelayTo(const DataNotices* relayed) { m_relayed = relayed; }

private:
  static void HearingChanged();

  int m_onlyField = -1;
  NoticeRecords m_onlyOf;
  const DataNotices* m_relayed = nullptr;
};

class DataNotices {
public:
  DataNotices() = default;
  DataNotices(const DataNotices&) = delete;
  DataNotices& operator=(const DataNotices&) = delete;
  ~DataNotices();

  // ownListener: part of the data set (calculated fields), never held back. A listener
  // already there goes to the end of its list.
  void Add(DataListener* listener, bool ownListener = false);
  // A listener known not to be there (a data source that was on no data set).
  void AddNew(DataListener* listener) {
    m_listeners.push_back(listener);
    ++m_listenersVersion;
  }
  void Remove(DataListener* listener);

  void DisableControls() { ++m_disabled; }
  void EnableControls();
  bool ControlsDisabled() const { return m_disabled > 0; }

  // Asked inline whether anyone hears: a data file nobody shows still hears one per field set.
  void DataChanged(int fieldNo) {
    if (Heard()) SendDataChanged(fieldNo, NoticeRecords{});
  }
  // A field notice of those records (a relay that knows what it relays).
  void DataChanged(int fieldNo, const NoticeRecords& records) {
    if (Heard()) SendDataChanged(fieldNo, records);
  }
  void StateChanged() {
    if (Heard()) SendStateChanged();
  }
  // Nobody hears anything more: the process ends, and what listens may be half gone.
  void Silence() { m_silenced = true; }

private:
  friend class DataListener;
  // A data set walked row by row sends a notice a row, most often to its component's source
  // alone, which nobody listens to: asked here, through the relay, the row builds nothing.
  bool Heard() const {
    if (m_silenced) return false;
    if (!m_own.empty()) return true;
    if (m_disabled != 0 || m_listeners.empty()) return false;
    return m_listeners.size() > 1 || m_listeners.front()->Hears();
  }
  void SendDataChanged(int fieldNo, const NoticeRecords& records);
  void SendStateChanged();
  template <typename F>
  void SendToOwn(F&& f);
  template <typename F>
  void SendToListeners(F&& f, int fieldNo, const NoticeRecords& records);
  // A field notice among many controls: only those that do not pass it by are visited.
  void SendFieldToSome(int fieldNo, const NoticeRecords& records);

  struct Hearing;
  std::vector<DataListener*> m_own;
  std::vector<DataListener*> m_listeners;
  std::uint64_t m_listenersVersion = 0;  // moves with every change of m_listeners
  std::shared_ptr<Hearing> m_hearing;    // who hears which field, while nothing changed
  int m_disabled = 0;
  bool m_silenced = false;
};

inline bool DataListener::Hears() const { return m_relayed == nullptr || m_relayed->Heard(); }

// Something that sends data notices: the table and the query cursors.
class NoticeSource {
public:
  virtual DataNotices& Notices() = 0;

protected:
  ~NoticeSource() = default;
};

// The link of data-bound controls to a data set: the handlers hear the data set's notices
// while the source is enabled. Detaches itself when destroyed.
class DataSource : private DataListener {
public:
  DataSource() = default;
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;
  ~DataSource();

  void SetDataSet(NoticeSource* dataSet);
  NoticeSource* DataSet() const { return m_dataSet; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // OnDataChange hears, of those records' field notices, only that field's (-1: all).
  void HearOnlyField(int fieldNo, const NoticeRecords& of) { DataListener::HearOnlyField(fieldNo, of); }

private:
  void DataChanged(int fieldNo) override;
  void StateChanged() override;
  void DataSetGone() override { m_dataSet = nullptr; }

  // Ahead of the handlers: binding and unbinding touch these only.
  NoticeSource* m_dataSet = nullptr;
  bool m_enabled = true;

public:
  std::function<void(int fieldNo)> OnDataChange;  // -1: the whole record
  std::function<void()> OnStateChange;
};

}  // namespace db
