// The article list, the sales and purchase price lists with their scales and the wholesale
// list: each model's start procedure selects the articles, takes the information line and
// starts its report; the sales price list runs over PR_STATI.db, one numbered row per article
// in selection order, and its record request fills the two print-group blocks and the row's
// article; the purchase price list's request only fetches the scale quantities. The card's
// menu entries that start them are at the end.
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "ArticleListSteps.h"
#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Transaction.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
using artikel::lists::FieldText;
using artikel::lists::FieldValue;

namespace {

constexpr int kSalesPriceList = 41, kPurchasePriceList = 42, kWholesaleList = 43;

std::string NumberedName(const char* stem, int n) { return stem + std::to_string(n); }

struct PrintGroupBlock {
  const Control* prices[8];
  const Control& designation;
  const Control& currency;
};

PrintGroupBlock FirstGroup() {
  const auto& f = AK_VKListe;
  return {{&f.t_dg_1, &f.t_dg_2, &f.t_dg_3, &f.t_dg_4, &f.t_dg_5, &f.t_dg_6, &f.t_dg_7, &f.t_dg_8},
          f.t_dg_bezeichnung,
          f.t_dg_waehrung};
}

PrintGroupBlock SecondGroup() {
  const auto& f = AK_VKListe;
  return {{&f.t_dg2_1, &f.t_dg2_2, &f.t_dg2_3, &f.t_dg2_4, &f.t_dg2_5, &f.t_dg2_6, &f.t_dg2_7, &f.t_dg2_8},
          f.t_dg2_bezeichnung,
          f.t_dg2_waehrung};
}

// An article as the sales list's rows show it, read by its number once per list: print-group
// articles recur on many rows, and each row's own article is often another row's group.
struct ListedArticle {
  bool exact = false;  // the row found carries the number's key (else the nearest row's fields)
  std::string key;     // ak_d_artikelindex as gl_artikelindexgross makes it
  std::string number, groupDesignation, designation, info, currency;
  std::array<double, 8> prices{};
  std::array<std::string, 8> priceTexts;  // through gl_zahlrunden
  double lastRounded = 0;                 // v_rundung after the eighth price
};

// What the record requests of one sales list have read; emptied at the list's start and end.
struct SalesListRun {
  std::unordered_map<std::string, ListedArticle> articles;
  artikel::lists::ScaleQuantitiesOfRun scales;

  void Clear() {
    articles.clear();
    scales.Clear();
  }
};

SalesListRun& SalesList() {
  static SalesListRun run;
  return run;
}

// The lookup compares index keys, as every article lookup does, so "ab-1" finds "AB-1".
const ListedArticle& Listed(const std::string& number) {
  auto& articles = SalesList().articles;
  if (const auto known = articles.find(number); known != articles.end()) return known->second;
  ListedArticle article;
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  article.exact = kvlib::article::PositionByNumber();
  article.key = kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text());
  article.number = FieldText(Artikel_Datei, "AK_D_NUMMER");
  article.groupDesignation = FieldText(Artikel_Datei, "AK_D_ARTIKELBEZEICHNUNG");
  article.designation = FieldText(Artikel_Datei, "AK_D_BEZEICHNUNG");
  article.info = FieldText(Artikel_Datei, "AK_D_INFO");
  article.currency = FieldText(Artikel_Datei, "AK_D_VKWAEHRUNG");
  for (int n = 1; n <= 8; ++n) {
    article.prices[n - 1] = FieldValue(Artikel_Datei, NumberedName("AK_D_VKPREIS", n).c_str());
    article.priceTexts[n - 1] = artikel::lists::Rounded(article.prices[n - 1]);
  }
  article.lastRounded = v_rundung.Get();
  return articles.emplace(number, std::move(article)).first->second;
}

// The block emptied, then filled from the print-group article when there is one.
void FillPrintGroup(const PrintGroupBlock& block, const std::string& number) {
  const ListedArticle* article = number.empty() ? nullptr : &Listed(number);
  if (article == nullptr || !article->exact) {
    for (const Control* price : block.prices) price->SetCaption("");
    block.designation.SetCaption("");
    block.currency.SetCaption("");
    return;
  }
  v_alpha1 = article->number.c_str();
  block.currency.SetCaption(article->currency.c_str());
  block.designation.SetCaption(article->groupDesignation.c_str());
  for (int n = 1; n <= 8; ++n) block.prices[n - 1]->SetCaption(article->priceTexts[n - 1].c_str());
}

// The row's eight prices of Artikel_Satz in the list's own labels, through gl_zahlrunden like
// the print groups, so that a price prints with two decimals.
template <class Form>
void ShowRowPrices(const Form& f, const char* stem) {
  const Control* labels[8] = {&f.td_preis1, &f.td_preis2, &f.td_preis3, &f.td_preis4,
                              &f.td_preis5, &f.td_preis6, &f.td_preis7, &f.td_preis8};
  for (int n = 1; n <= 8; ++n)
    labels[n - 1]->SetCaption(artikel::lists::Rounded(Artikel_Satz[NumberedName(stem, n).c_str()].Float()).c_str());
}

