// The price increase of a selection of articles: the purchase prices by one percentage, the
// sales prices by another (0 leaves them alone), the sales prices rounded up to 0.05 on
// request. Each selected article is changed by its exact key, all of them in one transaction,
// so that a run that fails changes nothing and a second run never raises twice.
#include <array>
#include <string>
#include <vector>

#include "Artikel.h"
#include "PriceIncreaseRules.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/pricing/PositionPricing.h"
#include "library/pricing/PriceChange.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kPriceIncreaseRight = 47;
constexpr std::size_t kChangedPrices = 8;

struct ArticlePrices {
  std::array<double, kChangedPrices> purchase{};
  std::array<double, kChangedPrices> sales{};
};

constexpr const char* kPurchaseFields[kChangedPrices] = {"AK_D_EKPREIS1", "AK_D_EKPREIS2", "AK_D_EKPREIS3",
                                                          "AK_D_EKPREIS4", "AK_D_EKPREIS5", "AK_D_EKPREIS6",
                                                          "AK_D_EKPREIS7", "AK_D_EKPREIS8"};
constexpr const char* kSalesFields[kChangedPrices] = {"AK_D_VKPREIS1", "AK_D_VKPREIS2", "AK_D_VKPREIS3",
                                                       "AK_D_VKPREIS4", "AK_D_VKPREIS5", "AK_D_VKPREIS6",
                                                       "AK_D_VKPREIS7", "AK_D_VKPREIS8"};

std::string QueryText(const DataFile& query, const char* field) {
  query.SetProperty("field", field);
  return kvlib::TextOf(query.Property("fieldtext"));
}

double QueryValue(const DataFile& query, const char* field) {
  query.SetProperty("field", field);
  return query.FloatProperty("fieldvalue");
}

struct Change {
  double purchase = 0;
  double sales = 0;
  bool fiveCents = false;
};

struct SelectedArticle {
  std::string key;
  ArticlePrices prices;
};

// The columns the change reads: the key and the groups it changes.
std::string ChangedColumns(const Change& change) {
  std::string columns = "AK_D_ARTIKELINDEX";
  for (std::size_t i = 0; i < kChangedPrices; ++i) {
    if (change.purchase != 0) columns.append(", ").append(kPurchaseFields[i]);
    if (change.sales != 0) columns.append(", ").append(kSalesFields[i]);
  }
  return columns;
}

// The rows of the selection through a query of their own that reads only the changed
// columns; the selection's own rows when its statement cannot be narrowed. Its conditions
// and order are the selection's, so the rows and their order are the same.
const DataFile& SelectedRows(const Change& change) {
  const auto narrowed =
      artikel::increase::WithColumns(kvlib::TextOf(SQL_Selektdatei.Property("sqlselect")), ChangedColumns(change));
  if (!narrowed) return SQL_Selektdatei;
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", SQL_Selektdatei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", narrowed->c_str());
  return SQL_Datei;
}

// The selected articles with the prices the change touches, as the selection read them. A
// group whose percentage is 0 is neither read nor written again.
std::vector<SelectedArticle> SelectedArticles(const Change& change) {
  std::vector<SelectedArticle> articles;
  const DataFile& rows = SelectedRows(change);
  rows.Order("Erster");
  for (; !rows.BoolProperty("eof"); rows.Order("N\xE4" "chster")) {
    SelectedArticle& a = articles.emplace_back();
    a.key = QueryText(rows, "AK_D_ARTIKELINDEX");
    for (std::size_t i = 0; i < kChangedPrices; ++i) {
      if (change.purchase != 0) a.prices.purchase[i] = QueryValue(rows, kPurchaseFields[i]);
      if (change.sales != 0) a.prices.sales[i] = QueryValue(rows, kSalesFields[i]);
    }
  }
  if (&rows != &SQL_Selektdatei) rows.SetBoolProperty("active", false);
  return articles;
}

void Raise(ArticlePrices& p, const Change& change) {
  for (std::size_t i = 0; i < kChangedPrices; ++i) {
    double& purchase = p.purchase[i];
    double& sales = p.sales[i];
    if (change.purchase != 0) purchase = kvlib::pricing::ChangedByPercent(purchase, change.purchase, &kvlib::pricing::CentsHere);
    if (change.sales == 0) continue;
    sales = kvlib::pricing::ChangedByPercent(sales, change.sales, &kvlib::pricing::CentsHere);
    if (change.fiveCents) sales = kvlib::pricing::UpToFiveCents(sales);
  }
}

constexpr sql::Fragment kPurchaseSet[kChangedPrices] = {
    " AK_D_EKPREIS1 = ", ", AK_D_EKPREIS2 = ", ", AK_D_EKPREIS3 = ", ", AK_D_EKPREIS4 = ",
    ", AK_D_EKPREIS5 = ", ", AK_D_EKPREIS6 = ", ", AK_D_EKPREIS7 = ", ", AK_D_EKPREIS8 = "};
