// The three monitors of the commission menu: per representative the commission, the turnover
// or the commissionable turnover of his documents of a period, split into running orders, open
// and paid documents. The sums are built in the workstation's PR_Feld.db in one pass over the
// documents' sums sorted by representative, each representative's row stored once, and the report
// shows them in the preview with the column totals.
#include <cmath>
#include <map>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/lists/JournalSteps.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Program.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace monitors {

enum class Amounts { Commission, Turnover, CommissionableTurnover };

// The date the period applies to, by the dialog's radio item.
struct DateKind {
  sql::Fragment from, to;
  const char* hint;
};
constexpr DateKind kDateKinds[] = {
    {" and (FA_D_DATUM >= ", " and (FA_D_DATUM <= ", "(Vorgangsdatum)"},
    {" and (FA_D_ZAHLDATUM >= ", " and (FA_D_ZAHLDATUM <= ", "(Zahldatum)"},
    {" and (FA_D_ERFASSTAM >= ", " and (FA_D_ERFASSTAM <= ", "(Erfassungsdatum)"},
};

// The period dialog, which has no cancel: the radio item chosen (0 when none).
int AskPeriod() {
  kvsystem.Order("Lade FA_Prov_Datumseingrenzung");
  const auto& dialog = FA_Prov_Datumseingrenzung;
  dialog.fa_prov_rg_datumseingrenzung.SetVisible(true);
  dialog.Order("ExklusivAnzeigen");
  dialog.fa_prov_rg_datumseingrenzung.SetVisible(false);
  const int kind = dialog.fa_prov_rg_datumseingrenzung.IntProperty("itemindex");
  kvsystem.Order("L\xF6sche FA_Prov_Datumseingrenzung");
  return kind >= 0 && kind <= 2 ? kind : 0;
}

// The documents of the period summed by the database per representative, group and kind,
// sorted by representative descending: a row per document would cost the fetch of every
// document and its fields. The first sum of a commission is the margin's, the second the
// turnover's; a deviating commission replaces both.
sql::Statement Query(Amounts amounts, const DateKind& kind) {
  sql::Statement query("Select FA_D_VERTRETERNR, FA_D_FORMULARGRUPPE, FA_D_FORMULARNR, ");
  switch (amounts) {
    case Amounts::Commission:
      query.Sql("SUM(CASE WHEN FA_D_PROVISIONABWEICHEND <> 0 THEN FA_D_PROVISIONABWEICHEND ELSE "
                "FA_D_PROVSUMMEVERTRETER_R END) AS FA_SUMME1, SUM(CASE WHEN FA_D_PROVISIONABWEICHEND <> 0 THEN "
                "FA_D_PROVISIONABWEICHEND ELSE FA_D_PROVSUMMEVERTRETER_G END) AS FA_SUMME2");
      break;
    case Amounts::Turnover: query.Sql("SUM(FA_D_SUMME) AS FA_SUMME1"); break;
    case Amounts::CommissionableTurnover: query.Sql("SUM(FA_D_PROVISIONSSUMME) AS FA_SUMME1"); break;
  }
  query.Sql(" from FA_DATEI where (FA_D_VERTRETERNR > 0) and (FA_D_FORMULARGRUPPE < 4)");
  const std::string from = Text(v_datum1.Get()), to = Text(v_datum2.Get());
  if (!from.empty()) query.Sql(kind.from).Value(from).Sql(") ");
  if (!to.empty()) query.Sql(kind.to).Value(to).Sql(") ");
  query.Sql(" group by FA_D_VERTRETERNR, FA_D_FORMULARGRUPPE, FA_D_FORMULARNR order by FA_D_VERTRETERNR desc");
  return query;
}

double Value(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return SQL_Datei.FloatProperty("fieldvalue");
}

// A line for every representative with a name, zeros until his documents are counted; the
// names by number for the rows stored later.
std::map<int, std::string> NamedRepresentatives() {
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  DruckFeld_Datei.DeleteAll();
  std::map<int, std::string> names;
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PROTAB_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect",
                            "Select PROTAB_NUMMER, PROTAB_VERTRETERNAME from PROTAB order by PROTAB_NUMMER");
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster")) {
    SQL_Suchdatei.SetProperty("field", "PROTAB_VERTRETERNAME");
    const std::string name = Text(SQL_Suchdatei.Property("fieldtext"));
    if (name.empty()) continue;
    SQL_Suchdatei.SetProperty("field", "PROTAB_NUMMER");
    const int number = static_cast<int>(std::trunc(SQL_Suchdatei.FloatProperty("fieldvalue")));
    names[number] = name;
    DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
    SetCharField("pr_alpha1", name.c_str());
    SetIntField("pr_feldindex", number);
    KVWrite(DruckFeld_Datei, DruckFeld_Satz, " ");
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  return names;
}

