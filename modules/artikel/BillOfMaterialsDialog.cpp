// The bill-of-materials dialog AK_Stueckliste of the card's article: its rows in the browser,
// a component taken from the search list, the search dialog or a double click, saved after its
// checks (a number found through the upper-case key, a stock article, not the article itself)
// or deleted after a question, and the stock-issue number stored when its field is left.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterialsRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Stock code that marks an article without stock. The filters of both searches below spell the
// same text out again, so a change here has to be made there too.
constexpr const char* kNoStock = "KEIN Lager";

std::string Field(const Record& record, const char* name) { return kvlib::TextOf(record[name].Text()); }

void FocusQuantity() { AK_Stueckliste.SetProperty("activecontrol", "RB_RABATT3"); }

// The quantity is set after the clearing, which would wipe it, so a new entry starts at 1.
// Deleting stays disabled until a double click has read a stored row into the entry.
void ClearEntry() {
  Rabatt_Satz.Order("L\xF6scheFeldInhalte");
  Rabatt_Satz["rb_rabatt3"].SetFloat(1);
  AK_Stueckliste.ak_b_stueckliste_loeschen.SetEnabled(false);
  FocusQuantity();
}

// The article's rows alone, its number quoted so that it stays one value.
void FilterTheArticlesRows() {
  Rabatt_Datei.SetProperty("filtertext", "");
  Rabatt_Datei.SetBoolProperty("filtered", false);
  // RB_RABATTTYP 'AS' separates bill rows from the other rows of this file. WriteEntry stores the
  // same two values, so a row just saved passes this filter.
  const std::string filter =
      "RB_WARENGRUPPE = " + sql::Quote(Field(Artikel_Satz, "ak_d_nummer")) + " und RB_RABATTTYP = 'AS'";
  Rabatt_Datei.SetProperty("filtertext", filter.c_str());
  Rabatt_Datei.SetBoolProperty("filtered", true);
}

// Reads from the row Artikel_Datei stands on, not from the card's record, so the caller must have
// positioned the file first.
std::string StoredText(const char* field) {
  Artikel_Datei.SetProperty("field", field);
  return kvlib::TextOf(Artikel_Datei.Property("fieldtext"));
}

// The checks of a save; the component's number is taken as the article table spells it. The
// card's article number and key are back afterwards whatever the checks found.
bool ComponentAccepted() {
  const std::string component = Field(Rabatt_Satz, "rb_artikelnummer");
  if (component.empty()) {
    kvlib::Message("Keine Artikelnummer eingegeben... ");
    return false;
  }
  // The lookup takes its number from the card's record, so the component's number is lent to that
  // record for the call. Number and key are kept here to be put back before any of the later
  // returns.
  const std::string number = Field(Artikel_Satz, "ak_d_nummer");
  const std::string index = Field(Artikel_Satz, "ak_d_artikelindex");
  Artikel_Satz["ak_d_nummer"].SetText(component.c_str());
  const bool found = kvlib::article::PositionByNumber();
  // Compares the key the lookup left in the record with the card's own. This must happen before
  // the key is restored below; afterwards both would be equal and each component found would count
  // as the article itself.
  const bool itself = Field(Artikel_Satz, "ak_d_artikelindex") == index && found;
  std::string stockCode;
  if (found) {
    // Both texts are read while the file stands on the component. If ab12 was typed and the row
    // found holds AB12, the entry now holds AB12, even when a later check refuses it.
    Rabatt_Satz["rb_artikelnummer"].SetText(StoredText("AK_D_NUMMER").c_str());
    stockCode = StoredText("AK_D_LAGERCODE");
  }
  // Only the record is put back; Artikel_Datei is not moved back to the card's article.
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  Artikel_Satz["ak_d_artikelindex"].SetText(index.c_str());
  const std::string shown = Field(Rabatt_Satz, "rb_artikelnummer");
  if (!found) {
    kvlib::Message("Artikelnummer " + shown +
                   " ist nicht in der Artikelkartei gespeichert, Eintrag in St\xFC" "ckliste nicht m\xF6glich...");
    return false;
  }
  // Only this exact code is refused; an article with an empty stock code passes.
  if (stockCode == kNoStock) {
    kvlib::Message("Artikelnummer " + shown + " ist kein Lagerartikel, Eintrag in St\xFC" "ckliste nicht m\xF6glich...");
    return false;
  }
  // A bill naming its own article would book the article out of itself.
  if (itself) {
    kvlib::Message("Ein Artikel kann nicht in seiner eigenen St\xFC" "ckliste stehen.");
    return false;
  }
  return true;
}

