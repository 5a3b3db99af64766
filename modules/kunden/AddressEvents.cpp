// The card's handlers for working on one customer: dialling, mail and web of the customer and
// its contacts, a contact's salutation built from its name and its surname taken, the
// duplicate warning while a new customer is typed, the shipping postcode, the credit limit,
// the sales representative's name, the memos, the field search, browsing, the sort order and
// the navigator filter.
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "library/search/AddressSearch.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace address = kvlib::address;

namespace {

std::string EditText(const Control& field) { return kvlib::TextOf(field.Property("edittext")); }

// The called procedures take no arguments: Dial hands its number over in the global v_zahltext,
// Mail and Browse use v_alpha1. Each sets it directly before the call, because other code here
// writes to the same variables.
void Dial(const std::string& number) {
  v_zahltext = number.c_str();
  Call(gl_start_tapi);
}

void Mail(const std::string& to) {
  v_alpha1 = to.c_str();
  Call(gl_start_email);
}

void Browse(const std::string& page) {
  v_alpha1 = page.c_str();
  Call(gl_start_internet);
}

// Hands the contact chosen for the letterhead to ku_partner_daten. The customer's mail and web
// buttons call this first and then read v_partner_email or v_partner_homepage; v_alpha1 is free
// again by the time Mail or Browse fills it.
void LetterHeadContact() {
  v_alpha1 = ku_kartei.ku_cb_briefkopf.Text();
  Call(ku_partner_daten);
}

// The first four entries of the salutation list, read by selecting them (the list shows the
// last one selected, as it does for a person who looks through them).
std::vector<std::string> SalutationEntries(int upTo) {
  // The bound is an index and included, so 3 reads four entries, or fewer when the list is
  // shorter. The position in the result equals the index in the list.
  std::vector<std::string> entries;
  const Control& box = ku_kartei.pa_cb_briefanrede;
  const int count = box.IntProperty("itemcount");
  for (int i = 0; i <= upTo && i < count; ++i) {
    box.SetIntProperty("itemindex", i);
    entries.push_back(kvlib::TextOf(box.Text()));
  }
  return entries;
}

// The customer of the sheet, new: no customer was read into it.
bool NewCustomer() { return kvlib::TextOf(v_plzbisher.Get()).empty(); }

// Shared by the duplicate list and the customer search once a row has been chosen. The follow-up
// procedure runs after the read, and the card becomes the active form again at the end.
void ReadCustomerOfRow() {
  Call(ku_sql_kundenlesen);
  Call(ku_nacheinlesen);
  kvsystem.SetProperty("activeform", "KU_Kartei");
}

void ShowRepresentative() {
  // Cleared first, so that a number without a row, or a row without a name, does not leave the
  // previous representative in the hint line.
  kunden::Hint("");
  kvlib::ProtabVisit visit;
  if (!visit.Position(Kunden_Satz["ku_d_vertreternr"].Int())) return;
  const std::string name = visit.Text("PROTAB_VERTRETERNAME");
  if (!name.empty()) kunden::Hint(" Vertreter:  " + name);
}

// Only a memo without a single line gets the blank one; existing text is not touched.
void OneBlankLine(const Control& memo) {
  if (memo.IntProperty("itemcount") == 0) memo.SetProperty("newitem", " ");
}

// The columns of the contact search, with the quote the field search reads its titles in.
std::vector<std::string> ContactSearchColumns() {
  const std::string q = kvlib::TextOf(kvlib::GL_SQLSelektion.GL_TSQL_Gaensefuesschen.Caption());
  const struct {
    const char* field;
    const char* title;
    int width;
  } kColumns[] = {{"PA_D_ANSPRECHPARTNER", "Ansprechpartner", 35}, {"PA_D_BRIEFANREDE", "Briefanrede", 45},
                  {"PA_D_PARTNERTELEFON", "Partnertelefon", 25},  {"PA_D_PARTNERFAX", "Partnerfax", 25},
                  {"PA_D_PARTNEREMAIL", "Partner-Email", 50},     {"PA_D_PARTNERHOMEPAGE", "Partner-Homepage", 50},
                  {"PA_D_HANDYNUMMER", "Handynummer", 20},        {"PA_D_FUNKTION", "Funktion", 30},
                  {"PA_D_INFO", "Info", 10},                      {"PA_D_PRIVATNAME", "Privat-Name", 30},
                  {"PA_D_PRIVATSTRASSE", "Privat-Strasse", 30},   {"PA_D_PRIVATPLZ", "Privat-PLZ", 9},
                  {"PA_D_PRIVATORT", "Privat-Ort", 30},           {"PA_D_GEBURTSTAG", "Geburtstag", 10},
                  {"PA_D_PRIVATTELEFON", "Privat-Telefon", 20},   {"PA_D_PRIVATFAX", "Privat-Fax", 20},
                  {"PA_D_FAMILIENSTAND", "Familienstand", 20}};
  std::vector<std::string> columns;
  // Each entry is field;title;empty;empty;width, with the quote round the middle three. With an
  // apostrophe as quote one reads PA_D_INFO;'Info';'';'';10, the form also written out in
  // ContactSearchList.
  for (const auto& c : kColumns)
    columns.push_back(std::string(c.field) + ";" + q + c.title + q + ";" + q + q + ";" + q + q + ";" + std::to_string(c.width));
  return columns;
}

// Emptied first because each newitem adds a line; otherwise the lines of an earlier statement or
// column list would remain in front.
void FillMemo(const Control& memo, const std::vector<std::string>& lines) {
  memo.Order("Leeren");
  for (const std::string& line : lines) memo.SetProperty("newitem", line.c_str());
}

bool ContactPage() { return SameText(ku_kartei.ku_kartei_register1.Property("activepage"), "Ansprechpartner"); }

// The search form is loaded just for the call and removed afterwards. Nothing is returned:
// SearchList takes the condition from the field pr_alpha_lang1.
void FieldSearch() {
  kvsystem.Order("Lade GL_SQLFeldsuche");
  Call(gl_sqlfeldsuche);
  kvsystem.Order("Lösche GL_SQLFeldsuche");
}

void ContactSearchList() {
  // The card is locked while the result list is open and released before the chosen contact is
  // read into it.
  ku_kartei.SetEnabled(false);
  kvlib::GL_SQLSuche.SetCaption("Suche in einem Feld der Partnerkartei");
  // The query is closed before its database is switched to that of the contact file.
  // CustomerSearchList needs none of this, as ShowCustomerList receives the condition directly.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  v_breite = 767;
  // The condition is the field search's, its values quoted there.
  FillMemo(V_Memo, {"Select * from PA_DATEI where " + kvlib::TextOf(GetCharField("pr_alpha_lang1"))});
  FillMemo(V_Memo2, {"PA_D_PARTNERNR;'Nr.';'';'';3", "PA_D_ANSPRECHPARTNER;'Ansprechpartner';'';'';35",
                     "PA_D_PARTNERTELEFON;'Partnertelefon';'';'';18", "PA_D_PARTNEREMAIL;'Email';'';'';35",
                     "PA_D_PRIVATNAME;'PrivatName';'';'';25", "PA_D_PRIVATSTRASSE;'Strasse';'';'';25",
                     "PA_D_PRIVATPLZ;'PLZ';'';'';9", "PA_D_PRIVATORT;'Ort';'';'';30"});
  V_Memo2.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  ku_kartei.SetEnabled(true);
  // v_auswahl tells whether a row was chosen; without one the card keeps the customer it shows.
  if (v_auswahl) kunden::ReadCustomerOfChosenContact();
}

void CustomerSearchList() {
  if (kvlib::search::ShowCustomerList(kvlib::TextOf(GetCharField("pr_alpha_lang1")))) ReadCustomerOfRow();
}

void SearchList() {
  // An empty condition ends it here, so searching on before any condition was set opens no list.
  if (kvlib::TextOf(GetCharField("pr_alpha_lang1")).empty()) return;
  if (ContactPage()) ContactSearchList();
  else CustomerSearchList();
  kvsystem.SetProperty("activeform", "KU_Kartei");
}

// Moves the customer file and loads the record it lands on. For next and previous, fromShown first
// returns to the shown customer, since searches and other handlers may have left the file
// elsewhere; first and last do not depend on the starting point. With v_navigatorzahl 0 the move
// starts wherever the file stands.
void Navigate(const char* order, bool fromShown) {
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  if (fromShown && v_navigatorzahl != 0) {
    Kunden_Satz["ku_d_nummer"].SetInt(v_navigatorzahl);
    Kunden_Datei.Order("FindePassenden Kunden_Satz");
  }
  // The index changes only after the search by number, which needs KU_D_NUMMER. The move below
  // then follows the search code from the record just found.
  if (SameText(ku_kartei.ku_b_sortierung.Caption(), "A")) Kunden_Datei.SetIndexName("KU_D_SUCHKODE");
  Kunden_Datei.Order(order);
  Kunden_Datei.Order("LeseIn Kunden_Satz");
  Call(ku_nacheinlesen);
}

}  // namespace

