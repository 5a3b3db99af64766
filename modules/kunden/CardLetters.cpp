// The card's letter and fax through the word processor, to the card address (with the contact
// of the letter head) or to the dispatch address: one mail-merge line in Brief.STD or FAX.STD
// of the local directory, the fax number on the clipboard, the word processor started on the
// user's template. The line's columns for serial runs are built here too (MergeColumns).
#include <string>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/letters/LetterRules.h"
#include "library/letters/MergeFile.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kunden {

std::string LocalFile(const std::string& name) { return kvlib::TextOf(v_aliaslokal.Get()) + name; }

bool NoAddress(const char* name, const char* town, const char* refusal) {
  if (!Empty(name) || !Empty(town)) return false;
  Hint(refusal);
  return true;
}

kvlib::letters::MergeRow CustomerColumns() {
  const std::string clerk = kvlib::TextOf(v_username.Get()) + ", " + kvlib::TextOf(v_usertelefon.Get());
  return {Text("ku_d_name"),
          Text("ku_d_abteilung"),
          "",
          Text("ku_d_strasse"),
          Text("ku_d_plz"),
          Text("ku_d_ort"),
          "",
          "",
          "",
          kvlib::TextOf(v_systemdatum.Get()),
          kvlib::letters::CustomerNumberText(Text("ku_d_sprache"), Number()),
          clerk,
          kvlib::TextOf(v_useremail.Get()),
          "",
          kvlib::TextOf(FloatToStr(Kunden_Satz["ku_d_umsatz"].Float())),
          Text("ku_d_feld1"),
          Text("ku_d_feld2")};
}

kvlib::letters::MergeRow WithContact(kvlib::letters::MergeRow row, const MergeContact& contact) {
  row[2] = contact.name;
  row[6] = contact.salutation;
  row[7] = contact.fax;
  row[8] = contact.phone;
  row[13] = contact.birthday;
  return row;
}

kvlib::letters::MergeRow MergeColumns(const MergeContact& contact) { return WithContact(CustomerColumns(), contact); }

void StartLetter(Writing kind, const std::vector<kvlib::letters::MergeRow>& rows) {
  const bool fax = kind == Writing::Fax;
  kvlib::letters::WriteMergeFile(LocalFile(fax ? "FAX.STD" : "Brief.STD"), rows);
  kvlib::letters::OpenInWordProcessor(LocalFile(fax ? "FAX." : "Brief.") + kvlib::TextOf(v_dokumentext.Get()));
}

}  // namespace kunden

namespace card_letters {

using kunden::Writing;

const char* Refusal(Writing kind) {
  return kind == Writing::Fax ? " Keine Adresse angezeigt, Telefaxdruck abgebrochen...."
                              : " Keine Adresse angezeigt, Briefdruck abgebrochen....";
}

// The contact of the letter head, its fax, phone and birthday as ku_partner_daten finds them.
void CardAddressLetter(Writing kind) {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", Refusal(kind))) return;
  const std::string head = kvlib::TextOf(ku_kartei.ku_cb_briefkopf.Text());
  v_alpha1 = head.c_str();
  Call(ku_partner_daten);
  kvsystem.SetProperty("clipboard", v_partner_telefax.Get());
  const kunden::MergeContact contact{head, kvlib::TextOf(ku_kartei.ku_cb_brieftext.Text()),
                                     kvlib::TextOf(v_partner_telefax.Get()), kvlib::TextOf(v_partner_telefon.Get()),
                                     kvlib::TextOf(PartnER_Satz["pa_d_geburtstag_alpha"].Text())};
  kunden::StartLetter(kind, {kunden::MergeColumns(contact)});
}

void DispatchAddressLetter(Writing kind) {
  if (kunden::NoAddress("ku_d_versandname", "ku_d_versandort", Refusal(kind))) return;
  kvsystem.SetProperty("clipboard", Kunden_Satz["ku_d_telefax"].Text());
  kvlib::letters::MergeRow row = kunden::MergeColumns({kunden::Text("ku_d_versandzuhaenden"), kunden::kNeutralSalutation, "", "", ""});
  row[0] = kunden::Text("ku_d_versandname");
  row[1] = kunden::Text("ku_d_versandabteilung");
  row[3] = kunden::Text("ku_d_versandstrasse");
  row[4] = kunden::Text("ku_d_versandplz");
  row[5] = kunden::Text("ku_d_versandort");
  kunden::StartLetter(kind, {row});
}

}  // namespace card_letters

KV_ON(ku_kartei, ku_b_brief, Klick) {
  card_letters::CardAddressLetter(card_letters::Writing::Letter);
  return 0;
}

KV_ON(ku_kartei, ku_b_faxdruck, Klick) {
  card_letters::CardAddressLetter(card_letters::Writing::Fax);
  return 0;
}

KV_ON(ku_kartei, ku_b_versandbriefdruck, Klick) {
  card_letters::DispatchAddressLetter(card_letters::Writing::Letter);
  return 0;
}

KV_ON(ku_kartei, ku_b_versandfaxdruck, Klick) {
  card_letters::DispatchAddressLetter(card_letters::Writing::Fax);
  return 0;
}
