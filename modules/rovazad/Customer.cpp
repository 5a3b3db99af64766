// Taking a customer into the shown document: the read by search code or number, with its
// browse over several customers whose search codes begin alike, the search dialog when none
// is found, the field search with its list, and the copy into the header with contacts,
// shipping address, language, terms, currency, the representative's percentage and the
// budget; a customer as the shipping address; the customer's data again after a stored
// document was read.
#include <optional>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/search/AddressSearch.h"
#include "library/document/DocumentRules.h"
#include "sdk/Globals.h"
#include "sdk/Shared.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

// A namespace of its own: the program's sources are compiled as one unit.
namespace taking {

const Record& Head = Rovazad_Satz;
const Record& Customer = Kunden_Satz;

std::string CustomerText(const char* name) { return Text(Customer[name].Text()); }
std::string HeadText(const char* name) { return Text(Head[name].Text()); }

constexpr const char* kSalutation = "Sehr geehrte Damen und Herren,";

// The customer shown last still belongs to the running browse.
bool BrowseGoesOn() { return document::SearchCodeContinues(CustomerText("ku_d_suchkode"), Text(v_suchkode.Get())); }

void EndBrowse() {
  v_weiterlesen = false;
  v_suchkode = "";
}

// The confirmation dialog; true for "daJa" when it asks.
bool Confirmation(const std::string& text, const char* buttons) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", buttons);
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daJa");
}

// Header fields copied from the customer as they stand: texts, whole numbers and amounts.
enum class Kind { Text, Whole, Amount };
struct Copy {
  const char* from;
  const char* to;
  Kind kind = Kind::Text;
};
constexpr Copy kAlways[] = {
    {"ku_d_nummer", "fa_d_kundennummer", Kind::Whole},       {"ku_d_suchkode", "fa_d_suchkode"},
    {"ku_d_name", "fa_d_name"},                {"ku_d_abteilung", "fa_d_abteilung"},
    {"ku_d_strasse", "fa_d_strasse"},          {"ku_d_plz", "fa_d_plz"},
    {"ku_d_ort", "fa_d_ort"},                  {"ku_d_plzpostfach", "fa_d_plzpostfach"},
    {"ku_d_postfachnr", "fa_d_postfachnr"},    {"ku_d_vertreternr", "fa_d_vertreternr", Kind::Whole},
    {"ku_d_telefax", "fa_d_telefax"},          {"ku_d_bankname", "fa_d_bankname"},
    {"ku_d_bankleitzahl", "fa_d_bankleitzahl", Kind::Amount}, {"ku_d_bankkontonummer", "fa_d_bankkontonummer", Kind::Amount},
    {"ku_d_identnr", "fa_d_identnr"},          {"ku_d_mwstjn", "fa_d_mwstjn"},
    {"ku_d_rabatt", "fa_d_rabatt", Kind::Amount},             {"ku_d_branche", "fa_d_branche"},
    {"ku_d_email", "fa_d_email"}};
constexpr Copy kShipping[] = {
    {"ku_d_suchkode", "fa_d_versandsuchkode"},          {"ku_d_nummer", "fa_d_versandnummer", Kind::Whole},
    {"ku_d_versandname", "fa_d_versandname"},           {"ku_d_versandabteilung", "fa_d_versandabteilung"},
    {"ku_d_versandzuhaenden", "fa_d_versandzuhaenden"}, {"ku_d_versandstrasse", "fa_d_versandstrasse"},
    {"ku_d_versandplz", "fa_d_versandplz"},             {"ku_d_versandort", "fa_d_versandort"}};

template <std::size_t N>
void CopyFields(const Copy (&fields)[N]) {
  for (const Copy& c : fields) {
    switch (c.kind) {
      case Kind::Text: Head[c.to].SetText(Customer[c.from].Text()); break;
      case Kind::Whole: Head[c.to].SetInt(Customer[c.from].Int()); break;
      case Kind::Amount: Head[c.to].SetFloat(Customer[c.from].Float()); break;
    }
  }
}