// The sums of one representative in the record stored over his line, with his name (none
// without a named row), and the record cleared for the next one.
void Store(int representative, const std::map<int, std::string>& names) {
  SetIntField("pr_feldindex", representative);
  const auto name = names.find(representative);
  SetCharField("pr_alpha1", name != names.end() ? name->second.c_str() : "");
  KVWrite(DruckFeld_Datei, DruckFeld_Satz, " ");
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
}

void Add(const char* field, double amount) { SetFloatField(field, GetFloatField(field) + amount); }

// The amounts of one kind of documents into the sums of its group; delivery notes of the open
// documents and internal invoices of the paid ones count nowhere.
void Count(Amounts amounts) {
  const int group = static_cast<int>(std::trunc(Value("FA_D_FORMULARGRUPPE")));
  const int form = static_cast<int>(std::trunc(Value("FA_D_FORMULARNR")));
  const char* first = nullptr;
  const char* second = nullptr;
  if (group == 1) first = "pr_num1", second = "pr_num2";
  else if (group == 2 && form != 9) first = "pr_num3", second = "pr_num4";
  else if (group == 3 && form != 19) first = "pr_num5", second = "pr_num6";
  if (first == nullptr) return;
  Add(first, Value("FA_SUMME1"));
  if (amounts == Amounts::Commission) Add(second, Value("FA_SUMME2"));
}

void Run(Amounts amounts, const Control& hint, const Control& report) {
  const DateKind& kind = kDateKinds[AskPeriod()];
  kvlib::ProtabVisit protab;  // PROTAB back on its row at the end
  const Control& gauge = fa_kartei.gauge1;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Berechne Vertreterdaten, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  gauge.SetVisible(true);
  gauge.SetIntProperty("progress", 0);
  kvsystem.Order("NachrichtenAbarbeiten");
  hint.SetCaption(kind.hint);
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetProperty("sqlselect", Query(amounts, kind).c_str());
  kvsystem.SetProperty("cursor", "crStandard");
  SQL_Datei.Order("Erster");
  const auto done = [&] {
    gauge.SetVisible(false);
    kvlib::GL_NA_Fenster.SetVisible(false);
  };
  if (SQL_Datei.BoolProperty("eof")) {
    done();
    SQL_Datei.SetBoolProperty("active", false);
    return;
  }
  int current = static_cast<int>(std::trunc(Value("FA_D_VERTRETERNR")));
  int progress = 0;
  // The sums' rows in one transaction of PR_Feld.db's alias: one commit instead of one a row.
  kvlib::lists::InPrintRows([&] {
    const std::map<int, std::string> names = NamedRepresentatives();
    for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
      gauge.SetIntProperty("progress", ++progress);
      const int representative = static_cast<int>(std::trunc(Value("FA_D_VERTRETERNR")));
      if (representative != current) {
        Store(current, names);
        current = representative;
      }
      Count(amounts);
    }
    gauge.SetIntProperty("progress", progress);
    Store(current, names);
  });
  protab.Restore();
  done();
  SQL_Datei.SetBoolProperty("active", false);
  v_num1 = 0.0;
  v_num2 = 0.0;
  v_wahl5 = false;
  Statistik_Satz.Order("L\xF6scheFeldInhalte");
  report.SetProperty("state", "Vorschau");
}

// A group's amount rounded to cents, shown, and its rounded value.
double Shown(const Control& text, const char* field) {
  return kvlib::lists::ShowAmount(text, GetFloatField(field));
}

// The column total with the line's rounded value, shown cut to two decimals.
void AddToTotal(const Control& text, const char* total, double value) {
  SetFloatField(total, GetFloatField(total) + value);
  v_zahltext = kvlib::TextOf(FloatToStr(GetFloatField(total))).c_str();
  Call(gl_zahltext);
  text.SetCaption(v_zahltext.Get());
}

struct LineTexts {
  const Control& ab;
  const Control& offen;
  const Control& bezahlt;
  const Control& gesamt;
  const Control& abTotal;
  const Control& offenTotal;
  const Control& bezahltTotal;
  const Control& gesamtTotal;
};

// A representative's line of the report; a repeated request for the same row changes nothing.
// With v_wahl5 the commission monitor shows the commission on turnover.
void Line(const LineTexts& t, bool turnoverCommission) {
  const double key = GetFloatField("pr_feldindex");
  if (key == v_num2.Get()) return;
  v_num2 = key;
  const double ab = Shown(t.ab, turnoverCommission ? "pr_num2" : "pr_num1");
  const double offen = Shown(t.offen, turnoverCommission ? "pr_num4" : "pr_num3");
  const double bezahlt = Shown(t.bezahlt, turnoverCommission ? "pr_num6" : "pr_num5");
  v_num1 = kvlib::lists::ShowAmount(t.gesamt, ab + offen + bezahlt);
  AddToTotal(t.abTotal, "st_d_num1", ab);
  AddToTotal(t.offenTotal, "st_d_num2", offen);
  AddToTotal(t.bezahltTotal, "st_d_num3", bezahlt);
  AddToTotal(t.gesamtTotal, "st_d_num4", v_num1.Get());
}

