// The print-field rows of two journals over selected order positions: a position's bill of
// materials (fa_stueckliste_lesen) and its customer subsidy (fa_subventionsposition). The
// journals' start procedures empty PR_Feld.db, set the row counter v_num2 and the totals, walk
// their selection in SQL_Selektdatei and call these for each position (its row current there).
// The bill of materials is read here (library/article's reader); a position without one adds
// no rows.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleRules.h"
#include "library/article/BillOfMaterials.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::lists {
namespace {

std::string Var(const char* name) { return TextOf(GetCharField(name)); }
// Cuts toward zero instead of rounding, so 2.9 becomes 2 and -2.9 becomes -2.
int Whole(double value) { return static_cast<int>(std::trunc(value)); }

// The next counter value: v_num2 up by one, and the row's index.
void NextRow() {
  // The counter lives in the named field v_num2, so the numbering runs on from one position's call
  // to the next: with v_num2 at 4 this row gets index 5. ClearRow empties the record that holds
  // pr_feldindex, so this has to be called after it and before WriteRow.
  const int n = Whole(GetFloatField("v_num2")) + 1;
  SetFloatField("v_num2", n);
  SetIntField("pr_feldindex", n);
}
void ClearRow() { DruckFeld_Satz.Order("L\xF6scheFeldinhalte"); }
void WriteRow() { DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz"); }

// Reads from whichever selection row is current and moves nothing. The field has to be named
// first, because fieldtext answers for the field chosen last.
std::string Selected(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return TextOf(SQL_Selektdatei.Property("fieldtext"));
}
double SelectedValue(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return SQL_Selektdatei.FloatProperty("fieldvalue");
}

// The article ak_d_nummer's description, or none when it has no row.
bool ArticleDescription(const std::string& number, std::string& description) {
  // PositionByNumber takes no argument, so the number is handed over in ak_d_nummer, and the
  // article file stays on the article found. On false the description is left untouched; callers
  // rely on that to keep a text they already have.
  EnsureActive(Artikel_Datei);
  SetCharField("ak_d_nummer", number.c_str());
  if (!article::PositionByNumber()) return false;
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELBEZEICHNUNG");
  description = TextOf(Artikel_Datei.Property("fieldtext"));
  return true;
}

// The tour number of the order's own header; none (0) when the order has no header.
int TourNumber(std::int64_t order) {
  EnsureActive(Rovazad_Datei);
  SetFloatField("fa_d_nummer", static_cast<double>(order));
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Order("FindePassenden Rovazad_Satz");
  Rovazad_Datei.SetProperty("field", "FA_D_NUMMER");
  // The number found is compared again, so both the end of the data and a row of another order
  // count as no header.
  if (Rovazad_Datei.BoolProperty("eof") || static_cast<std::int64_t>(Rovazad_Datei.FloatProperty("fieldvalue")) != order)
    return 0;
  Rovazad_Datei.SetProperty("field", "FA_D_TOURENNUMMER");
  const int tour = Whole(Rovazad_Datei.FloatProperty("fieldvalue"));
  // A tour found is also left in fa_d_tourennummer; without a header that field keeps its earlier
  // value.
  SetIntField("fa_d_tourennummer", tour);
  return tour;
}


// Writes an empty row ahead of each new order, one row per component and an empty row at the end.
// With v_num2 at 0, a new order and two components, the rows get the indexes 1, 2, 3 and 5; number
// 4 was taken for a component that did not follow.
int BillOfMaterialsRows() {
  const std::string number = Var("fa_d_posartikelnummer");
  const std::vector<article::ComponentLine> components = article::BillOfMaterials(number);
  // Leaving here, before v_zahl1 is touched, keeps the order's heading for its next position that
  // does have components.
  if (components.empty()) return 0;
  EnsureActive(DruckFeld_Datei);
  ClearRow();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  const auto order = static_cast<std::int64_t>(GetFloatField("fa_d_posauftragsnummer"));
  const std::string orderText = std::to_string(order);
  // v_zahl1 holds the order headed last. Date and order number go into the same buffer as the
  // first component row, so later positions of that order carry no heading. This depends on an
  // order's positions arriving one after the other; an order that comes back later is headed
  // again.
  if (static_cast<std::int64_t>(GetFloatField("v_zahl1")) != order) {
    NextRow();
    WriteRow();
    SetFloatField("v_zahl1", static_cast<double>(order));
    ClearRow();
    SetCharField("pr_alpha3", Selected("FA_D_POSDATUM").c_str());
    SetCharField("pr_alpha5", orderText.c_str());
    // With the setting on, order 4711 on tour 12 shows "4711/12"; a tour of 0 leaves the plain
    // "4711".
    if (SettingsLetter(57))
      if (const int tour = TourNumber(order)) SetCharField("pr_alpha5", (orderText + "/" + std::to_string(tour)).c_str());
  }
  NextRow();
  SetCharField("pr_alphaindex", orderText.c_str());
  std::string description = Selected("FA_D_POSBEZEICHNUNG");
  // The article's own description replaces the position's text; if the article has no row, the
  // position's text stays.
  ArticleDescription(number, description);
  SetCharField("pr_alpha1", description.c_str());
  const int quantity = Whole(SelectedValue("FA_D_POSSTUECKZAHL"));
  SetIntField("pr_zahl2", quantity);
  const int week = Whole(SelectedValue("FA_D_POSKW"));
  SetCharField("pr_alpha4", week != 0 ? (std::to_string(week) + ".KW").c_str() : "");
  for (const article::ComponentLine& component : components) {
    // The position's fields were put into the buffer before the loop and the buffer is emptied
    // after each write, so they appear on the first component's row only.
    SetIntField("pr_zahl1", article::ListedComponentQuantity(component.perUnit, quantity));
    std::string text = component.number;
    // A component without an article row is listed by its bare number.
    if (std::string own; ArticleDescription(component.number, own)) text += " - " + own;
    SetCharField("pr_alpha2", text.c_str());
    WriteRow();
    ClearRow();
    NextRow();
  }
  ClearRow();
  NextRow();
  WriteRow();
  return 0;
}

// The value travels to gl_zahlrunden and back in v_rundung, so whatever that variable held before
// is overwritten.
double Cents(double value) {
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return GetFloatField("v_rundung");
}

// The total is kept in a named field and grows across calls; it has to be reset before a run, or
// the sums of the last run are carried on.
void AddTo(const char* total, double value) { SetFloatField(total, GetFloatField(total) + value); }

// Writes one row per position, with an empty marker row and the heading fields ahead of it when a
// new order begins, and adds to the journal's totals on the way.
int SubsidyRow() {
  EnsureActive(DruckFeld_Datei);
  ClearRow();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  const auto order = static_cast<std::int64_t>(GetFloatField("fa_d_posauftragsnummer"));
  // The text in fa_d_posbranche is a signal that a new order begins. It is blanked once used, so
  // the order's next position is not headed again unless the signal is set anew.
  if (Var("fa_d_posbranche") == "ACHTUNG NEUER AUFTRAG") {
    NextRow();
    SetCharField("pr_alpha_lang2", "LEERZEILE");
    WriteRow();
    SetCharField("fa_d_posbranche", "");
    ClearRow();
    SetCharField("pr_alpha2", GetCharField("fa_d_posdatum"));
    SetFloatField("pr_zahl2", static_cast<double>(order));
    SetCharField("pr_alpha1", GetCharField("fa_d_name"));
    SetFloatField("pr_zahl1", GetFloatField("fa_d_poskundennummer"));
    // Handling costs are added inside this branch, so they count once per order and not once per
    // position.
    const double handling = GetFloatField("fa_d_handlingskosten1");
    SetFloatField("pr_num6", handling);
    AddTo("st_d_num3", handling);
  }
  NextRow();
  SetCharField("pr_alphaindex", std::to_string(order).c_str());
  const double quantity = GetFloatField("fa_d_posstueckzahl");
  SetFloatField("pr_zahl3", quantity);
  const std::string number = Var("fa_d_posartikelnummer");
  SetCharField("pr_alpha4", number.c_str());
  const std::string group = Var("fa_d_pospreisgruppe");
  SetCharField("pr_alpha5", group.c_str());
  SetFloatField("pr_num1", GetFloatField("fa_d_pospreis"));
  const double sum = GetFloatField("fa_d_possumme");
  SetFloatField("pr_num2", sum);
  AddTo("st_d_num2", sum);
  // Stays 0 when the article has no row; the subsidy is then 0 and the difference in pr_num5 is
  // the negative position sum.
  double perPiece = 0;
  EnsureActive(Artikel_Datei);
  SetCharField("ak_d_nummer", number.c_str());
  if (article::PositionByNumber()) {
    Artikel_Datei.SetProperty("field", "AK_D_SUB_KUNDE_VK");
    perPiece = Artikel_Datei.FloatProperty("fieldvalue");
  }
  SetFloatField("pr_num3", perPiece);
  // Price group H counts per hundred and T per thousand: 250 pieces at 12 in group H give 250 * 12
  // / 100 = 30.
  const double per = group == "H" ? 100 : group == "T" ? 1000 : 1;
  double subsidy = Cents(quantity * perPiece / per);
  const int kind = GetIntField("fa_d_formularnr");
  // The sign turns after rounding and before the totals, so these two forms lower st_d_num4. The
  // position sum is taken with the sign it is stored with.
  if (kind == 12 || kind == 13) subsidy = -subsidy;
  SetFloatField("pr_num4", subsidy);
  AddTo("st_d_num4", subsidy);
  SetFloatField("pr_num5", subsidy - sum);
  AddTo("st_d_num5", subsidy - sum);
  WriteRow();
  ClearRow();
  return 0;
}

}  // namespace
}  // namespace kvlib::lists

KV_PROCEDURE(fa_stueckliste_lesen) { return kvlib::lists::BillOfMaterialsRows(); }
KV_PROCEDURE(fa_subventionsposition) { return kvlib::lists::SubsidyRow(); }
