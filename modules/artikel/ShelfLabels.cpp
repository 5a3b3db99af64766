// Shelf labels of selected articles in the installation's layout (PROTAB row 5's ZAHL35):
// strips of up to seven price labels (layout 1), one label a row with designation and price
// year (layout 2), rows of up to three labels with three price scales (layout 3). The rows go
// into PR_Feld.db, numbered from 1 with the skipped rows first, and are printed through the
// library's label forms on the labels' channel. Prices are the first sales prices in the
// national currency.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Artikel.h"
#include "ArticleListSteps.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/labels/ArticleLabelRules.h"
#include "library/labels/ArticleLabelRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(gl_stand_etikettartikel);
KV_EXTERN_PROCEDURE(gl_stand_artikeletikett_2);
KV_EXTERN_PROCEDURE(gl_stand_artikeletikett_3);
KV_EXTERN_PROCEDURE(ak_auzeichnungsetiketten);
KV_EXTERN_PROCEDURE(ak_auzeichnungsetiketten_2);
KV_EXTERN_PROCEDURE(ak_auzeichnungsetiketten_3);

namespace shelflabels {

std::string SlotField(const char* stem, int n) { return stem + std::to_string(n); }
std::string LabelArticleText(const char* field) { return kvlib::TextOf(Artikel_Satz[field].Text()); }

// A value of the system row, its whole part; 0 when the row is missing (not the nearest
// row's). The caller's PROTAB row is found again.
int SystemRowValue(const char* field) {
  kvlib::ProtabVisit visit;
  return visit.Position(5) ? static_cast<int>(std::trunc(visit.Value(field))) : 0;
}

bool SelectLabelArticles() {
  const auto& dialog = kvlib::GL_SQLSelektion;
  dialog.SetCaption("Selektion für Artikel-Auszeichnungetiketten");
  v_zusatzselekt = "";
  v_suchdatei = "Artikel_Datei";
  dialog.TV_Sortfeld1.SetCaption("AK_D_NUMMER");
  dialog.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss, "ABBRUCH") && !SameText(v_ergebniss, "LEER");
}

// The run's print rows: PR_Feld.db emptied, numbered from 1.
struct PrintRows {
  int index = 0;
  void Begin() {
    DruckFeld_Datei.DeleteAll();
    DruckFeld_Datei.SetIndexName("PR_Feldindex");
    index = 0;
  }
  void Start() {
    DruckFeld_Satz.Order("LöscheFeldInhalte");
    DruckFeld_Satz["pr_feldindex"].SetInt(++index);
  }
  static void Write() { DruckFeld_Datei.Order("SchreibeNeuAus DruckFeld_Satz"); }
  void Skipped(int count) {
    for (int n = 0; n < count; ++n) {
      Start();
      Write();
    }
  }
};

void SetRowText(const std::string& field, const std::string& value) { DruckFeld_Satz[field.c_str()].SetText(value.c_str()); }
void SetRowValue(const std::string& field, double value) { DruckFeld_Satz[field.c_str()].SetFloat(value); }

// The first sales price of the article just read, in the national currency.
double NationalPrice() {
  Call(ak_landeswaehrung);
  return Artikel_Satz["ak_d_vkpreis1"].Float();
}

// A field of the selection's current row.
std::string SelectionText(const char* field) { return artikel::lists::FieldText(SQL_Selektdatei, field); }
double SelectionValue(const char* field) { return artikel::lists::FieldValue(SQL_Selektdatei, field); }

// The selected articles' first sales prices in the national currency, read once for the run:
// a price in that currency (or in none) is the label's as it stands; only another currency's
// goes through the card's conversion, with just its price and currency in the card's buffer,
// which the run empties at its end anyway; copying every field of every article cost more
// than its label.
class SelectionNationalPrices {
public:
  SelectionNationalPrices() : m_national(kvlib::TextOf(v_landeswaehrung.Get())) {}

  double Current() const {
    const std::string currency = SelectionText("AK_D_VKWAEHRUNG");
    const double price = SelectionValue("AK_D_VKPREIS1");
    if (SameText(currency.c_str(), "") || SameText(currency.c_str(), m_national.c_str())) return price;
    Artikel_Satz["ak_d_vkwaehrung"].SetText(currency.c_str());
    Artikel_Satz["ak_d_vkpreis1"].SetFloat(price);
    return NationalPrice();
  }

private:
  std::string m_national;
};

void StartArticles() {
  artikel::Notice(" Einen Moment bitte, erstelle Druckdatei.... ");
  Artikel_Satz.Order("BedienelementeAbschalten");
  artikel::StartProgress(std::max(1, SQL_Selektdatei.IntProperty("recordcount")));
}

