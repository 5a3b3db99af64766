// Reading an article by the index of v_akindex with the texts being typed, and reading on
// through the rows whose search code begins with the same letters; the handlers of the number
// and search-code fields that choose the index.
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

void StopReadingOn() {
  v_weiterlesen = false;
  v_suchkode = "";
}

void ReadOn() {
  const std::string search = kvlib::TextOf(v_suchkode.Get());
  artikel::Hint(" Es gibt noch weitere Artikel.... ");
  Artikel_Satz.Order("SchreibeStack");
  Artikel_Datei.ReadNext(Artikel_Satz);
  if (!StillMatches(search)) {
    artikel::Hint(" Das ist der letzte Artikel.... ");
    Artikel_Satz.Order("LeseStack");
    StopReadingOn();
  }
  Call(ak_nacheinlesen);
}

// The search by supplier article number, EAN code and barcode comes with the supplier link;
// until then a number that no index finds ends with the not-found hint.
void NotFound() {
  Artikel_Satz["ak_d_artnr_lieferant"].SetText("NGF");
  artikel::Hint(" Es existiert kein Artikel unter diesem Suchbegriff.");
  v_weiterlesen = false;
  Artikel_Satz["ak_d_artnr_lieferant"].SetText("");
}

void ReadNumber() {
  Artikel_Satz["ak_d_nummer"].SetText(ak_kartei.ak_d_nummer.Property("edittext"));
  Call(gl_artikelindexgross);
}

}  // namespace

KV_PROCEDURE(ak_lesen) {
  Artikel_Satz["ak_d_suchkode"].SetText(ak_kartei.ak_d_suchkode.Property("edittext"));
  ReadNumber();
  if (SameText(v_suchkode, "")) v_suchkode = Artikel_Satz["ak_d_suchkode"].Text();
  if (SameText(Artikel_Satz["ak_d_suchkode"].Text(), "") && SameText(v_akindex, "AK_D_SUCHKODE")) {
    kvlib::Message("Suchkode ist leer, oder Eingabefeld nicht verlassen. !");
    StopReadingOn();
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
    StopReadingOn();
    artikel::Hint(" Dies ist der einzige Artikel unter diesem Suchbegriff ");
  } else if (read.mehrdeutig()) {
    artikel::Hint(" Es gibt noch weitere Artikel.... ");
    Artikel_Datei.ReadNext(Artikel_Satz);
    v_weiterlesen = true;
  }
  Call(ak_nacheinlesen);
  return 0;
}

namespace {

void ReadAndMark() {
  Call(ak_lesen);
  artikel::NavigationMark() = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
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
