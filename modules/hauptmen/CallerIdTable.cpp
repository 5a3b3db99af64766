// The caller-ID table CI_Datei rebuilt from the telephone and mobile numbers of customers,
// suppliers and prospects, their contact persons and the customers' contact persons: emptied
// (exclusively), then filled pass by pass, one row per source row, outside a transaction as
// the lookups read it. The lookup itself is the shared library's gl_callerid_suchen.
#include <cstdlib>
#include <string>
#include <vector>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr const char* kRebuildQuestion =
    "Dieser Programmteil \xFC" "berpr\xFC" "ft, erg\xE4nzt und erweitert die im System vorhandenen Telefonnummern, "
    "soda\xDF eine evtl. angeschlossene TAPI-Schnittstelle mit \xDC" "bergabe einer Caller ID den Anrufer anzeigt. "
    "Fortfahren ?";

std::string CallerText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

struct Pass {
  std::string notice;
  const DataFile* table;  // whose alias the queries run on
  const char* from;
  const char* key;
  std::string number;
  std::string mobile;     // empty: none
  const char* code;       // null: the letters of the contact person's index key + "-PA"
  bool keepsZero;         // a row whose number has no digit is written
};

std::string Condition(const Pass& pass) {
  if (pass.mobile.empty()) return pass.number + " <> ''";
  return "((" + pass.number + " <> '') or (" + pass.mobile + " <> ''))";
}

std::string Select(const Pass& pass) {
  std::string columns = std::string(pass.key) + ", " + pass.number;
  if (!pass.mobile.empty()) columns += ", " + pass.mobile;
  if (pass.code == nullptr) columns += ", PA_D_IndexSchluessel";
  return "Select " + columns + " from " + pass.from + " where " + Condition(pass);
}

// The passes in their order: customers, suppliers and their five contact persons, prospects
// and their five, the customers' contact persons.
std::vector<Pass> Passes() {
  std::vector<Pass> passes;
  passes.push_back({" Verarbeite Kundendatei, bitte warten.... ", &kvlib::Kunden_Datei, "KU_DATEI", "KU_D_Nummer",
                    "KU_D_Telefon", "", "KU", false});
  passes.push_back({" Verarbeite Lieferantendatei, bitte warten.... ", &kvlib::Lieferanten_Datei, "LI_DATEI",
                    "LI_D_Nummer", "LI_D_Telefon", "", "LI", false});
  static const char* const kSupplierCodes[] = {"LI1PA", "LI2PA", "LI3PA", "LI4PA", "LI5PA"};
  for (int n = 1; n <= 5; ++n)
    passes.push_back({" Verarbeite Ansprechpartner-Lieferanten (" + std::to_string(n) + "), bitte warten.... ",
                      &kvlib::Lieferanten_Datei, "LI_DATEI", "LI_D_Nummer", "LI_D_Partnertelefon" + std::to_string(n), "",
                      kSupplierCodes[n - 1], true});
  passes.push_back({" Verarbeite Interessentendatei, bitte warten.... ", &kvlib::Serien_Datei, "SE_DATEI",
                    "SE_D_Nummer", "SE_D_Telefon", "", "SE", false});
  static const char* const kProspectCodes[] = {"SE1PA", "SE2PA", "SE3PA", "SE4PA", "SE5PA"};
  for (int n = 1; n <= 5; ++n)
    passes.push_back({" Verarbeite Ansprechpartner-Interessenten (" + std::to_string(n) + "), bitte warten.... ",
                      &kvlib::Serien_Datei, "SE_DATEI", "SE_D_Nummer", "SE_D_Partnertelefon" + std::to_string(n),
                      "SE_D_Partner_Handy" + std::to_string(n), kProspectCodes[n - 1], true});
  passes.push_back({" Verarbeite Ansprechpartnerdatei, bitte warten.... ", &kvlib::Kunden_Datei, "PA_DATEI",
                    "PA_D_Schluessel", "PA_D_Partnertelefon", "PA_D_Handynummer", nullptr, true});
  return passes;
}

std::string FieldText(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return CallerText(file.Property("fieldtext"));
}

std::string OnlyDigits(const std::string& text) {
  v_zahltext = text.c_str();
  Call(gl_nurzahl);
  return CallerText(v_zahltext.Get());
}

void RunPass(const Pass& pass) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(pass.notice.c_str());
  Call(gl_na_fenster_zeigen);
  const DataFile& rows = kvlib::SQL_Datei;
  const std::string alias = CallerText(pass.table->Property("databasename"));
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", alias.c_str());
  rows.SetProperty("sqlselect", ("Select Count(" + std::string(pass.key) + ") as VL_Anzahl from " + pass.from +
                                 " where " + Condition(pass))
                                    .c_str());
  const int count = std::atoi(CallerText(rows.Property("_vl_anzahl")).c_str());
  rows.SetBoolProperty("active", false);
  rows.SetProperty("sqlselect", Select(pass).c_str());
  hauptmenue.gauge1.SetIntProperty("maxvalue", count);
  hauptmenue.gauge1.SetIntProperty("progress", 0);
  rows.Order("erster");
  while (!rows.BoolProperty("eof")) {
    hauptmenue.gauge1.SetIntProperty("progress", hauptmenue.gauge1.IntProperty("progress") + 1);
    SetCharField("ci_d_datensatzkennung", FieldText(rows, pass.key).c_str());
    std::string number = OnlyDigits(FieldText(rows, pass.number.c_str()));
    if (!pass.mobile.empty()) {
      const std::string mobile = OnlyDigits(FieldText(rows, pass.mobile.c_str()));
      if (mobile != "0") number += "#" + mobile;
    }
    SetCharField("ci_d_telefonnummer", number.c_str());
    std::string code = pass.code != nullptr ? pass.code : "";
    if (pass.code == nullptr) {
      v_zahltext = FieldText(rows, "PA_D_IndexSchluessel").c_str();
      Call(gl_reinebuchstaben);
      code = CallerText(v_zahltext.Get()) + "-PA";
    }
    SetCharField("ci_d_tabelle", code.c_str());
    if (pass.keepsZero || number != "0") kvlib::CallerID_Datei.Order("SchreibeNeuAus CallerID_Satz");
    rows.Order("n\xE4" "chster");
  }
}

}  // namespace

KV_PROCEDURE(zs_callerid_update) {
  if (!kvlib::Confirmed(kRebuildQuestion)) return 0;
  hauptmenue.gauge1.SetVisible(true);
  const DataFile& table = kvlib::CallerID_Datei;
  table.SetBoolProperty("active", false);
  table.SetProperty("databasename", v_alias_s_name.Get());
  table.SetBoolProperty("active", true);
  table.DeleteAll();
  for (const Pass& pass : Passes()) RunPass(pass);
  // Closed, so that no later column list of the work file is applied to the last pass's rows.
  kvlib::SQL_Datei.SetBoolProperty("active", false);
  hauptmenue.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  table.SetBoolProperty("active", false);
  return 0;
}

KV_ON(hauptmenue, haupt_ml_callerid, Klick) {
  Call(zs_callerid_update);
  return 0;
}
