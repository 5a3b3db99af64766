// The one-letter input before bulk mailings (ku_mailingjn) in the small input form
// KU_Warengruppeneingabe, which the commodity-group statistics ask their group with.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(KU_Warengruppeneingabe) { return 0; }

KV_ON(KU_Warengruppeneingabe, KU_Warengruppeneingabe, Aktivierung) {
  v_alpha5 = "";
  return 0;
}

KV_ON(KU_Warengruppeneingabe, ku_b_warengruppeneingabe, Klick) {
  KU_Warengruppeneingabe.Order("Schliessen");
  return 0;
}

KV_ON(KU_Warengruppeneingabe, KU_Warengruppeneingabe, Schliessen) {
  KU_Warengruppeneingabe.Order("Schliessen");
  return 0;
}

// v_alpha5: "J", "N" or empty (no check of the mark), the first letter of what was typed.
KV_PROCEDURE(ku_mailingjn) {
  v_alpha5 = "";
  kvsystem.Order("Lade KU_Warengruppeneingabe");
  KU_Warengruppeneingabe.ku_t_warengruppeneingabe.SetCaption(
      "Wenn Sie zusätzlich das Merkmal Mailing J/N einbeziehen möchten, so geben Sie das entsprechende Zeichen ein. "
      "Lassen Sie das Feld leer, so erfolgt keine Überprüfung.");
  KU_Warengruppeneingabe.tkv_alpha5.SetCaption("Eingabe: ");
  KU_Warengruppeneingabe.SetCaption("Ansprechpartner Mailing J/N");
  KU_Warengruppeneingabe.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche KU_Warengruppeneingabe");
  v_universal_alpha = kvlib::TextOf(v_alpha5.Get()).substr(0, 1).c_str();
  Call(gl_trimmen);
  v_alpha5 = v_universal_alpha.Get();
  return 0;
}
