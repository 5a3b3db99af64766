// The plain address export Kunden.TXT and the parcel-service file GEPARD.TXT of the selected
// customers (blocked ones left out; GEPARD.TXT only with postcode and town), written anew in
// the local directory, one line per customer in the order of the selection.
#include <string>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/exports/ExportFile.h"
#include "library/exports/ExportRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace address_exports {

constexpr const char* kExportNotice = " Einen Moment bitte, erstelle Exportdatei der Kunden.... ";

template <class Line>
void Export(const char* caption, const char* condition, const char* file, Line line) {
  if (!kunden::SelectCustomers(caption, condition)) return;
  kunden::ShowNotice(kExportNotice);
  kvlib::exports::LineFile lines;
  kunden::ForEachSelected([&] { lines.Add(line()); });
  lines.Save(kunden::LocalFile(file));
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(ku_neuesblatt);
}

}  // namespace address_exports

KV_ON(ku_kartei, ku_ml_adressexport, Klick) {
  address_exports::Export("Selektion f\xFCr den Export von reinen Kundenadressen", "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')",
         "Kunden.TXT", [] {
           using kunden::Text;
           return kvlib::exports::PlainAddressLine({Text("ku_d_name"), Text("ku_d_abteilung"), kunden::FirstContactName(kunden::Number()),
                                             Text("ku_d_strasse"), Text("ku_d_plz"), Text("ku_d_ort")});
         });
  return 0;
}

KV_ON(ku_kartei, ku_ml_germanparcel, Klick) {
  address_exports::Export("Adress-Selektion f\xFCr GermanParcel Adressexport",
         "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_ORT <> '') and (KU_D_PLZ <> '')", "GEPARD.TXT", [] {
           using kunden::Text;
           return kvlib::exports::GepardLine({kunden::Number(), Text("ku_d_suchkode"), Text("ku_d_name"),
                                       Text("ku_d_abteilung"), Text("ku_d_strasse"), Text("ku_d_plz"),
                                       Text("ku_d_ort")});
         });
  return 0;
}
