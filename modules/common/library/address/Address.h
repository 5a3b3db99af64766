// The address card's work on the records and tables, over a profile (Profile.h): the number
// proposals from the highest stored number, the existence check, the search field of the
// record, the caller-ID rows of an address and its contacts, the postcode exit and the insert
// whose key another workstation took meanwhile. Values reach SQL only quoted (kvmod::sql).
// The rules these rest on are in AddressRules.h; the card's own steps stay in its program.
#pragma once

#include <string>

#include "kv4/ModuleInterface.h"
#include "library/Transaction.h"
#include "library/address/Profile.h"

namespace kvlib::address {

// The highest stored number (or account) above 1 plus one, of every address or of those whose
// search code begins with letter; 1 when there is none.
enum class NumberKind { Number, Account };
int NextFreeNumber(const Profile& p, NumberKind kind, bool perInitialLetter, char letter);

// Whether the table holds an address with this number.
bool NumberExists(const Profile& p, long long number);

// The record's search field: name, department, street, postcode, town, industry, telephone,
// fax, search code, homepage and e-mail, lower-cased by the string manager.
std::string SearchFieldOf(const Profile& p);

// The database alias of the address table.
std::string Alias(const Profile& p);
// The shared database, which holds the caller-ID table.
std::string CallerIdAlias();

// The caller-ID row of an address or a contact rewritten: the old rows of (key, mark) go, the
// new one is written unless the number is "0". Runs inside the caller's transaction when the
// caller-ID table lies on the same alias.
void RewriteCallerIdRow(const std::string& mark, const std::string& key, const std::string& number);
// The caller-ID rows of an address and of its contacts ("<mark>-PA" rows whose key is number +
// "/…").
void DeleteCallerIdRows(const Profile& p, long long number);
// A contact's row, and the rows of the contacts moved one place down re-keyed.
void DeleteContactCallerIdRow(const Profile& p, const std::string& contactKey);
void RekeyContactCallerIdRow(const Profile& p, const std::string& from, const std::string& to);

// The postcode exit: the lookup of the postcode field (card disabled meanwhile); a known
// postcode fills only the empty town, telephone and fax, the latter two with the dialling code
// and " / ", which v_faxkontrolle then holds. The lookup's message, empty when it has none.
std::string PostcodeExit(const Profile& p, const kvmod::Control& card);

// An insert's steps in one transaction on alias: false, rolled back, when they failed and
// taken() then tells that another workstation stored the key meanwhile; any other failure goes
// on to the error box.
template <class Steps, class Taken>
bool InsertedInTransaction(const std::string& alias, Steps steps, Taken taken) {
  try {
    InTransaction(alias, steps);
  } catch (const kv4::ServiceError&) {
    if (taken()) return false;
    throw;
  }
  return true;
}

}  // namespace kvlib::address
