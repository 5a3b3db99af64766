// The card's own events: the new sheet, the next number and account, the VAT switch, the
// postcode, language and currency fields, the contact page of the register and the shared
// tools of the menu (calendar, screen print, notices, set-up, mail and web of the contact).
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/address/Address.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace address = kvlib::address;

namespace {

// Handles the clicks, double-clicks and field exits of the customer card, mostly by handing over
// to shared procedures. Values travel through global variables, so each must be set just before
// the call that reads it; here the text is loaded into V_Memo before the news window opens. The
// handlers for news, the logo advice and set-up bring the card to the front again afterwards.
// Field handlers write to Kunden_Satz, while the register handler builds the contact list from the
// typed number.
void ShowNews(const char* file) {
  V_Memo.Order(("LadeDatei " + kvlib::TextOf(v_alias.Get()) + file).c_str());
  Call(gl_memofensternews);
  kunden::CardToFront();
}

// The page is chosen between loading GL_Systemtabelle and starting its procedure, as the control
// has to be there first and the window should begin on that page. The model is removed again once
// the procedure returns.
void OpenSetUp(const char* page) {
  kvsystem.Order("Lade GL_Systemtabelle");
  kvlib::GL_Systemtabelle.syt_register1.SetProperty("activepage", page);
  Call(gl_systemtabelle_start);
  kvsystem.Order("Lösche GL_Systemtabelle");
  kunden::CardToFront();
}

// The address of the contact chosen as letter head, or the customer's own.
void ContactData() {
  // The letter head's text is the input of ku_partner_daten; callers then read the result from the
  // v_partner_ variables.
  v_alpha1 = ku_kartei.ku_cb_briefkopf.Text();
  Call(ku_partner_daten);
}

// Finds the next free customer or account number for the given kind and puts it in the named
// field, with a red hint during the search and a light blue one with the result.
void NextNumber(address::NumberKind kind, const char* field, const char* what) {
  kunden::HintColour("faRot");
  kunden::Hint(std::string(" Suche nächste fortlaufende ") + what + "....");
  // Lets pending messages run so that the red hint can be drawn before the search begins.
  kvsystem.Order("NachrichtenAbarbeiten");
  // Customer numbers follow settings position 2, accounts position 1: with "JN" the flag is on for
  // accounts and off for customer numbers.
  const int flag = kind == address::NumberKind::Number ? 2 : 1;
  const int next = address::NextFreeNumber(kunden::Profile(), kind, kunden::Flag(flag),
                                           address::InitialLetter(kunden::Text("ku_d_suchkode")));
  Kunden_Satz[field].SetInt(next);
  kunden::HintColour("faHellblau");
  kunden::Hint(std::string(" fortlaufende ") + what + " " + std::to_string(next) + " eingetragen....");
}

}  // namespace

KV_ON(ku_kartei, ku_b_leer, Klick) {
  Call(ku_neuesblatt);
  return 0;
}

KV_ON(ku_kartei, ku_ml_neuesblatt, Klick) {
  Call(ku_neuesblatt);
  return 0;
}

// Under automatic numbering the number comes from the counter when the customer is stored.
KV_ON(ku_kartei, ku_t_nummer, DoppelKlick) {
  if (kunden::AutomaticNumbering()) return 0;
  ku_kartei.SetProperty("activecontrol", "KU_D_NUMMER");
  NextNumber(address::NumberKind::Number, "ku_d_nummer", "Kundennummer");
  return 0;
}

// Unlike the customer number, the account is looked up under automatic numbering too.
KV_ON(ku_kartei, ku_d_fibukonto, DoppelKlick) {
  NextNumber(address::NumberKind::Account, "ku_d_fibukonto", "Fibukontonummer");
  return 0;
}

KV_ON(ku_kartei, ku_d_mwstjn, DoppelKlick) {
  Kunden_Satz["ku_d_mwstjn"].SetText(address::NextVatFlag(kunden::Text("ku_d_mwstjn")).c_str());
  return 0;
}

KV_ON(ku_kartei, ku_d_plz, Verlassen) {
  // A postcode equal to v_plzbisher ends here, so passing through the field without a change does
  // not start the postcode handling.
  if (kunden::Text("ku_d_plz") == kvlib::TextOf(v_plzbisher.Get())) return 0;
  const std::string message = address::PostcodeExit(kunden::Profile(), ku_kartei);
  // Without a message the hint line keeps its earlier text.
  if (!message.empty()) kunden::Hint(message);
  return 0;
}

