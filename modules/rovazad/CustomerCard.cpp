// The order card's customer, contact and shipping-address handlers: the customer fields set
// the read button to customers, the search by characters, the shipping address read by number
// or search code (stepping through customers alike), by the search dialog or from a contact's
// private address, the postcode lookup, the customer's information, the telephone and the
// order reference.
#include <charconv>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

// A namespace of its own: the program's sources are compiled as one unit.
namespace customercard {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* name) { return Text(Head[name].Text()); }

void ReadButtonForCustomers(const char* index) {
  const auto& c = fa_kartei;
  c.fa_b_lesen.SetBoolProperty("default", true);
  v_f1lesen = "KUNDEN";
  c.fa_b_lesen.SetCaption("Kunden Lesen");
  c.fa_ml_lesen.SetCaption("Kunden öffnen / lesen");
  c.fa_b_suchen.SetCaption("Suchliste Kunden");
  c.fa_ml_suchliste.SetCaption("Kunden suchen");
  v_kuindex = index;
}

void ShippingReadDefault(bool on) { fa_kartei.fa_b_versandadresselesen.SetBoolProperty("default", on); }

// The customers found by the search characters; the chosen one read and taken by take. One
// gone meanwhile is not taken.
void SearchByCharacters(kv4::Procedure take) {
  fa_kartei.SetEnabled(false);
  Call(gl_suche_kunden);
  fa_kartei.SetEnabled(true);
  if (v_auswahl && rovazad::ReadChosenCustomer()) Call(take);
}

// The search dialog over the customers by search code; a customer marked as deleted is not
// taken as the shipping address.
void ShippingSearchDialog() {
  if (!rovazad::CustomerFromSearchDialog("KU_D_SUCHKODE")) return;
  if (Text(Kunden_Satz["ku_d_gesperrt"].Text()) != "J") {
    Call(fa_ku_versand_nacheinlesen);
    return;
  }
  rovazad::TellBlockedCustomer();
  Kunden_Satz.Order("löscheFeldinhalte");
}

void ReadShipping() {
  rovazad::Focus("FA_B_VersandadresseLesen");
  rovazad::Focus("FA_B_Lesen");
  rovazad::StepThroughCustomers({"fa_d_versandsuchkode", "fa_d_versandnummer", fa_ku_versand_nacheinlesen,
                                 ShippingSearchDialog, [] { rovazad::Focus("FA_D_VERSANDNAME"); }});
}

// The whole number a field shows; 0 for anything else.
int WholeNumber(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return 0;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  const auto [at, error] = std::from_chars(first, last, value);
  return error == std::errc() && at == last ? value : 0;
}

// A contact's private address as the shipping address, chosen from the contacts of the
// document's customer that have a private name.
void PrivateAddress() {
  const int customer = WholeNumber(Text(fa_kartei.fa_d_kundennummer.Property("edittext")));
  Head["fa_d_kundennummer"].SetInt(customer);
  if (customer == 0) {
    rovazad::Hint(" Keinen Kunden angegeben.....");
    return;
  }
  kvlib::GL_SQLSuche.SetCaption("Privatadresse eines Ansprechpartners als Versandadresse aus Kundendatei suchen");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  v_breite = 634;
  V_SBFMemo.Order("leeren");
  for (const char* column : {"PA_D_PARTNERNR;'Nr.';'';'';4", "PA_D_ANSPRECHPARTNER;'Ansprechpartner';'';'';27",
                             "PA_D_PRIVATPLZ;'Privat-PLZ';'';'';8", "PA_D_PRIVATORT;'Privat-Ort';'';'';25",
                             "PA_D_FUNKTION;'Funktion';'';'';25"})
    V_SBFMemo.SetProperty("newitem", column);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  sql::Statement select(
      "Select PA_D_PARTNERNR, PA_D_ANSPRECHPARTNER, PA_D_PRIVATNAME, PA_D_PRIVATPLZ, PA_D_PRIVATORT, PA_D_SCHLUESSEL, "
      "PA_D_FUNKTION, PA_D_PARTNEREMAIL  from PA_DATEI where PA_D_INDEXSCHLUESSEL = ");
  select.Value(rovazad::Number(customer) + "KU").Sql(" and PA_D_PRIVATNAME <> ''");
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", select.c_str());
  Call(gl_sqlsuche_start);
  if (!v_auswahl) return;
  SQL_Datei.SetProperty("field", "PA_D_SCHLUESSEL");
  const std::string key = Text(SQL_Datei.Property("fieldtext"));
  PartnER_Satz["pa_d_schluessel"].SetText(key.c_str());
  PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
  PartnER_DATEI.Order("FindePassenden Partner_Satz");
  PartnER_DATEI.SetProperty("field", "PA_D_SCHLUESSEL");
  if (Text(PartnER_DATEI.Property("fieldtext")) != key) return;
  PartnER_DATEI.Order("Lesein Partner_Satz");
  const Record& contact = PartnER_Satz;
  Head["fa_d_versandname"].SetText(contact["pa_d_privatname"].Text());
  Head["fa_d_versandabteilung"].SetText("");
  Head["fa_d_versandzuhaenden"].SetText("");
  Head["fa_d_versandstrasse"].SetText(contact["pa_d_privatstrasse"].Text());
  Head["fa_d_versandplz"].SetText(contact["pa_d_privatplz"].Text());
  Head["fa_d_versandort"].SetText(contact["pa_d_privatort"].Text());
  // Settings letter 60: the contact's e-mail and fax go with the address, a private fax first.
  if (!rovazad::Letter(60)) return;
  Head["fa_d_email"].SetText(contact["pa_d_partneremail"].Text());
  Head["fa_d_telefax"].SetText(contact["pa_d_partnerfax"].Text());
  if (!Text(contact["pa_d_privatfax"].Text()).empty()) Head["fa_d_telefax"].SetText(contact["pa_d_privatfax"].Text());
}