// Expects an entry that ComponentAccepted has passed, because the key is built from the
// component's number in its stored spelling. The quantity is not part of the key, so entering the
// same component again gives the same key.
void WriteEntry() {
  const std::string number = Field(Artikel_Satz, "ak_d_nummer");
  Rabatt_Satz["rb_kundennummer"].SetInt(0);
  Rabatt_Satz["rb_lieferantennummer"].SetInt(0);
  kvsystem.Order("NULL RB_LIEFERANTENNUMMER");
  // rb_rabatt3 is left out of the zeroing because it holds the quantity.
  for (const char* zero : {"rb_rabatt1", "rb_rabatt2", "rb_preis"}) Rabatt_Satz[zero].SetFloat(0);
  Rabatt_Satz["rb_warengruppe"].SetText(number.c_str());
  Rabatt_Satz["rb_rabatttyp"].SetText("AS");
  const std::string key = kvlib::article::BillOfMaterialsKey(number, Field(Rabatt_Satz, "rb_artikelnummer"));
  Rabatt_Satz["rb_schluessel"].SetText(key.c_str());
  Rabatt_Satz.Order("LeereStack");
  Rabatt_Datei.SetIndexName("RB_SCHLUESSEL");
  Rabatt_Datei.Write(Rabatt_Satz);
}

}  // namespace

KV_START(AK_Stueckliste) { return 0; }

KV_ON(AK_Stueckliste, AK_Stueckliste, Aktivierung) {
  AK_Stueckliste.SetCaption(Cat("St\xFC" "ckliste zu Artikel-Nr. ", Artikel_Satz["ak_d_nummer"].Text()));
  Rabatt_Satz.Order("LeereStack");
  ClearEntry();
  FilterTheArticlesRows();
  // Each newitem adds a line, so the memo is emptied first; otherwise columns from an earlier use
  // would remain.
  V_SBFMemo.Order("leeren");
  V_SBFMemo.SetProperty("newitem", "RB_RABATT3;'abzubuchende Anzahl  ';'';'0';10");
  V_SBFMemo.SetProperty("newitem", "RB_ARTIKELNUMMER;' von Artikelnummer';'';'';15");
  V_SBFMemo.Order("schreibeIn SichtbareFelder von Rabatt_Datei");
  // Opened anew, the file shows the columns just written.
  Rabatt_Datei.SetBoolProperty("active", false);
  Rabatt_Datei.SetBoolProperty("active", true);
  FocusQuantity();
  return 0;
}

KV_ON(AK_Stueckliste, ak_b_stueckliste_suchen, Klick) {
  kvlib::GL_SQLSuche.SetCaption("Lager-Artikel aus Datei suchen");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  v_breite = 515;
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", "Select * from AK_DATEI where AK_D_LAGERCODE <> 'KEIN Lager'  order by AK_D_NUMMER");
  AK_MSBF_suchen.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // Without a choice the entry keeps its number. A chosen number is only filled in here; the
  // checks follow on saving.
  if (!v_auswahl) return 0;
  SQL_Datei.SetProperty("field", "AK_D_NUMMER");
  Rabatt_Satz["rb_artikelnummer"].SetText(SQL_Datei.Property("fieldtext"));
  return 0;
}

