// The article's supplier: linked by search code or number with reading on through several
// matches, through the supplier search dialog or a search by characters, the postcode's place
// proposed, and the chain to the supplier program and back.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The supplier program shows the supplier handed over with this marker in v_zahl5.
constexpr int kSupplierHandOver = 44444;

std::string SearchCode() { return kvlib::TextOf(Artikel_Satz["ak_d_lieferantsuchkode"].Text()); }

// True when the code begins with the search text: "MEIER" matches "MEI", "ME" does not. Case
// counts, and an empty search matches every code.
bool StillMatches(const std::string& code, const std::string& search) { return code.compare(0, search.size(), search) == 0; }

// The supplier's fields as they are now; later changes of the supplier do not follow.
void CopySupplier() {
  // Each pair is the article's field first, then the supplier's. The number is copied apart from
  // them because it is an integer.
  constexpr const char* kTexts[][2] = {{"ak_d_lieferantsuchkode", "li_d_suchkode"}, {"ak_d_lieferantname", "li_d_name"},
                                       {"ak_d_lieferantabteilung", "li_d_abteilung"},
                                       {"ak_d_lieferantstrasse", "li_d_strasse"},
                                       {"ak_d_lieferantplz", "li_d_plz"}, {"ak_d_lieferantort", "li_d_ort"}};
  Artikel_Satz["ak_d_lieferantnummer"].SetInt(Lieferanten_Satz["li_d_nummer"].Int());
  for (const auto& pair : kTexts) Artikel_Satz[pair[0]].SetText(Lieferanten_Satz[pair[1]].Text());
}

void ReadSupplierOn(const std::string& search) {
  artikel::Hint(" Es gibt noch weitere Adressen.... ");
  // The present supplier is put aside before ReadNext replaces it. If the next one no longer
  // matches, it is taken back, so the article ends with the last supplier that did match.
  Lieferanten_Satz.Order("SchreibeStack");
  Lieferanten_Datei.ReadNext(Lieferanten_Satz);
  if (!StillMatches(kvlib::TextOf(Lieferanten_Satz["li_d_suchkode"].Text()), search)) {
    artikel::Hint(" Das ist die letzte Adresse.... ");
    Lieferanten_Satz.Order("LeseStack");
    artikel::StopReadingOn();
  }
  CopySupplier();
}

}  // namespace

// Either starts a new search or goes on to the next match, depending on v_weiterlesen; v_liindex
// decides whether the code or the number is searched.
KV_PROCEDURE(ak_li_lesen) {
  kvsystem.SetProperty("activeform", "AK_Kartei");
  ak_kartei.SetProperty("activecontrol", "AK_B_LieferantLesen");
  // The search text is kept apart from the card because CopySupplier overwrites the field: after
  // typing "MEI" the card may show "MEIER", yet reading on must still look for "MEI".
  if (SameText(v_suchkode, "")) v_suchkode = SearchCode().c_str();
  // An empty code stops only the search by code; a search by number goes ahead without one.
  if (SearchCode().empty() && SameText(v_liindex, "LI_D_SUCHKODE")) {
    kvlib::Message("Suchkode ist leer, oder Eingabefeld nicht verlassen. !");
    artikel::StopReadingOn();
    return 0;
  }
  const std::string search = kvlib::TextOf(v_suchkode.Get());
  // If the card's code no longer begins with the kept search, say "SCHULZ" after "MEI", another
  // supplier is wanted and a new search begins.
  if (v_weiterlesen && !StillMatches(SearchCode(), search)) {
    v_suchkode = SearchCode().c_str();
    v_weiterlesen = false;
  }
  if (v_weiterlesen) {
    ReadSupplierOn(search);
    return 0;
  }
  // Both keys are filled, since the index set below decides which of them the read uses.
  Lieferanten_Satz["li_d_suchkode"].SetText(SearchCode().c_str());
  Lieferanten_Satz["li_d_nummer"].SetInt(Artikel_Satz["ak_d_lieferantnummer"].Int());
  Lieferanten_Datei.SetIndexName(v_liindex.Get());
  const ReadResult read = Lieferanten_Datei.Read(Lieferanten_Satz);
  v_weiterlesen = false;
  if (!read.gefunden()) {
    artikel::Hint(" Es existiert keine Adresse unter diesem Suchbegriff.");
    artikel::StopReadingOn();
    // Nothing is copied on this path; the search dialog takes over and copies the supplier itself
    // if one is chosen.
    Call(ak_li_suchen);
    return 0;
  }
  if (read.eindeutig()) {
    artikel::StopReadingOn();
    artikel::Hint(" Dies ist die einzige Adresse unter diesem Suchbegriff ");
  } else if (read.mehrdeutig()) {
    artikel::Hint(" Es gibt noch weitere Adressen.... ");
    // The supplier copied is the one ReadNext delivers, and the flag makes the next call continue
    // from it.
    Lieferanten_Datei.ReadNext(Lieferanten_Satz);
    v_weiterlesen = true;
  }
  CopySupplier();
  kvsystem.SetProperty("activeform", "AK_Kartei");
  ak_kartei.SetProperty("activecontrol", "AK_D_LIEFERANTNAME");
  return 0;
}

