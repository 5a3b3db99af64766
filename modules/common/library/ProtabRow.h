// The system-table access protocol of the shared procedures that move PROTAB_Datei on a
// caller's behalf: protab_nummer remembered, the table positioned by its index
// "PROTAB_NUMMER" ("FindePassenden PROTAB_Satz"), a row found only when the row reached has
// the wanted number, fields read from the data file, and at the end protab_nummer set back
// and the table positioned on it again, at every exit. A nearest row never counts as found.
//
//   kvlib::ProtabVisit visit;
//   if (visit.Position(6)) faktor = visit.Value("PROTAB_ZAHL11");
#pragma once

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

// Copies a ring text (null is empty).
inline std::string TextOf(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// Settings letter p (from 1) of the flags in protab_einstellungen, the area row read last: on
// for "J"; an empty or shorter text has it off.
bool SettingsLetter(int p);

}  // namespace kvlib