constexpr sql::Fragment kSalesSet[kChangedPrices] = {
    " AK_D_VKPREIS1 = ", ", AK_D_VKPREIS2 = ", ", AK_D_VKPREIS3 = ", ", AK_D_VKPREIS4 = ",
    ", AK_D_VKPREIS5 = ", ", AK_D_VKPREIS6 = ", ", AK_D_VKPREIS7 = ", ", AK_D_VKPREIS8 = "};

// The changed groups of one article by its exact key; the caller leaves out a run that
// changes neither group. `update` is the caller's, so its buffer serves every row.
void Store(sql::Statement& update, const std::string& key, const ArticlePrices& p, const Change& change) {
  update.Restart("Update AK_DATEI set");
  if (change.purchase != 0)
    for (std::size_t i = 0; i < kChangedPrices; ++i) update.Sql(kPurchaseSet[i]).Value(p.purchase[i]);
  if (change.purchase != 0 && change.sales != 0) update.Sql(",");
  if (change.sales != 0)
    for (std::size_t i = 0; i < kChangedPrices; ++i) update.Sql(kSalesSet[i]).Value(p.sales[i]);
  update.Sql(" where AK_D_ARTIKELINDEX = ").Value(key);
  SQL_UpdateDatei.SetProperty("sqlexec", update.c_str());
}

void ChangePrices(std::vector<SelectedArticle>& articles, const Change& change) {
  const Control& gauge = ak_kartei.gauge1;
  gauge.SetIntProperty("maxvalue", static_cast<int>(articles.size()));
  gauge.SetIntProperty("progress", 0);
  gauge.SetVisible(true);
  const std::string alias = kvlib::TextOf(Artikel_Datei.Property("databasename"));
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", alias.c_str());
  // The gauge moves by hundreds and ends on the count: a repaint per article was a tenth of
  // the whole run.
  constexpr int kGaugeStep = 100;
  int done = 0;
  sql::Statement update("Update AK_DATEI set");
  kvlib::InTransaction(alias, [&] {
    for (SelectedArticle& article : articles) {
      if (++done % kGaugeStep == 0) gauge.SetIntProperty("progress", done);
      Raise(article.prices, change);
      if (change.purchase != 0 || change.sales != 0) Store(update, article.key, article.prices, change);
    }
  });
  gauge.SetIntProperty("progress", done);
}

bool Chosen() {
  kvlib::GL_SQLSelektion.SetCaption("Artikeselektion f\xFCr Preiserh\xF6hung/Erniedrigung");
  v_zusatzselekt = "";
  v_suchdatei = "Artikel_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("AK_D_NUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  const std::string result = kvlib::TextOf(v_ergebniss.Get());
  return result != "ABBRUCH" && result != "LEER";
}

}  // namespace

KV_START(AK_Preisaufschlag) {
  ak_kartei.SetEnabled(false);
  DruckFeld_Satz["pr_num1"].SetFloat(0);
  DruckFeld_Satz["pr_num2"].SetFloat(0);
  v_wahl1 = false;
  AK_Preisaufschlag.SetVisible(true);
  AK_Preisaufschlag.v_wahl1.SetCaption(Cat("VK-Preisausrechung auf volle 0.05 ", v_landeswaehrung.Get(), " aufrunden"));
  AK_Preisaufschlag.SetProperty("activecontrol", "PR_NUM1");
  v_ende = false;
  while (!v_ende) HandleMessages();
  v_ende = false;
  AK_Preisaufschlag.SetVisible(false);
  ak_kartei.SetEnabled(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(AK_Preisaufschlag, ak_prsa_b_ok, Klick) {
  if (!Chosen()) return 0;
  const Change change{DruckFeld_Satz["pr_num1"].Float(), DruckFeld_Satz["pr_num2"].Float(), v_wahl1 ? true : false};
  std::vector<SelectedArticle> articles = SelectedArticles(change);
  artikel::Notice(" Einen Moment bitte, Artikelpreise werden errechnet.... ");
  try {
    ChangePrices(articles, change);
  } catch (...) {
    kvlib::GL_NA_Fenster.SetVisible(false);
    throw;
  }
  kvlib::GL_NA_Fenster.SetVisible(false);
  v_ende = true;
  return 0;
}

KV_ON(AK_Preisaufschlag, ak_prsa_b_abbruch, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(AK_Preisaufschlag, AK_Preisaufschlag, Schliessen) {
  v_ende = true;
  return 0;
}

KV_ON(ak_kartei, ak_ml_preiserhoehung, Klick) {
  if (!kvlib::Permitted(kPriceIncreaseRight)) return 0;
  kvsystem.Order("Lade AK_Preisaufschlag");
  Call(KV_FORM_PROCEDURE(AK_Preisaufschlag));
  kvsystem.Order("L\xF6sche AK_Preisaufschlag");
  artikel::ActivateCard();
  Call(ak_neuesblatt);
  return 0;
}
