// Deleting a stored document from the card: the right of program part 120, the document
// chosen in the search dialog and confirmed, its stock issues reversed as a cancellation's
// save reverses them, then its header and positions removed together, and a fresh sheet, so
// the card never shows a number that no longer exists.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/document/Reading.h"
#include "library/document/StoredHeader.h"
#include "library/stock/DocumentBooking.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace deletion {

// The search dialog over the documents by number; the chosen one's number, 0 when cancelled.
long long Chosen() {
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Haupt_Dialog1.SetProperty("datafilename", "Rovazad_Datei");
  Haupt_Dialog1.SetProperty("caption", "Auftrag aus Datei zur LÖSCHUNG suchen");
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  Call(gl_sbf_fa_suchen);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von Rovazad_Datei");
  Haupt_Dialog1.Order("StarteDialog");
  kvsystem.SetProperty("cursor", "crStandard");
  if (!SameText(Haupt_Dialog1.Property("messagereturn"), "daOK")) return 0;
  return document::NumberOfRow(document::kOrders, "Rovazad_Datei");
}

// The document's issues go back into stock as for a cancellation (settings letter 8 decides
// whether a cancellation reverses them); the header in the record is the document's.
void ReverseStock() {
  const Record& head = Rovazad_Satz;
  head["fa_d_formularnr"].SetInt(17);
  head["fa_d_formulargruppe"].SetInt(5);
  v_fa_statuspositionen = "";
  kvlib::stock::DocumentStep stock;
  Call(fa_la_stornieren);
  stock.Finish();
}

}  // namespace deletion

KV_ON(fa_kartei, fa_t_loeschen, DoppelKlick) {
  if (!kvlib::Permitted(120)) return 0;
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  const long long number = deletion::Chosen();
  if (number == 0) return 0;
  Rovazad_Datei.SetProperty("field", "FA_D_DATUM");
  const std::string date = Text(Rovazad_Datei.Property("fieldtext"));
  if (!kvlib::Confirmed("Sind Sie sicher, daß der Auftrag Nr. " + rovazad::Number(number) + " vom " + date +
                        " wirklich gelöscht werden soll ? "))
    return 0;
  // The card's own document may go: fa_erlaubt has let it be left.
  if (!document::ReadHeader(document::kOrders, number)) return 0;
  deletion::ReverseStock();
  document::DeleteDocument(document::kOrders, number);
  Call(fa_neuesblatt);
  rovazad::Hint(" Vorgang Nr. " + rovazad::Number(number) + " wurde gelöscht....");
  return 0;
}
