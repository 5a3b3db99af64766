// The system-table access protocol (ProtabRow.h).
#include "library/ProtabRow.h"

#include <exception>

#include "library/LibraryHandles.h"
#include "library/Protab.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib {

const kvmod::Protab& LibraryProtab() {
  static const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  return protab;
}

ProtabVisit::ProtabVisit()
    : m_previous(TextOf(GetCharField("protab_nummer"))), m_exceptions(std::uncaught_exceptions()) {}

// A service that raised is on its way to the caller: no further call while it unwinds.
ProtabVisit::~ProtabVisit() {
  if (std::uncaught_exceptions() == m_exceptions) Restore();
}

void ProtabVisit::Restore() {
  if (m_restored) return;
  m_restored = true;
  SetCharField("protab_nummer", m_previous.c_str());
  if (m_reposition) SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
}

bool ProtabVisit::Position(int n) const {
  // A program whose start has not opened its data files yet still reads.
  if (GetBoolProperty("active", PROTAB_Datei) != 1) SetBoolProperty("active", PROTAB_Datei, 1);
  SetProperty("indexname", PROTAB_Datei, "PROTAB_NUMMER");
  SetIntField("protab_nummer", n);
  SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
  return GetBoolProperty("eof", PROTAB_Datei) != 1 && RowReached() == n;
}

int ProtabVisit::RowReached() const {
  SetProperty("field", PROTAB_Datei, "PROTAB_NUMMER");
  return static_cast<int>(GetFloatProperty("fieldvalue", PROTAB_Datei));
}

std::string ProtabVisit::Text(const char* field) const {
  SetProperty("field", PROTAB_Datei, field);
  return TextOf(GetProperty("fieldtext", PROTAB_Datei));
}

double ProtabVisit::Value(const char* field) const {
  SetProperty("field", PROTAB_Datei, field);
  return GetFloatProperty("fieldvalue", PROTAB_Datei);
}

void ProtabVisit::SetValue(const char* field, double value) const {
  SetProperty("field", PROTAB_Datei, field);
  SetFloatProperty("fieldvalue", PROTAB_Datei, value);
}

std::string ProtabRowCopy::Text(const char* field) const {
  const auto found = m_texts.find(field);
  return found != m_texts.end() ? found->second : std::string();
}

double ProtabRowCopy::Value(const char* field) const {
  const auto found = m_values.find(field);
  return found != m_values.end() ? found->second : 0.0;
}

class ProtabRowCache {
public:
  static std::optional<ProtabRowCopy> LookUp(int n, std::initializer_list<const char*> texts,
                                             std::initializer_list<const char*> values) {
    const std::string stamp = StampNow();
    Kept& kept = Rows()[n];
    if (!stamp.empty() && kept.stamp == stamp && kept.database == Database() && Holds(kept, texts, values)) {
      // A table moved off the caller's row since (switched off and on, read by SQL beside it)
      // is put back there as the visit's end would: one search instead of the visit's two.
      if (!TableOnCallersRow()) BackOnCallersRow();
      LeaveFieldAsRead(texts, values);
      if (!kept.found) return std::nullopt;
      return kept.row;
    }
    Kept read;
    read.stamp = stamp;
    read.database = Database();
    {
      ProtabVisit visit;
      read.found = visit.Position(n);
      if (read.found) {
        for (const char* field : values) read.row.m_values[field] = visit.Value(field);
        for (const char* field : texts) read.row.m_texts[field] = visit.Text(field);
      }
    }
    // Fields asked for before stay kept beside these while the stamp is the same.
    if (read.found && kept.found && kept.stamp == stamp && kept.database == read.database) {
      read.row.m_texts.insert(kept.row.m_texts.begin(), kept.row.m_texts.end());
      read.row.m_values.insert(kept.row.m_values.begin(), kept.row.m_values.end());
    }
    kept = read;
    if (!kept.found) return std::nullopt;
    return kept.row;
  }

private:
  struct Kept {
    std::string stamp;  // empty: never valid
    std::string database;
    bool found = false;
    ProtabRowCopy row;
  };

  static std::map<int, Kept>& Rows() {
    static std::map<int, Kept> rows;
    return rows;
  }

  // Taken before the read, so that a change made while it reads moves it.
  static std::string StampNow() {
    if (GetBoolProperty("active", PROTAB_Datei) != 1) return {};
    return TextOf(GetProperty("changestamp", PROTAB_Datei));
  }

  static std::string Database() {
    return TextOf(GetProperty("databasename", PROTAB_Datei)) + "/" + TextOf(GetProperty("tablename", PROTAB_Datei));
  }

  static bool Holds(const Kept& kept, std::initializer_list<const char*> texts,
                    std::initializer_list<const char*> values) {
    if (!kept.found) return true;
    for (const char* field : texts)
      if (kept.row.m_texts.count(field) == 0) return false;
    for (const char* field : values)
      if (kept.row.m_values.count(field) == 0) return false;
    return true;
  }

  // Where a visit would leave the table: on the caller's row by this index.
  static bool TableOnCallersRow() {
    if (!SameText(GetProperty("indexname", PROTAB_Datei), "PROTAB_NUMMER")) return false;
    if (GetBoolProperty("eof", PROTAB_Datei) == 1) return false;
    const std::string previous = TextOf(GetCharField("protab_nummer"));
    SetProperty("field", PROTAB_Datei, "PROTAB_NUMMER");
    return !previous.empty() && TextOf(GetProperty("fieldtext", PROTAB_Datei)) == previous;
  }

  // What a visit leaves of its moves: the index and the caller's row (protab_nummer is the
  // caller's still).
  static void BackOnCallersRow() {
    SetProperty("indexname", PROTAB_Datei, "PROTAB_NUMMER");
    SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
  }

  // The data file's field selection as the visit's reads leave it.
  static void LeaveFieldAsRead(std::initializer_list<const char*> texts, std::initializer_list<const char*> values) {
    const char* last = "PROTAB_NUMMER";
    for (const char* field : values) last = field;
    for (const char* field : texts) last = field;
    SetProperty("field", PROTAB_Datei, last);
  }
};

std::optional<ProtabRowCopy> LookUpProtabRow(int n, std::initializer_list<const char*> texts,
                                             std::initializer_list<const char*> values) {
  return ProtabRowCache::LookUp(n, texts, values);
}

bool SettingsLetter(int p) {
  const std::string flags = TextOf(kvmod::GetCharField("protab_einstellungen"));
  return p >= 1 && static_cast<std::size_t>(p) <= flags.size() && flags[static_cast<std::size_t>(p) - 1] == 'J';
}

}  // namespace kvlib