// This search filters Artikel_Datei itself, the file the card also uses, so the filter is removed
// whether or not a row was chosen. The chosen number is read before that, while the file still
// stands on its row.
KV_ON(AK_Stueckliste, ak_b_stueckliste_suchen2, Klick) {
  Artikel_Datei.SetProperty("filtertext", "");
  Artikel_Datei.SetProperty("filtertext", "AK_D_LAGERCODE <> 'KEIN Lager'");
  Artikel_Datei.SetBoolProperty("filtered", true);
  Artikel_Datei.SetIndexName("AK_D_NUMMER");
  if (artikel::ChosenInSearchDialog("Artikel_Datei", "Lager-Artikel aus Datei suchen", AK_MSBF_suchen, AK_MSBF_Alle))
    Rabatt_Satz["rb_artikelnummer"].SetText(StoredText("AK_D_NUMMER").c_str());
  Artikel_Datei.SetProperty("filtertext", "");
  Artikel_Datei.SetBoolProperty("filtered", false);
  return 0;
}

KV_ON(AK_Stueckliste, ak_stueckliste_browser1, DoppelKlick) {
  Rabatt_Datei.Order("LeseIn Rabatt_Satz");
  AK_Stueckliste.ak_b_stueckliste_loeschen.SetEnabled(true);
  FocusQuantity();
  return 0;
}

// The entry is cleared only after writing, so a refused one stays in the fields for correction,
// with its quantity already converted by StoredQuantity.
KV_ON(AK_Stueckliste, ak_b_stueckliste_speichern, Klick) {
  Rabatt_Satz["rb_rabatt3"].SetFloat(kvlib::article::StoredQuantity(Rabatt_Satz["rb_rabatt3"].Float()));
  if (!ComponentAccepted()) return 0;
  WriteEntry();
  ClearEntry();
  return 0;
}

KV_ON(AK_Stueckliste, ak_b_stueckliste_loeschen, Klick) {
  if (!kvlib::Confirmed("St\xFC" "cklisteneintrag wirklich l\xF6schen ? ")) return 0;
  Rabatt_Datei.SetIndexName("RB_SCHLUESSEL");
  Rabatt_Datei.Delete(Rabatt_Satz);
  return 0;
}

// Stored at once in the article's row, not checked against the article table.
KV_ON(AK_Stueckliste, ak_d_nummer_lagerausgabe, Verlassen) {
  // Positions anew because a save or a search may have left the file on another article, whose row
  // would then receive the issue number. If the card's article is not found, nothing is stored.
  if (!kvlib::article::PositionByNumber()) return 0;
  Artikel_Datei.SetProperty("field", "AK_D_NUMMER_LAGERAUSGABE");
  Artikel_Datei.SetProperty("fieldtext", Artikel_Satz["ak_d_nummer_lagerausgabe"].Text());
  return 0;
}

KV_ON(AK_Stueckliste, ak_b_stueckliste_schliessen, Klick) {
  AK_Stueckliste.Order("Schliessen");
  return 0;
}

KV_ON(AK_Stueckliste, AK_Stueckliste, Schliessen) {
  AK_Stueckliste.Order("Schliessen");
  return 0;
}

KV_ON(ak_kartei, ak_b_stueckliste, Klick) {
  if (SameText(Artikel_Satz["ak_d_lagercode"].Text(), kNoStock)) {
    kvlib::Message(Cat("Der Artikel ", Artikel_Satz["ak_d_nummer"].Text(), " ist kein Lagerartikel....."));
    return 0;
  }
  kvsystem.Order("Lade AK_Stueckliste");
  // Returns once the dialog is closed; the lines after it unload the form and lift the article's
  // filter, so that Rabatt_Datei shows all its rows again.
  AK_Stueckliste.Order("ExklusivAnzeigen");
  AK_Stueckliste.ak_d_nummer_lagerausgabe.SetProperty("edittext", "");
  kvsystem.Order("L\xF6sche AK_Stueckliste");
  Rabatt_Datei.SetProperty("filtertext", "");
  Rabatt_Datei.SetBoolProperty("filtered", false);
  artikel::ActivateCard();
  return 0;
}
