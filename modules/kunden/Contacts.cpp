// The customer's contact persons: the blank contact sheet with the customer's list, the
// letter-head lists, the next number, save and delete with the renumbering, the contact read
// from the browser, the contact data for letters, and the card's handlers of the page
// "Ansprechpartner". A save or delete with its caller-ID rows is one transaction.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "library/Transaction.h"
#include "library/address/Address.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace address = kvlib::address;

namespace {

// The letter heads every customer offers after its contacts, all with the neutral salutation.
constexpr const char* kFixedLetterHeads[] = {"", "Werbeabteilung", "Einkauf", "Marketing", "Vertrieb"};

// The contact being edited lives in the shared record PartnER_Satz. The steps of a save pass the
// contact on through it rather than through parameters.
std::string Contact(const char* field) { return kvlib::TextOf(PartnER_Satz[field].Text()); }
void SetContact(const char* field, const std::string& text) { PartnER_Satz[field].SetText(text.c_str()); }

// Ties a contact to its customer: it is stored in PA_D_INDEXSCHLUESSEL, and the selects for one
// customer's contacts filter on it.
std::string OwnerKey() { return address::OwnerKey(kunden::Number(), kunden::Profile().mark); }
std::string ContactMark() { return std::string(kunden::Profile().mark) + "-PA"; }
std::string ContactsAlias() { return kvlib::TextOf(PartnER_DATEI.Property("databasename")); }
// Decides how caller-ID rows are written. In the same database they join the contact's
// transaction; in another one they get a transaction of their own afterwards.
bool CallerIdWithContacts() { return SameText(address::CallerIdAlias().c_str(), ContactsAlias().c_str()); }

// Must come before the select or statement is set. The work files are shared between routines, so
// one may still be open or bound to another database.
void Point(const DataFile& work) {
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", ContactsAlias().c_str());
}

// The select of the customer's contacts with the owner key bound: one text for every customer,
// so the engine prepares it once instead of at every read.
void SelectOwnersContacts(const DataFile& work, const char* select) {
  // The parameter is supplied before the select, because setting the select already opens the rows
  // and :key must have its value by then.
  work.SetProperty("paramname", "key");
  work.SetProperty("paramvalue", sql::Quote(OwnerKey()).c_str());
  work.SetProperty("sqlselect", select);
}

// Changes go through SQL_UpdateDatei alone, which leaves the files used for reading untouched.
void Execute(const sql::Statement& statement) {
  Point(SQL_UpdateDatei);
  SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

// Looks for the key among the contacts of all customers, not just this owner's, so a row filed
// under another owner also counts as taken.
bool KeyStored(const std::string& key) {
  sql::Statement select("Select PA_D_SCHLUESSEL from PA_DATEI Where PA_D_SCHLUESSEL = ");
  select.Value(key);
  Point(SQL_Suchdatei);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool stored = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return stored;
}

// The contact numbers of the customer above `above`, in order.
std::vector<int> NumbersAbove(int above) {
  // Strictly above, and ascending: DeleteAndRenumber needs this order so that each contact moves
  // onto a key already free.
  sql::Statement select("Select PA_D_PARTNERNR from PA_DATEI Where (PA_D_INDEXSCHLUESSEL = ");
  select.Value(OwnerKey()).Sql(") and (PA_D_PARTNERNR > ").Value(above).Sql(") order by PA_D_PARTNERNR ASC");
  Point(SQL_Suchdatei);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  SQL_Suchdatei.SetProperty("field", "PA_D_PARTNERNR");
  std::vector<int> numbers;
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("Nächster"))
    numbers.push_back(static_cast<int>(SQL_Suchdatei.FloatProperty("fieldvalue")));
  SQL_Suchdatei.SetBoolProperty("active", false);
  return numbers;
}

// Sorted downwards, the first row holds the highest number. The result 0 means the customer has no
// contacts; ku_partner_loeschen uses it as that test, and ku_partner_naechstenr turns it into
// number 1.
int HighestNumber() {
  sql::Statement select("Select PA_D_PARTNERNR from PA_DATEI Where PA_D_INDEXSCHLUESSEL = ");
  select.Value(OwnerKey()).Sql(" order by PA_D_PARTNERNR desc");
  Point(SQL_Datei);
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  int highest = 0;
  if (!SQL_Datei.BoolProperty("eof")) {
    SQL_Datei.SetProperty("field", "PA_D_PARTNERNR");
    highest = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue"));
  }
  SQL_Datei.SetBoolProperty("active", false);
  return highest;
}

void LoadContactCombos() {
  const std::string dir = kvlib::TextOf(v_alias.Get());
  // The index is the entry selected after loading: 0 takes the first line of the file, -1 leaves
  // nothing selected.
  const struct {
    const Control& combo;
    const char* file;
    int index;
  } lists[] = {{ku_kartei.pa_cb_ansprechpartner, "PA_ADRES.TAB", 0},
               {ku_kartei.pa_cb_briefanrede, "PA_BRIEF.TAB", 0},
               {ku_kartei.pa_cb_familienstand, "PA_FAMIL.TAB", -1},
               {ku_kartei.pa_cb_funktion, "PA_FUNKT.TAB", -1}};
  for (const auto& list : lists) {
    // Directory and file name are joined without a separator, so v_alias has to end with one.
    list.combo.Order(("LadeDatei " + dir + list.file).c_str());
    list.combo.SetIntProperty("itemindex", list.index);
  }
}

// Does nothing when caller ID is switched off. The row is found by contact mark and contact key,
// so pa_d_schluessel must be final before this runs.
void WriteContactCallerIdRow() {
  if (!v_callerid_jn) return;
  const std::string number =
      address::ContactCallerIdNumber(Contact("pa_d_partnertelefon"), Contact("pa_d_handynummer"));
  address::RewriteCallerIdRow(ContactMark(), Contact("pa_d_schluessel"), number);
}

// Meant to run inside a transaction on the contacts' database, so that the contact and a caller-ID
// row in the same database are stored together or not at all.
void AppendContact() {
  PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
  PartnER_DATEI.Order("SchreibeNeuAus Partner_satz");
  if (CallerIdWithContacts()) WriteContactCallerIdRow();
}

// Replaces by deleting and appending. It needs the transaction its caller opens, as a failed
// append would otherwise lose the contact, and it needs the complete contact in PartnER_Satz,
// since the new row is written from that record alone.
void ReplaceContact() {
  sql::Statement remove("Delete from PA_DATEI Where PA_D_SCHLUESSEL = ");
  remove.Value(Contact("pa_d_schluessel"));
  Execute(remove);
  AppendContact();
}

// Number and keys are a proposal only; nothing is reserved in the table until StoreNewContact has
// inserted the row.
void NumberNewContact() {
  Call(ku_partner_naechstenr);
  const int contact = PartnER_Satz["pa_d_partnernr"].Int();
  SetContact("pa_d_indexschluessel", OwnerKey());
  SetContact("pa_d_schluessel", address::ContactKey(kunden::Number(), contact));
}

// A new contact never replaces a stored row: a number whose key is taken (by another
// workstation meanwhile, or by a row that names another owner) makes way for the next one.
void StoreNewContact() {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Reads the key from the record at each call, so the same test applies to the new key after
    // every change of number.
    const auto taken = [] { return KeyStored(Contact("pa_d_schluessel")); };
    // The key is tested before the insert, and the same test is handed to the insert to judge a
    // failure. If 4 is proposed while the keys of 4 and 5 are taken, the loop tries 4 and 5 and
    // stores the contact as 6.
    if (!taken() && address::InsertedInTransaction(ContactsAlias(), AppendContact, taken)) return;
    // Number and key must change together, because deleting and renumbering rebuild the key from
    // the number.
    const int next = PartnER_Satz["pa_d_partnernr"].Int() + 1;
    PartnER_Satz["pa_d_partnernr"].SetInt(next);
    SetContact("pa_d_schluessel", address::ContactKey(kunden::Number(), next));
  }
  // The exception leaves ku_partner_speichern before its success hint and before the sheet is
  // cleared, so the entered data stay in the record.
  throw kv4::ServiceError("Der Ansprechpartner konnte nicht gespeichert werden: keine freie Nummer gefunden.");
}

