// What the card shows after an article was read: a row without key re-written with one, the
// number as read, the price sum, the subsidy captions, currencies and flags, the scale
// captions, the available line, the picture, the order info, the stock line; and the next
// running number.
#include <cmath>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/pricing/PriceRows.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {


std::string Whole(const char* field) { return std::to_string(Artikel_Satz[field].Int()); }

// Rows written before the key existed get it the first time they are shown.
void GiveRowItsKey() {
  if (!SameText(Artikel_Satz["ak_d_artikelindex"].Text(), "")) return;
  Artikel_Datei.DeleteCurrent();
  Call(gl_artikelindexgross);
  Artikel_Datei.Write(Artikel_Satz);
}

std::string Rounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return kvlib::TextOf(v_zahltext.Get());
}

void ShowSubsidy() {
  if (!SameText(Artikel_Satz["ak_d_typ"].Text(), "S")) return;
  ak_kartei.ak_p_artikeltyp.SetVisible(true);
  ak_kartei.ak_b_ekpreis.SetEnabled(false);
  const std::string currency = " " + kvlib::TextOf(v_landeswaehrung.Get());
  const double ek = Artikel_Satz["ak_d_sub_kunde_ek"].Float(), katalogEk = Artikel_Satz["ak_d_sub_katalog_ek"].Float();
  const double vk = Artikel_Satz["ak_d_sub_kunde_vk"].Float(), katalogVk = Artikel_Satz["ak_d_sub_katalog_vk"].Float();
  if (artikel::Flag(7)) {
    ak_kartei.ak_t_artikeltyp_ek.SetCaption(("=    Subvention  " + Rounded(ek - katalogEk) + currency).c_str());
    ak_kartei.ak_t_artikeltyp_vk.SetCaption(("=    Subvention  " + Rounded(vk - katalogVk) + currency).c_str());
  } else {
    ak_kartei.ak_t_artikeltyp_ek.SetCaption(("=    Gesamt-EK-Preis  " + Rounded(ek + katalogEk) + currency).c_str());
    ak_kartei.ak_t_artikeltyp_vk.SetCaption(("=    Gesamt-VK-Preis  " + Rounded(vk + katalogVk) + currency).c_str());
  }
}

void ShowCurrenciesAndFlags() {
  for (const artikel::CurrencyCombo& p : artikel::CurrencyCombos()) {
    if (SameText(Artikel_Satz[p.field].Text(), "")) Artikel_Satz[p.field].SetText(v_landeswaehrung.Get());
    p.combo.SetText(Artikel_Satz[p.field].Text());
  }
  if (!kvlib::TextOf(v_druckerkanal.Get()).empty()) v_druckerkanal = "";
  ak_kartei.ak_cb_lagercode.SetText(Artikel_Satz["ak_d_lagercode"].Text());
  if (SameText(Artikel_Satz["ak_d_rabatt"].Text(), "")) Artikel_Satz["ak_d_rabatt"].SetText("J");
  ak_kartei.ak_b_artikel_auftragsbestand.SetVisible(Artikel_Satz["ak_d_auftragsbestand"].Int() > 0);
  ak_kartei.ak_b_artikel_bestellbestand.SetVisible(Artikel_Satz["ak_d_bestellbestand"].Int() > 0);
}

// The memo window shows the order info; a lone line of blanks shows nothing.
void ShowOrderInfo() {
  kvlib::V_Memo.Order("LeseAus Memotext von AK_D_AUFTRAGSINFO");
  if (kvlib::V_Memo.IntProperty("itemcount") == 0) return;
  ak_kartei.SetEnabled(false);
  Call(gl_memofenstertest);
  ak_kartei.SetEnabled(true);
}

std::string StockLine(const char* head) {
  return head + Whole("ak_d_lagerbestand") + " Stck, Mindestbestand: " + Whole("ak_d_mindestbestand") +
         " Stck, AB-Bestand: " + Whole("ak_d_auftragsbestand") + " Stck";
}

// The figures of the row the key of ak_d_nummer reaches, named after the issuing article; the
// record buffer and the table's position stay.
void ShowIssueStock() {
  const std::string issuing = kvlib::TextOf(Artikel_Satz["ak_d_nummer_lagerausgabe"].Text());
  if (issuing.empty()) return;
  const std::string kept = kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text());
  if (kvlib::article::PositionByNumber()) {
    std::string line = " Bestand (" + issuing + "):  ";
    line += std::to_string(kvlib::article::StoredWhole("AK_D_LAGERBESTAND")) + " Stck, Mindestbestand: " +
            std::to_string(kvlib::article::StoredWhole("AK_D_MINDESTBESTAND")) + " Stck, AB-Bestand: " +
            std::to_string(kvlib::article::StoredWhole("AK_D_AUFTRAGSBESTAND")) + " Stck";
    artikel::Hint(line);
  }
  Artikel_Satz["ak_d_artikelindex"].SetText(kept.c_str());
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
}

}  // namespace

KV_PROCEDURE(ak_nacheinlesen) {
  GiveRowItsKey();
  kvlib::GL_NA_Fenster.TV_LTZ_Artikel.SetCaption(Artikel_Satz["ak_d_artikelindex"].Text());
  artikel::ChangeText(Kassen_Satz["ka_d_belegtext"], kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()));
  if (artikel::Flag(4)) Kassen_Satz["ka_d_betrag"].SetFloat(kvlib::pricing::PriceSum());
  ShowSubsidy();
  ShowCurrenciesAndFlags();
  const int group = Artikel_Satz["ak_d_staffelgruppe"].Int();
  if (group >= artikel::kFirstScaleGroup && group <= artikel::kLastScaleGroup) Call(ak_staffel_lesen);
  Call(ak_verfuegbarer_bestand);
  Call(ak_loeschebild);
  artikel::ShowArticlePicture();
  ShowOrderInfo();
  const std::string supplierNumber = kvlib::TextOf(Artikel_Satz["ak_d_artnr_lieferant"].Text());
  ak_kartei.t_artnr_lieferant.SetCaption(supplierNumber.empty() ? "" : ("(" + supplierNumber + ")").c_str());
  kvsystem.SetProperty("activeform", "AK_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  // Nothing is shown between emptying the hint and writing the stock line into it: the line
  // is set at once, one change of the label instead of two.
  artikel::Hint(SameText(Artikel_Satz["ak_d_lagercode"].Text(), "KEIN Lager") ? std::string()
                                                                            : StockLine(" Lager-Bestand: "));
  ShowIssueStock();
  return 0;
}

// The highest numeric article number plus one.
KV_ON(ak_kartei, ak_d_nummer, DoppelKlick) {
  ak_kartei.ak_phinweis.SetProperty("font_farbe", "faRot");
  artikel::Hint(" Suche nächste fortlaufende Artikelnummer....");
  kvsystem.Order("NachrichtenAbarbeiten");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect",
                        "Select AK_D_ARTIKELNUMMERISCH from AK_DATEI Where AK_D_ARTIKELNUMMERISCH > 0 order by "
                        "AK_D_ARTIKELNUMMERISCH desc");
  SQL_Datei.SetProperty("field", "AK_D_ARTIKELNUMMERISCH");
  const std::string next = std::to_string(static_cast<long long>(std::trunc(SQL_Datei.FloatProperty("fieldvalue"))) + 1);
  Artikel_Satz["ak_d_nummer"].SetText(next.c_str());
  ak_kartei.ak_phinweis.SetProperty("font_farbe", "faHellblau");
  artikel::Hint(" fortlaufende Artikelnummer " + next + " eingetragen....");
  return 0;
}