// Returns the customer file to its full extent and undoes what the navigator filter left on the
// card. The filter handler calls it before opening its dialog and again when the dialog is
// cancelled.
KV_PROCEDURE(ku_reset_kunden) {
  kvsystem.SetProperty("cursor", "crSandUhr");
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Auflösen der Selektion Kundenkartei, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  // Lets the waiting window be drawn before the file is closed and reopened, as no messages are
  // handled during that work.
  kvsystem.Order("NachrichtenAbarbeiten");
  Kunden_Datei.SetBoolProperty("active", false);
  Kunden_Datei.SetBoolProperty("active", true);
  // Filter and range are written only when one is set, so an unfiltered file is not given a
  // needless change.
  if (!kvlib::TextOf(Kunden_Datei.Property("filtertext")).empty()) Kunden_Datei.SetProperty("filtertext", "");
  if (!kvlib::TextOf(Kunden_Datei.Property("range")).empty()) Kunden_Datei.SetProperty("range", "");
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  kvsystem.Order("NachrichtenAbarbeiten");
  // The counterpart to the end of the filter handler: its "!!" mark goes and both ways of
  // inserting a customer are open again.
  ku_kartei.ku_b_navigatorfilter.SetCaption("");
  ku_kartei.ku_b_einfuegen.SetEnabled(true);
  ku_kartei.ku_ml_einfuegen.SetEnabled(true);
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

KV_ON(ku_kartei, ku_b_telefon, Klick) {
  Dial(EditText(ku_kartei.ku_d_telefon));
  return 0;
}

KV_ON(ku_kartei, ku_b_telpartner, Klick) {
  // The number is the button's own caption, not a field of the card.
  Dial(kvlib::TextOf(ku_kartei.ku_b_telpartner.Caption()));
  return 0;
}

KV_ON(ku_kartei, pa_b_partnertelefon, Klick) {
  Dial(EditText(ku_kartei.pa_d_partnertelefon));
  return 0;
}

KV_ON(ku_kartei, pa_b_handynummer, Klick) {
  Dial(EditText(ku_kartei.pa_d_handynummer));
  return 0;
}

KV_ON(ku_kartei, pa_b_privattelefon, Klick) {
  Dial(EditText(ku_kartei.pa_d_privattelefon));
  return 0;
}

KV_ON(ku_kartei, pa_b_partneremail, Klick) {
  Mail(EditText(ku_kartei.pa_d_partneremail));
  return 0;
}

KV_ON(ku_kartei, pa_b_partnerhomepage, Klick) {
  Browse(EditText(ku_kartei.pa_d_partnerhomepage));
  return 0;
}

KV_ON(ku_kartei, ku_b_email, Klick) {
  // Must come before the next line, which reads the address belonging to the contact chosen in the
  // letterhead box.
  LetterHeadContact();
  Mail(kvlib::TextOf(v_partner_email.Get()));
  return 0;
}

KV_ON(ku_kartei, ku_b_internet, Klick) {
  LetterHeadContact();
  Browse(kvlib::TextOf(v_partner_homepage.Get()));
  return 0;
}

// A salutation that already names a person is left alone.
KV_ON(ku_kartei, pa_cb_ansprechpartner, Verlassen) {
  // Read before SalutationEntries runs, because that selects entries in this same box and so
  // changes its text.
  const std::string current = kvlib::TextOf(ku_kartei.pa_cb_briefanrede.Text());
  if (!current.empty() && !address::GenericSalutation(current)) return 0;
  const std::string name = address::SalutationName(kvlib::TextOf(ku_kartei.pa_cb_ansprechpartner.Text()));
  if (name.empty()) return 0;
  const std::vector<std::string> entries = SalutationEntries(3);
  const address::SalutationTemplate chosen = address::ChooseSalutationTemplate(entries);
  // A negative index means no entry was suitable; the test also protects the conversion to an
  // unsigned index in the next step.
  if (chosen.index < 0) return 0;
  const std::string salutation = address::PersonalSalutation(entries[static_cast<std::size_t>(chosen.index)], name);
  if (salutation.empty()) return 0;
  kunden::ShowValueInCombo(ku_kartei.pa_cb_briefanrede, salutation, true);
  return 0;
}

KV_ON(ku_kartei, pa_d_privatname, DoppelKlick) {
  const std::string surname = address::Surname(kvlib::TextOf(ku_kartei.pa_cb_ansprechpartner.Text()));
  // Without a recognisable surname the private name stays as it is.
  if (!surname.empty()) PartnER_Satz["pa_d_privatname"].SetText(surname.c_str());
  return 0;
}

// Only while a new customer is typed, and not under flag 6.
KV_ON(ku_kartei, ku_d_strasse, Verlassen) {
  const std::string street = EditText(ku_kartei.ku_d_strasse), postcode = EditText(ku_kartei.ku_d_plz);
  // Both street and postcode are needed, since the query below requires a match on each. An empty
  // postcode would turn its pattern into "%%", which accepts any postcode.
  if (!NewCustomer() || kunden::Flag(6) || street.empty() || postcode.empty()) return 0;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Einen Moment bitte, prüfe auf evtl. Vorhandensein.... ");
  Call(gl_na_fenster_zeigen);
  kvlib::GL_SQLSuche.SetCaption("Liste der evtl. schon vorhandenen Adressen");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  v_breite = 694;
  // Only the first eight characters of the street count, so "Hauptstrasse 12" searches for
  // "Hauptstr%" and also finds "Hauptstr. 5". The postcode may stand anywhere in the field, so
  // "12345" also finds "D-12345". Both values pass through sql::Quote, as they come straight from
  // the keyboard.
  FillMemo(V_Memo, {"Select KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_PLZ, KU_D_ORT, KU_D_VERTRETERNR, KU_D_TELEFON, "
                    "KU_D_TELEFAX from KU_DATEI where (KU_D_STRASSE like " +
                    sql::Quote(street.substr(0, 8) + "%") + ") and (KU_D_PLZ like " + sql::Quote("%" + postcode + "%") + ")"});
  KU_MSBF_Suchen.Order("schreibeIn SichtbareFelder von SQL_Datei");
  v_zahltext = "Stille";
  Call(gl_sqlsuche_start);
  kvlib::GL_NA_Fenster.SetVisible(false);
  // The card is brought back with the cursor in the town field, whether or not a duplicate turned
  // up, so typing can go on.
  ku_kartei.ku_kartei_register1.SetProperty("activepage", "Kundenadresse");
  kvsystem.SetProperty("activeform", "KU_Kartei");
  ku_kartei.SetProperty("activecontrol", "KU_D_ORT");
  if (SQL_Datei.BoolProperty("eof")) {
    kunden::Hint(" Keine Doublette gefunden....");
    return 0;
  }
  // Choosing a row replaces the address being typed with the customer found; closing the list
  // without a choice keeps what was typed.
  if (v_auswahl) ReadCustomerOfRow();
  return 0;
}

// A town already typed is never overwritten.
KV_ON(ku_kartei, ku_d_versandplz, Verlassen) {
  // gl_plz_lesen works through shared fields: the postcode goes in here, the town comes back in
  // plz_ort and a message in v_universal_alpha. The card is locked during the lookup.
  SetCharField("plz_postleitzahl", Kunden_Satz["ku_d_versandplz"].Text());
  ku_kartei.SetEnabled(false);
  Call(gl_plz_lesen);
  ku_kartei.SetEnabled(true);
  const std::string verdict = kvlib::TextOf(v_universal_alpha.Get());
  if (!verdict.empty()) kunden::Hint(verdict);
  const std::string town = kvlib::TextOf(GetCharField("plz_ort"));
  if (!town.empty() && kunden::Empty("ku_d_versandort")) Kunden_Satz["ku_d_versandort"].SetText(town.c_str());
  return 0;
}

KV_ON(ku_kartei, ku_d_bonitaet, Hineingehen) {
  // Keeps the limit as it was on entry; the leaving handler compares with it to see whether it
  // changed.
  v_num1 = Kunden_Satz["ku_d_bonitaet"].Float();
  return 0;
}

// The limit is stored at once, and only on the customer read into the card: a number typed
// meanwhile names another customer, whose limit stays.
KV_ON(ku_kartei, ku_d_bonitaet, Verlassen) {
  const double limit = Kunden_Satz["ku_d_bonitaet"].Float();
  // Comparing the two numbers exactly is fine here, as an untouched field returns the same value.
  // A limit of 0 is neither checked nor stored.
  if (limit == v_num1 || limit == 0) return 0;
  // The customer card's mode of the credit check; its verdict goes into the hint line.
  Rovazad_Satz["fa_d_code3"].SetInt(33);
  v_zahltext = "KU_PHinweis";
  Rovazad_Satz["fa_d_kundennummer"].SetInt(kunden::Number());
  Call(gm_bonitaet);
  // Set back at once, so that a later credit check started elsewhere does not run in the card's
  // mode.
  Rovazad_Satz["fa_d_code3"].SetInt(0);
  // v_datensatzkontrolle holds the number of the customer read into the card, 0 when there is
  // none. If 4711 was read and 4712 has been typed since, nothing is stored.
  if (v_datensatzkontrolle == 0 || v_datensatzkontrolle != kunden::Number()) return 0;
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  // The search may end on another record when the number is missing, so the file's own number is
  // compared before anything is written to it.
  if (static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) != kunden::Number()) return 0;
  Kunden_Datei.SetProperty("field", "KU_D_BONITAET");
  // Writes this one field and not the whole Kunden_Satz, so other changes on the card are not
  // stored along with it.
  Kunden_Datei.SetFloatProperty("fieldvalue", limit);
  return 0;
}