KV_ON(ku_kartei, ku_cb_sprache, Verlassen) {
  // The record takes the language before ku_bedingungen is called, so the procedure finds the new
  // one there.
  Kunden_Satz["ku_d_sprache"].SetText(ku_kartei.ku_cb_sprache.Text());
  Call(ku_bedingungen);
  return 0;
}

KV_ON(ku_kartei, ku_cb_waehrung, Verlassen) {
  Kunden_Satz["ku_d_waehrung"].SetText(ku_kartei.ku_cb_waehrung.Text());
  return 0;
}

// The list of the number typed, even before the customer is read.
KV_ON(ku_kartei, ku_kartei_register1, Klick) {
  const bool contacts = SameText(ku_kartei.ku_kartei_register1.Property("activepage"), "Ansprechpartner");
  // The list is hidden first in every case: on other pages it stays so, on the contact page it
  // returns once the new query is set.
  ku_kartei.dbbrowser_partner.SetVisible(false);
  if (!contacts) {
    ku_kartei.ku_partner_buttonpanel.SetVisible(false);
    return 0;
  }
  sql::Statement select("Select * from PA_DATEI Where PA_D_INDEXSCHLUESSEL= ");
  // The contact key is the typed number with the profile's mark directly behind it, passed as one
  // value.
  select.Value(kvlib::TextOf(ku_kartei.ku_d_nummer.Property("edittext")) + kunden::Profile().mark)
      .Sql(" order by PA_D_PARTNERNR ASC");
  // The old query is closed before its database and statement are replaced.
  SQL_POSDATEI.SetBoolProperty("active", false);
  // Taken from the contact table, so that the query reads the same database.
  SQL_POSDATEI.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  SQL_POSDATEI.SetProperty("sqlselect", select.c_str());
  V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
  ku_kartei.dbbrowser_partner.SetVisible(true);
  ku_kartei.ku_partner_buttonpanel.SetVisible(true);
  return 0;
}

KV_ON(ku_kartei, ku_ml_bildschirmdruck, Klick) {
  KVPrint();
  return 0;
}

KV_ON(ku_kartei, ku_ml_kalender, Klick) {
  Call(gl_kalender);
  return 0;
}

KV_ON(ku_kartei, ku_ml_sysinfo, Klick) {
  kvlib::ShowLibraryModel("GL_Systeminfo", "gl_systeminfo");
  return 0;
}

KV_ON(ku_kartei, ku_ml_ueber, Klick) {
  kvlib::ShowLibraryModel("GL_UeberSystem", "gl_uebersystem");
  return 0;
}

KV_ON(ku_kartei, ku_ml_werkzeuge_rechner, Klick) {
  KVStart("CALC.EXE");
  return 0;
}

KV_ON(ku_kartei, ku_ml_winword, Klick) {
  KVStart(v_winwordpfad.Get());
  return 0;
}

KV_ON(ku_kartei, ku_ml_news, Klick) {
  ShowNews("KU-NEWS.DCS");
  return 0;
}

KV_ON(ku_kartei, ku_ml_news2, Klick) {
  ShowNews("KU-NEWS2.DCS");
  return 0;
}

KV_ON(ku_kartei, ku_b_logoinfo, Klick) {
  kvlib::ShowPictureAdvice("Kundenlogo");
  kunden::CardToFront();
  return 0;
}

KV_ON(ku_kartei, ku_ml_drucker_einr, Klick) {
  OpenSetUp("Drucker");
  return 0;
}

KV_ON(ku_kartei, ku_ml_etiketten_einr, Klick) {
  OpenSetUp("Adressetikett");
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber_einr, Klick) {
  OpenSetUp("Aufkleber");
  return 0;
}

KV_ON(ku_kartei, ku_ml_email, Klick) {
  ContactData();
  // v_alpha1 serves twice: ContactData used it for the letter head, now it carries the mail
  // address to gl_start_email. Setting it earlier would lose the address.
  v_alpha1 = v_partner_email.Get();
  Call(gl_start_email);
  return 0;
}

KV_ON(ku_kartei, ku_ml_internet, Klick) {
  ContactData();
  // As with the mail, the homepage may replace the letter head in v_alpha1 only after ContactData
  // has run.
  v_alpha1 = v_partner_homepage.Get();
  Call(gl_start_internet);
  return 0;
}