// Steps 8 to 10: the card's fields back, the sheet printed and its form freed.
void FinishRun(const char* form, const char* report) {
  Artikel_Satz.Order("LöscheFeldInhalte");
  Artikel_Satz.Order("BedienelementeAnschalten");
  artikel::HideProgress();
  DruckFeld_Datei.SetIndexName("PR_FeldIndex");
  kvlib::labels::PrintLabelSheet(report, v_drucker.Get());
  kvsystem.Order(Cat("Lösche ", form));
  DruckFeld_Datei.SetIndexName("PR_FeldIndex");
  v_suchzeichen = "";
  Call(ak_neuesblatt);
}

// The skipped rows, then the selection's rows (each read into Artikel_Satz with
// ArticleRead::Whole), in one transaction of the local alias.
enum class ArticleRead { Whole, Selected };

// The print rows' controls hear nothing while the rows are made (each field set and each
// written row told them again); they are told once at the end, before the sheet reads them.
class PrintRowControlsHeld {
public:
  PrintRowControlsHeld() {
    DruckFeld_Satz.Order("BedienelementeAbschalten");
    DruckFeld_Datei.Order("BedienelementeAbschalten");
  }
  ~PrintRowControlsHeld() {
    try {
      DruckFeld_Datei.Order("BedienelementeAnschalten");
      DruckFeld_Satz.Order("BedienelementeAnschalten");
    } catch (...) {  // a failed run has reported its own error already
    }
  }
  PrintRowControlsHeld(const PrintRowControlsHeld&) = delete;
  PrintRowControlsHeld& operator=(const PrintRowControlsHeld&) = delete;
};

template <class PerArticle>
void ForEachArticle(PrintRows& rows, int skipped, ArticleRead read, PerArticle perArticle) {
  const PrintRowControlsHeld held;
  kvlib::InTransaction("TOVLOKAL", [&] {
    rows.Skipped(skipped);
    for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
      if (read == ArticleRead::Whole) SQL_Selektdatei.Order("LeseIn Artikel_Satz");
      artikel::AdvanceProgress();
      perArticle();
    }
  });
}

void ShelfLabels(bool preview) {
  const int layout = kvmod::labels::ArticleLabelLayout(SystemRowValue("PROTAB_ZAHL35"));
  v_drucker = preview ? "Vorschau" : v_ausgabe.Get();
  Call(layout == 2 ? ak_auzeichnungsetiketten_2 : layout == 3 ? ak_auzeichnungsetiketten_3 : ak_auzeichnungsetiketten);
}

}  // namespace shelflabels

using namespace shelflabels;

KV_PROCEDURE(ak_auzeichnungsetiketten) {
  if (!SelectLabelArticles()) return 0;
  kvsystem.Order("Lade GL_ArtikelEtikett");
  Call(gl_stand_etikettartikel);
  PrintRows rows;
  rows.Begin();
  const int skipped = kvlib::labels::AskLabelSkip(ak_kartei.Get(), false);
  StartArticles();
  kvmod::labels::LabelSlots slots(v_zahl2.Get(), 7);
  const SelectionNationalPrices prices;
  ForEachArticle(rows, skipped, ArticleRead::Selected, [&] {
    const int slot = slots.Slot() + 1;
    const std::string number = SelectionText("AK_D_NUMMER");
    if (slot == 1) {
      rows.Start();
      SetRowText("pr_alphaindex", number);
    }
    SetRowText(SlotField("pr_alpha", slot), "Nr. " + number);
    SetRowValue(SlotField("pr_num", slot), prices.Current());
    if (slots.Placed()) PrintRows::Write();
  });
  if (slots.RowOpen()) PrintRows::Write();
  FinishRun("GL_ArtikelEtikett", "artikel_etiketten_report");
  return 0;
}

KV_PROCEDURE(ak_auzeichnungsetiketten_2) {
  if (!SelectLabelArticles()) return 0;
  kvsystem.Order("Lade GL_ArtikelEtikett_2");
  Call(gl_stand_artikeletikett_2);
  PrintRows rows;
  rows.Begin();
  const int skipped = kvlib::labels::AskLabelSkip(ak_kartei.Get(), true);
  StartArticles();
  const SelectionNationalPrices prices;
  ForEachArticle(rows, skipped, ArticleRead::Selected, [&] {
    const std::string number = SelectionText("AK_D_NUMMER");
    rows.Start();
    SetRowText("pr_alphaindex", number);
    SetRowText("pr_alpha1", number);
    SetRowValue("pr_num1", prices.Current());
    SetRowText("pr_alpha2", SelectionText("AK_D_ARTIKELBEZEICHNUNG"));
    SetRowText("pr_alpha3", kvmod::labels::TwoDigitYear(SelectionText("AK_D_STANDVOM")));
    PrintRows::Write();
  });
  FinishRun("GL_ArtikelEtikett_2", "artikel_etiketten_report2");
  return 0;
}