KV_ON(ku_kartei, ku_d_vertreternr, Hineingehen) {
  ShowRepresentative();
  return 0;
}

KV_ON(ku_kartei, ku_d_vertreternr, Verlassen) {
  ShowRepresentative();
  return 0;
}

KV_ON(ku_kartei, ku_d_termintext, Verlassen) {
  OneBlankLine(ku_kartei.ku_d_termintext);
  return 0;
}

KV_ON(ku_kartei, ku_d_auftragsinfo, Verlassen) {
  OneBlankLine(ku_kartei.ku_d_auftragsinfo);
  return 0;
}

KV_ON(ku_kartei, ku_ml_suchen, Klick) {
  if (ContactPage()) {
    v_suchdatei = "PartnER_DATEI";
    // The contact file's visible columns are set aside in V_Loeschmemo, because the field search
    // is given a column list of its own. They must be written back after it, or the contact file
    // would keep the search's columns.
    V_Loeschmemo.Order("LeseAus SichtbareFelder von PartnER_DATEI");
    FillMemo(V_Memo2, ContactSearchColumns());
    V_Memo2.Order("schreibeIn SichtbareFelder von PartnER_DATEI");
    FieldSearch();
    V_Loeschmemo.Order("schreibeIn SichtbareFelder von PartnER_DATEI");
  } else {
    v_suchdatei = "Kunden_Datei";
    ku_kartei.SetEnabled(false);
    FieldSearch();
    ku_kartei.SetEnabled(true);
  }
  kvsystem.SetProperty("activeform", "KU_Kartei");
  SearchList();
  return 0;
}

