// The article sheet (the picture with the number, the first description line and the eight
// price scales, or one single price) and the production picture sheet (the picture with the
// article's job data) of the card's current article, and the card's entries that print them,
// one article or a selected series. The picture is fitted into 450 × 450 for the print only;
// the sizes stored with the article are back afterwards. The device chosen once stays in
// v_druckerkanal, so that a series prints without asking again.
#include <string>

#include "ArticleListSteps.h"
#include "Artikel.h"
#include "SheetRules.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
namespace sh = artikel::sheet;

namespace {

constexpr const char* kNoPicture = " Keine Grafik zum Ausdruck vorhanden......";

std::string CardText(const char* field) { return kvlib::TextOf(Artikel_Satz[field].Text()); }

std::string FirstDescriptionLine() {
  ak_kartei.ak_d_bezeichnung.SetIntProperty("itemindex", 0);
  return kvlib::TextOf(ak_kartei.ak_d_bezeichnung.Property("item"));
}

struct SheetControls {
  const Control& report;
  const Control& picture;
  const Control& band;
};

// Steps common to both sheets up to the fitted picture; false (with the card's hint) when the
// article has no picture file, and then nothing is touched.
bool PreparePicture(const SheetControls& sheet) {
  sheet.report.SetFloatProperty("leftmarginmm", v_linkerrand.Get());
  const std::string name = kvlib::article::PictureName(CardText("ak_d_nummer"));
  v_zahltext = name.c_str();
  const std::string file = kvlib::article::PictureFile(name);
  DateiManager.SetProperty("filespec", file.c_str());
  if (!DateiManager.BoolProperty("exists")) {
    artikel::Hint(kNoPicture);
    return false;
  }
  sheet.picture.Order(("LadeDatei " + file).c_str());
  v_alpha1 = "";
  const int width = Artikel_Satz["ak_d_bildbreite"].Int(), height = Artikel_Satz["ak_d_bildhoehe"].Int();
  v_zahl5 = width;
  v_zahl4 = height;
  if (width <= sh::kPictureSide) v_zahl1 = width;
  if (height <= sh::kPictureSide) v_zahl2 = height;
  const sh::FittedPicture fitted = sh::FitPicture(width, height);
  v_num1 = fitted.factor;
  Artikel_Satz["ak_d_bildbreite"].SetInt(fitted.width);
  Artikel_Satz["ak_d_bildhoehe"].SetInt(fitted.height);
  sheet.picture.SetIntProperty("height", fitted.height);
  sheet.picture.SetIntProperty("width", fitted.width);
  sheet.band.SetFloatProperty("height", sh::BandHeight(fitted.height));
  return true;
}

// The picture device of the settings before the remembered one; the device used is kept.
void PrintSheet(const Control& report) {
  report.SetBoolProperty("displayprintdialog", true);
  if (!kvlib::TextOf(v_druckerkanal.Get()).empty()) {
    report.SetBoolProperty("displayprintdialog", false);
    report.SetProperty("device", v_druckerkanal.Get());
  }
  if (!kvlib::TextOf(v_druckkanal_bilder.Get()).empty()) {
    report.SetBoolProperty("displayprintdialog", false);
    report.SetProperty("device", v_druckkanal_bilder.Get());
  }
  report.SetProperty("state", v_drucker.Get());
  v_druckerkanal = report.Property("device");
}

void RestoreSizes() {
  Artikel_Satz["ak_d_bildbreite"].SetInt(v_zahl5.Get());
  Artikel_Satz["ak_d_bildhoehe"].SetInt(v_zahl4.Get());
}

void ShowScales(bool on) {
  const auto& f = AK_Artikelblatt;
  const Control* scales[] = {&f.t_waehrung,       &f.dv_protab_zahl1, &f.dv_protab_zahl2, &f.dv_protab_zahl3,
                             &f.dv_protab_zahl4, &f.dv_protab_zahl5, &f.dv_protab_zahl6, &f.dv_protab_zahl7,
                             &f.dv_protab_zahl8, &f.ak_d_vkpreis1,   &f.ak_d_vkpreis2,   &f.ak_d_vkpreis3,
                             &f.ak_d_vkpreis4,   &f.ak_d_vkpreis5,   &f.ak_d_vkpreis6,   &f.ak_d_vkpreis7,
                             &f.ak_d_vkpreis8};
  for (const Control* control : scales) control->SetVisible(on);
}

std::string SinglePriceText() {
  v_zahltext = FloatToStr(Artikel_Satz["ak_d_vkpreis1"].Float());
  Call(gl_zahltext);
  return kvlib::TextOf(v_zahltext.Get());
}

}  // namespace

