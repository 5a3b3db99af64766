// A letter and a fax to a contact's private address: the mail-merge line of the contact's
// private data (the department and attention columns one blank, no customer number) in
// Brief.STD or FAX.STD of the local directory, the private fax number on the clipboard, and
// the word processor started on its template.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/ProtabRow.h"
#include "library/letters/MergeFile.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string ContactText(const char* field) { return kvlib::TextOf(PartnER_Satz[field].Text()); }

kvlib::letters::MergeRow PrivateAddress() {
  const std::string clerk = kvlib::TextOf(v_username.Get()) + ", " + kvlib::TextOf(v_usertelefon.Get());
  return {ContactText("pa_d_privatname"),    " ",
          " ",                               ContactText("pa_d_privatstrasse"),
          ContactText("pa_d_privatplz"),     ContactText("pa_d_privatort"),
          ContactText("pa_d_briefanrede"),   ContactText("pa_d_privatfax"),
          ContactText("pa_d_privattelefon"), kvlib::TextOf(v_systemdatum.Get()),
          "",                                clerk,
          kvlib::TextOf(v_useremail.Get()),  ContactText("pa_d_geburtstag_alpha"),
          kvlib::TextOf(FloatToStr(Kunden_Satz["ku_d_umsatz"].Float())),
          kunden::Text("ku_d_feld1"),        kunden::Text("ku_d_feld2")};
}

// Without a private name and place there is no private address to write to.
void PrivateLetter(const char* refusal, const char* dataFile, const char* templateName) {
  if (ContactText("pa_d_privatname").empty() && ContactText("pa_d_privatort").empty()) {
    kunden::Hint(refusal);
    return;
  }
  kvsystem.SetProperty("clipboard", PartnER_Satz["pa_d_privatfax"].Text());
  const std::string local = kvlib::TextOf(v_aliaslokal.Get());
  kvlib::letters::WriteMergeFile(local + dataFile, {PrivateAddress()});
  kvlib::letters::OpenInWordProcessor(local + templateName + kvlib::TextOf(v_dokumentext.Get()));
}

}  // namespace

KV_ON(ku_kartei, ku_b_partner_briefdruck, Klick) {
  PrivateLetter(" Keine Privat-Adresse vorhanden, Briefdruck abgebrochen....", "Brief.STD", "Brief.");
  return 0;
}

KV_ON(ku_kartei, ku_b_partner_faxdruck, Klick) {
  PrivateLetter(" Keine Privat-Adresse vorhanden, Telefaxdruck abgebrochen....", "FAX.STD", "FAX.");
  return 0;
}
