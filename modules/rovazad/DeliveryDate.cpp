// The delivery-date test of invoices that the save runs: from 2004 on an invoice names its
// delivery date in the shipping terms.
#include <cstdlib>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// The date goes through a property of kvsystem and stays set there, so each call replaces the date
// of the one before.
int DayNumber(const char* date) {
  kvsystem.SetProperty("calendardatetime", date);
  return kvsystem.IntProperty("daysofcalendar");
}

}  // namespace

KV_PROCEDURE(fa_test_lieferdatum) {
  // Every path returns 0, so the outcome is read from v_zahltext; cleared here, it is empty after
  // each early return below.
  v_zahltext = "";
  if (rovazad::Letter(67)) return 0;
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  if (kind != 3 && kind != 4 && kind != 11) return 0;
  const std::string dated = rovazad::Text(Rovazad_Satz["fa_d_datum"].Text());
  // Compared as day numbers because the texts do not sort by date: "31.12.2003" would come after
  // "01.01.2004".
  if (DayNumber(dated.c_str()) < DayNumber("01.01.2004")) return 0;
  v_universal_alpha = fa_kartei.fa_cb_versandbedingungen.Text();
  Call(gl_suche_datum_in_string);
  const std::string days = rovazad::Text(v_zahltext.Get());
  // Tested as text before the conversion, since atoi gives 0 for "000" and for an empty text
  // alike.
  if (days == "000") {
    kvlib::Message(
        "Ab dem 01.01.2004 müssen auf allen Rechnungen das Lieferdatum angegeben werden, bitte in die "
        "Versandbedingung das Lieferdatum eintragen, z.B. 'Lieferung erfolgte am " +
        rovazad::Text(v_systemdatum.Get()) + " ab Werk...' oder im FORMULARTYP nocheinmal auf RECHNUNG klicken.");
    v_zahltext = "!ABBRUCH!";
    return 0;
  }
  // Both limits only warn and leave the count in v_zahltext: 31 or -361 brings a message, 30 and
  // -360 pass silently.
  const int count = std::atoi(days.c_str());
  if (count > 30)
    kvlib::Message("Sie schreiben Rechnungen für Ware die in " + days +
                     " Tagen ausgeliefert wird ?  Bitte das Lieferdatum in den Versandbedingungen überprüfen, Rechnung "
                     "wird weiter verarbeitet, evtl. nicht drucken und erneut aufrufen und korrigieren.");
  else if (count < -360)
    kvlib::Message("Laut Ihren Versandbedingungen ist die Lieferung vor " + std::to_string(-count) +
                     " Tagen erfolgt. Bitte das Lieferdatum in den Versandbedingungen überprüfen, Rechnung wird "
                     "weiter verarbeitet, evtl. nicht drucken und erneut aufrufen und korrigieren.");
  return 0;
}
