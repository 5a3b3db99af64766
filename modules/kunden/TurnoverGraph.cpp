// The turnover graph over the customers a filter leaves: a form of its own with its own message
// loop on v_ende, the card disabled meanwhile.
#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

void TurnoverGraph() {
  Call(ku_reset_kunden);
  Kunden_Datei.SetIndexName(v_kuindex.Get());
  Haupt_Dialog1.SetProperty("datafilename", "Kunden_Datei");
  Call(gl_filterdateitest);
  Haupt_Dialog1.SetProperty("caption", "Selektion für Umsatzgrafik");
  Haupt_Dialog1.SetProperty("dialogkind", "FilterDialog");
  Haupt_Dialog1.Order("FilterAnwenden");
  Haupt_Dialog1.Order("StarteDialog");
  if (SameText(Haupt_Dialog1.Property("messagereturn"), "daAbbruch")) {
    Call(ku_reset_kunden);
    return;
  }
  Call(gl_selekting);
  v_modellname = "KU_Grafik_Umsatz";
  Kunden_Satz.Order("BedienelementeAbschalten");
  Call(gl_reportmodell);
  Kunden_Satz.Order("BedienelementeAnschalten");
  Call(ku_reset_kunden);
  Call(ku_neuesblatt);
}

// The graph plots the number fields of the filtered customers.
void ShowTurnoverGraph() {
  HideNotice();
  KU_Grafik_Umsatz.ku_grafik.Order("autolayout");
  KU_Grafik_Umsatz.ku_grafik.Order("refresh");
  KU_Grafik_Umsatz.SetVisible(true);
  ku_kartei.SetEnabled(false);
  v_ende = false;
  while (!v_ende) HandleMessages();
  // The program's own loop runs on the same flag.
  v_ende = false;
  ku_kartei.SetEnabled(true);
  KU_Grafik_Umsatz.SetVisible(false);
}

}  // namespace kulists

KV_START(KU_Grafik_Umsatz) {
  kulists::ShowTurnoverGraph();
  return 0;
}

KV_ON(KU_Grafik_Umsatz, ku_b_grafik_ende, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(KU_Grafik_Umsatz, KU_Grafik_Umsatz, Schliessen) {
  v_ende = true;
  return 0;
}

KV_ON(ku_kartei, ku_ml_grafikumsatz, Klick) {
  kulists::TurnoverGraph();
  return 0;
}