// Every contact above the deleted one moves down to close the numbers, gaps included.
void DeleteAndRenumber(int deleted) {
  const int number = kunden::Number();
  // With contacts 1, 2, 4 and 5 and number 2 deleted, this list is 4 and 5. They become 2 and 3,
  // so the customer ends up with 1, 2 and 3.
  const std::vector<int> above = NumbersAbove(deleted);
  const auto steps = [&] {
    sql::Statement remove("Delete from PA_DATEI Where PA_D_SCHLUESSEL = ");
    remove.Value(address::ContactKey(number, deleted));
    Execute(remove);
    if (CallerIdWithContacts()) address::DeleteContactCallerIdRow(kunden::Profile(), address::ContactKey(number, deleted));
    int next = deleted;
    // Going upwards, the target key is free each time: the first is the deleted contact's, and
    // later ones were either vacated by an earlier move or lay in a gap.
    for (const int old : above) {
      const std::string from = address::ContactKey(number, old);
      const std::string to = address::ContactKey(number, next);
      sql::Statement move("Update PA_DATEI set PA_D_SCHLUESSEL = ");
      move.Value(to).Sql(", PA_D_PARTNERNR = ").Value(next).Sql(" Where PA_D_SCHLUESSEL = ").Value(from);
      Execute(move);
      // The caller-ID row is stored under the contact key, so it has to follow each move or it
      // would point to a different person.
      if (CallerIdWithContacts()) address::RekeyContactCallerIdRow(kunden::Profile(), from, to);
      ++next;
    }
  };
  kvlib::InTransaction(ContactsAlias(), steps);
  // The contacts' transaction does not cover a separate caller-ID database, so the same deletion
  // and moves are carried out there in a second one.
  if (!CallerIdWithContacts()) {
    kvlib::InTransaction(address::CallerIdAlias(), [&] {
      address::DeleteContactCallerIdRow(kunden::Profile(), address::ContactKey(number, deleted));
      // Counts again from the deleted number, which yields the same pairs of old and new keys as
      // the contacts received.
      int next = deleted;
      for (const int old : above)
        address::RekeyContactCallerIdRow(kunden::Profile(), address::ContactKey(number, old), address::ContactKey(number, next++));
    });
  }
  // The rows were changed through SQL_UpdateDatei, behind the back of this table; closing and
  // opening it makes it read them afresh.
  PartnER_DATEI.SetBoolProperty("active", false);
  PartnER_DATEI.SetBoolProperty("active", true);
  PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
}

