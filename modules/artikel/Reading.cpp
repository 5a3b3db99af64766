// Reading an article by the index of v_akindex with the texts being typed, reading on through
// the rows whose search code begins with the same letters, the fallbacks of a number that no
// index finds (supplier's article number, EAN code, search dialog) and the search dialog over
// the article table; the handlers of the number and search-code fields that choose the index.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {


// The first n characters of the shown search code, compared with the running search text.
bool StillMatches(const std::string& search) {
  return kvlib::TextOf(Artikel_Satz["ak_d_suchkode"].Text()).compare(0, search.size(), search) == 0;
}

void ReadOn() {
  const std::string search = kvlib::TextOf(v_suchkode.Get());
  artikel::Hint(" Es gibt noch weitere Artikel.... ");
  Artikel_Satz.Order("SchreibeStack");
  Artikel_Datei.ReadNext(Artikel_Satz);
  if (!StillMatches(search)) {
    artikel::Hint(" Das ist der letzte Artikel.... ");
    Artikel_Satz.Order("LeseStack");
    artikel::StopReadingOn();
  }
  Call(ak_nacheinlesen);
}

// The marker stays in ak_d_artnr_lieferant until a fallback reads a row over it.
void NotFound() {
  Artikel_Satz["ak_d_artnr_lieferant"].SetText(artikel::kNotFoundMarker);
  artikel::Hint(" Es existiert kein Artikel unter diesem Suchbegriff, suche in Art.Nr. Lieferant");
  Call(ak_lesen_lieferanten_artikelnummer);
  if (!artikel::StillNotFound()) return;
  artikel::Hint(" Es existiert kein Artikel unter diesem Suchbegriff, suche im EAN-CODE-Feld");
  Call(ak_lesen_ean_artikelnummer);
  if (!artikel::StillNotFound()) return;
  artikel::Hint(" Es existiert kein Artikel unter diesem Suchbegriff.");
  v_weiterlesen = false;
  Artikel_Satz["ak_d_artnr_lieferant"].SetText("");
  Call(ak_suchen);
}

void ReadNumber() {
  artikel::ChangeText(Artikel_Satz["ak_d_nummer"], kvlib::TextOf(ak_kartei.ak_d_nummer.Property("edittext")));
  Call(gl_artikelindexgross);
}

}  // namespace

KV_PROCEDURE(ak_lesen) {
  artikel::ChangeText(Artikel_Satz["ak_d_suchkode"], kvlib::TextOf(ak_kartei.ak_d_suchkode.Property("edittext")));
  ReadNumber();
  if (SameText(v_suchkode, "")) v_suchkode = Artikel_Satz["ak_d_suchkode"].Text();
  if (SameText(Artikel_Satz["ak_d_suchkode"].Text(), "") && SameText(v_akindex, "AK_D_SUCHKODE")) {
    kvlib::Message("Suchkode ist leer, oder Eingabefeld nicht verlassen. !");
    artikel::StopReadingOn();
    return 0;
  }
  if (v_weiterlesen && !StillMatches(kvlib::TextOf(v_suchkode.Get()))) {
    v_suchkode = Artikel_Satz["ak_d_suchkode"].Text();
    v_weiterlesen = false;
  }
  if (v_weiterlesen) {
    ReadOn();
    return 0;
  }
  Artikel_Datei.SetIndexName(v_akindex.Get());
  Call(gl_artikelindexgross);
  const ReadResult read = Artikel_Datei.Read(Artikel_Satz);
  v_weiterlesen = false;
  if (!read.gefunden()) {
    NotFound();
    return 0;
  }
  if (read.eindeutig()) {
    artikel::StopReadingOn();
    artikel::Hint(" Dies ist der einzige Artikel unter diesem Suchbegriff ");
  } else if (read.mehrdeutig()) {
    artikel::Hint(" Es gibt noch weitere Artikel.... ");
    Artikel_Datei.ReadNext(Artikel_Satz);
    v_weiterlesen = true;
  }
  Call(ak_nacheinlesen);
  return 0;
}

// The search dialog over the article table by number; the chosen row is read.
KV_PROCEDURE(ak_suchen) {
  Artikel_Datei.SetIndexName("AK_D_NUMMER");
  if (!artikel::ChosenInSearchDialog("Artikel_Datei", "Artikel aus Datei suchen", AK_MSBF_suchen, AK_MSBF_Alle))
    return 0;
  Artikel_Datei.Order("Lesein Artikel_Satz");
  // An empty table has no row to choose.
  if (SameText(Artikel_Satz["ak_d_nummer"].Text(), "")) return 0;
  Call(ak_nacheinlesen);
  return 0;
}

namespace {

void MarkNumber() { artikel::NavigationMark() = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()); }

void ReadAndMark() {
  Call(ak_lesen);
  MarkNumber();
}

void SearchAndMark() {
  v_akindex = "AK_D_NUMMER";
  Call(ak_suchen);
  MarkNumber();
}

void NotDefault() { ak_kartei.ak_b_lesen.SetBoolProperty("default", false); }

}  // namespace

KV_ON(ak_kartei, ak_b_lesen, Klick) {
  ReadAndMark();
  return 0;
}

KV_ON(ak_kartei, ak_ml_lesen, Klick) {
  ReadAndMark();
  return 0;
}

KV_ON(ak_kartei, ak_b_suchen, Klick) {
  SearchAndMark();
  return 0;
}

KV_ON(ak_kartei, ak_ml_suchliste, Klick) {
  SearchAndMark();
  return 0;
}

KV_ON(ak_kartei, ak_d_nummer, Hineingehen) {
  ak_kartei.ak_b_lesen.SetBoolProperty("default", true);
  v_weiterlesen = false;
  v_akindex = "AK_D_ARTIKELINDEX";
  return 0;
}

KV_ON(ak_kartei, ak_d_nummer, Klick) {
  v_weiterlesen = false;
  v_akindex = "AK_D_ARTIKELINDEX";
  return 0;
}

KV_ON(ak_kartei, ak_d_suchkode, Hineingehen) {
  ak_kartei.ak_b_lesen.SetBoolProperty("default", true);
  v_akindex = "AK_D_SUCHKODE";
  return 0;
}

KV_ON(ak_kartei, ak_d_suchkode, Verlassen) {
  NotDefault();
  return 0;
}

KV_ON(ak_kartei, ak_d_nummer, Verlassen) {
  NotDefault();
  ReadNumber();
  return 0;
}
