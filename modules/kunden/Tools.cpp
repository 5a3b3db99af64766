// The customer card's tools: the check for doubled customer numbers, the contacts completed
// from their customers, the number swap's dialog, the gross-profit hit lists, the internal mail and
// notes, the function keys of TOVTASTE.INI and the background window.
#include <algorithm>
#include <cmath>
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/CardWindow.h"
#include "library/FunctionKeys.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

// A namespace of its own: the program's sources are compiled as one unit.
namespace tools {

constexpr int kNumberSwapRight = 152;
constexpr int kGrossProfitListRight = 106;

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

void HideProgress() {
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

// Every number present n times is named n - 1 times; nothing is changed.
void ReportDoubledNumbers() {
  Notice(" Kunden sortieren, bitte warten.... ");
  ku_kartei.gauge1.SetIntProperty("progress", 0);
  ku_kartei.gauge1.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  const DataFile& rows = SQL_Datei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  rows.SetProperty("sqlselect", "Select KU_D_NUMMER from KU_DATEI order by KU_D_NUMMER asc");
  if (rows.BoolProperty("eof")) {
    rows.SetBoolProperty("active", false);
    HideProgress();
    return;
  }
  Notice(" Kundenkontrolle l\xE4uft, bitte warten.... ");
  // The select's rows are every customer: the customer table counts them (a select of its own
  // does not), and the gauge wants at least 1.
  const int count = std::max(1, Kunden_Datei.IntProperty("recordcount"));
  ku_kartei.gauge1.SetIntProperty("maxvalue", count);
  ku_kartei.gauge1.SetIntProperty("progress", 0);
  bool first = true;
  double previous = 0;
  int walked = 0;
  // A step of the gauge repaints it, dearer than a few rows: twenty steps at most.
  const int gaugeStep = std::max(100, count / 20);
  rows.SetProperty("field", "KU_D_NUMMER");
  for (;; rows.Order("N\xE4" "chster")) {
    const double number = rows.FloatProperty("fieldvalue");
    // Past the last row the file stays on it, so its number comes again: only a repeated
    // number, or a walk beyond the count, asks whether the rows are done.
    const bool repeated = !first && number == previous;
    if ((repeated || walked >= count) && rows.BoolProperty("eof")) break;
    ++walked;
    if (repeated) {
      ku_kartei.gauge1.SetIntProperty("progress", std::min(count, walked));
      kvlib::Message("Bitte pr\xFC" "fen Sie Kunde-Nr.: " + std::to_string(static_cast<long long>(std::trunc(number))));
      kvsystem.Order("NachrichtenAbarbeiten");
    }
    first = false;
    previous = number;
    if (walked % gaugeStep == 0) ku_kartei.gauge1.SetIntProperty("progress", std::min(count, walked));
  }
  ku_kartei.gauge1.SetIntProperty("progress", std::min(count, walked));
  rows.SetBoolProperty("active", false);
  HideProgress();
}

void GrossProfitList(const char* output) {
  if (!kvlib::Permitted(kGrossProfitListRight)) return;
  v_drucker = output;
  v_modellname = "GM_FAKU_UHRListe";
  Call(gl_reportmodell);
  Call(ku_neuesblatt);
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

}  // namespace tools

KV_ON(ku_kartei, ku_ml_datencheck, Klick) {
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  kvlib::Haupt_Dialog1.SetProperty("messagedialogtype", "mdBest\xE4tigung");
  kvlib::Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  kvlib::Haupt_Dialog1.SetProperty(
      "caption", "Das Dateicheck-Programm \xFC" "berpr\xFC" "ft Ihre Adresskartei auf doppelte Datens\xE4tze, wie sie z.B. durch "
                 "einen defekten Index oder Computerabsturz entstehen, hierbei ist tats\xE4" "chlich eine Adressnummer 2 oder "
                 "mehrmal vorhanden. M\xF6" "chten Sie das Adressen-Checkprogramm starten ?");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  if (!SameText(kvlib::Haupt_Dialog1.Property("messagereturn"), "daJa")) {
    kvlib::Message("Der Vorgang ist von Ihnen abgebrochen worden, bitte evtl. erneut starten.");
    return 0;
  }
  tools::ReportDoubledNumbers();
  return 0;
}

KV_ON(ku_kartei, ku_ml_telefonfaxnachtragen, Klick) {
  if (!kvlib::Confirmed("Dieser Programmteil tr\xE4gt bei allen Ansprechpartnern die keinen Eintrag in der Telefon,- "
                        "Telefaxnummer, eMailadresse oder Mailingkennzeichen haben die Firmeneintr\xE4ge nach, m\xF6" "chten "
                        "Sie dies tun ?"))
    return 0;
  Call(ku_partner_telefon_update);
  Call(ku_neuesblatt);
  return 0;
}

KV_ON(ku_kartei, ku_ml_nummerntausch, Klick) {
  if (!kvlib::Permitted(tools::kNumberSwapRight)) return 0;
  Call(ku_neuesblatt);
  kvlib::ShowLibraryModel("KU_Nummerntausch", "KU_Nummerntausch");
  Call(ku_neuesblatt);
  return 0;
}

KV_ON(ku_kartei, ku_ml_rohgewinn_hitliste_v, Klick) {
  tools::GrossProfitList("Vorschau");
  return 0;
}

KV_ON(ku_kartei, ku_ml_rohgewinn_hitliste_d, Klick) {
  tools::GrossProfitList(v_ausgabe.Get());
  return 0;
}

KV_ON(ku_kartei, ku_ml_tovmail, Klick) {
  Call(gl_mail_senden_starten);
  return 0;
}

KV_ON(ku_kartei, ku_ml_notiz, Klick) {
  Call(gl_mail_eingabe_starten);
  return 0;
}

// F2 and F4 to F12 start the customer program TOVTASTE.INI names for them, with "/KU " and the
// card's customer number.
KV_ON(ku_kartei, ku_kartei, TasteDruecken) {
  v_universal_alpha = "";
  const char* prefix = kvlib::FunctionKeyPrefix(kvsystem.IntProperty("key"));
  if (prefix == nullptr) return 0;
  v_universal_alpha = prefix;
  v_temp_alpha = ("/KU " + kunden::NumberText()).c_str();
  Call(gl_kundenprogramm_aufrufen);
  v_temp_alpha = "";
  return 0;
}

KV_ON(ku_kartei, ku_kartei, Groessenaenderung) {
  kvlib::BackgroundFollowsCard(ku_kartei, "KU_Kartei");
  return 0;
}