void CopyCustomer() {
  CopyFields(kAlways);
  const int account0 = Customer["ku_d_fibukonto0"].Int();
  if (account0 != 0) Head["fa_d_fibukonto0"].SetInt(account0);
  Head["fa_d_fibukonto_kunde"].SetInt(
      static_cast<int>(document::CustomerAccount(Customer["ku_d_fibukonto"].Float(), Customer["ku_d_nummer"].Int())));
  Head["fa_d_tourennummer"].SetInt(Customer["ku_d_tourennummer"].Int());
}

// The shipping address is taken unless the document has one and the user keeps it.
void TakeShipping() {
  v_alpha1 = "JA";
  if (!HeadText("fa_d_versandort").empty() || !HeadText("fa_d_versandname").empty()) {
    if (!Confirmation("Es ist in diesem Vorgang bereits eine Versandadresse an " + HeadText("fa_d_versandname") +
                          " eingetragen, soll nun der Eintrag von " + CustomerText("ku_d_name") + " verwendet werden ?",
                      "mbJa mbNein"))
      v_alpha1 = "NEIN";
  }
  if (SameText(v_alpha1, "JA")) CopyFields(kShipping);
}

std::string RowText(const char* field) {
  SQL_Suchdatei.SetProperty("field", field);
  return Text(SQL_Suchdatei.Property("fieldtext"));
}

constexpr const char* kFixedRecipients[] = {"", "Werbeabteilung", "Einkauf", "Marketing", "Vertrieb"};

// The contacts of the document's customer in SQL_Suchdatei, by contact number.
void SelectContacts() {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  sql::Statement select(
      "Select PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERFAX, PA_D_PARTNERNR, PA_D_PARTNEREMAIL  from PA_DATEI "
      "Where PA_D_INDEXSCHLUESSEL= ");
  select.Value(rovazad::Number(Head["fa_d_kundennummer"].Int()) + "KU").Sql(" order by PA_D_PARTNERNR ASC");
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
}

// The customer's order information, when it has lines, in the memo window.
void ShowOrderInfo() {
  if (fa_kartei.ku_d_auftragsinfo.IntProperty("itemcount") > 0) {
    V_Memo.Order("LeseAus Memotext von KU_D_AUFTRAGSINFO");
    Call(gl_memofenstertest);
  }
}

void CardInFront() {
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The customer's contact persons, then the five fixed entries; the first contact gives the
// header's recipient and salutation, its fax and e-mail when it has them.
void TakeContacts() {
  const auto& list = fa_kartei.fa_cb_zuhaenden;
  list.Order("leeren");
  SelectContacts();
  bool first = true;
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("nächster")) {
    const std::string name = RowText("PA_D_ANSPRECHPARTNER");
    list.SetProperty("newitem", name.c_str());
    if (!first) continue;
    first = false;
    Head["fa_d_zuhaenden"].SetText(name.c_str());
    Head["fa_d_anrede"].SetText(RowText("PA_D_BRIEFANREDE").c_str());
    const std::string fax = RowText("PA_D_PARTNERFAX");
    const std::string mail = RowText("PA_D_PARTNEREMAIL");
    PartnER_Satz["pa_d_partnerfax"].SetText(fax.c_str());
    PartnER_Satz["pa_d_partneremail"].SetText(mail.c_str());
    if (!fax.empty()) Head["fa_d_telefax"].SetText(fax.c_str());
    if (!mail.empty()) Head["fa_d_email"].SetText(mail.c_str());
  }
  for (const char* entry : kFixedRecipients) list.SetProperty("newitem", entry);
  list.SetIntProperty("itemindex", 0);
  if (HeadText("fa_d_anrede").empty()) Head["fa_d_anrede"].SetText(kSalutation);
}

