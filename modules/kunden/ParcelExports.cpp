// The consignee exports of the customer card for the parcel-service programs (DELISprint,
// Heidler, BEG, UPS WorldShip): the selected customers with town and postcode that are not
// blocked, one line each, in the shared data directory; then, but for UPS, the message and the
// save dialog that copy the file where the shipping program reads it.
#include <string>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/exports/ExportFile.h"
#include "library/exports/ParcelRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace parcel_exports {

constexpr const char* kShippable =
    "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_ORT <> '') and (KU_D_PLZ <> '')";

struct ParcelExport {
  const char* caption;
  const char* notice;
  const char* file;
  std::string (*line)(const kvlib::exports::ParcelCustomer&);
  const char* handOver;  // none for UPS
  const char* target;    // the proposed copy; a name alone is in the shared directory
};

// The selected row's columns, read where the walk stands.
kvlib::exports::ParcelCustomer Customer() {
  using kunden::SelectedText;
  return {kunden::SelectedNumber(),   SelectedText("KU_D_NAME"), SelectedText("KU_D_ABTEILUNG"),
          SelectedText("KU_D_STRASSE"), SelectedText("KU_D_PLZ"),  SelectedText("KU_D_ORT"),
          SelectedText("KU_D_TELEFON"), SelectedText("KU_D_TELEFAX"), SelectedText("KU_D_EMAIL")};
}

std::string Shared(const char* name) { return kvlib::TextOf(v_alias.Get()) + name; }

// The save dialog's target gets a copy; a cancel leaves the file where it was written.
void HandOver(const ParcelExport& e) {
  kvlib::Haupt_Dialog1.SetCaption(e.handOver);
  Call(gl_okmeldung);
  const std::string proposed = std::string(e.target).find('\\') == std::string::npos ? Shared(e.target) : e.target;
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "SpeichernUnterDialog");
  kvlib::Haupt_Dialog1.SetProperty("dialogfilename", proposed.c_str());
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  if (SameText(kvlib::Haupt_Dialog1.Property("messagereturn"), "daOK")) {
    v_alpha1 = kvlib::Haupt_Dialog1.Property("dialogfilename");
    kvlib::DateiManager.SetProperty("filespec", Shared(e.file).c_str());
    kvlib::DateiManager.SetProperty("copyname", v_alpha1.Get());
  }
  v_alpha1 = "";
  kvlib::Haupt_Dialog1.SetProperty("dialogfilename", "");
}

void Export(const ParcelExport& e) {
  if (!kunden::SelectCustomers(e.caption, kShippable)) return;
  kunden::ShowNotice(e.notice);
  kvlib::exports::LineFile lines;
  kunden::ForEachSelectedRow([&] { lines.Add(e.line(Customer())); });
  lines.Save(Shared(e.file));
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (e.handOver != nullptr) HandOver(e);
  Call(ku_neuesblatt);
}

constexpr const char* kDpdNotice = " Einen Moment bitte, erstelle DPD-Exportdatei.... ";

const ParcelExport kDelisprint{
    "Adress-Selektion f\xFCr DPD-Adressexport (DELISprint-Paketsoftware)", kDpdNotice, "DPD-DELI.TXT",
    kvlib::exports::DelisprintLine,
    "Die Kundenadressen sind exportiert worden, Sie k\xF6nnen nun das Zielverzeichniss f\xFCr die Exportdatei angeben, "
    "welche immer als Textdatei mit Semikolon (;) als Trenner gespeichert wird.",
    "Kunden.TXT"};
const ParcelExport kHeidler{
    "Adress-Selektion f\xFCr DPD-Adressexport (Heidler-Paketsoftware)",
    " Einen Moment bitte, erstelle Heidler-Exportdatei.... ", "TOV-KUNDEN.TXT", kvlib::exports::HeidlerLine,
    "Die Kundenadressen sind exportiert worden, Sie k\xF6nnen nun das Zielverzeichniss f\xFCr die Exportdatei angeben. "
    "\xDC" "blicherweise ist dies das Datenverzeichniss der HEIDLER-Paketsofware, z.B. C:\\PROGRAMME\\HVS32\\. Der "
    "Dateiname ist TOV-KUNDEN.TXT !",
    "C:\\PROGRAMME\\HVS32\\TOV-KUNDEN.TXT"};
const ParcelExport kBeg{
    "Adress-Selektion f\xFCr DPD-Adressexport (BEG-Paketsoftware)", kDpdNotice, "DPD-BEG.TXT", kvlib::exports::BegLine,
    "Die Kundenadressen sind exportiert worden, Sie k\xF6nnen nun das Zielverzeichniss f\xFCr die Exportdatei angeben. "
    "\xDC" "blicherweise ist dies das Datenverzeichniss der BEG-Paketsofware, z.B. C:\\Paket\\Daten. Der Dateiname ist "
    "immer KUNDEN.TXT !",
    "Kunden.TXT"};
const ParcelExport kUps{"Adress-Selektion f\xFCr UPS OnLine WorldShip Adressexport",
                        " Einen Moment bitte, erstelle UPS-Exportdatei.... ", "UPS-EMPF.TXT", kvlib::exports::UpsLine,
                        nullptr, nullptr};

}  // namespace parcel_exports

KV_ON(ku_kartei, ku_ml_dpd_delisprint, Klick) {
  parcel_exports::Export(parcel_exports::kDelisprint);
  return 0;
}

KV_ON(ku_kartei, ku_ml_dpd_heidler, Klick) {
  parcel_exports::Export(parcel_exports::kHeidler);
  return 0;
}

KV_ON(ku_kartei, ku_ml_dpd, Klick) {
  parcel_exports::Export(parcel_exports::kBeg);
  return 0;
}

KV_ON(ku_kartei, ku_ml_ups_adressexport, Klick) {
  parcel_exports::Export(parcel_exports::kUps);
  return 0;
}
