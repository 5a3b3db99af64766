// Barcode labels of selected articles for the outside barcode program TOVBARCO.EXE: the
// copies per article and the labels to skip are asked, then PR_STATI.db holds one row per
// label in print order (the skipped ones empty): article number, "-" and the barcode, and the
// first sales price in the article's own currency. The program is started without waiting.
#include <algorithm>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(gl_etikettensprung);

namespace barcodelabels {

std::string BarcodeFieldText(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Selektdatei.Property("fieldtext"));
}

double BarcodeFieldValue(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return SQL_Selektdatei.FloatProperty("fieldvalue");
}

bool SelectBarcodeArticles() {
  const auto& dialog = kvlib::GL_SQLSelektion;
  dialog.SetCaption("Selektion für Barcodeetiketten");
  v_zusatzselekt = "";
  v_suchdatei = "Artikel_Datei";
  dialog.TV_Sortfeld1.SetCaption("AK_D_NUMMER");
  dialog.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss, "ABBRUCH") && !SameText(v_ergebniss, "LEER");
}

void AskLabelCount(const char* info, const char* caption, int preset) {
  v_druckanzahl = preset;
  SetProperty("caption", GetCompPointer("t_etikettensprung_info"), info);
  SetProperty("caption", GetCompPointer("t_druckanzahl"), caption);
  Call(gl_etikettensprung);
}

// Copies per article (v_druckzaehler), then the labels to skip (v_druckanzahl).
void AskCopiesAndSkip() {
  ak_kartei.SetEnabled(false);
  kvsystem.Order("Lade GL_Etikettensprung");
  AskLabelCount("Geben Sie bitte an, wieviel Barcodetiketten je Artikel ausgedruckt werden sollen.", "Kopien je Etikett", 1);
  v_druckzaehler = v_druckanzahl.Get();
  AskLabelCount("Wenn Sie einen bereits verwendeten und teilweise bedruckten Auszeichnungs-Etikettenbogen eingelegt "
           "haben, geben Sie bitte nun an, wieviel Etiketten(-Reihen) übersprungen werden sollen.",
           "Etiketten überspringen", 0);
  ak_kartei.SetEnabled(true);
  kvsystem.Order("Lösche GL_Etikettensprung");
}

int g_labelIndex = 0;

void WriteLabel() {
  Statistik_Satz["st_d_indexzahl"].SetInt(++g_labelIndex);
  Statistik_Datei.Order("SchreibeNeuAus Statistik_Satz");
  artikel::AdvanceProgress();
}

// The price as gl_zahlrunden writes it, in the article's sales currency (the national one when
// it has none): the barcode program prints it unconverted.
std::string BarcodePriceText() {
  v_rundung = BarcodeFieldValue("AK_D_VKPREIS1");
  Call(gl_zahlrunden);
  std::string currency = BarcodeFieldText("AK_D_VKWAEHRUNG");
  if (currency.empty()) currency = kvlib::TextOf(v_landeswaehrung.Get());
  return kvlib::TextOf(v_zahltext.Get()) + " " + currency;
}

// The number text of the barcode field: a whole number without decimals.
std::string BarcodeText() {
  SQL_Selektdatei.SetProperty("field", "AK_D_BARCODE");
  return kvlib::TextOf(FloatToStr(SQL_Selektdatei.FloatProperty("fieldvalue")));
}

void WriteBarcodeRows() {
  const int copies = v_druckzaehler.Get() > 0 ? v_druckzaehler.Get() : 0;
  const int skipped = v_druckanzahl.Get() > 0 ? v_druckanzahl.Get() : 0;
  g_labelIndex = 0;
  kvlib::InTransaction("TOVLOKAL", [&] {
    for (int n = 0; n < skipped; ++n) {
      for (const char* field : {"st_d_alpha1", "st_d_alpha2", "st_d_alpha3"}) Statistik_Satz[field].SetText("");
      WriteLabel();
    }
    for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
      Statistik_Satz["st_d_alpha1"].SetText(BarcodeFieldText("AK_D_NUMMER").c_str());
      Statistik_Satz["st_d_alpha2"].SetText(("-" + BarcodeText()).c_str());
      Statistik_Satz["st_d_alpha3"].SetText(BarcodePriceText().c_str());
      for (int copy = 0; copy < copies; ++copy) WriteLabel();
    }
  });
}

}  // namespace barcodelabels

using namespace barcodelabels;

KV_ON(ak_kartei, ak_ml_barcode_drucken, Klick) {
  if (!SelectBarcodeArticles()) return 0;
  Statistik_Datei.DeleteAll();
  Statistik_Satz.Order("LöscheFeldinhalte");
  Statistik_Datei.SetIndexName("ST_D_Alpha1");
  AskCopiesAndSkip();
  artikel::Notice(" erstelle Artikelliste, bitte warten.... ");
  artikel::StartProgress(std::max(1, SQL_Selektdatei.IntProperty("recordcount")));
  WriteBarcodeRows();
  Call(ak_neuesblatt);
  ak_kartei.gauge1.SetVisible(true);
  kvlib::GL_NA_Fenster.SetVisible(false);
  // The program by its own argument vector: the run-time's program table maps the name.
  KVStart(artikel::CommandArgument(kvlib::TextOf(v_alias.Get()) + "TOVBARCO.EXE").c_str());
  kvsystem.SetProperty("activeform", "AK_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}
