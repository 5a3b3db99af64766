// The component demand of the running orders (AK_Stuecklistenjournal): every position of an
// order confirmation whose article has a bill of materials adds its pieces (0 counting as 1)
// times each component's quantity, both cut to whole numbers, to the component's total; the
// totals go into PR_Feld.db by component number and are printed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterials.h"
#include "library/article/BillOfMaterialsRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// One order position, copied out of the selection so that the later steps need no open row.
struct Position {
  std::string order;
  std::string article;
  double pieces = 0;
};

std::string Text(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

// Reads the whole selection into memory from its first row, as the start procedure goes through
// the positions twice: once to collect the articles, once to add up the demand.
std::vector<Position> PositionsOfTheSelection() {
  std::vector<Position> positions;
  SQL_Selektdatei.Order("Erster");
  for (; !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    Position p;
    p.order = Text(SQL_Selektdatei, "FA_D_POSAUFTRAGSNUMMER");
    p.article = Text(SQL_Selektdatei, "FA_D_POSARTIKELNUMMER");
    SQL_Selektdatei.SetProperty("field", "FA_D_POSSTUECKZAHL");
    p.pieces = SQL_Selektdatei.FloatProperty("fieldvalue");
    positions.push_back(p);
  }
  return positions;
}

// The description of a component found by its key; empty for one no longer there.
std::string Description(const std::string& component) {
  // PositionByNumber takes the number from the article record, so the lookup overwrites
  // ak_d_nummer there.
  Artikel_Satz["ak_d_nummer"].SetText(component.c_str());
  if (!kvlib::article::PositionByNumber()) return "";
  return Text(Artikel_Datei, "AK_D_ARTIKELBEZEICHNUNG");
}

// Empties the print table first, so it holds this run's totals alone. The map is sorted by
// component number, which makes the running row index follow that order.
void WriteTotals(const std::map<std::string, long long>& totals) {
  DruckFeld_Datei.DeleteAll();
  int row = 0;
  for (const auto& [component, pieces] : totals) {
    DruckFeld_Satz.Order("L\xF6scheFeldinhalte");
    DruckFeld_Satz["pr_feldindex"].SetInt(++row);
    DruckFeld_Satz["pr_alphaindex"].SetText(component.c_str());
    DruckFeld_Satz["pr_alpha2"].SetText(Description(component).c_str());
    DruckFeld_Satz["pr_zahl1"].SetInt(static_cast<int>(pieces));
    DruckFeld_Datei.Order("SchreibeNeuAus DruckFeld_Satz");
  }
  DruckFeld_Satz.Order("L\xF6scheFeldinhalte");
}

void Print() {
  v_zahl1 = 0;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  const Control& report = AK_Stuecklistenjournal.ak_stuecklisten_report;
  const std::string device = kvlib::TextOf(v_druckkanal_listen.Get());
  // Without a configured print channel the print dialog is shown; otherwise its text is used as
  // the device.
  report.SetBoolProperty("displayprintdialog", device.empty());
  if (!device.empty()) report.SetProperty("device", device.c_str());
  // The state is set last, when index, dialog and device are already in place. Its value comes
  // from v_drucker, which the caller fills beforehand.
  report.SetProperty("state", v_drucker.Get());
}

}  // namespace

KV_START(AK_Stuecklistenjournal) {
  v_num2 = 0;
  const std::vector<Position> positions = PositionsOfTheSelection();
  // The set reduces repeated articles to one entry, so each bill of materials is requested once
  // however many positions use it.
  std::set<std::string> articles;
  for (const Position& p : positions)
    if (!p.article.empty()) articles.insert(p.article);
  const auto bills = kvlib::article::BillsOfMaterials({articles.begin(), articles.end()});
  std::map<std::string, long long> totals;
  for (const Position& p : positions) {
    artikel::Notice(Cat(" pr\xFC" "fe Auftrag ", p.order.c_str(), " und Artikel ", p.article.c_str(), ".... "));
    const auto bill = bills.find(p.article);
    // Positions without an article number, or whose article has no bill of materials, add nothing.
    if (p.article.empty() || bill == bills.end()) continue;
    // A component new to the map starts at 0, and demand from different articles meets under the
    // same number. Five pieces at 2 each add 10, and a position of 0 pieces at 3 each adds 3, for
    // a total of 13.
    for (const kvlib::article::ComponentLine& line : bill->second)
      totals[line.number] += kvlib::article::ComponentDemand(p.pieces, line.perUnit);
  }
  WriteTotals(totals);
  kvlib::GL_NA_Fenster.SetVisible(false);
  Print();
  return 0;
}

KV_ON(ak_kartei, ak_ml_auftragsbestand_rohteil_v, Klick) {
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", v_alias_s_name.Get());
  SQL_Selektdatei.SetProperty("sqlselect",
                              "Select * from FA_POS where FA_D_POSFormularGruppe = 1 order by FA_D_POSArtikelnummer asc");
  // Chosen before the form's start procedure runs, because Print reads it there.
  v_drucker = "Vorschau";
  kvsystem.Order("Lade AK_Stuecklistenjournal");
  Call(KV_FORM_PROCEDURE(AK_Stuecklistenjournal));
  kvsystem.Order("L\xF6sche AK_Stuecklistenjournal");
  // The lookups for the descriptions have written component numbers into the article record, so
  // the card is reset to a new sheet before it comes back to the front.
  Call(ak_neuesblatt);
  artikel::ActivateCard();
  return 0;
}