// The salutation, fax and e-mail of the contact chosen in the list; a name typed in (none of
// the entries) gets the general salutation.
void TakeChosenContact() {
  const auto& list = fa_kartei.fa_cb_zuhaenden;
  const std::string name = Text(list.Text());
  Head["fa_d_zuhaenden"].SetText(name.c_str());
  if (list.IntProperty("itemindex") == -1) {
    Head["fa_d_anrede"].SetText(kSalutation);
    return;
  }
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  sql::Statement select("Select PA_D_BRIEFANREDE, PA_D_PARTNERFAX, PA_D_PARTNEREMAIL from PA_DATEI Where PA_D_INDEXSCHLUESSEL= ");
  select.Value(rovazad::Number(Head["fa_d_kundennummer"].Int()) + "KU").Sql(" and PA_D_ANSPRECHPARTNER= ").Value(name);
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  SQL_Datei.Order("erster");
  const bool row = !SQL_Datei.BoolProperty("eof");
  const auto field = [&](const char* f) {
    if (!row) return std::string();
    SQL_Datei.SetProperty("field", f);
    return Text(SQL_Datei.Property("fieldtext"));
  };
  const std::string salutation = field("PA_D_BRIEFANREDE");
  const std::string fax = field("PA_D_PARTNERFAX");
  const std::string mail = field("PA_D_PARTNEREMAIL");
  Head["fa_d_anrede"].SetText(salutation.empty() ? kSalutation : salutation.c_str());
  PartnER_Satz["pa_d_partnerfax"].SetText(fax.c_str());
  PartnER_Satz["pa_d_partneremail"].SetText(mail.c_str());
  if (!fax.empty()) Head["fa_d_telefax"].SetText(fax.c_str());
  if (!mail.empty()) Head["fa_d_email"].SetText(mail.c_str());
}

// A term of the customer selected in its list, added first when the list lacks it; an empty
// one leaves the header's term as it was.
void TakeTerm(const Control& list, const char* from, const char* to) {
  list.SetIntProperty("itemindex", 0);
  const std::string term = CustomerText(from);
  if (term.empty()) return;
  list.SetProperty("item", term.c_str());
  if (list.IntProperty("itemindex") == -1) {
    list.SetProperty("newitem", term.c_str());
    list.SetProperty("item", term.c_str());
  }
  Head[to].SetText(term.c_str());
}

void TakeLanguageAndTerms() {
  const auto& c = fa_kartei;
  c.fa_cb_sprache.SetIntProperty("itemindex", 0);
  if (!CustomerText("ku_d_sprache").empty()) c.fa_cb_sprache.SetProperty("item", Customer["ku_d_sprache"].Text());
  Head["fa_d_sprache"].SetText(c.fa_cb_sprache.Text());
  Call(fa_bedingungen);
  TakeTerm(c.fa_cb_zahlungsbedingungen, "ku_d_zahlungsbedingungen", "fa_d_zahlungsbedingungen");
  TakeTerm(c.fa_cb_versandbedingungen, "ku_d_versandbedingungen", "fa_d_versandbedingungen");
}

// The customer's currency while the document has no positions; afterwards the document keeps
// its own and a different one is told.
void TakeCurrency() {
  const auto& list = fa_kartei.fa_cb_waehrung;
  const std::string kept = Text(list.Text());
  if (CustomerText("ku_d_waehrung").empty()) Customer["ku_d_waehrung"].SetText(kept.c_str());
  if (Head["fa_d_maxpositionen"].Int() == 0) {
    list.SetProperty("item", Customer["ku_d_waehrung"].Text());
    Head["fa_d_waehrung"].SetText(list.Text());
    Call(fa_waehrung);
  } else if (CustomerText("ku_d_waehrung") != kept) {
    kvlib::Message(
        "Die Währung des Kunden und die des Auftrages sind unterschiedlich, da aber schon Positionen eingegeben "
        "worden sind bleibt die Auftragswährung bestehen.");
  }
}

void TakeRepresentativePercent() {
  std::optional<double> row;
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(Head["fa_d_vertreternr"].Int())) row = visit.Value("PROTAB_VERTRETER_PROZENTE");
  }
  if (const auto percent = document::RepresentativePercent(row, Customer["ku_d_provisionsprozente"].Float()))
    Head["fa_d_vertreterprozente"].SetFloat(*percent);
}

