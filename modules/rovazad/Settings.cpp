// The order settings dialog FA_Tabelle (the 69 option flags of PROTAB row 3, the position
// list's columns, the accounting program and the delivery notes' e-mail address of row 20) and
// the status choice FA_StatusAuswahl.
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/document/Flags.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;

// A namespace of its own: the program's sources are compiled as one unit.
namespace settings {

constexpr int kFlags = 69;
constexpr const char* kFlagBoxes = "FA_Tabelle___PROTABWahl";

// Row 20 keeps the address; a missing row takes nothing and says nothing.
void StoreMailAddress() {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PROTAB_Datei.Property("databasename"));
  sql::Statement update("Update PROTAB SET PROTAB_TEXT10 = ");
  update.Value(v_lf_emailadresse.Get()).Sql(" Where PROTAB_NUMMER = 20");
  SQL_Suchdatei.SetProperty("sqlexec", update.c_str());
  SQL_Suchdatei.SetBoolProperty("active", false);
}

// Row 3 as it stands now, so that a counter another workstation advanced meanwhile is kept: the
// dialog's three fields go onto it, and only they are written.
void StoreOrderRow(const std::vector<bool>& boxes, int layout, const std::string& accounting) {
  const Protab protab(PROTAB_Datei, Protab_Satz, sql_tempdatei, SQL_Query, kvsystem);
  if (!protab.Read(rovazad::kOrderRow)) return;
  const std::string flags = document::FlagsWithChoices(rovazad::Text(Protab_Satz["protab_einstellungen"].Text()), boxes);
  Protab_Satz["protab_einstellungen"].SetText(flags.c_str());
  Protab_Satz["protab_zahl30"].SetInt(layout);
  Protab_Satz["protab_text10"].SetText(accounting.c_str());
  (void)protab.WriteFields(rovazad::kOrderRow, {"PROTAB_EINSTELLUNGEN", "PROTAB_ZAHL30", "PROTAB_TEXT10"});
}

}  // namespace settings

KV_START(FA_Tabelle) { return 0; }

KV_ON(FA_Tabelle, FA_Tabelle, Aktivierung) {
  Call(fa_protab_lesen);
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  FA_Tabelle.pr_cb_fibuname.SetProperty("item", Protab_Satz["protab_text10"].Text());
  FA_Tabelle.fa_st_positionsgroup.SetIntProperty("itemindex", static_cast<int>(Protab_Satz["protab_zahl30"].Float()));
  document::ShowFlagBoxes(settings::kFlagBoxes, settings::kFlags, rovazad::Text(Protab_Satz["protab_einstellungen"].Text()));
  return 0;
}

KV_ON(FA_Tabelle, fa_st_b_ok, Klick) {
  settings::StoreMailAddress();
  settings::StoreOrderRow(document::CheckedFlagBoxes(settings::kFlagBoxes, settings::kFlags),
                          FA_Tabelle.fa_st_positionsgroup.IntProperty("itemindex"),
                          rovazad::Text(FA_Tabelle.pr_cb_fibuname.Text()));
  FA_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(FA_Tabelle, fa_st_b_abbruch, Klick) {
  FA_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(FA_Tabelle, FA_Tabelle, Schliessen) {
  FA_Tabelle.Order("Schliessen");
  return 0;
}

KV_START(FA_StatusAuswahl) { return 0; }

KV_ON(FA_StatusAuswahl, FA_StatusAuswahl, Aktivierung) {
  FA_StatusAuswahl.fa_cb_statusauswahl.SetIntProperty("itemindex", 0);
  return 0;
}

KV_ON(FA_StatusAuswahl, fa_b_status_ok, Klick) {
  Rovazad_Satz["fa_d_statusvorgang"].SetText(FA_StatusAuswahl.fa_cb_statusauswahl.Text());
  FA_StatusAuswahl.Order("Schliessen");
  return 0;
}

KV_ON(FA_StatusAuswahl, fa_b_status_abbruch, Klick) {
  Rovazad_Satz["fa_d_statusvorgang"].SetText("");
  FA_StatusAuswahl.Order("Schliessen");
  return 0;
}

KV_ON(FA_StatusAuswahl, FA_StatusAuswahl, Schliessen) {
  FA_StatusAuswahl.Order("Schliessen");
  return 0;
}