KV_PROCEDURE(ak_artikelblatt) {
  const auto& f = AK_Artikelblatt;
  if (!PreparePicture({f.ak_grafik_report, f.artikel_grafik, f.band_kopf})) return 0;
  const std::string number = CardText("ak_d_nummer"), currency = CardText("ak_d_vkwaehrung");
  f.dv_t_artikelnr.SetCaption(("Artikel-Nr. :  " + number).c_str());
  const std::string unit = sh::PriceUnit(CardText("ak_d_preisgruppe"));
  artikel::lists::ScaleQuantities(Artikel_Satz["ak_d_staffelgruppe"].Int());
  ShowScales(true);
  f.t_abstck.SetCaption("Abnahme:");
  f.t_waehrung.SetCaption((currency + unit).c_str());
  if (v_wahl5.Get()) {
    f.t_abstck.SetCaption((number + std::string(93, ' ') + SinglePriceText() + " " + currency + unit).c_str());
    ShowScales(false);
  }
  v_alpha1 = FirstDescriptionLine().c_str();
  f.dv_t_artikelnummer.SetCaption(v_alpha1.Get());
  PrintSheet(f.ak_grafik_report);
  RestoreSizes();
  return 0;
}

KV_PROCEDURE(ak_produktionsbildblatt) {
  const auto& f = AK_Produktionsbildblatt;
  if (!PreparePicture({f.ak_produktionsbildblatt_report, f.artikel_grafik, f.band_kopf})) return 0;
  v_zahltext = v_userzeichen.Get();
  Call(gl_sucheuser_ueberkurzzeichen);
  v_alpha1 = FirstDescriptionLine().c_str();
  f.dv_t_kurzbezeichnung.SetCaption(CardText("ak_d_artikelbezeichnung").c_str());
  f.dv_t_artikelnummer.SetCaption(("Artikel-Nr:  " + CardText("ak_d_nummer")).c_str());
  f.dv_t_datum.SetCaption(Cat("Datum    :  ", v_systemdatum.Get()));
  f.dv_t_sachbearbeiter.SetCaption(Cat("Zeichen  :  ", v_userzeichen.Get()));
  f.dv_t_vorgangsnummer.SetCaption(("Vorgang :  " + CardText("ak_d_vorgangsnummer")).c_str());
  f.dv_t_kunde.SetCaption(("Kunde    :  " + CardText("ak_d_kunde")).c_str());
  PrintSheet(f.ak_produktionsbildblatt_report);
  RestoreSizes();
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

namespace {

void Sheet(bool preview, bool singlePrice) {
  v_drucker = preview ? "Vorschau" : v_ausgabe.Get();
  v_wahl5 = singlePrice;
  v_modellname = "AK_Artikelblatt";
  Call(gl_reportmodell);
  artikel::ActivateCard();
}

void ProductionSheet(bool preview) {
  v_drucker = preview ? "Vorschau" : v_ausgabe.Get();
  v_modellname = "AK_Produktionsbildblatt";
  Call(gl_reportmodell);
}

// Every selected article with a picture file, read into the card's record, on one loaded model.
void SheetSeries(bool singlePrice) {
  v_drucker = v_ausgabe.Get();
  v_wahl5 = singlePrice;
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Bild-Artikelblatt-Ausdruck", "")) return;
  kvsystem.Order("Lade AK_Artikelblatt");
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    const std::string number = artikel::lists::FieldText(SQL_Selektdatei, "AK_D_NUMMER");
    DateiManager.SetProperty("filespec", kvlib::article::PictureFile(kvlib::article::PictureName(number)).c_str());
    if (!DateiManager.BoolProperty("exists")) continue;
    SQL_Selektdatei.Order("LeseIn Artikel_Satz");
    Call(ak_artikelblatt);
  }
  kvsystem.Order("L\xF6sche AK_Artikelblatt");
  Call(ak_neuesblatt);
}

}  // namespace

KV_ON(ak_kartei, ak_b_blatt_sp, Klick) {
  Sheet(false, false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_sp_v, Klick) {
  Sheet(true, false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_sp_d, Klick) {
  Sheet(false, false);
  return 0;
}
KV_ON(ak_kartei, ak_b_blatt_ep, Klick) {
  Sheet(false, true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_ep_v, Klick) {
  Sheet(true, true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_ep_d, Klick) {
  Sheet(false, true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_sp_serien, Klick) {
  SheetSeries(false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_blatt_ep_serien, Klick) {
  SheetSeries(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_produktionsblatt_v, Klick) {
  ProductionSheet(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_produktionsblatt_d, Klick) {
  ProductionSheet(false);
  return 0;
}
