// The end of the application: the last-used entries written and every data file closed
// behind a notice, step by step on the menu's gauge.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// Shuts down data access in a fixed order: gl_letztedaten runs first, then a table of caption and
// file pairs is walked and each file made inactive, while the menu text and gauge show which one
// is in hand. SQL_Datei follows without a step of its own. The gauge and the red text are still
// showing on return.
struct ClosingStep {
  const char* text;
  // A reference, so closing acts on the shared file object itself.
  const DataFile& file;
};

}  // namespace

// Closing a file that is not open does nothing; the callers set v_ende.
KV_PROCEDURE(programmende) {
  const ClosingStep steps[] = {
      {"Geschlossen wird die Kundendatei...", Kunden_Datei},
      {"Geschlossen wird die Lieferantendatei...", Lieferanten_Datei},
      {"Geschlossen wird die Programm-Steuerdatei...", PROTAB_Datei},
      {"Geschlossen wird die Postleitzahldatei...", PLZ_Datei},
      {"Geschlossen wird die Artikeldatei...", Artikel_Datei},
      {"Geschlossen wird die Auftragsdatei...", Rovazad_Datei},
      {"Geschlossen wird die Auftrags-Positionsdatei...", fakturapos_datei},
      {"Geschlossen wird die Bestelldatei...", Bestell_Datei},
      {"Geschlossen wird die Bestellungs-Positionsdatei...", BestellPOS_Datei},
      {"Geschlossen wird die Druck-Felddatei...", DruckFeld_Datei},
      {"Geschlossen wird die Statistikdatei...", Statistik_Datei},
      {"Geschlossen wird die Lagerdatei...", LagER_DATEI},
      {"Geschlossen wird die Interessentendatei...", Serien_Datei},
      {"Geschlossen wird die Angebotsdatei...", Anfrage_Datei},
      {"Geschlossen wird die Angebots-Positionsdatei...", AnfragePOS_Datei},
      {"Geschlossen wird die Konzept-Artikeldatei...", Konzept_Datei},
      {"Geschlossen wird die Rabatt-Datei...", Rabatt_Datei},
      {"Geschlossen wird die Fibu-Datei...", Fibu_Datei},
      {"Geschlossen wird die Eingangsrechnungs-Datei...", Eingang_Datei},
      {"Geschlossen wird die Gutschrifts-Datei...", Gutschrift_Datei},
      {"Geschlossen wird die Ansprechpartner-Datei...", PartnER_DATEI},
      {"Geschlossen wird die Kassenbuch-Datei...", Kassen_Datei},
      {"Geschlossen wird die Notiz-Datei...", Notiz_Datei},
  };
  // Stays ahead of the loop, because after it the data files are closed.
  Call(gl_letztedaten);
  hauptmenue.gauge1.SetVisible(true);
  // Must equal the number of entries in steps; with an entry added or removed and 23 kept, the
  // gauge would overrun or stop short.
  hauptmenue.gauge1.SetIntProperty("maxvalue", 23);
  hauptmenue.gauge1.SetIntProperty("progress", 0);
  SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text, " Schlie\xDF" "e Datenbanken, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  hauptmenue.hauptmenue_text1.SetProperty("font_farbe", "faRot");
  int step = 0;
  for (const ClosingStep& closing : steps) {
    hauptmenue.hauptmenue_text1.SetCaption(closing.text);
    closing.file.SetBoolProperty("active", false);
    // Raised after the close, so the gauge reads 1 once the customer file is shut and 23 after the
    // last entry.
    hauptmenue.gauge1.SetIntProperty("progress", ++step);
  }
  SQL_Datei.SetBoolProperty("active", false);
  return 0;
}
