// What the customer card's letters, labels and exports share: the mail-merge columns of the
// customer in the record buffer, the address check, the selection walk of serial runs.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/labels/LabelRules.h"
#include "library/letters/MergeFile.h"

namespace kunden {

enum class Writing { Letter, Fax };

// The contact's columns of a mail-merge line (3, 7, 8, 9, 14).
struct MergeContact {
  std::string name;
  std::string salutation;
  std::string fax;
  std::string phone;
  std::string birthday;
};

// The file in the local directory.
std::string LocalFile(const std::string& name);
// True, with the refusal in the hint line, when the address has neither name nor town.
bool NoAddress(const char* name, const char* town, const char* refusal);
// The 17 columns of the customer in Kunden_Satz with this contact.
kvlib::letters::MergeRow MergeColumns(const MergeContact& contact);
// MergeColumns in two steps, for runs that give one customer several lines: the customer's
// and the user's columns (the contact's left empty), then a copy with the contact's.
kvlib::letters::MergeRow CustomerColumns();
kvlib::letters::MergeRow WithContact(kvlib::letters::MergeRow row, const MergeContact& contact);
// Brief.STD or FAX.STD written, the word processor started on Brief. or FAX. + DOKUMENT_EXT.
void StartLetter(Writing kind, const std::vector<kvlib::letters::MergeRow>& rows);

// The card address's five lines (the contact line given).
kvmod::labels::AddressLines CardLines(const std::string& contact);

// The selection dialog over the customers with its caption and extra condition; false when
// cancelled or empty.
bool SelectCustomers(const char* caption, const char* condition, bool fixedOrder = false);
// Every selected row copied into Kunden_Satz in turn, the controls detached meanwhile (and
// attached again when `each` fails), the gauge advanced.
void ForEachSelected(const std::function<void()>& each);
// The same walk for a run that takes a few columns of each selected row (SelectedText,
// SelectedNumber) and leaves the card's buffer as it was: copying every field of a customer
// costs more than the run's own work on it.
void ForEachSelectedRow(const std::function<void()>& each);
std::string SelectedText(const char* field);
int SelectedNumber();
// The notice window with its text.
void ShowNotice(const char* text);

// A contact row of the customer as PA_DATEI holds it.
struct ContactRow {
  std::string name;
  std::string salutation;
  std::string phone;
  std::string fax;
  std::string birthday;
  std::string mailing;
  std::string faxMailing;
};
// The first contact (key number + "/1Z") of the card's customer or of the one given, if there
// is one.
bool FirstContact(ContactRow& row);
bool FirstContact(int customer, ContactRow& row);
// The first contact's name alone, empty without one: a select of one column for the runs that
// take no more of it.
std::string FirstContactName(int customer);
// Every contact of the card's customer or of the one given, by contact number.
std::vector<ContactRow> AllContacts();
std::vector<ContactRow> AllContacts(int customer);
// Every customer's contacts, by contact number, read in one pass for a run over many
// customers: a select per customer cost more than its few rows.
class CustomersContacts {
public:
  CustomersContacts();
  const std::vector<ContactRow>& Of(int customer) const;

private:
  std::unordered_map<std::string, std::vector<ContactRow>> m_byKey;
  std::vector<ContactRow> m_none;
};

}  // namespace kunden
