// The card's parcel sticker to a contact person's private address and the customer address
// list over a selection of customers (the shared address-list model).
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/StickerRun.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace kunden {

// Reads whatever contact PartnER_Satz currently holds; no contact is loaded here, so the right one
// must be current before PrivateSticker runs.
std::string PrivateField(const char* field) { return kvlib::TextOf(PartnER_Satz[field].Text()); }

// The private street stands in the second line, the third and fourth stay empty.
void PrivateSticker() {
  const std::string name = PrivateField("pa_d_privatname");
  const std::string town = PrivateField("pa_d_privatort");
  // Either value alone is enough: a contact with only a town still gets a sticker, with an empty
  // first row. The check stands before BeginSticker, so a refusal leaves no sticker run begun.
  if (name.empty() && town.empty()) {
    Hint(" Keine Privat-Adresse vorhanden, Paketaufkleberdruck abgebrochen....");
    return;
  }
  kvlib::labels::BeginSticker();
  kvlib::labels::AskCount(1, false, true);
  // A sender not entered yet is the card's address.
  if (v_wahl3 && kvlib::TextOf(v_abs_name.Get()).empty()) {
    // Only the sender's name decides: when it is empty, street and town are overwritten too, even
    // if they hold text. The values are in place before AskForeignSender runs.
    v_abs_name = Text("ku_d_name").c_str();
    v_abs_strasse = Text("ku_d_strasse").c_str();
    v_abs_plz_ort = (Text("ku_d_plz") + " " + Text("ku_d_ort")).c_str();
  }
  kvlib::labels::AskForeignSender();
  kvlib::labels::WriteRows(
      {name, PrivateField("pa_d_privatstrasse"), "", "", PrivateField("pa_d_privatplz") + " " + town});
  kvlib::labels::FinishSticker();
}

}  // namespace kunden

KV_ON(ku_kartei, ku_b_partner_paketaufkleber, Klick) {
  kunden::PrivateSticker();
  return 0;
}

// Runs the shared selection, then loads the list model, binds its fields to the selected rows,
// sets the output and unloads the model again.
KV_PROCEDURE(ku_aliste) {
  SetProperty("caption", kvlib::GL_SQLSelektion, "Selektion f\xFCr Adressliste");
  // The selection takes its input from globals, so a value left by an earlier caller would still
  // apply if it were not cleared here.
  v_zusatzselekt = "";
  v_suchdatei = "Kunden_Datei";
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1, "KU_D_SUCHKODE");
  SetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  Call(gl_start_selektion);
  const std::string outcome = kvlib::TextOf(v_ergebniss.Get());
  // Leaving here is harmless because GL_AdressListe is not loaded yet; a return added further down
  // would skip its unloading.
  if (outcome == "ABBRUCH" || outcome == "LEER") return 0;
  kvsystem.Order("Lade GL_AdressListe");
  Call(gl_reset_adressliste);
  SetProperty("caption", kvlib::GL_AdressListe.aliste_t_kopf, "Kunden-Adressliste");
  SetProperty("datafilename", kvlib::GL_AdressListe.aliste_report, "SQL_Selektdatei");
  const std::pair<kv4::Component*, const char*> columns[] = {{kvlib::GL_AdressListe.aliste_nummer, "KU_D_NUMMER"},
                                                             {kvlib::GL_AdressListe.aliste_name, "KU_D_NAME"},
                                                             {kvlib::GL_AdressListe.aliste_strasse, "KU_D_STRASSE"},
                                                             {kvlib::GL_AdressListe.aliste_plz, "KU_D_PLZ"},
                                                             {kvlib::GL_AdressListe.aliste_ort, "KU_D_ORT"}};
  for (const auto& [field, name] : columns) {
    SetProperty("datafilename", field, "SQL_Selektdatei");
    SetProperty("datafield", field, name);
  }
  Call(gl_infoueberschrift);
  SetProperty("caption", kvlib::GL_AdressListe.td_infozeile, v_listeninhalt.Get());
  // Paired with "BedienelementeAnschalten" below; a return between the two would leave the
  // controls switched off.
  Kunden_Satz.Order("BedienelementeAbschalten");
  kv4::Component* report = kvlib::GL_AdressListe.aliste_report;
  // The dialog is the default; a printer name in v_druckkanal_listen turns it off and becomes the
  // report's device.
  SetBoolProperty("displayprintdialog", report, 1);
  const std::string printer = kvlib::TextOf(v_druckkanal_listen.Get());
  if (!printer.empty()) {
    SetBoolProperty("displayprintdialog", report, 0);
    SetProperty("device", report, printer.c_str());
  }
  // Set last, once data source, columns, dialog and device are settled, and before the model is
  // unloaded.
  SetProperty("state", report, v_drucker.Get());
  Kunden_Satz.Order("BedienelementeAnschalten");
  kvsystem.Order("L\xF6sche GL_AdressListe");
  Call(ku_neuesblatt);
  return 0;
}