// The customer's field fills an empty contact field of its kind.
void Preset(const char* contactField, const char* customerField) {
  // A value already entered is never overwritten, so the call can be repeated freely, on entering
  // a field and again on saving.
  if (!Contact(contactField).empty()) return;
  SetContact(contactField, kunden::Text(customerField));
}

}  // namespace

// Clearing the record also clears the contact number, and a number below 1 is what makes the next
// save create a contact instead of replacing one.
KV_PROCEDURE(ku_partner_neuesblatt) {
  PartnER_Satz.Order("LöscheFeldInhalte");
  for (const char* flag : {"pa_d_mailing_jn", "pa_d_emailmailing_jn", "pa_d_faxmailing_jn"}) SetContact(flag, "J");
  SetContact("pa_d_wertigkeit", "1");
  // Hidden while its rows and visible fields are exchanged, and shown again once both are set.
  ku_kartei.dbbrowser_partner.SetVisible(false);
  // The owner key holds no wildcard, so equality finds the rows a like finds, through the
  // key's index instead of a pass over every contact of every customer.
  Point(SQL_POSDATEI);
  // This file stays open, unlike the others here: the browser displays it, and
  // ku_partner_browserlesen reads the chosen row from it.
  SelectOwnersContacts(SQL_POSDATEI, "Select * from PA_DATEI Where PA_D_INDEXSCHLUESSEL = :key order by PA_D_PARTNERNR ASC");
  V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
  ku_kartei.dbbrowser_partner.SetVisible(true);
  LoadContactCombos();
  return 0;
}

