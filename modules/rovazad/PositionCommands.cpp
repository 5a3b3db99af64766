// The position page's commands beyond the position buttons: the copy of a position picked in
// the browser, the browser's keys and double click, the open order positions of an article,
// the subsidy price, and the position saved as an article (the article record emptied first,
// the old article replaced in one transaction with the new one).
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace positioncommands {

// These are references to the global records, not copies: a write through them changes the record
// the card and the called procedures work on, and the const does not prevent it.
const Record& Pos = RovazadPOS_Satz;
const Record& Head = Rovazad_Satz;
const Record& Article = Artikel_Satz;

std::string PosText(const char* field) { return Text(Pos[field].Text()); }

// A question of the confirmation kind: false only for "daNein".
bool NotRefused(const std::string& text) {
  // Haupt_Dialog1 is shared with the supplier search in PositionFields.cpp, which sets another
  // dialogkind and caption, so everything the question needs is set again before each start.
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetProperty("caption", text.c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return !SameText(Haupt_Dialog1.Property("messagereturn"), "daNein");
}

// An empty mark counts as "J" in the article; a filled one is passed on unchanged.
std::string OrJ(const char* field) {
  const std::string value = PosText(field);
  return value.empty() ? "J" : value;
}

// Cuts at whichever of the two line-break characters comes first: "Tisch\r\nEiche" gives "Tisch".
// A text without a break is returned whole, one that begins with a break gives an empty string.
std::string FirstLine(const std::string& text) {
  const std::size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

// The language copy of a text: "e", "f" or "n" before the field's stem, none for German.
const char* LanguageInfix() {
  // The comparison is exact. Every other language, and an empty field, gives nullptr, on which
  // FillArticle skips the language copy.
  const std::string language = Text(Head["fa_d_sprache"].Text());
  if (language == "Englisch") return "e";
  if (language == "Französisch") return "f";
  if (language == "Niederlande") return "n";
  return nullptr;
}

// Builds the new article in the global record from the position and the head. The record is
// emptied first so that nothing of an article held there before is saved along with it;
// TakeSupplier therefore has to run afterwards, or its address would be wiped.
void FillArticle() {
  Article.Order("LöscheFeldInhalte");
  Article["ak_d_nummer"].SetText(PosText("fa_d_posartikelnummer").c_str());
  const std::string unit = PosText("fa_d_pospreisgruppe");
  Article["ak_d_preisgruppe"].SetText(unit.empty() ? "E" : unit.c_str());
  Article["ak_d_lieferantnummer"].SetInt(Pos["fa_d_poslieferant"].Int());
  Article["ak_d_artnr_lieferant"].SetText(PosText("fa_d_posartnrlieferant").c_str());
  Article["ak_d_skonto"].SetText(OrJ("fa_d_posskonto").c_str());
  Article["ak_d_lieferschein"].SetText(OrJ("fa_d_poslieferschein").c_str());
  Article["ak_d_provision"].SetText(OrJ("fa_d_posprovision").c_str());
  Article["ak_d_mwst"].SetInt(Pos["fa_d_posmwst"].Int());
  Article["ak_d_staffelgruppe"].SetInt(10);
  Article["ak_d_vkpreis1"].SetFloat(Pos["fa_d_pospreis"].Float());
  Article["ak_d_ekpreis1"].SetFloat(Pos["fa_d_posekpreis"].Float());
  Article["ak_d_ek2preis1"].SetFloat(Pos["fa_d_posekpreis2"].Float());
  // The position brings no currency of its own here, so the sales and the purchase prices both get
  // the document's currency, without any conversion.
  Article["ak_d_vkwaehrung"].SetText(Head["fa_d_waehrung"].Text());
  Article["ak_d_ekwaehrung"].SetText(Head["fa_d_waehrung"].Text());
  Call(gl_artikelindexgross);
  const std::string text = Text(GetCharField("fa_d_posbezeichnung"));
  const std::string supplierText = Text(GetCharField("fa_d_posbebezeichnung"));
  SetCharField("ak_d_bezeichnung", text.c_str());
  SetCharField("ak_d_li_bezeichnung", supplierText.c_str());
  // The plain text fields are filled for every language and the language copy comes on top: with
  // "Englisch" the text goes into ak_d_bezeichnung and ak_d_ebezeichnung, the supplier's text into
  // ak_d_li_bezeichnung and ak_d_li_ebezeichnung.
  if (const char* infix = LanguageInfix()) {
    SetCharField((std::string("ak_d_") + infix + "bezeichnung").c_str(), text.c_str());
    SetCharField((std::string("ak_d_li_") + infix + "bezeichnung").c_str(), supplierText.c_str());
  }
  Article["ak_d_artikelbezeichnung"].SetText(FirstLine(text).c_str());
  Article["ak_d_lagercode"].SetText("KEIN Lager");
  Article["ak_d_standvom"].SetText(v_systemdatum.Get());
}

// Completes the article with the supplier's search code and address. Without a unique supplier row
// the article keeps just the number FillArticle gave it; the save itself goes on in either case.
void TakeSupplier() {
  Lieferanten_Datei.SetIndexName("LI_D_NUMMER");
  Lieferanten_Satz["li_d_nummer"].SetInt(Pos["fa_d_poslieferant"].Int());
  const ReadResult read = Lieferanten_Datei.Read(Lieferanten_Satz);
  if (!read.gefunden()) {
    rovazad::Hint(" angegebener Lieferant wurde nicht gefunden.... ");
    return;
  }
  // Several rows matched, so no address is taken rather than that of an arbitrary one.
  if (!read.eindeutig()) return;
  const Record& s = Lieferanten_Satz;
  Article["ak_d_lieferantnummer"].SetInt(s["li_d_nummer"].Int());
  // Each pair is the article's field first, the supplier's field second.
  for (const auto& [to, from] : {std::pair{"ak_d_lieferantsuchkode", "li_d_suchkode"}, {"ak_d_lieferantname", "li_d_name"},
                                 {"ak_d_lieferantabteilung", "li_d_abteilung"}, {"ak_d_lieferantstrasse", "li_d_strasse"},
                                 {"ak_d_lieferantplz", "li_d_plz"}, {"ak_d_lieferantort", "li_d_ort"}})
    Article[to].SetText(s[from].Text());
}

}  // namespace positioncommands

// Turns the position in the fields into a new one by giving it the number after the highest: with
// 7 positions it becomes number 8. Nothing is stored here and fa_d_maxpositionen stays as it is.
// The button hides itself until the next double click in the browser.
KV_ON(fa_kartei, fa_b_positionkopieren, Klick) {
  positioncommands::Pos["fa_d_posnummer"].SetInt(positioncommands::Head["fa_d_maxpositionen"].Int() + 1);
  fa_kartei.fa_b_positionkopieren.SetVisible(false);
  rovazad::Focus("FA_D_POSSTUECKZAHL");
  return 0;
}

// Only leaves a mark in v_browser for these two key codes; other keys leave its value alone, and
// no position is read here.
KV_ON(fa_kartei, fa_akbrowser1, TasteDruecken) {
  const int key = kvsystem.IntProperty("key");
  if (key == 40 || key == 38) v_browser = "BRLESEPOS";
  return 0;
}

// The picked position's price is the base of its discounts again: its sum is 0 until saved.
KV_ON(fa_kartei, fa_akbrowser1, DoppelKlick) {
  rovazad::Hint("");
  SetBoolField("eindeutig", 0);
  Call(fa_database_vorwaertslesen);
  fa_kartei.fa_b_positionkopieren.SetVisible(true);
  // With 0 here, leaving the price field in PositionFields.cpp takes the price then shown as the
  // new base: a price of 12.50 gives a sum of 12.50.
  positioncommands::Pos["fa_d_possumme"].SetFloat(0);
  rovazad::Focus("FA_D_POSSTUECKZAHL");
  return 0;
}

// Hands the shared search window its query through global state: the statement in V_Memo, the
// visible fields in SQL_Datei, the width in v_breite. All of it has to be in place before
// gl_sqlsuche_start is called.
KV_ON(fa_kartei, fa_b_artikel_auftragsbestand, Klick) {
  const std::string article = positioncommands::PosText("fa_d_posartikelnummer");
  if (article.empty()) {
    rovazad::Hint(" Keine Artikelnummer vorhanden....");
    return 0;
  }
  kvlib::GL_SQLSuche.SetCaption(("Liste aller Positionen aus Auftragsbestätigungen über den Artikel  " + article).c_str());
  // The query is closed before its database and fields change. It takes the database of the
  // position file, because that is where FA_POS is read.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  v_breite = 683;
  // Emptied first, so that no lines from an earlier use end up in the statement.
  V_Memo.Order("leeren");
  sql::Statement select("Select * from FA_POS where FA_D_POSARTIKELNUMMER = ");
  select.Value(article).Sql(" and FA_D_POSFORMULARGRUPPE = 1 order by FA_D_POSKW");
  V_Memo.SetProperty("newitem", select.c_str());
  Call(gl_sbf_fp_abartikel);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  return 0;
}

// The customer's subsidy or co-payment price; the point marks the article number as such.
KV_ON(fa_kartei, fa_b_subventionspreis, Klick) {
  using positioncommands::Pos;
  // No article is read here: the prices are whatever the ak_d fields hold at the moment of the
  // click.
  Pos["fa_d_pospreis"].SetFloat(GetFloatField("ak_d_sub_kunde_vk"));
  Pos["fa_d_posekpreis"].SetFloat(GetFloatField("ak_d_sub_kunde_ek"));
  Pos["fa_d_posekpreis2"].SetFloat(0);
  fa_kartei.t_rabatthinweis.SetCaption("KUNDEN-Subventions- oder Zuzahlungspreis eingetragen !");
  // An article number 4711 becomes "4711.".
  Pos["fa_d_posartikelnummer"].SetText((positioncommands::PosText("fa_d_posartikelnummer") + ".").c_str());
  return 0;
}

// Saves the position as an article in a fixed order: check, ask, build the record, park it on the
// stack, look for an existing article, then write. The parking is needed because the lookup uses
// the same record that holds the new contents.
KV_ON(fa_kartei, fa_b_artikelspeichern, Klick) {
  using positioncommands::Article;
  using positioncommands::NotRefused;
  using positioncommands::Pos;
  using positioncommands::PosText;
  const std::string article = PosText("fa_d_posartikelnummer");
  const std::string text = Text(GetCharField("fa_d_posbezeichnung"));
  // A position without an article number is refused by the next check anyway; this one only gives
  // a wholly empty position its own message. A text that begins with a blank counts as empty.
  if (Pos["fa_d_posstueckzahl"].Int() == 0 && article.empty() && (text.empty() || text[0] == ' ') &&
      Pos["fa_d_pospreis"].Float() == 0) {
    rovazad::Hint(" Diese Artikelposition ist komplett leer, daher kann keine Übergabe in die Artikelkartei erfolgen.... ");
    return 0;
  }
  if (article.empty()) {
    rovazad::Hint(" Keine Artikelnummer vorhanden, daher kann keine Übergabe in die Artikelkartei erfolgen.... ");
    return 0;
  }
  if (!NotRefused("Möchten Sie die aktuelle Position in der Artikelkartei speichern ?")) return 0;
  positioncommands::FillArticle();
  positioncommands::TakeSupplier();
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  // The stack is emptied before the new article is pushed, so exactly one entry lies on it and
  // each LeseStack below brings back this article.
  Article.Order("LeereStack");
  Article.Order("SchreibeStack");
  const ReadResult read = Artikel_Datei.Read(Article);
  const std::string alias = Text(Artikel_Datei.Property("databasename"));
  if (read.gefunden() && read.eindeutig()) {
    if (!NotRefused("Es exsitiert schon ein Artikel unter der Nummer " + article +
                    ". Soll er trozdem gespeichert werden, dabei wird der bisherige Eintrag überschrieben ?")) {
      // Refused: the new contents return to the record and the stack is left empty, but nothing is
      // written.
      Article.Order("LeseStack");
      return 0;
    }
    // The old article goes only together with the new one's write.
    kvlib::InTransaction(alias, [&] {
      // The order matters: the record still holds the old article found by the read, and that is
      // the one to delete. Only then are the new contents fetched from the stack and written;
      // fetched earlier, they would be what Delete is given.
      Artikel_Datei.Delete(Article);
      Article.Order("LeseStack");
      Artikel_Datei.Write(Article);
    });
  } else {
    // The lookup may have changed the record even without a match, so the parked contents are
    // restored before the write.
    Article.Order("LeseStack");
    Artikel_Datei.Write(Article);
  }
  rovazad::Hint("Artikel der aktuellen Position in der Artikelkartei gespeichert.... ");
  return 0;
}

// The journal of subsidy and co-payment positions: right 119, the selection over the positions
// of type "S", the statement in the preview.
KV_ON(fa_kartei, fa_ml_subventionen_v, Klick) {
  if (!kvlib::Permitted(119)) return 0;
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  FP_MSBF_Filter.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
  // The condition and the file name are passed to the shared selection dialog in global variables,
  // so both are set before gl_start_selektion.
  v_zusatzselekt = "(FA_D_POSTYP = 'S')";
  kvlib::GL_SQLSelektion.SetCaption("Selektion für Subventions-, Zuzahlungsartikeljournal");
  v_suchdatei = "RovazadPOS_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_POSAUFTRAGSNUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  // The order is preset to the document number and locked, so the user can choose the rows but not
  // their sequence.
  kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  Call(gl_start_selektion);
  // Cancelled, or no rows selected: left before the report is loaded, so there is nothing to
  // remove.
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return 0;
  v_drucker = "Vorschau";
  // The report's form exists only between this load and the matching delete order below; a return
  // added in between would leave it loaded.
  kvsystem.Order("Lade FA_SUBVENTIONSABRECHNUNG");
  Call(fa_subventionsabrechnung);
  FA_SUBVENTIONSABRECHNUNG.SetVisible(false);
  kvsystem.Order("Lösche FA_SUBVENTIONSABRECHNUNG");
  Call(fa_neuesblatt);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}