// Cancelling keeps the article's supplier as it was.
KV_PROCEDURE(ak_li_suchen) {
  Lieferanten_Datei.SetIndexName("LI_D_SUCHKODE");
  if (!artikel::ChosenInSearchDialog("Lieferanten_Datei", "Lieferantenadresse aus Datei suchen", LI_MSBF_Suchen,
                                     LI_MSBF_Alle))
    return 0;
  Lieferanten_Datei.Order("Lesein Lieferanten_Satz");
  CopySupplier();
  return 0;
}

// Takes over the supplier whose number stands in the current row of SQL_Datei.
KV_PROCEDURE(an_sql_lieferantenlesen) {
  SQL_Datei.SetProperty("field", "LI_D_NUMMER");
  const int number = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue"));
  Lieferanten_Satz["li_d_nummer"].SetInt(number);
  Lieferanten_Datei.SetIndexName("LI_D_NUMMER");
  Lieferanten_Datei.Order("FindePassenden Lieferanten_Satz");
  Lieferanten_Datei.SetProperty("field", "LI_D_NUMMER");
  // The found position is compared with the wanted number, and the record is read only when the
  // two are equal.
  if (static_cast<int>(Lieferanten_Datei.FloatProperty("fieldvalue")) == number)
    Lieferanten_Datei.Order("Lesein Lieferanten_Satz");
  return 0;
}

KV_ON(ak_kartei, ak_b_lieferantlesen, Klick) {
  Call(ak_li_lesen);
  return 0;
}

KV_ON(ak_kartei, ak_b_lieferantsuchen, Klick) {
  Call(ak_li_suchen);
  return 0;
}

KV_ON(ak_kartei, ak_b_sqlsuche, Klick) {
  // The card is locked while the search is open and released before the choice is checked, so
  // leaving without a choice does not keep it locked.
  ak_kartei.SetEnabled(false);
  Call(gl_suche_lieferanten);
  ak_kartei.SetEnabled(true);
  if (!v_auswahl) return 0;
  Call(an_sql_lieferantenlesen);
  CopySupplier();
  return 0;
}

// A place already entered is never overwritten.
KV_ON(ak_kartei, ak_d_lieferantplz, Verlassen) {
  PLZ_Satz["plz_postleitzahl"].SetText(Artikel_Satz["ak_d_lieferantplz"].Text());
  ak_kartei.SetEnabled(false);
  Call(gl_plz_lesen);
  ak_kartei.SetEnabled(true);
  if (!SameText(v_universal_alpha, "")) artikel::Hint(kvlib::TextOf(v_universal_alpha.Get()));
  // Needs both a place found for the postcode and an empty field on the card.
  if (!SameText(PLZ_Satz["plz_ort"].Text(), "") && SameText(Artikel_Satz["ak_d_lieferantort"].Text(), ""))
    Artikel_Satz["ak_d_lieferantort"].SetText(PLZ_Satz["plz_ort"].Text());
  return 0;
}

// While the cursor is in the code or number field, Enter triggers the read button; leaving the
// field takes this back, so that Enter elsewhere does not start a read.
KV_ON(ak_kartei, ak_d_lieferantsuchkode, Hineingehen) {
  ak_kartei.ak_b_lieferantlesen.SetBoolProperty("default", true);
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferantnummer, Hineingehen) {
  ak_kartei.ak_b_lieferantlesen.SetBoolProperty("default", true);
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferantsuchkode, Verlassen) {
  ak_kartei.ak_b_lieferantlesen.SetBoolProperty("default", false);
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferantnummer, Verlassen) {
  ak_kartei.ak_b_lieferantlesen.SetBoolProperty("default", false);
  return 0;
}

// The supplier program shows the article's supplier and chains back to the card.
KV_ON(ak_kartei, ak_b_lieferantkartei, Klick) {
  // Cleared first, so that an article without a supplier number does not hand over a marker left
  // from earlier.
  v_zahl5 = 0;
  if (Artikel_Satz["ak_d_lieferantnummer"].Int() > 0) {
    Lieferanten_Satz["li_d_nummer"].SetInt(Artikel_Satz["ak_d_lieferantnummer"].Int());
    v_zahl5 = kSupplierHandOver;
  }
  kvlib::ChainTo("ARTIKEL", "Lieferan");
  return 0;
}