KV_ON(ku_kartei, ku_ml_suchen_weiter, Klick) {
  // Uses the condition of the last field search again, as long as pr_alpha_lang1 still holds it;
  // the page open now decides which list appears.
  SearchList();
  return 0;
}

KV_ON(ku_kartei, ku_b_erster, Klick) {
  Navigate("Erster", false);
  return 0;
}

KV_ON(ku_kartei, ku_b_letzter, Klick) {
  Navigate("Letzter", false);
  return 0;
}

KV_ON(ku_kartei, ku_b_naechster, Klick) {
  Navigate("Nächster", true);
  return 0;
}

KV_ON(ku_kartei, ku_b_voheriger, Klick) {
  Navigate("Vorheriger", true);
  return 0;
}

KV_ON(ku_kartei, ku_b_sortierung, Klick) {
  // The caption is itself the stored setting: Navigate reads it, where "A" means by search code
  // and "1", like anything else, by number.
  const bool alphabetic = !SameText(ku_kartei.ku_b_sortierung.Caption(), "A");
  ku_kartei.ku_b_sortierung.SetCaption(alphabetic ? "A" : "1");
  const char* order = alphabetic ? "(alphabetisch)" : "(numerisch)";
  ku_kartei.ku_b_naechster.SetProperty("hint", (std::string("nächste Adresse ") + order).c_str());
  ku_kartei.ku_b_voheriger.SetProperty("hint", (std::string("vorherige Adresse ") + order).c_str());
  return 0;
}

