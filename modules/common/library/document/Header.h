// The header write of a document save over its profile: the header row replaced or added and
// the addressee's turnover and budget moved by the change of the document's total, in one
// transaction on the header table's alias, so that a failure leaves the header and the
// addressee as they were. The checks, the completion and the messages are the calling
// program's; no dialog opens inside.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "library/document/DocumentRules.h"
#include "library/document/Profile.h"

namespace kvmod::document {

// The addressee's part of a save: its row moves by change (one statement adding it, so that
// another workstation's save in between is kept), and lastOrder, a date "dd.mm.yyyy", becomes
// its date of the last order.
struct AddresseeUpdate {
  long long number = 0;
  CustomerChange change;
  std::string lastOrder;
};

// The buffer's header replaces the row of its number, or is added; byTable: the row is found
// and overwritten through the data file (the tables of a "NOSQL" installation), else deleted
// by a statement and written anew. alongside, when given, writes what must stand or fall with
// the header (the document's postings) inside the same transaction, whose alias it is handed.
void WriteHeader(const Profile& profile, long long document, bool byTable,
                 const std::optional<AddresseeUpdate>& addressee,
                 const std::function<void(const std::string& alias)>& alongside = {});

// The addressee's move alone, inside the caller's transaction on the header table's alias.
void MoveAddressee(const Profile& profile, const AddresseeUpdate& update);

// The addressee's name and budget as stored; none when it has no row.
struct AddresseeBudget {
  std::string name;
  double budget = 0;
};
std::optional<AddresseeBudget> StoredBudget(const Profile& profile, long long number);

}  // namespace kvmod::document
