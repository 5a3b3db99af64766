// What the address card needs to know of the addresses it serves, so that customers,
// suppliers and prospects share one card logic: the data file and record, the table and its
// number, account and search-code columns, the prefix of the record's variables, the mark of
// the contacts' owner key and of the caller-ID rows, and the PROTAB row of the counter.
//
//   const kvlib::address::Profile& p = kvlib::address::Customers();
//   kvlib::address::NumberExists(p, 4711);
#pragma once

#include "library/LibraryHandles.h"
#include "sdk/Handles.h"
#include "sdk/Sql.h"

namespace kvlib::address {

struct Profile {
  const kvmod::DataFile& file;
  const kvmod::Record& record;
  kvmod::sql::Fragment table;
  kvmod::sql::Fragment numberColumn;
  kvmod::sql::Fragment accountColumn;
  kvmod::sql::Fragment searchCodeColumn;
  // The record's variables: prefix + "nummer", prefix + "name" …
  const char* prefix;
  // "KU": the contacts' owner key (number + mark) and the caller-ID rows' table mark.
  const char* mark;
  // The PROTAB row whose counter numbers the addresses.
  int counterRow;
};

inline const Profile& Customers() {
  static const Profile profile{Kunden_Datei,   Kunden_Satz,    "KU_DATEI", "KU_D_NUMMER", "KU_D_FIBUKONTO",
                               "KU_D_SUCHKODE", "ku_d_",        "KU",       1};
  return profile;
}

}  // namespace kvlib::address
