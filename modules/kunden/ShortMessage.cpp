// The card's short message: the customer's address packed into the short-message form's
// block, the contact's fax and e-mail, the salutation and the customer number in the
// customer's language, then the shared library's editor, print, fax or e-mail.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/labels/ReportControls.h"
#include "library/letters/ShortMessage.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// "Ihre Kundennummer: " and its forms for the three foreign languages.
std::string NumberLine() {
  const std::string language = kunden::Text("ku_d_sprache");
  const char* lead = "Ihre Kundennummer: ";
  if (language == "Englisch") lead = "Client code: ";
  else if (language == "Franz\xF6sisch") lead = "Votre code client: ";
  else if (language == "Niederlande") lead = "Klantnummer: ";
  return lead + kunden::NumberText();
}

void ShortMessage() {
  if (kunden::Empty("ku_d_name") && kunden::Empty("ku_d_ort")) {
    kunden::Hint(" Keine Adresse angezeigt, Kurznachrichtendruck abgebrochen....");
    return;
  }
  v_alpha1 = ku_kartei.ku_cb_briefkopf.Text();
  Call(ku_partner_daten);
  kvlib::letters::SendShortMessage({kvlib::TextOf(v_partner_telefax.Get()), kvlib::TextOf(v_partner_email.Get()),
                                    kvlib::TextOf(ku_kartei.ku_cb_brieftext.Text()), NumberLine()},
                                   ku_adresse_strasse);
}

}  // namespace

KV_PROCEDURE(ku_kurzbrief) {
  ShortMessage();
  return 0;
}

KV_PROCEDURE(ku_adresse_strasse) {
  using kunden::Text;
  kvlib::labels::ShowPackedBlock("ta_", {Text("ku_d_name"), Text("ku_d_abteilung"),
                                         kvlib::TextOf(ku_kartei.ku_cb_briefkopf.Text()), Text("ku_d_strasse"),
                                         Text("ku_d_plz") + " " + Text("ku_d_ort")});
  return 0;
}

KV_ON(ku_kartei, ku_b_kurznachricht, Klick) {
  Call(ku_kurzbrief);
  return 0;
}

KV_ON(ku_kartei, ku_ml_kndruck, Klick) {
  Call(ku_kurzbrief);
  return 0;
}