KV_PROCEDURE(ku_partnerliste_einlesen) {
  // The two lists run in parallel: the entry at one position in the salutations belongs to the
  // letter head at the same position. Whatever adds to one must add to the other, even an empty
  // text.
  const Control& heads = ku_kartei.ku_cb_briefkopf;
  const Control& salutations = ku_kartei.ku_cb_brieftext;
  heads.Order("Leeren");
  salutations.Order("Leeren");
  Point(SQL_Suchdatei);
  SelectOwnersContacts(SQL_Suchdatei, "Select PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON, PA_D_PARTNERNR "
                                      "from PA_DATEI Where PA_D_INDEXSCHLUESSEL = :key order by PA_D_PARTNERNR ASC");
  const auto column = [](const char* field) {
    SQL_Suchdatei.SetProperty("field", field);
    return kvlib::TextOf(SQL_Suchdatei.Property("fieldtext"));
  };
  // The button's caption is emptied first and shown only when one comes: set once with where
  // it ends, a caption it keeps is not drawn again.
  std::string caption;
  bool first = true;
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("Nächster")) {
    heads.SetProperty("newitem", column("PA_D_ANSPRECHPARTNER").c_str());
    salutations.SetProperty("newitem", column("PA_D_BRIEFANREDE").c_str());
    // Only the first contact, the one with the lowest number, supplies the telephone button; later
    // rows just extend the two lists.
    if (!first) continue;
    first = false;
    const std::string phone = column("PA_D_PARTNERTELEFON");
    v_partner_telefon = phone.c_str();
    // The button falls back to the customer's telephone, whereas v_partner_telefon keeps the
    // contact's own number even when that is empty.
    caption = phone.empty() ? kunden::Text("ku_d_telefon") : phone;
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  ku_kartei.ku_b_telpartner.SetCaption(caption.c_str());
  // Without contacts the caption was never filled, so the button disappears, as it does when
  // neither contact nor customer has a number.
  ku_kartei.ku_b_telpartner.SetVisible(!caption.empty());
  for (const char* head : kFixedLetterHeads) {
    heads.SetProperty("newitem", head);
    salutations.SetProperty("newitem", kunden::kNeutralSalutation);
  }
  // Position 0 is the first contact or, when there is none, the first of the fixed heads.
  heads.SetIntProperty("itemindex", 0);
  salutations.SetIntProperty("itemindex", 0);
  return 0;
}

// Takes the highest number plus one and fills no gaps: contacts 1, 2 and 5 give 6. Another
// workstation can arrive at the same number, which StoreNewContact sorts out.
KV_PROCEDURE(ku_partner_naechstenr) {
  kunden::HintColour("faRot");
  kunden::Hint(" Suche nächsten fortlaufende Ansprechpartnerplatz....");
  // Lets the pending messages run, so that the hint is drawn before the query starts.
  kvsystem.Order("NachrichtenAbarbeiten");
  PartnER_Satz["pa_d_partnernr"].SetInt(HighestNumber() + 1);
  kunden::HintColour("faHellblau");
  kunden::Hint("");
  return 0;
}