// The budget, rounded to cents, as a hint; an exhausted one as a message.
void TellBudget() {
  const double budget = Customer["ku_d_budget"].Float();
  if (budget == 0) return;
  v_rundung = budget;
  Call(gl_zahlrunden);
  const std::string amount = Text(v_zahltext.Get()) + " " + Text(v_landeswaehrung.Get());
  if (budget > 0) rovazad::Hint(" Das aktuelle Kundenbudget beträgt zur Zeit " + amount);
  else
    kvlib::Message("Das Kundebudget von " + CustomerText("ku_d_name") + " ist erschöpft. Der aktuelle Betrag lautet:  " +
                   amount);
}

// The customer in Kunden_Satz into the header; a customer marked as deleted is refused and the
// header keeps its own.
void IntoHeader() {
  if (CustomerText("ku_d_gesperrt") == "J") {
    rovazad::TellBlockedCustomer();
    Customer.Order("BedienelementeAbschalten");
    Customer.Order("löscheFeldinhalte");
    Customer.Order("BedienelementeAnschalten");
    Customer["ku_d_suchkode"].SetText(Head["fa_d_suchkode"].Text());
    Customer["ku_d_nummer"].SetInt(Head["fa_d_kundennummer"].Int());
    return;
  }
  v_fasummealt = 0.0;
  CopyCustomer();
  TakeShipping();
  TakeContacts();
  TakeLanguageAndTerms();
  TakeCurrency();
  Call(fa_neueposition);
  TakeRepresentativePercent();
  TellBudget();
  ShowOrderInfo();
  CardInFront();
  if (rovazad::Letter(25) && Customer["ku_d_fibukonto"].Int() == 0)
    kvlib::Message("Es ist bei diesem Kunden keine Fibukontonummer vorhanden !");
  if (Text(fa_kartei.fa_kartei_register1.Property("activepage")) == "Auftrags-Stammdaten") rovazad::Focus("FA_D_SUCHKODE");
  kvsystem.SetProperty("cursor", "crStandard");
}

// The search dialog over the customer file; a choice is taken into the header, a cancel leaves
// it as it was.
void Search() {
  if (rovazad::CustomerFromSearchDialog(v_kuindex.Get())) Call(fa_ku_nacheinlesen);
}

}  // namespace taking

namespace rovazad {

bool CustomerFromSearchDialog(const char* index) {
  Kunden_Datei.SetIndexName(index);
  Haupt_Dialog1.SetProperty("datafilename", "Kunden_Datei");
  Haupt_Dialog1.SetProperty("caption", "Kundenadresse aus Datei suchen");
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  KU_MSBF_Suchen.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  Haupt_Dialog1.Order("StarteDialog");
  KU_MSBF_Alle.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  kvsystem.SetProperty("cursor", "crStandard");
  if (!SameText(Haupt_Dialog1.Property("messagereturn"), "daOK")) return false;
  SetBoolField("eindeutig", 0);
  Kunden_Datei.ReadNext(Kunden_Satz);
  return true;
}

bool ReadChosenCustomer() {
  SQL_Datei.SetProperty("field", "KU_D_NUMMER");
  const int number = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue"));
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  if (static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) != number) return false;
  Kunden_Datei.Order("Lesein Kunden_Satz");
  return true;
}

void TellBlockedCustomer() {
  taking::Confirmation("Der Kunde " + taking::CustomerText("ku_d_name") + ", aus " + taking::CustomerText("ku_d_ort") +
                           " ist als gelöscht markiert worden, Sie können ihn daher nicht zur Bearbeitung heranziehen.",
                       "mbOK");
}