// The row's article in Artikel_Satz (number, key, prices, texts) and its prices in the row's
// labels, formatted when it was read.
void FillRowArticle(const std::string& number) {
  const ListedArticle& article = Listed(number);
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  Artikel_Satz["ak_d_artikelindex"].SetText(article.key.c_str());
  for (int n = 1; n <= 8; ++n) Artikel_Satz[NumberedName("ak_d_vkpreis", n).c_str()].SetFloat(article.prices[n - 1]);
  Artikel_Satz["ak_d_bezeichnung"].SetText(article.designation.c_str());
  Artikel_Satz["ak_d_info"].SetText(article.info.c_str());
  Artikel_Satz["ak_d_vkwaehrung"].SetText(article.currency.c_str());
  const auto& f = AK_VKListe;
  const Control* labels[8] = {&f.td_preis1, &f.td_preis2, &f.td_preis3, &f.td_preis4,
                              &f.td_preis5, &f.td_preis6, &f.td_preis7, &f.td_preis8};
  for (int n = 1; n <= 8; ++n) labels[n - 1]->SetCaption(article.priceTexts[n - 1].c_str());
  v_rundung = article.lastRounded;
}

// PR_STATI.db emptied and one row per selected article, numbered in selection order. The rows
// go into the workstation's own table in one transaction rather than one disk sync each.
void FillSalesRows() {
  Statistik_Datei.DeleteAll();
  Statistik_Datei.SetIndexName("ST_D_IndexZahl");
  Statistik_Satz.Order("L\xF6scheFeldinhalte");
  int index = 0;
  kvlib::InTransaction("TOVLOKAL", [&] {
    for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("n\xE4" "chster")) {
      Statistik_Satz["st_d_indexzahl"].SetInt(++index);
      Statistik_Satz["st_d_alpha1"].SetText(FieldText(SQL_Selektdatei, "AK_D_NUMMER").c_str());
      Statistik_Satz["st_d_alpha2"].SetText(FieldText(SQL_Selektdatei, "AK_D_DRUCKGRUPPE1").c_str());
      Statistik_Satz["st_d_alpha3"].SetText(FieldText(SQL_Selektdatei, "AK_D_DRUCKGRUPPE2").c_str());
      Statistik_Satz["st_d_num1"].SetFloat(FieldValue(SQL_Selektdatei, "AK_D_VKPREIS1"));
      Statistik_Satz["st_d_zahl2"].SetInt(static_cast<int>(std::trunc(FieldValue(SQL_Selektdatei, "AK_D_STAFFELGRUPPE"))));
      Statistik_Datei.Order("SchreibeNeuAus Statistik_Satz");
    }
  });
}

}  // namespace

KV_PROCEDURE(ak_aliste) {
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Artikelliste", "")) return 0;
  Call(gl_infoueberschrift);
  AK_AListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  AK_AListe.t_kopf.SetCaption(" Artikelliste ");
  kvlib::lists::Print(AK_AListe.ak_aliste_report.Get(), Artikel_Satz);
  Call(ak_neuesblatt);
  return 0;
}

KV_PROCEDURE(ak_vkliste) {
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Artikel VK-Preisliste", "")) return 0;
  Call(gl_infoueberschrift);
  artikel::Notice(" erstelle Artikelliste, bitte warten.... ");
  FillSalesRows();
  AK_VKListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  SalesList().Clear();
  kvlib::lists::Print(AK_VKListe.ak_vkpreisliste_report.Get(), Artikel_Satz);
  SalesList().Clear();
  return 0;
}

KV_ON(AK_VKListe, ak_vkpreisliste_report, SatzNachfrage) {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  SalesList().scales.Show(Statistik_Satz["st_d_zahl2"].Int());
  FillPrintGroup(FirstGroup(), kvlib::TextOf(Statistik_Satz["st_d_alpha2"].Text()));
  FillPrintGroup(SecondGroup(), kvlib::TextOf(Statistik_Satz["st_d_alpha3"].Text()));
  FillRowArticle(kvlib::TextOf(Statistik_Satz["st_d_alpha1"].Text()));
  return 0;
}

KV_PROCEDURE(ak_ekliste) {
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Artikel EK-Preisliste", "")) return 0;
  Call(gl_infoueberschrift);
  AK_EKListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::lists::Print(AK_EKListe.ak_ekpreisliste_report.Get(), Artikel_Satz);
  return 0;
}

KV_ON(AK_EKListe, ak_ekpreisliste_report, SatzNachfrage) {
  artikel::lists::ScaleQuantities(Artikel_Satz["ak_d_staffelgruppe"].Int());
  ShowRowPrices(AK_EKListe, "ak_d_ekpreis");
  return 0;
}

KV_PROCEDURE(ak_vkek_liste) {
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Artikel Grosshandelsliste", "")) return 0;
  Call(gl_infoueberschrift);
  AK_VKEK_Liste.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::lists::Print(AK_VKEK_Liste.ak_ekvkpreisliste_report.Get(), Artikel_Satz);
  return 0;
}

namespace {

void ArticleList(bool preview) { artikel::lists::RunListModel({"AK_AListe", preview, 0, true, false}); }
void SalesPriceList(bool preview) { artikel::lists::RunListModel({"AK_VKListe", preview, kSalesPriceList, false}); }
void PurchasePriceList(bool preview) { artikel::lists::RunListModel({"AK_EKListe", preview, kPurchasePriceList}); }
void WholesaleList(bool preview) { artikel::lists::RunListModel({"AK_VKEK_Liste", preview, kWholesaleList}); }

}  // namespace

KV_ON(ak_kartei, ak_ml_aliste_v, Klick) {
  ArticleList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_aliste, Klick) {
  ArticleList(false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_preisliste_v, Klick) {
  SalesPriceList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_preisliste, Klick) {
  SalesPriceList(false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_ekliste_v, Klick) {
  PurchasePriceList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_ekliste, Klick) {
  PurchasePriceList(false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_grosshandelsliste_v, Klick) {
  WholesaleList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_grosshandelsliste, Klick) {
  WholesaleList(false);
  return 0;
}