KV_PROCEDURE(ku_partner_speichern) {
  // The four combo boxes are copied into the record by hand; without this their entries would be
  // missing from the checks below and from the stored row.
  SetContact("pa_d_ansprechpartner", kvlib::TextOf(ku_kartei.pa_cb_ansprechpartner.Text()));
  SetContact("pa_d_briefanrede", kvlib::TextOf(ku_kartei.pa_cb_briefanrede.Text()));
  SetContact("pa_d_familienstand", kvlib::TextOf(ku_kartei.pa_cb_familienstand.Text()));
  SetContact("pa_d_funktion", kvlib::TextOf(ku_kartei.pa_cb_funktion.Text()));
  // Must be determined before NumberNewContact, which gives the record a number of at least 1. The
  // flag later chooses between inserting and replacing.
  const bool isNew = PartnER_Satz["pa_d_partnernr"].Int() < 1;
  if (isNew) NumberNewContact();
  // A name or a salutation alone is enough.
  if (Contact("pa_d_ansprechpartner").empty() && Contact("pa_d_briefanrede").empty()) {
    kunden::Hint("Kein Ansprechpartner eingegeben, speicherung abgelehnt....");
    return 0;
  }
  Preset("pa_d_partnertelefon", "ku_d_telefon");
  Preset("pa_d_partnerfax", "ku_d_telefax");
  // The result is used in the order of the list: private telephone, private fax, fax. The fax is
  // preset first, so a number taken over from the customer loses its blanks too.
  const std::vector<std::string> numbers =
      kunden::WithoutBlanks({Contact("pa_d_privattelefon"), Contact("pa_d_privatfax"), Contact("pa_d_partnerfax")});
  SetContact("pa_d_privattelefon", numbers[0]);
  SetContact("pa_d_privatfax", numbers[1]);
  SetContact("pa_d_partnerfax", numbers[2]);
  SetContact("pa_d_geburtstag_alpha", Contact("pa_d_geburtstag"));
  if (isNew) StoreNewContact();
  else kvlib::InTransaction(ContactsAlias(), ReplaceContact);
  // Only for a separate caller-ID database; in the shared one AppendContact has already written
  // the row. It has to follow the store, which may have changed the contact's key.
  if (v_callerid_jn && !CallerIdWithContacts()) kvlib::InTransaction(address::CallerIdAlias(), WriteContactCallerIdRow);
  // The name is read before ku_partner_neuesblatt clears the record.
  kunden::Hint("Ansprechpartner " + Contact("pa_d_ansprechpartner") + " gespeichert...");
  Call(ku_partner_neuesblatt);
  Call(ku_partnerliste_einlesen);
  return 0;
}

// Deletes the contact loaded in the record, so one has to be fetched from the browser first.
// Nothing is changed until the question has been confirmed.
KV_PROCEDURE(ku_partner_loeschen) {
  const int contact = PartnER_Satz["pa_d_partnernr"].Int();
  if (contact < 1) {
    kunden::Hint(" zum Löschen von Partnern holen Sie sich die entsprechende Position bitte zuerst in das "
                 "Bearbeitungsfeld...");
    return 0;
  }
  if (HighestNumber() == 0) {
    kunden::Hint(" Keine Ansprechpartner vorhanden, welche soll ich da löschen ?");
    return 0;
  }
  if (!kvlib::Confirmed("Sind Sie sicher, daß der Partner Nr. " + std::to_string(contact) + " wirklich gelöscht werden soll ? "))
    return 0;
  DeleteAndRenumber(contact);
  PartnER_Satz["pa_d_partnernr"].SetInt(0);
  kunden::Hint(" Der gewünschte Ansprechpartner wurde gelöscht...");
  Call(ku_partner_neuesblatt);
  Call(ku_partnerliste_einlesen);
  return 0;
}

// Loads the chosen row together with its number, so that the next save replaces this contact. The
// combo boxes are set one by one from the record, the reverse of the copying in
// ku_partner_speichern.
KV_PROCEDURE(ku_partner_browserlesen) {
  kunden::Hint("");
  SetBoolField("eindeutig", 0);
  SQL_POSDATEI.ReadNext(PartnER_Satz);
  kunden::ShowInCombo(ku_kartei.pa_cb_ansprechpartner, "pa_d_ansprechpartner", true);
  kunden::ShowInCombo(ku_kartei.pa_cb_briefanrede, "pa_d_briefanrede", true);
  kunden::ShowInCombo(ku_kartei.pa_cb_familienstand, "pa_d_familienstand", true);
  kunden::ShowInCombo(ku_kartei.pa_cb_funktion, "pa_d_funktion", true);
  ku_kartei.SetProperty("activecontrol", "PA_CB_Ansprechpartner");
  return 0;
}