void StepThroughCustomers(const CustomerRead& read) {
  const Record& head = Rovazad_Satz;
  const Record& customer = Kunden_Satz;
  const auto code = [&] { return Text(head[read.codeField].Text()); };
  if (Text(v_suchkode.Get()).empty()) v_suchkode = code().c_str();
  if (code().empty() && SameText(v_kuindex, "KU_D_SUCHKODE")) {
    kvlib::Message("Suchkode ist leer, oder Eingabefeld nicht verlassen. !");
    taking::EndBrowse();
    return;
  }
  // A code typed over the one shown last starts a new search too.
  if (v_weiterlesen && (!taking::BrowseGoesOn() || code() != Text(customer["ku_d_suchkode"].Text()))) {
    v_suchkode = code().c_str();
    v_weiterlesen = false;
  }
  if (v_weiterlesen) {
    Hint(" Es gibt noch weitere Adressen.... ");
    customer.Order("SchreibeStack");
    // The end of the file ends the browse as a customer of another code does; else its last
    // customer would come again and again.
    const bool next = Kunden_Datei.ReadNext(customer).gefunden();
    if (!next || !taking::BrowseGoesOn()) {
      Hint(" Das ist die letzte Adresse.... ");
      customer.Order("LeseStack");
      taking::EndBrowse();
    }
    Call(read.take);
    return;
  }
  customer["ku_d_suchkode"].SetText(code().c_str());
  customer["ku_d_nummer"].SetInt(head[read.numberField].Int());
  Kunden_Datei.SetIndexName(v_kuindex.Get());
  const ReadResult found = Kunden_Datei.Read(customer);
  v_weiterlesen = false;
  if (!found.gefunden()) {
    Hint(" Es existiert keine Adresse unter diesem Suchbegriff.");
    taking::EndBrowse();
    read.notFound();
    return;
  }
  if (found.eindeutig()) {
    v_suchkode = "";
    Hint(" Dies ist einzige Adresse unter diesem Suchbegriff ");
  } else if (found.mehrdeutig()) {
    Hint(" Es gibt noch weitere Adressen.... ");
    Kunden_Datei.ReadNext(customer);
    v_weiterlesen = true;
  }
  Call(read.take);
  if (read.afterFirst != nullptr) read.afterFirst();
}

}  // namespace rovazad

namespace taking {

// By search code (v_kuindex "KU_D_SUCHKODE") or number; several customers whose search codes
// begin with the typed one are shown one per read, the last one stays when the browse ends.
void Read() {
  if (!v_weiterlesen) fa_kartei.fa_b_lesen.SetCaption("Kunden Lesen");
  rovazad::Focus("FA_B_Lesen");
  rovazad::StepThroughCustomers({"fa_d_suchkode", "fa_d_kundennummer", fa_ku_nacheinlesen, [] { Call(fa_ku_suchen); }});
}

// The list of the customers the field search's condition finds; the chosen one into the
// header. A customer gone meanwhile is not taken: the buffer holds another one.
void SearchList() {
  if (!kvlib::search::ShowCustomerList(Text(GetCharField("pr_alpha_lang1")))) return;
  if (!rovazad::ReadChosenCustomer()) return;
  Call(fa_ku_nacheinlesen);
  SetCharField("pr_alpha_lang1", "");
}

void FieldSearch() {
  v_suchdatei = "Kunden_Datei";
  kvsystem.Order("Lade GL_SQLFeldsuche");
  fa_kartei.SetEnabled(false);
  Call(gl_sqlfeldsuche);
  fa_kartei.SetEnabled(true);
  kvsystem.Order("Lösche GL_SQLFeldsuche");
  kvsystem.SetProperty("activeform", "FA_Kartei");
  if (Text(GetCharField("pr_alpha_lang1")).empty()) return;
  Call(ku_sql_suchliste);
  kvsystem.SetProperty("activeform", "FA_Kartei");
}

// The customer's contacts and data again after a stored document was read: the list (which
// holds the document's recipient first) gets the contacts and the fixed entries, the header's
// empty contact fields and accounts the customer's.
void AgainAfterRead() {
  const auto& list = fa_kartei.fa_cb_zuhaenden;
  SelectContacts();
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("nächster"))
    list.SetProperty("newitem", RowText("PA_D_ANSPRECHPARTNER").c_str());
  for (const char* entry : kFixedRecipients) list.SetProperty("newitem", entry);
  Call(ku_partner_daten_lesen);
  const int number = Head["fa_d_kundennummer"].Int();
  Customer["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  const auto row = [](const char* field) {
    Kunden_Datei.SetProperty("field", field);
    return Text(Kunden_Datei.Property("fieldtext"));
  };
  const auto rowNumber = [](const char* field) {
    Kunden_Datei.SetProperty("field", field);
    return Kunden_Datei.FloatProperty("fieldvalue");
  };
  if (static_cast<int>(rowNumber("KU_D_NUMMER")) != number) return;
  if (HeadText("fa_d_telefax").empty()) Head["fa_d_telefax"].SetText(row("KU_D_TELEFAX").c_str());
  if (HeadText("fa_d_email").empty()) Head["fa_d_email"].SetText(row("KU_D_EMAIL").c_str());
  if (Head["fa_d_fibukonto_kunde"].Int() == 0)
    Head["fa_d_fibukonto_kunde"].SetInt(static_cast<int>(rowNumber("KU_D_FIBUKONTO")));
  if (Head["fa_d_fibukonto0"].Int() == 0) Head["fa_d_fibukonto0"].SetInt(static_cast<int>(rowNumber("KU_D_FIBUKONTO0")));
  const std::string priceList = row("KU_D_PREISLISTE");
  Customer["ku_d_preisliste"].SetText(priceList.empty() ? "1" : priceList.c_str());
  Customer["ku_d_auftragsinfo"].SetText(row("KU_D_AUFTRAGSINFO").c_str());
  ShowOrderInfo();
  CardInFront();
}