// While the filter is on, no customer can be inserted: it could fall outside the filter.
KV_ON(ku_kartei, ku_b_navigatorfilter, Klick) {
  // An earlier filter is removed first, so the new one is chosen from the whole file and not from
  // a part of it.
  Call(ku_reset_kunden);
  Haupt_Dialog1.SetProperty("datafilename", "Kunden_Datei");
  Call(gl_filterdateitest);
  Haupt_Dialog1.SetProperty("caption", "Adressfilter für Navigator setzen");
  Haupt_Dialog1.SetProperty("dialogkind", "FilterDialog");
  Haupt_Dialog1.Order("FilterAnwenden");
  Haupt_Dialog1.Order("StarteDialog");
  // Cancelling leaves no filter behind: the reset clears whatever was set meanwhile and keeps
  // inserting enabled.
  if (SameText(Haupt_Dialog1.Property("messagereturn"), "daAbbruch")) {
    Call(ku_reset_kunden);
    ku_kartei.ku_b_navigatorfilter.SetCaption("");
    return 0;
  }
  Call(gl_selekting);
  kvlib::GL_NA_Fenster.SetVisible(false);
  ku_kartei.ku_b_navigatorfilter.SetCaption("!!");
  ku_kartei.ku_b_einfuegen.SetEnabled(false);
  ku_kartei.ku_ml_einfuegen.SetEnabled(false);
  return 0;
}