namespace shelflabels {

// The fields of the three slots of a layout-3 row.
struct ScaleSlotFields {
  const char* article;
  const char* quantities[3];
  const char* prices[3];
  const char* designation;
  const char* year;
};
constexpr ScaleSlotFields kScaleSlots[3] = {
    {"pr_alphaindex", {"pr_zahl1", "pr_zahl2", "pr_zahl3"}, {"pr_num1", "pr_num2", "pr_num3"}, "pr_alpha2", "pr_alpha3"},
    {"pr_alpha4", {"pr_waehrung4", "pr_waehrung5", "pr_waehrung6"}, {"pr_num4", "pr_num5", "pr_num6"}, "pr_alpha5",
     "pr_alpha6"},
    {"pr_alpha7", {"pr_waehrung7", "pr_waehrung8", "pr_waehrung9"}, {"pr_num7", "pr_num8", "pr_num9"}, "pr_alpha1",
     "pr_alpha9"},
};

// The quantities of the article's price-scale group row; a missing group gives the nearest
// row's, as the card shows them.
std::array<double, 3> ScaleQuantities() {
  Protab_Satz["protab_nummer"].SetInt(Artikel_Satz["ak_d_staffelgruppe"].Int());
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  std::array<double, 3> quantities{};
  for (int n = 1; n <= 3; ++n) {
    PROTAB_Datei.SetProperty("field", SlotField("PROTAB_ZAHL", n).c_str());
    quantities[static_cast<std::size_t>(n - 1)] = PROTAB_Datei.FloatProperty("fieldvalue");
    Protab_Satz[SlotField("protab_zahl", n).c_str()].SetFloat(quantities[static_cast<std::size_t>(n - 1)]);
  }
  return quantities;
}

// The first sales prices of scales 1 to 3, each converted as the first price of scale 1.
std::array<double, 3> NationalScalePrices() {
  std::array<double, 3> prices{};
  for (int n = 1; n <= 3; ++n) prices[static_cast<std::size_t>(n - 1)] = Artikel_Satz[SlotField("ak_d_vkpreis", n).c_str()].Float();
  const double first = prices[0];
  for (double& price : prices) {
    Artikel_Satz["ak_d_vkpreis1"].SetFloat(price);
    price = NationalPrice();
  }
  Artikel_Satz["ak_d_vkpreis1"].SetFloat(first);
  return prices;
}

void EmptyLaterSlots() {
  for (int n = 4; n <= 9; ++n) {
    SetRowText(SlotField("pr_alpha", n), "");
    SetRowValue(SlotField("pr_num", n), 0);
    SetRowValue(SlotField("pr_waehrung", n), 0);
  }
}

}  // namespace shelflabels

KV_PROCEDURE(ak_auzeichnungsetiketten_3) {
  if (!SelectLabelArticles()) return 0;
  kvsystem.Order("Lade GL_ArtikelEtikett_3");
  Call(gl_stand_artikeletikett_3);
  PrintRows rows;
  rows.Begin();
  StartArticles();
  const int copies = kvmod::labels::LabelsPerPosition(SystemRowValue("PROTAB_ZAHL36"));
  kvmod::labels::LabelSlots slots(v_zahl2.Get(), 3);
  ForEachArticle(rows, 0, ArticleRead::Whole, [&] {
    const std::string number = LabelArticleText("ak_d_nummer");
    const std::string designation = LabelArticleText("ak_d_artikelbezeichnung");
    const std::string year = kvmod::labels::TwoDigitYear(LabelArticleText("ak_d_standvom"));
    const std::array<double, 3> quantities = ScaleQuantities();
    const std::array<double, 3> prices = NationalScalePrices();
    for (int copy = 0; copy < copies; ++copy) {
      const ScaleSlotFields& f = kScaleSlots[slots.Slot()];
      if (slots.Slot() == 0) {
        rows.Start();
        EmptyLaterSlots();
      }
      SetRowText(f.article, number);
      for (std::size_t s = 0; s < 3; ++s) {
        if (slots.Slot() == 0)
          DruckFeld_Satz[f.quantities[s]].SetInt(static_cast<int>(std::trunc(quantities[s])));
        else
          SetRowValue(f.quantities[s], quantities[s]);
        SetRowValue(f.prices[s], prices[s]);
      }
      SetRowText(f.designation, designation);
      SetRowText(f.year, year);
      if (slots.Placed()) PrintRows::Write();
    }
  });
  if (slots.RowOpen()) PrintRows::Write();
  FinishRun("GL_ArtikelEtikett_3", "artikel_etiketten_report3");
  return 0;
}

KV_ON(ak_kartei, ak_ml_auszeichnungetiketten_v, Klick) {
  ShelfLabels(true);
  return 0;
}

KV_ON(ak_kartei, ak_ml_auszeichnungetiketten_d, Klick) {
  ShelfLabels(false);
  return 0;
}
