// One stock booking row of LA_DATEI (StockBooking.h).
#include "library/stock/StockBooking.h"

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::stock {

// Writes the booking row alone; AK_D_LAGERBESTAND is not updated here. The fields set below land
// in LagER_Satz and have to be complete before the closing order appends that buffer as a new row.
bool WriteBooking(const Booking& booking) {
  // The draw leaves the number alone when it refuses; 0 is no booking number.
  SetIntField("la_d_nummer", 0);
  Call(gl_user_naechtelagerbuchungsnummer);
  const int number = GetIntField("la_d_nummer");
  if (number == 0) return false;
  SetProperty("order", PROTAB_Datei, "Auffrischen");
  SetCharField("la_d_artikelnummer", booking.articleNumber.c_str());
  SetCharField("la_d_datum", GetCharField("v_systemdatum"));
  // The booking is its own process, so any process number left in the buffer is replaced.
  SetIntField("la_d_vorgangsnummer", number);
  SetProperty("order", kvsystem, "NULL LA_D_KUNDENNUMMER");
  // A name already in the buffer survives, so a caller can set one beforehand.
  if (TextOf(GetCharField("la_d_kundenname")).empty()) SetCharField("la_d_kundenname", kReceiptName);
  SetCharField("la_d_plz", "");
  SetCharField("la_d_ort", "");
  SetIntField("la_d_stueckzahl", booking.quantity);
  SetCharField("la_d_bezeichnung", booking.description.c_str());
  SetFloatField("la_d_summe", booking.sum);
  // The mark carries the direction; the quantity goes in as passed.
  SetCharField("la_d_zuabgang", booking.direction);
  SetProperty("indexname", LagER_DATEI, "LA_D_NUMMER");
  SetProperty("order", LagER_DATEI, "SchreibeNeuAus LagER_Satz");
  return true;
}

}  // namespace kvlib::stock