// A monitor of the commission menu: the card disabled while it runs, its document kept.
void Open(int right, const char* form, kv4::Procedure monitor) {
  if (!kvlib::Permitted(right)) return;
  fa_kartei.SetEnabled(false);
  kvsystem.Order((std::string("Lade ") + form).c_str());
  const auto close = [&] {
    kvsystem.Order((std::string("L\xF6sche ") + form).c_str());
    fa_kartei.SetEnabled(true);
  };
  try {
    Call(monitor);
  } catch (...) {
    close();
    throw;
  }
  close();
}

}  // namespace monitors

KV_START(FA_Prov_Datumseingrenzung) { return 0; }

KV_ON(FA_Prov_Datumseingrenzung, FA_Prov_Datumseingrenzung, Aktivierung) {
  v_datum1 = "";
  v_datum2 = v_systemdatum.Get();
  FA_Prov_Datumseingrenzung.SetProperty("activecontrol", "V_Datum1");
  return 0;
}

KV_ON(FA_Prov_Datumseingrenzung, gl_b_datumweiter, Klick) {
  FA_Prov_Datumseingrenzung.Order("Schliessen");
  return 0;
}

KV_ON(FA_Prov_Datumseingrenzung, FA_Prov_Datumseingrenzung, Schliessen) {
  FA_Prov_Datumseingrenzung.Order("Schliessen");
  return 0;
}

KV_START(FA_Provision_Monitor) {
  const auto& f = FA_Provision_Monitor;
  monitors::Run(monitors::Amounts::Commission, f.t_hinweis, f.fa_provisionsstatistik);
  return 0;
}

KV_START(FA_V_Umsatz_Monitor) {
  const auto& f = FA_V_Umsatz_Monitor;
  monitors::Run(monitors::Amounts::Turnover, f.t_hinweis, f.fa_v_umsatzstatistik);
  return 0;
}

KV_START(FA_P_Umsatz_Monitor) {
  const auto& f = FA_P_Umsatz_Monitor;
  monitors::Run(monitors::Amounts::CommissionableTurnover, f.t_hinweis, f.fa_p_umsatzstatistik);
  return 0;
}

KV_ON(FA_Provision_Monitor, fa_provisionsstatistik, SatzNachfrage) {
  const auto& f = FA_Provision_Monitor;
  monitors::Line({f.td_ab, f.td_offen, f.td_bezahlt, f.td_gesamt, f.td_ab_gesamt, f.td_offen_gesamt,
                  f.td_bezahlt_gesamt, f.td_gesamt_gesamt},
                 v_wahl5 ? true : false);
  return 0;
}

KV_ON(FA_V_Umsatz_Monitor, fa_v_umsatzstatistik, SatzNachfrage) {
  const auto& f = FA_V_Umsatz_Monitor;
  monitors::Line({f.td_ab, f.td_offen, f.td_bezahlt, f.td_gesamt, f.td_ab_gesamt, f.td_offen_gesamt,
                  f.td_bezahlt_gesamt, f.td_gesamt_gesamt},
                 false);
  return 0;
}

KV_ON(FA_P_Umsatz_Monitor, fa_p_umsatzstatistik, SatzNachfrage) {
  const auto& f = FA_P_Umsatz_Monitor;
  monitors::Line({f.td_ab, f.td_offen, f.td_bezahlt, f.td_gesamt, f.td_ab_gesamt, f.td_offen_gesamt,
                  f.td_bezahlt_gesamt, f.td_gesamt_gesamt},
                 false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_provisionsstatistik, Klick) {
  monitors::Open(115, "FA_Provision_Monitor", KV_FORM_PROCEDURE(FA_Provision_Monitor));
  return 0;
}

KV_ON(fa_kartei, fa_ml_v_umsatzstatistik, Klick) {
  monitors::Open(115, "FA_V_Umsatz_Monitor", KV_FORM_PROCEDURE(FA_V_Umsatz_Monitor));
  return 0;
}

KV_ON(fa_kartei, fa_ml_p_umsatzstatistik, Klick) {
  monitors::Open(115, "FA_P_Umsatz_Monitor", KV_FORM_PROCEDURE(FA_P_Umsatz_Monitor));
  return 0;
}