namespace kunden {

// Goes from a row of the contact list to its customer, whose number comes from the contact's
// PA_D_INDEXSCHLUESSEL. That text passes through gl_reinezahl in v_zahltext before it is used as
// the number to find. The query must still stand on the chosen row.
void ReadCustomerOfChosenContact() {
  SQL_Datei.SetProperty("field", "PA_D_ANSPRECHPARTNER");
  const std::string contact = kvlib::TextOf(SQL_Datei.Property("fieldtext"));
  SQL_Datei.SetProperty("field", "PA_D_INDEXSCHLUESSEL");
  v_zahltext = SQL_Datei.Property("fieldtext");
  Call(gl_reinezahl);
  Kunden_Satz["ku_d_nummer"].SetText(v_zahltext.Get());
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  // A contact whose customer is not found ends here, before the hint or the rest of the card
  // changes.
  if (static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) != kunden::Number()) return;
  kunden::Hint(contact);
  Kunden_Datei.Order("Lesein Kunden_Satz");
  Call(ku_nacheinlesen);
  // The contact is selected by its name only after ku_nacheinlesen has run for the new customer.
  // If the name is not in the box, the index is negative and the letter text box is left alone;
  // otherwise both boxes are set to the same position.
  ku_kartei.ku_cb_briefkopf.SetProperty("item", contact.c_str());
  const int index = ku_kartei.ku_cb_briefkopf.IntProperty("itemindex");
  if (index >= 0) ku_kartei.ku_cb_brieftext.SetIntProperty("itemindex", index);
}

}  // namespace kunden