// The places of a postcode; a town already entered is never overwritten.
void PostcodeLookup(const char* postcodeField, const char* townField) {
  SetCharField("plz_postleitzahl", Head[postcodeField].Text());
  fa_kartei.SetEnabled(false);
  Call(gl_plz_lesen);
  fa_kartei.SetEnabled(true);
  const std::string notice = Text(v_universal_alpha.Get());
  if (!notice.empty()) rovazad::Hint(notice);
  const std::string town = Text(GetCharField("plz_ort"));
  if (!town.empty() && HeadText(townField).empty()) Head[townField].SetText(town.c_str());
}

// The telephone of the chosen contact, else the customer's; dial calls the dialler with it.
void Telephone(bool dial) {
  const int customer = Head["fa_d_kundennummer"].Int();
  if (customer == 0) return;
  const std::string name = Text(fa_kartei.fa_cb_zuhaenden.Text());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  sql::Statement select("Select PA_D_PARTNERTELEFON from PA_DATEI where PA_D_INDEXSCHLUESSEL = ");
  select.Value(rovazad::Number(customer) + "KU").Sql(" and PA_D_ANSPRECHPARTNER = ").Value(name);
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  SQL_Datei.Order("erster");
  std::string number;
  if (!SQL_Datei.BoolProperty("eof")) {
    SQL_Datei.SetProperty("field", "PA_D_PARTNERTELEFON");
    number = Text(SQL_Datei.Property("fieldtext"));
  }
  std::string hint;
  if (!number.empty()) {
    hint = " Telefonnummer des Ansprechpartners > " + name + " < ist   " + number;
  } else {
    Kunden_Satz["ku_d_nummer"].SetInt(customer);
    Kunden_Datei.SetIndexName("KU_D_NUMMER");
    Kunden_Datei.Order("FindePassenden Kunden_Satz");
    Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
    // The nearest customer is another one's telephone.
    if (static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) == customer) {
      Kunden_Datei.SetProperty("field", "KU_D_TELEFON");
      number = Text(Kunden_Datei.Property("fieldtext"));
    }
    if (!number.empty()) hint = " Telefonnummer des Kunden ist   " + number;
  }
  if (number.empty()) {
    rovazad::Hint(" Keine Telefonnummer der Firma und des Partners gefunden !!!!");
    return;
  }
  rovazad::Hint(hint);
  if (!dial) return;
  v_zahltext = number.c_str();
  Call(gl_start_tapi);
}

