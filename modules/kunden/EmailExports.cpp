// The e-mail lists of selected customers (their own addresses, every contact person's with an
// optional mailing letter, or the first contact person's with the customer's as fall-back) on
// the clipboard and in EMAIL-K.TXT of the local directory; and the customers' marks: old ones
// removed on request, then edited in the marking browser.
#include <string>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/exports/ExportFile.h"
#include "library/exports/ExportRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

// The customer card's three export entries all run EmailExportRun and differ only in the Addresses
// value they pass, while the marking entry runs EditMarks. An export selects customers, asks how
// to separate the addresses, walks the selection collecting addresses in one vector, and turns
// that into lines for file and clipboard. Contact queries and the removal of marks share
// SQL_Suchdatei, so each use closes it before setting a new database and statement. The yes/no
// questions and the closing message share Haupt_Dialog1 in the same way.
KV_EXTERN_PROCEDURE(ku_mailingjn);

namespace email_exports {

// The values index kExports in ExportOf, so both must keep the same order.
enum class Addresses { Customers, EveryContact, FirstContact };

// The question's yes means commas and its no a line for each address; the ending follows the
// directory path in the closing message and so starts with the file name.
struct EmailExport {
  const char* question;
  const char* ending;
};

const EmailExport& ExportOf(Addresses which) {
  // Literals are split after some hex escapes because a following c or f would be read as a
  // further hex digit: "M\xF6" "chten" must stay in two pieces.
  static const EmailExport kExports[] = {
      {"M\xF6" "chten Sie in der exportierten eMailliste die Adressen mit Komma getrennt haben (JA) oder f\xFCr jede "
       "eMailadresse eine eigene Zeile ausgeben lassen (NEIN) ? ",
       "EMAIL-K.TXT  zur universellen Weiterverarbeitung vorhanden."},
      {"M\xF6" "chten Sie in der exportierten eMailliste f\xFCr alle Ansprechpartner die Adressen mit Komma getrennt "
       "haben (JA) oder f\xFCr jede eMailadresse eine eigene Zeile ausgeben lassen (NEIN) ? ",
       "EMAIL-K.TXT  zur universellen Weiterverarbeitung vorhanden. Ansprechpartner ohne eMaileintrag wurden nicht "
       "exportiert !"},
      {"M\xF6" "chten Sie in der exportierten eMailliste f\xFCr den 1. Ansprechpartner die Adressen mit Komma getrennt "
       "haben (JA) oder f\xFCr jede eMailadresse eine eigene Zeile ausgeben lassen (NEIN) ? ",
       "EMAIL-K.TXT  zur universellen Weiterverarbeitung vorhanden. Erste Ansprechpartner ohne eMaileintrag wurden mit "
       "der Firmenemailadresse versehen."}};
  return kExports[static_cast<int>(which)];
}

bool Asked(const char* question) {
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  kvlib::Haupt_Dialog1.SetProperty("messagedialogtype", "mdMeldung");
  kvlib::Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  kvlib::Haupt_Dialog1.SetCaption(question);
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  // Any answer but yes counts as no, so a caller must put the choice that changes data on yes.
  return SameText(kvlib::Haupt_Dialog1.Property("messagereturn"), "daJa");
}

std::string SearchColumn(const char* field) {
  SQL_Suchdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Suchdatei.Property("fieldtext"));
}

// Setting the select already runs it: callers read eof or rows straight afterwards, and close the
// file themselves when done.
void OpenContacts(const sql::Statement& select) {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
}

void EveryContactsAddresses(const std::string& letter, std::vector<std::string>& addresses) {
  sql::Statement select("Select PA_D_PARTNEREMAIL, PA_D_PARTNERNR, PA_D_MAILING_JN, PA_D_EMAILMAILING_JN from PA_DATEI "
                        "Where PA_D_INDEXSCHLUESSEL = ");
  // The contacts of a customer share one index key: number text 1234 gives 1234KU.
  select.Value(kunden::NumberText() + "KU").Sql(" order by PA_D_PARTNERNR ASC");
  OpenContacts(select);
  // An empty letter takes every contact, otherwise the contact's letter must match exactly.
  // Addresses are added unchecked, so a contact without one adds an empty string.
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster"))
    if (letter.empty() || letter == SearchColumn("PA_D_EMAILMAILING_JN"))
      addresses.push_back(SearchColumn("PA_D_PARTNEREMAIL"));
  SQL_Suchdatei.SetBoolProperty("active", false);
}

std::string FirstContactsAddress() {
  // The first contact has a key of its own: number text 1234 gives 1234/1Z.
  const std::string key = kunden::NumberText() + "/1Z";
  PartnER_Satz["pa_d_schluessel"].SetText(key.c_str());
  sql::Statement select("Select PA_D_PARTNEREMAIL from PA_DATEI Where PA_D_SCHLUESSEL = ");
  select.Value(key);
  OpenContacts(select);
  // The address is copied out while the query is still open; a missing contact and a contact with
  // an empty address both end as an empty string and so take the customer's own address, read from
  // the current customer.
  std::string address = SQL_Suchdatei.BoolProperty("eof") ? std::string() : SearchColumn("PA_D_PARTNEREMAIL");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return address.empty() ? kunden::Text("ku_d_email") : address;
}

