// Serial letters and faxes of the customer card: the selected customers (blocked ones left
// out, faxes only with a fax number) in Brief.STD or FAX.STD, one line per customer with its
// first contact person, or one per contact person whose mailing mark matches the one asked
// for; then the word processor on the template.
#include <optional>
#include <string>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(ku_mailingjn);

namespace serial_letters {

using kunden::ContactRow;
using kunden::MergeContact;
using kunden::Writing;

constexpr const char* kNotBlocked = "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')";
constexpr const char* kNotBlockedWithFax = "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_TELEFAX <> '')";
// Settings flag 8: the first-contact serial fax goes to the customer's own fax number.
constexpr int kFaxToCustomerFlag = 8;

bool Select(Writing kind) {
  return kind == Writing::Fax ? kunden::SelectCustomers("Adress-Selektion f\xFCr Serien-Telefaxe", kNotBlockedWithFax)
                              : kunden::SelectCustomers("Adress-Selektion f\xFCr Serienbriefe", kNotBlocked);
}

void Notice(Writing kind) {
  kunden::ShowNotice(kind == Writing::Fax ? " Einen Moment bitte, erstelle Fax-Steuerdatei der Kunden.... "
                                          : " Einen Moment bitte, erstelle Serienbriefdatei der Kunden.... ");
}

std::string OrCustomer(const std::string& value, const char* field) {
  return value.empty() ? kunden::Text(field) : value;
}

MergeContact FromRow(const ContactRow& row) { return {row.name, row.salutation, row.fax, row.phone, row.birthday}; }

// The line of a customer without a (matching first) contact person.
MergeContact CustomerItself(Writing kind, bool withPhone) {
  MergeContact contact{"", kunden::kNeutralSalutation, "", "", ""};
  if (kind == Writing::Fax || withPhone) {
    contact.fax = kunden::Text("ku_d_telefax");
    contact.phone = kunden::Text("ku_d_telefon");
  }
  return contact;
}

MergeContact FirstContactOf(Writing kind) {
  ContactRow row;
  MergeContact contact = kunden::FirstContact(row) ? FromRow(row) : CustomerItself(kind, false);
  if (kind == Writing::Letter) {
    contact.fax = OrCustomer(contact.fax, "ku_d_telefax");
    contact.phone = OrCustomer(contact.phone, "ku_d_telefon");
    return contact;
  }
  if (kunden::Flag(kFaxToCustomerFlag)) contact.fax = kunden::Text("ku_d_telefax");
  contact.fax = OrCustomer(contact.fax, "ku_d_telefax");
  return contact;
}

void FirstContactRun(Writing kind) {
  if (!Select(kind)) return;
  Notice(kind);
  std::vector<kvlib::letters::MergeRow> rows;
  kunden::ForEachSelected([&] { rows.push_back(kunden::MergeColumns(FirstContactOf(kind))); });
  kvlib::GL_NA_Fenster.SetVisible(false);
  kunden::StartLetter(kind, rows);
}

// The mark compares exactly: "j" is not "J"; no mark asked for takes every contact.
void EveryContactRun(Writing kind) {
  if (!Select(kind)) return;
  Call(ku_mailingjn);
  const std::string mark = kvlib::TextOf(v_alpha5.Get());
  Notice(kind);
  const kunden::CustomersContacts everyContact;
  std::vector<kvlib::letters::MergeRow> rows;
  kunden::ForEachSelected([&] {
    const std::vector<ContactRow>& contacts = everyContact.Of(kunden::Number());
    if (contacts.empty()) rows.push_back(kunden::MergeColumns(CustomerItself(kind, true)));
    // The customer's columns are the same on each of its lines: read once.
    std::optional<kvlib::letters::MergeRow> customer;
    for (const ContactRow& row : contacts) {
      const std::string& contactMark = kind == Writing::Fax ? row.faxMailing : row.mailing;
      if (!mark.empty() && mark != contactMark) continue;
      MergeContact contact = FromRow(row);
      contact.fax = OrCustomer(contact.fax, "ku_d_telefax");
      if (!customer) customer = kunden::CustomerColumns();
      rows.push_back(kunden::WithContact(*customer, contact));
    }
  });
  // Closed before the word processor's start, which may fail with the run-time's error box.
  kvlib::GL_NA_Fenster.SetVisible(false);
  kunden::StartLetter(kind, rows);
  Call(ku_neuesblatt);
}

}  // namespace serial_letters

KV_ON(ku_kartei, ku_ml_serienbrief, Klick) {
  serial_letters::FirstContactRun(serial_letters::Writing::Letter);
  return 0;
}

KV_ON(ku_kartei, ku_ml_serienfaxe, Klick) {
  serial_letters::FirstContactRun(serial_letters::Writing::Fax);
  return 0;
}

KV_ON(ku_kartei, ku_ml_serienbrief_alle, Klick) {
  serial_letters::EveryContactRun(serial_letters::Writing::Letter);
  return 0;
}

KV_ON(ku_kartei, ku_ml_serienfax_alle, Klick) {
  serial_letters::EveryContactRun(serial_letters::Writing::Fax);
  return 0;
}
