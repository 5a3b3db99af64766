// The article list, the sales and purchase price lists with their scales and the wholesale
// list: each model's start procedure selects the articles, takes the information line and
// starts its report; the sales price list runs over PR_STATI.db, one numbered row per article
// in selection order, and its record request fills the two print-group blocks and the row's
// article; the purchase price list's request only fetches the scale quantities. The card's
// menu entries that start them are at the end.
#include <cmath>
#include <string>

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

// The block emptied, then filled from the print-group article when there is one. The lookup
// compares index keys, as every article lookup does, so "ab-1" finds "AB-1".
void FillPrintGroup(const PrintGroupBlock& block, const std::string& number) {
  for (const Control* price : block.prices) price->SetCaption("");
  block.designation.SetCaption("");
  block.currency.SetCaption("");
  if (number.empty()) return;
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  if (!kvlib::article::PositionByNumber()) return;
  v_alpha1 = FieldText(Artikel_Datei, "AK_D_NUMMER").c_str();
  block.currency.SetCaption(FieldText(Artikel_Datei, "AK_D_VKWAEHRUNG").c_str());
  block.designation.SetCaption(FieldText(Artikel_Datei, "AK_D_ARTIKELBEZEICHNUNG").c_str());
  for (int n = 1; n <= 8; ++n)
    block.prices[n - 1]->SetCaption(
        artikel::lists::Rounded(FieldValue(Artikel_Datei, NumberedName("AK_D_VKPREIS", n).c_str())).c_str());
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

void FillRowArticle(const std::string& number) {
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  kvlib::article::PositionByNumber();
  for (int n = 1; n <= 8; ++n)
    Artikel_Satz[NumberedName("ak_d_vkpreis", n).c_str()].SetFloat(FieldValue(Artikel_Datei, NumberedName("AK_D_VKPREIS", n).c_str()));
  Artikel_Satz["ak_d_bezeichnung"].SetText(FieldText(Artikel_Datei, "AK_D_BEZEICHNUNG").c_str());
  Artikel_Satz["ak_d_info"].SetText(FieldText(Artikel_Datei, "AK_D_INFO").c_str());
  Artikel_Satz["ak_d_vkwaehrung"].SetText(FieldText(Artikel_Datei, "AK_D_VKWAEHRUNG").c_str());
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
  kvlib::lists::Print(AK_VKListe.ak_vkpreisliste_report.Get(), Artikel_Satz);
  return 0;
}

KV_ON(AK_VKListe, ak_vkpreisliste_report, SatzNachfrage) {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  artikel::lists::ScaleQuantities(Statistik_Satz["st_d_zahl2"].Int());
  FillPrintGroup(FirstGroup(), kvlib::TextOf(Statistik_Satz["st_d_alpha2"].Text()));
  FillPrintGroup(SecondGroup(), kvlib::TextOf(Statistik_Satz["st_d_alpha3"].Text()));
  FillRowArticle(kvlib::TextOf(Statistik_Satz["st_d_alpha1"].Text()));
  ShowRowPrices(AK_VKListe, "ak_d_vkpreis");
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
