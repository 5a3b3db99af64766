// The card filled from the record once it holds a customer: the last-customer mark, the
// contact persons (a neutral one made when there is none), the check boxes, the combo boxes
// with the record's values, the picture and the order info shown in the memo window.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Speaks for whatever SQL_POSDATEI was last opened on, so ask it directly after
// ku_partner_neuesblatt, before another query uses that file.
bool ContactsShown() { return !SQL_POSDATEI.BoolProperty("eof"); }

// The neutral contact 1, unless a workstation made it meanwhile: that one is taken.
void AddNeutralContact() {
  const int number = kunden::Number();
  const std::string key = kvlib::address::ContactKey(number, 1);
  sql::Statement select("Select PA_D_SCHLUESSEL from PA_DATEI Where PA_D_SCHLUESSEL = ");
  // The search goes by the full key of contact 1, the same text that is written below, so a row
  // found here is the very one that would be added.
  select.Value(key);
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  // End of file straight after the select means no row came back. It has to be read before the
  // file is closed again.
  const bool taken = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  if (!taken) {
    kunden::Hint("Kein Ansprechpartner vorhanden, wurde neutral ergänzt...");
    // The three key fields must agree: the owner key from the customer number and the profile's
    // mark, the contact number 1, and the key built from both numbers above.
    PartnER_Satz["pa_d_indexschluessel"].SetText(kvlib::address::OwnerKey(number, kunden::Profile().mark).c_str());
    PartnER_Satz["pa_d_partnernr"].SetInt(1);
    PartnER_Satz["pa_d_schluessel"].SetText(key.c_str());
    PartnER_Satz["pa_d_briefanrede"].SetText(kunden::kNeutralSalutation);
    PartnER_DATEI.SetIndexName("PA_D_SCHLUESSEL");
    PartnER_DATEI.Order("SchreibeNeuAus Partner_SAtz");
  }
  // Runs in both cases, so the sheet is built again with the contact, whether it was added here or
  // found.
  Call(ku_partner_neuesblatt);
}

void ShowChecks() {
  // Anything but "J", an empty field included, clears the box, so no tick stays behind from the
  // customer shown before.
  ku_kartei.ku_ch_gesperrt.SetBoolProperty("checked", SameText(Kunden_Satz["ku_d_gesperrt"].Text(), "J"));
  ku_kartei.ku_ch_markiert.SetBoolProperty("checked", SameText(Kunden_Satz["ku_d_markiert"].Text(), "J"));
  // An empty date empties the caption as well, otherwise the last customer's date would remain.
  const std::string contact = kunden::Text("ku_d_letzter_kontakt");
  ku_kartei.ku_t_lkontakt.SetCaption(contact.empty() ? "" : ("ltz. Kontakt: " + contact).c_str());
}

void ShowPicture() {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Einen Moment, Kundenlogo wird eingelesen.... ");
  Call(gl_na_fenster_zeigen);
  // The old picture goes first, because a customer without a picture file loads nothing in its
  // place.
  Call(ku_loeschebild);
  const std::string file = kunden::PictureFile();
  if (kvlib::FileExists(file)) {
    ku_kartei.kunden_grafik.Order(("LadeDatei " + file).c_str());
    Kassen_Satz["ka_d_belegtyp"].SetText("J");
  }
  Call(bild_einpassen);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

void ShowOrderInfo() {
  // Without order info no window opens and the card is never disabled.
  if (ku_kartei.ku_d_auftragsinfo.IntProperty("itemcount") == 0) return;
  V_Memo.Order("LeseAus Memotext von KU_D_AUFTRAGSINFO");
  // The card takes no input while the memo window is up. Each path from here on must enable it
  // again.
  ku_kartei.SetEnabled(false);
  Call(gl_memofenstertest);
  ku_kartei.SetEnabled(true);
}

}  // namespace

// Expects the customer already in Kunden_Satz and reads no customer itself: whoever moves to
// another one fills the buffer first and then calls this, as ReadChosenCustomer does.
KV_PROCEDURE(ku_nacheinlesen) {
  const int number = kunden::Number();
  kvlib::GL_NA_Fenster.TV_LTZ_Kunde.SetCaption(std::to_string(number).c_str());
  v_datensatzkontrolle = number;
  v_navigatorzahl = number;
  // The postcode as the record brought it, kept before anything is edited on the card.
  v_plzbisher = Kunden_Satz["ku_d_plz"].Text();
  Call(ku_partner_neuesblatt);
  // Must stand between the two calls: it judges the rows of the first, and the list read next
  // should already contain the added contact.
  if (!ContactsShown()) AddNeutralContact();
  Call(ku_partnerliste_einlesen);
  ShowChecks();
  Call(ku_bedingungen);
  kunden::ShowInCombo(ku_kartei.ku_cb_zahlungsbedingungen, "ku_d_zahlungsbedingungen", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_versandbedingungen, "ku_d_versandbedingungen", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_branche, "ku_d_branche", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_sprache, "ku_d_sprache", false);
  kunden::ShowInCombo(ku_kartei.ku_cb_waehrung, "ku_d_waehrung", false);
  // Only the buffer gets the default; nothing is written to the file here.
  if (kunden::Empty("ku_d_homepage"))
    Kunden_Satz["ku_d_homepage"].SetText(std::string(kvlib::address::kEmptyHomepage).c_str());
  ShowPicture();
  ku_kartei.ku_lb_umsatz.SetIntProperty("height", 24);
  ku_kartei.ku_lb_umsatz.SetVisible(false);
  kunden::ShowInCombo(ku_kartei.ku_cb_rechtsform, "ku_d_rechtsform", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_entwicklung, "ku_d_entwicklung", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_zahlungsweise, "ku_d_zahlungsweise", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_auftragslage, "ku_d_auftragslage", true);
  kunden::ShowInCombo(ku_kartei.ku_cb_kreditfrage, "ku_d_kreditfrage", true);
  ShowOrderInfo();
  // Comes after the memo window, so that the card is the active form again before the focus is
  // set.
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  // The number of info lines at the time the customer was shown.
  v_zahl4 = ku_kartei.ku_d_info.IntProperty("itemcount");
  // The focus is moved only while the address page is the open one; on other pages it stays where
  // it is.
  if (SameText(ku_kartei.ku_kartei_register1.Property("activepage"), "Kundenadresse"))
    ku_kartei.SetProperty("activecontrol", "KU_D_SUCHKODE");
  return 0;
}