// The customer in Kunden_Satz as the shipping address; without a shipping address of its own
// its main address with contact number 1 as recipient.
void IntoShipping() {
  Head["fa_d_versandnummer"].SetInt(Customer["ku_d_nummer"].Int());
  Head["fa_d_versandsuchkode"].SetText(Customer["ku_d_suchkode"].Text());
  for (const char* field : {"versandname", "versandabteilung", "versandzuhaenden", "versandstrasse", "versandplz",
                            "versandort"})
    Head[("fa_d_" + std::string(field)).c_str()].SetText(Customer[("ku_d_" + std::string(field)).c_str()].Text());
  if (HeadText("fa_d_versandname").empty()) {
    for (const auto& [from, to] : {std::pair{"ku_d_name", "fa_d_versandname"}, {"ku_d_abteilung", "fa_d_versandabteilung"},
                                   {"ku_d_strasse", "fa_d_versandstrasse"}, {"ku_d_plz", "fa_d_versandplz"},
                                   {"ku_d_ort", "fa_d_versandort"}})
      Head[to].SetText(Customer[from].Text());
    const std::string key = rovazad::Number(Head["fa_d_versandnummer"].Int()) + "/1Z";
    PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
    PartnER_Satz["pa_d_schluessel"].SetText(key.c_str());
    PartnER_DATEI.Order("FindePassenden Partner_Satz");
    PartnER_DATEI.SetProperty("field", "PA_D_SCHLUESSEL");
    if (Text(PartnER_DATEI.Property("fieldtext")) == key) {
      PartnER_DATEI.SetProperty("field", "PA_D_ANSPRECHPARTNER");
      Head["fa_d_versandzuhaenden"].SetText(PartnER_DATEI.Property("fieldtext"));
    }
  }
  ShowOrderInfo();
  CardInFront();
}

}  // namespace taking

KV_PROCEDURE(fa_ku_nacheinlesen) {
  taking::IntoHeader();
  return 0;
}

KV_PROCEDURE(fa_ku_suchen) {
  taking::Search();
  return 0;
}

KV_PROCEDURE(fa_ku_lesen) {
  taking::Read();
  return 0;
}

KV_PROCEDURE(fa_kusqlsuchen) {
  taking::FieldSearch();
  return 0;
}

KV_PROCEDURE(ku_sql_suchliste) {
  taking::SearchList();
  return 0;
}

KV_PROCEDURE(fa_sql_kundenlesen) {
  rovazad::ReadChosenCustomer();
  return 0;
}

KV_PROCEDURE(ku_partner_erneut_lesen) {
  taking::AgainAfterRead();
  return 0;
}

KV_PROCEDURE(fa_ku_versand_nacheinlesen) {
  taking::IntoShipping();
  return 0;
}

KV_PROCEDURE(ku_partner_daten_lesen) {
  taking::TakeChosenContact();
  return 0;
}

KV_ON(fa_kartei, fa_cb_zuhaenden, Verlassen) {
  Call(ku_partner_daten_lesen);
  return 0;
}
