// The system table PROTAB as every program reaches it: the row read, the switches of a row,
// the write-back of a row and the next document number of an area row, over the data file
// PROTAB_Datei, its record Protab_Satz, a work data file and the query of the definitions
// form (all bound by the program's generated header and handed in here).
//
//   const kvmod::Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, System);
//   if (!protab.Read(5)) …                       // row 5 into Protab_Satz
//   const int nummer = protab.NextNumber(3);     // the order area's next document number
//
// A call that moves the table on a caller's behalf sets protab_nummer back and positions the
// table on it again. A row is found only when its PROTAB_NUMMER is n: a nearest row never
// counts. The next number is taken in one transaction by an UPDATE that adds 1 on the server,
// so two workstations never receive the same number; a missing row, a counter that stays
// locked or one beyond the range of the numbers raises kv4::ServiceError and hands out no
// number. A counter never set (the first login makes row 1 without one) hands out 1.
//
// Rows are shared by counters, users and settings: a settings dialog writes the fields it
// shows, by name, never the whole row:
//   protab.WriteFields(5, {"PROTAB_EINSTELLUNGEN", "PROTAB_MEMO1"});
#pragma once

#include <string>
#include <vector>

#include "sdk/Handles.h"

namespace kvmod {

class Protab {
public:
  Protab(const DataFile& file, const Record& record, const DataFile& work, const Component& query,
         const SystemComponent& system)
      : m_file(file), m_record(record), m_work(work), m_query(query), m_system(system) {}

  // Row n into the record; false (the record untouched) when there is no row n.
  bool Read(int n) const;
  // Row n read as the program's own row, not on a caller's behalf: protab_nummer and the
  // table stay on row n. False (the record untouched) when there is no row n.
  bool ReadAsOwn(int n) const;
  // Switch p (from 1) of row n's PROTAB_EINSTELLUNGEN: on for "J". An empty field is stored
  // as 150 "N" first. False as well when there is no row n.
  bool Switch(int n, int p) const;
  // The record written to row n, and to no other row: false when there is no row n. A
  // counter the caller left as read keeps the value stored now.
  bool Write(int n) const;
  // The record's fields of these names written to row n, the row's other fields left as they
  // are, in one transaction: false (nothing written) when there is no row n.
  bool WriteFields(int n, const std::vector<std::string>& fields) const;
  // The next number of area row n: the stored counter, which goes up by one.
  int NextNumber(int n) const;
  // The same as the first step of the caller's transaction on the table's alias (begun by the
  // caller, which commits or rolls back): the counter stands or falls with what is written
  // under the number. A try that fails rolls the transaction back and begins it again before
  // the next, as NextNumber tries again; it raises as that one does.
  int NextNumberInTransaction(int n) const;
  // The next number of the counter in field (PROTAB_ZAHL33 …) of row n, kept inside the block
  // first to last: the counter plus one, first when the counter stands outside the block
  // (first - 1 included), stored at once; 0 when the block is used up. With a count, the
  // first of that many numbers in a row, the counter left on the last; 0 when they do not all
  // fit. Taken in one transaction as NextNumber takes its own, and it raises as that one does.
  int NextNumberInBlock(int n, const char* field, int first, int last, int count = 1) const;

private:
  void Open() const;
  bool Sql() const;
  bool Position(int n) const;
  void Reposition(const char* previous) const;
  bool ReadByTable(int n) const;
  bool ReadBySql(int n) const;
  int TakeNumber(int n, bool& missing) const;
  int CountUp(const std::string& alias, int n, bool& missing) const;
  int TakeFromBlock(int n, const std::string& field, int first, int last, int count, bool& missing) const;
  template <class Take>
  int Retried(int n, Take take) const;

  const DataFile& m_file;
  const Record& m_record;
  const DataFile& m_work;
  const Component& m_query;
  const SystemComponent& m_system;
};

}  // namespace kvmod
