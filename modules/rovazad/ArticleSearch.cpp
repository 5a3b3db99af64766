// The article of a position found for what the clerk typed into its article-number field: by
// the article's own number through its upper-case key, then by the supplier's article number
// (a scanned input by its barcode first), then by the EAN code, then in the search dialog; and
// the field search's search list. The searches are the article area's (library/article); every
// article found is taken into the position by fa_ak_nacheinlesen. While the fallbacks run, the
// marker "NGF" stands in ak_d_artnr_lieferant until an article is read over it.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleLookup.h"
#include "library/article/ArticleRules.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace {

constexpr const char* kNotFound = "NGF";
constexpr Field kCondition("pr_alpha_lang1");

std::string Typed() { return Text(Artikel_Satz["ak_d_nummer"].Text()); }

kvlib::article::Lookup OnTheCard() { return {&rovazad::Hint, SameText(v_alpha4, "STAPELLAUF")}; }

// Settings letter 52: a scanned position is stored at once, with at least one piece, and the
// field is ready for the next scan.
void StoreScannedPosition() {
  if (!rovazad::Letter(52)) return;
  if (RovazadPOS_Satz["fa_d_posstueckzahl"].Int() == 0) RovazadPOS_Satz["fa_d_posstueckzahl"].SetInt(1);
  Call(fa_positionspeichern);
  rovazad::Focus("FA_D_POSARTIKELNUMMER");
}

bool ByBarcode() {
  if (!kvlib::article::ReadByBarcode(Typed(), OnTheCard())) return false;
  Call(fa_ak_nacheinlesen);
  StoreScannedPosition();
  return true;
}

bool BySupplierNumber() {
  if (kvlib::article::ScannedNumber(Typed()) && ByBarcode()) return true;
  if (!kvlib::article::ReadBySupplierNumber(Typed(), OnTheCard())) return false;
  Call(fa_ak_nacheinlesen);
  return true;
}

bool ByEan() {
  if (!kvlib::article::ReadByEan(Typed(), OnTheCard())) return false;
  Call(fa_ak_nacheinlesen);
  return true;
}

}  // namespace

KV_PROCEDURE(fa_ak_lesen) {
  v_weiterlesen = false;
  v_akindex = "AK_D_ARTIKELINDEX";
  Artikel_Satz["ak_d_suchkode"].SetText("");
  Artikel_Satz["ak_d_nummer"].SetText(fa_kartei.fa_d_posartikelnummer.Property("edittext"));
  if (Typed().empty()) {
    kvlib::Message("Sie haben keine Artikelnummer eingegeben...");
    return 0;
  }
  if (kvlib::article::ReadByNumber()) {
    Call(fa_ak_nacheinlesen);
    return 0;
  }
  Artikel_Satz["ak_d_artnr_lieferant"].SetText(kNotFound);
  rovazad::Hint(" Es existiert kein Artikel unter diesem Suchbegriff, suche in Art.Nr. Lieferant");
  kvsystem.Order("NachrichtenAbarbeiten");
  if (BySupplierNumber()) return 0;
  rovazad::Hint(" Es existiert kein Artikel unter diesem Suchbegriff, suche im EAN-CODE-Feld");
  if (ByEan()) return 0;
  rovazad::Hint(" Es existiert kein Artikel unter diesem Suchbegriff.");
  Call(fa_ak_suchen);
  return 0;
}

KV_PROCEDURE(fa_ak_lesen_lieferanten_artikelnummer) {
  BySupplierNumber();
  return 0;
}

KV_PROCEDURE(fa_ak_lesen_ean_artikelnummer) {
  ByEan();
  return 0;
}

KV_PROCEDURE(fa_ak_lesen_barcode_artikelnummer) {
  ByBarcode();
  return 0;
}

KV_PROCEDURE(fa_aksqlsuchen) {
  v_suchdatei = "Artikel_Datei";
  kvsystem.Order("Lade GL_SQLFeldsuche");
  fa_kartei.SetEnabled(false);
  Call(gl_sqlfeldsuche);
  fa_kartei.SetEnabled(true);
  kvsystem.Order("Lösche GL_SQLFeldsuche");
  kvsystem.SetProperty("activeform", "FA_Kartei");
  if (SameText(kCondition.Text(), "")) return 0;
  Call(fa_aksql_suchliste);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  return 0;
}

// A chosen article that was deleted meanwhile fills nothing: the position keeps what it had.
KV_PROCEDURE(fa_aksql_suchliste) {
  if (!kvlib::article::ChosenInSearchList(Text(kCondition.Text()))) return 0;
  if (kvlib::article::ReadChosenRow()) Call(fa_ak_nacheinlesen);
  else rovazad::Hint(" Es existiert kein Artikel unter diesem Suchbegriff.");
  kCondition.SetText("");
  return 0;
}

KV_PROCEDURE(fa_aksql_artikellesen) {
  kvlib::article::ReadChosenRow();
  return 0;
}

KV_PROCEDURE(fa_ak_suchen) {
  if (!kvlib::article::ChosenInSearchDialog()) return 0;
  SetBoolField("eindeutig", 0);
  Artikel_Datei.ReadNext(Artikel_Satz);
  // An empty table has no row to choose.
  if (Typed().empty()) return 0;
  Call(fa_ak_nacheinlesen);
  return 0;
}