// A letter head that is no contact yields the customer's own data and the neutral salutation.
KV_PROCEDURE(ku_partner_daten) {
  // The letter head is expected in v_alpha1 and the answers are left in the v_partner variables,
  // emptied first so that nothing remains from an earlier contact.
  for (const CharVar* result : {&v_partner_briefanrede, &v_partner_telefax, &v_partner_email, &v_partner_telefon,
                                &v_partner_homepage})
    *result = "";
  sql::Statement select("Select PA_D_PARTNERFAX, PA_D_GEBURTSTAG_ALPHA, PA_D_PARTNERTELEFON, PA_D_PARTNEREMAIL, "
                        "PA_D_PARTNERHOMEPAGE, PA_D_BRIEFANREDE from PA_DATEI Where (PA_D_INDEXSCHLUESSEL = ");
  // The name is compared within this customer's contacts only. If two of them share it, the first
  // row returned is used.
  select.Value(OwnerKey()).Sql(") and (PA_D_ANSPRECHPARTNER = ").Value(kvlib::TextOf(v_alpha1.Get())).Sql(")");
  Point(SQL_Datei);
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  const bool found = !SQL_Datei.BoolProperty("eof");
  // Without a matching row each column reads as empty, so the fallbacks below serve both cases.
  const auto column = [found](const char* field) {
    if (!found) return std::string();
    SQL_Datei.SetProperty("field", field);
    return kvlib::TextOf(SQL_Datei.Property("fieldtext"));
  };
  // The fallback works field by field: a contact with a fax but no e-mail yields its own fax and
  // the customer's e-mail.
  const auto orCustomer = [](const std::string& value, const char* field) {
    return value.empty() ? kunden::Text(field) : value;
  };
  v_partner_telefax = orCustomer(column("PA_D_PARTNERFAX"), "ku_d_telefax").c_str();
  v_partner_email = orCustomer(column("PA_D_PARTNEREMAIL"), "ku_d_email").c_str();
  v_partner_telefon = orCustomer(column("PA_D_PARTNERTELEFON"), "ku_d_telefon").c_str();
  v_partner_homepage = orCustomer(column("PA_D_PARTNERHOMEPAGE"), "ku_d_homepage").c_str();
  // Goes into the contact record rather than a variable and has no fallback: without a match the
  // field is emptied.
  SetContact("pa_d_geburtstag_alpha", column("PA_D_GEBURTSTAG_ALPHA"));
  const std::string salutation = column("PA_D_BRIEFANREDE");
  // The salutation is kept in a local string because the pointer taken from it must stay valid
  // until the assignment.
  v_partner_briefanrede = salutation.empty() ? kunden::kNeutralSalutation : salutation.c_str();
  SQL_Datei.SetBoolProperty("active", false);
  return 0;
}

KV_ON(ku_kartei, ku_b_partner_neu, Klick) {
  Call(ku_partner_neuesblatt);
  return 0;
}

KV_ON(ku_kartei, ku_b_partner_speichern, Klick) {
  Call(ku_partner_speichern);
  return 0;
}

KV_ON(ku_kartei, ku_b_partner_loeschen, Klick) {
  Call(ku_partner_loeschen);
  return 0;
}

KV_ON(ku_kartei, dbbrowser_partner, DoppelKlick) {
  Call(ku_partner_browserlesen);
  return 0;
}

// Offers the customer's telephone as soon as the empty field is entered, so it can be seen and
// changed before saving. Telephone and fax are preset again by the save.
KV_ON(ku_kartei, pa_d_partnertelefon, Hineingehen) {
  Preset("pa_d_partnertelefon", "ku_d_telefon");
  return 0;
}

KV_ON(ku_kartei, pa_d_partnerfax, Hineingehen) {
  Preset("pa_d_partnerfax", "ku_d_telefax");
  return 0;
}

// E-mail and homepage are preset only on entering the field; a save without that visit stores them
// empty.
KV_ON(ku_kartei, pa_d_partneremail, Hineingehen) {
  Preset("pa_d_partneremail", "ku_d_email");
  return 0;
}

KV_ON(ku_kartei, pa_d_partnerhomepage, Hineingehen) {
  Preset("pa_d_partnerhomepage", "ku_d_homepage");
  return 0;
}

