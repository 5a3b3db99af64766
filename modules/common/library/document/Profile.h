// What a document program is to the document core: its header and position data files and
// records on the definitions form, their tables, the prefix of their fields, the PROTAB row
// of its counter and the table of its addressees. Orders, quotations and purchase orders
// differ in these only.
#pragma once

#include <string>

namespace kvmod::document {

struct Profile {
  const char* headerFile;      // data file of the header table
  const char* headerRecord;    // its record buffer
  const char* positionFile;    // data file of the position table
  const char* positionRecord;  // its record buffer
  const char* headerTable;
  const char* positionTable;
  const char* prefix;  // of every field: "FA_D_" + "NUMMER", "POSSCHLUESSEL" …
  int counterRow;      // the PROTAB row whose counter numbers the documents
  const char* work;    // the table-less data file the core runs its statements on
  const char* addresseeTable;   // the customers (or suppliers) whose turnover a save moves
  const char* addresseePrefix;  // of their fields: "KU_D_" + "NUMMER", "UMSATZ" …

  std::string Field(const char* name) const { return std::string(prefix) + name; }
  std::string AddresseeField(const char* name) const { return std::string(addresseePrefix) + name; }
};

inline constexpr Profile kOrders{"Rovazad_Datei", "Rovazad_Satz", "RovazadPOS_Datei", "RovazadPOS_Satz",
                                 "FA_DATEI",      "FA_POS",       "FA_D_",            3,
                                 "SQL_Suchdatei", "KU_DATEI",      "KU_D_"};

}  // namespace kvmod::document
