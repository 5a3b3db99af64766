// The two exchange-rate tables: PROTAB row 6 (sales, "Export") and row 90 (purchases,
// "Import"), twelve rates and the date of their last confirmed change, in one form. Only the
// row of the entry is read or written, never a nearest one: a missing row is made empty
// first (the readers take a rate of 0 as 1).
#include <string>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kCurrencies = 12;

std::string RateField(int n) { return "PROTAB_ZAHL" + std::to_string(n); }
std::string RateVariable(int n) { return "protab_zahl" + std::to_string(n); }

// Row n made with every field empty, the caller's record kept.
void MakeRowWhenMissing(int n) {
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(n)) return;
  }
  kvlib::Protab_Satz.Order("SchreibeStack");
  kvlib::Protab_Satz.Order("L\xF6scheFeldInhalte");
  SetIntField("protab_nummer", n);
  kvlib::PROTAB_Datei.Order("SchreibeNeuAus PROTAB_Satz");
  kvlib::Protab_Satz.Order("LeseStack");
}

void OpenCurrencyTable(int right, const char* caption, int row) {
  if (!kvlib::Permitted(right)) return;
  MakeRowWhenMissing(row);
  kvlib::PR_MSBF_Waehrung.Order("schreibeIn SichtbareFelder von PROTAB_Satz");
  kvsystem.Order("Lade SYS_Waehrungstabelle");
  SYS_Waehrungstabelle.SetCaption(caption);
  v_zahl5 = row;
  SYS_Waehrungstabelle.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche SYS_Waehrungstabelle");
  kvlib::PR_MSBF_Normal.Order("schreibeIn SichtbareFelder von PROTAB_Satz");
}

}  // namespace

KV_ON(hauptmenue, haupt_ml_waehrungstabelle_export, Klick) {
  OpenCurrencyTable(61, "W\xE4hrungstabelle Export", 6);
  return 0;
}

KV_ON(hauptmenue, haupt_ml_waehrungstabelle_import, Klick) {
  OpenCurrencyTable(62, "W\xE4hrungstabelle Import", 90);
  return 0;
}

// The form is prepared by its menu entries.
KV_START(SYS_Waehrungstabelle) { return 0; }

// Each activation shows the stored rates again: what was typed and not confirmed goes.
KV_ON(SYS_Waehrungstabelle, SYS_Waehrungstabelle, Aktivierung) {
  kvlib::ProtabVisit visit;
  if (!visit.Position(v_zahl5)) return 0;
  for (int n = 1; n <= kCurrencies; ++n) SetFloatField(RateVariable(n).c_str(), visit.Value(RateField(n).c_str()));
  const std::string date = visit.Text("PROTAB_DATUM1");
  SetCharField("protab_datum1", date.c_str());
  SYS_Waehrungstabelle.t_standvom.SetCaption(("Stand vom " + date).c_str());
  return 0;
}

// The rates as they stand, stamped with the working date.
KV_ON(SYS_Waehrungstabelle, sys_b_waehrung_ok, Klick) {
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(v_zahl5)) {
      for (int n = 1; n <= kCurrencies; ++n) visit.SetValue(RateField(n).c_str(), GetFloatField(RateVariable(n).c_str()));
      kvlib::PROTAB_Datei.SetProperty("field", "PROTAB_DATUM1");
      kvlib::PROTAB_Datei.SetProperty("fieldtext", v_systemdatum.Get());
    }
  }
  SYS_Waehrungstabelle.Order("Schliessen");
  return 0;
}

KV_ON(SYS_Waehrungstabelle, sys_b_waehrung_abbruch, Klick) {
  SYS_Waehrungstabelle.Order("Schliessen");
  return 0;
}

KV_ON(SYS_Waehrungstabelle, SYS_Waehrungstabelle, Schliessen) {
  SYS_Waehrungstabelle.Order("Schliessen");
  return 0;
}