namespace {

// Selecting the field and reading its text are two steps on the file, and the field stays selected
// afterwards; code that reads a value must select its own field first.
std::string RowText(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

// Writes to the row the file currently stands on, so the file must not be moved between the check
// of a field and its change.
void WriteRowText(const DataFile& file, const char* field, const std::string& text) {
  file.SetProperty("field", field);
  file.SetProperty("fieldtext", text.c_str());
}

// All three empty also stands for a customer not found; the update then has nothing to fill in and
// needs no separate check.
struct CustomerContactData {
  std::string telephone, fax, mail;
};

// The customer's telephone, fax and e-mail, and its index key set when it has none; all empty
// for a number no customer has.
CustomerContactData CustomerOfContact(int number) {
  // The lookup overwrites the number in the card's record and moves Kunden_Datei, so neither
  // describes the customer shown before once this has run.
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  // As in the other lookups, the find may stop on a different row; comparing the number keeps a
  // contact from receiving another customer's data.
  if (Kunden_Datei.BoolProperty("eof") || static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) != number) return {};
  CustomerContactData data{RowText(Kunden_Datei, "KU_D_TELEFON"), RowText(Kunden_Datei, "KU_D_TELEFAX"),
                           RowText(Kunden_Datei, "KU_D_EMAIL")};
  // An existing key is left alone; customer 1042 without one gets 1042KU.
  if (RowText(Kunden_Datei, "KU_D_INDEXSCHLUESSEL").empty())
    WriteRowText(Kunden_Datei, "KU_D_INDEXSCHLUESSEL", std::to_string(number) + "KU");
  return data;
}

}  // namespace

// Every contact of every customer: an empty telephone, fax or e-mail takes the customer's, an
// empty mailing mark becomes "J". The birthday's text is renewed from the date, when there is
// one: a text of its own without a date stays.
KV_PROCEDURE(ku_partner_telefon_update) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Kunden-Ansprechpartner-Update l\xE4uft, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  PartnER_DATEI.SetBoolProperty("active", true);
  // At least 1, so the gauge has a usable range when the table is empty.
  const int count = std::max(1, PartnER_DATEI.IntProperty("recordcount"));
  ku_kartei.gauge1.SetIntProperty("maxvalue", count);
  ku_kartei.gauge1.SetIntProperty("progress", 0);
  ku_kartei.gauge1.SetVisible(true);
  // The walk follows the contact key, a field the loop never writes, so the updates cannot shift a
  // row to another place in the order.
  PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
  PartnER_DATEI.Order("Erster");
  // The order's text is split in two because a hexadecimal escape takes in all hexadecimal digits
  // that follow, and the c of the next letters is one.
  for (; !PartnER_DATEI.BoolProperty("eof"); PartnER_DATEI.Order("N\xE4" "chster")) {
    // Capped at the maximum in case the walk meets more rows than were counted at the start.
    ku_kartei.gauge1.SetIntProperty("progress", std::min(count, ku_kartei.gauge1.IntProperty("progress") + 1));
    const std::optional<std::string> digits = kvmod::text::ReineZahlUniversal(RowText(PartnER_DATEI, "PA_D_INDEXSCHLUESSEL"));
    // An owner key without digits gives 0 instead of being passed on to the conversion.
    const int number = digits && !digits->empty() ? StrToInt(digits->c_str()) : 0;
    const std::string birthday = RowText(PartnER_DATEI, "PA_D_GEBURTSTAG");
    if (!birthday.empty()) WriteRowText(PartnER_DATEI, "PA_D_GEBURTSTAG_ALPHA", birthday);
    const CustomerContactData customer = CustomerOfContact(number);
    // The entries refer to the strings of customer, which therefore has to be a named object that
    // outlives the loop over them.
    const struct {
      const char* field;
      const std::string& value;
    } fills[] = {{"PA_D_PARTNEREMAIL", customer.mail}, {"PA_D_PARTNERTELEFON", customer.telephone},
                 {"PA_D_PARTNERFAX", customer.fax}};
    // Written only when the customer has a value and the contact has none, so entered data are
    // kept and a second run finds these fields already filled.
    for (const auto& fill : fills)
      if (!fill.value.empty() && RowText(PartnER_DATEI, fill.field).empty()) WriteRowText(PartnER_DATEI, fill.field, fill.value);
    for (const char* mark : {"PA_D_MAILING_JN", "PA_D_EMAILMAILING_JN", "PA_D_FAXMAILING_JN"})
      if (RowText(PartnER_DATEI, mark).empty()) WriteRowText(PartnER_DATEI, mark, "J");
  }
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}