// A selection that returns false ends the run before any question is asked or the file and
// clipboard are touched.
void EmailExportRun(Addresses which) {
  if (!kunden::SelectCustomers("Kundenselektion f\xFCr eMail Export", "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')"))
    return;
  const EmailExport& e = ExportOf(which);
  const bool joined = Asked(e.question);
  std::string letter;
  if (which == Addresses::EveryContact) {
    Call(ku_mailingjn);
    // ku_mailingjn hands over its result in the global v_alpha5, so it is copied at once; for the
    // other two exports the letter stays empty and unused.
    letter = kvlib::TextOf(v_alpha5.Get());
  }
  kunden::ShowNotice(" Einen Moment bitte, erstelle eMail-Liste.... ");
  std::vector<std::string> addresses;
  // Customers and FirstContact add exactly one entry per customer, EveryContact none, one or
  // several.
  kunden::ForEachSelected([&] {
    if (which == Addresses::Customers) addresses.push_back(kunden::Text("ku_d_email"));
    if (which == Addresses::EveryContact) EveryContactsAddresses(letter, addresses);
    if (which == Addresses::FirstContact) addresses.push_back(FirstContactsAddress());
  });
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  kvlib::exports::LineFile list;
  std::string text;  // the list's text, as the file holds it
  for (const std::string& line : kvlib::exports::EmailListLines(addresses, joined)) {
    list.Add(line);
    // Every line gets its line end, the last one too: lines a and b become a\r\nb\r\n.
    text += line + "\r\n";
  }
  list.Save(kunden::LocalFile("EMAIL-K.TXT"));
  kvsystem.SetProperty("clipboard", text.c_str());
  Call(ku_neuesblatt);
  // The joined text is a temporary that lives until this statement ends, long enough for the
  // caption to be set from it.
  kvlib::Haupt_Dialog1.SetCaption(
      ("Die selektierten eMailadressen befinden sich jetzt in der Zwischenablage, soda\xDF sie in Ihr eMailprogramm "
       "(z.B. Outlook, T-Online) eingef\xFCgt werden k\xF6nnen. Zus\xE4tzlich ist diese Liste als Textdatei im "
       "Verzeichniss:  " +
       kvlib::TextOf(v_aliaslokal.Get()) + e.ending)
          .c_str());
  Call(gl_okmeldung);
}

bool MarkedCustomersExist() {
  kunden::ShowNotice(" Einen Moment bitte, pr\xFC" "fe Markierungen.... ");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", "Select KU_D_NUMMER from KU_DATEI where KU_D_MARKIERT = 'J'");
  // One row is enough to know, so eof right after opening answers it; it must be read before the
  // file is closed.
  const bool marked = !SQL_Datei.BoolProperty("eof");
  SQL_Datei.SetBoolProperty("active", false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return marked;
}

void RemoveOldMarks() {
  kunden::ShowNotice(" Einen Moment bitte, entferne Markierungen.... ");
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  // Empty marks become N as well, not only J. The statement goes through sqlexec because it
  // returns no rows.
  SQL_Suchdatei.SetProperty("sqlexec",
                            "Update KU_DATEI SET KU_D_MARKIERT = 'N' where (KU_D_MARKIERT = 'J' or KU_D_MARKIERT = '')");
  // The update bypasses Kunden_Datei, so closing and reopening it makes it read the changed rows.
  Kunden_Datei.SetBoolProperty("active", false);
  Kunden_Datei.SetBoolProperty("active", true);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

// The browser may leave a blank row behind; only a row with neither number nor name is one
// (a customer numbered 0 with a name stays).
void DeleteLeftBlankRow() {
  // Only the first row is looked at, which relies on the KU_D_NUMMER order set in EditMarks: a row
  // without a number sorts to the front there.
  Kunden_Datei.Order("Erster");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  const std::string number = kvlib::TextOf(Kunden_Datei.Property("fieldtext"));
  Kunden_Datei.SetProperty("field", "KU_D_NAME");
  const std::string name = kvlib::TextOf(Kunden_Datei.Property("fieldtext"));
  // In an empty table both texts are empty too; the eof test keeps the delete from being ordered
  // without a row.
  if (number.empty() && name.empty() && !Kunden_Datei.BoolProperty("eof")) Kunden_Datei.Order("L\xF6scheSatz");
}

void EditMarks() {
  // The question comes up only if marks exist; answering no keeps them for further editing.
  if (MarkedCustomersExist() &&
      Asked("Es sind noch 'alte' Markierungen vorhanden, sollen diese jetzt entfernt werden oder sollen Sie beibehalten "
            "werden. \n\rMarkierungen entfernen ?"))
    RemoveOldMarks();
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("Erster");
  kvsystem.Order("Lade GL_Markieren");
  kvlib::V_SBFMemo.Order("Leeren");
  for (const char* column : {"KU_D_NAME;'Name';'';'';34", "KU_D_ORT;'Ort';'';'';25", "KU_D_MARKIERT;'Markiert J/N';'';'';1"})
    kvlib::V_SBFMemo.SetProperty("newitem", column);
  // This narrows the visible fields of the shared Kunden_Datei to the three columns above; they
  // stay so until KU_MSBF_Alle is written back after the browser.
  kvlib::V_SBFMemo.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  kvlib::GL_Markieren.GL_BR_Markierungen.SetProperty("datafilename", "Kunden_Datei");
  kvlib::GL_Markieren.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche GL_Markieren");
  KU_MSBF_Alle.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  DeleteLeftBlankRow();
}

}  // namespace email_exports

KV_ON(ku_kartei, ku_ml_emailexport, Klick) {
  email_exports::EmailExportRun(email_exports::Addresses::Customers);
  return 0;
}

KV_ON(ku_kartei, ku_ml_emailexport_alle, Klick) {
  email_exports::EmailExportRun(email_exports::Addresses::EveryContact);
  return 0;
}

KV_ON(ku_kartei, ku_ml_emailexport_erster, Klick) {
  email_exports::EmailExportRun(email_exports::Addresses::FirstContact);
  return 0;
}

// Unlike the exports, this entry makes no selection and works on the whole customer file.
KV_ON(ku_kartei, ku_ml_markierung, Klick) {
  email_exports::EditMarks();
  return 0;
}
