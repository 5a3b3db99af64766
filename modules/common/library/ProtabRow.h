// The system-table access protocol of the shared procedures that move PROTAB_Datei on a
// caller's behalf: protab_nummer remembered, the table positioned by its index
// "PROTAB_NUMMER" ("FindePassenden PROTAB_Satz"), a row found only when the row reached has
// the wanted number, fields read from the data file, and at the end protab_nummer set back
// and the table positioned on it again, at every exit. A nearest row never counts as found.
//
//   kvlib::ProtabVisit visit;
//   if (visit.Position(6)) faktor = visit.Value("PROTAB_ZAHL11");
//
// A row's fields read only, the caller's row and position as they were (a user row, a
// program part's row): kept while the data file's change stamp stands, so a row read before
// is answered without reading it again.
//
//   const auto row = kvlib::LookUpProtabRow(121, {"PROTAB_PROGRAMMNAME"}, {"PROTAB_PROGRAMMHIRACHIE"});
//   if (row) level = row->Value("PROTAB_PROGRAMMHIRACHIE");
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace kvmod {
class Protab;
}

namespace kvlib {

// The PROTAB calls (library/Protab.h) over the library's handles of the definitions form.
const kvmod::Protab& LibraryProtab();

class ProtabVisit {
public:
  ProtabVisit();
  ~ProtabVisit();
  ProtabVisit(const ProtabVisit&) = delete;
  ProtabVisit& operator=(const ProtabVisit&) = delete;

  // The table on row n; true only when the row reached is row n.
  bool Position(int n) const;
  // The number of the row reached; 0 when the table stands on no row.
  int RowReached() const;
  std::string Text(const char* field) const;
  double Value(const char* field) const;
  // Written to the data file's current row (stored at once).
  void SetValue(const char* field, double value) const;
  // The caller's row is not positioned again at the end (protab_nummer still is set back).
  void KeepPosition() { m_reposition = false; }
  void Restore();

private:
  std::string m_previous;
  int m_exceptions;
  bool m_reposition = true;
  bool m_restored = false;
};

// The fields asked for of one row, as the table held them.
class ProtabRowCopy {
public:
  std::string Text(const char* field) const;
  double Value(const char* field) const;

private:
  friend class ProtabRowCache;
  std::map<std::string, std::string> m_texts;
  std::map<std::string, double> m_values;
};

// Row n's text fields and value fields; none when there is no row n. Read by the access
// protocol (a ProtabVisit) unless the same row was read since the last change anywhere; the
// table is then left as a visit leaves it, on the caller's row by the PROTAB_NUMMER index.
std::optional<ProtabRowCopy> LookUpProtabRow(int n, std::initializer_list<const char*> texts,
                                             std::initializer_list<const char*> values);

// Copies a ring text (null is empty).
inline std::string TextOf(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// Settings letter p (from 1) of the flags in protab_einstellungen, the area row read last: on
// for "J"; an empty or shorter text has it off.
bool SettingsLetter(int p);

}  // namespace kvlib