// The order reference typed or chosen; a new text joins the list.
void OrderReference() {
  const auto& list = fa_kartei.fa_cb_auftragvom;
  const std::string text = Text(list.Text());
  Head["fa_d_auftragvom"].SetText(text.c_str());
  list.SetProperty("item", text.c_str());
  if (!text.empty() && list.IntProperty("itemindex") == -1) {
    list.SetProperty("newitem", text.c_str());
    list.SetProperty("item", text.c_str());
  }
}

}  // namespace customercard

KV_ON(fa_kartei, fa_d_kundennummer, Hineingehen) {
  customercard::ReadButtonForCustomers("KU_D_NUMMER");
  return 0;
}

KV_ON(fa_kartei, fa_d_suchkode, Hineingehen) {
  customercard::ReadButtonForCustomers("KU_D_SUCHKODE");
  return 0;
}

KV_ON(fa_kartei, fa_d_kundennummer, Verlassen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", false);
  return 0;
}

KV_ON(fa_kartei, fa_d_suchkode, Verlassen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", false);
  return 0;
}

KV_ON(fa_kartei, fa_d_versandnummer, Hineingehen) {
  customercard::ShippingReadDefault(true);
  v_kuindex = "KU_D_NUMMER";
  v_weiterlesen = false;
  return 0;
}

KV_ON(fa_kartei, fa_d_versandsuchkode, Hineingehen) {
  customercard::ShippingReadDefault(true);
  v_kuindex = "KU_D_SUCHKODE";
  return 0;
}

KV_ON(fa_kartei, fa_d_versandnummer, Verlassen) {
  customercard::ShippingReadDefault(false);
  return 0;
}

KV_ON(fa_kartei, fa_d_versandsuchkode, Verlassen) {
  customercard::ShippingReadDefault(false);
  return 0;
}

KV_ON(fa_kartei, fa_b_sqlsuche, Klick) {
  customercard::SearchByCharacters(fa_ku_nacheinlesen);
  return 0;
}

KV_ON(fa_kartei, fa_b_sqlsuche_versand, Klick) {
  customercard::SearchByCharacters(fa_ku_versand_nacheinlesen);
  return 0;
}

KV_ON(fa_kartei, fa_b_versandadresse_suchen, Klick) {
  customercard::ShippingSearchDialog();
  return 0;
}

KV_ON(fa_kartei, fa_b_versandadresselesen, Klick) {
  customercard::ReadShipping();
  return 0;
}

// Number and search code stay.
KV_ON(fa_kartei, fa_b_versandadresseloeschen, Klick) {
  for (const char* field : {"fa_d_versandname", "fa_d_versandabteilung", "fa_d_versandzuhaenden", "fa_d_versandstrasse",
                            "fa_d_versandplz", "fa_d_versandort"})
    customercard::Head[field].SetText("");
  return 0;
}

KV_ON(fa_kartei, fa_b_privat_versand, Klick) {
  customercard::PrivateAddress();
  return 0;
}

KV_ON(fa_kartei, fa_d_plz, Verlassen) {
  customercard::PostcodeLookup("fa_d_plz", "fa_d_ort");
  return 0;
}

KV_ON(fa_kartei, fa_d_versandplz, Verlassen) {
  customercard::PostcodeLookup("fa_d_versandplz", "fa_d_versandort");
  return 0;
}

KV_ON(fa_kartei, fa_b_kundeninfo, Klick) {
  Kunden_Satz["ku_d_nummer"].SetInt(customercard::Head["fa_d_kundennummer"].Int());
  if (Kunden_Satz["ku_d_nummer"].Int() == 0) return 0;
  kvsystem.Order("Lade GL_KU_info");
  kvlib::GL_KU_Info.Order("ExklusivAnzeigen");
  kvsystem.Order("Lösche GL_KU_info");
  kvsystem.SetProperty("activeform", "FA_Kartei");
  return 0;
}

KV_ON(fa_kartei, fa_b_telefon, Klick) {
  customercard::Telephone(false);
  return 0;
}

KV_ON(fa_kartei, fa_b_telefon_dial, Klick) {
  customercard::Telephone(true);
  return 0;
}

// The choice counts when the focus leaves the list.
KV_ON(fa_kartei, fa_cb_zuhaenden, Klick) { return 0; }

KV_ON(fa_kartei, fa_cb_auftragvom, Klick) {
  customercard::OrderReference();
  return 0;
}

KV_ON(fa_kartei, fa_cb_auftragvom, Verlassen) {
  customercard::OrderReference();
  return 0;
}
