// The article in Artikel_Satz taken into the position being entered: its codes and marks, the
// customer's and the supplier's texts in their languages, the price by the shared pricing
// engine (library/pricing: scales, price list, commission, discounts, currency), then what the
// card shows around it (the price's origin, the order information, the print-group and stock
// buttons) and the article's stock in the hint line with the minimum-stock warning.
#include <cmath>
#include <sstream>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/TextRules.h"
#include "library/article/ArticleIndex.h"
#include "library/pricing/PositionPricing.h"
#include "library/pricing/PriceRules.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace {

// Both names are references to the shared record buffers, so what is written through Pos or
// Article lands in the global record and stays there after the procedure ends.
const Record& Pos = RovazadPOS_Satz;
const Record& Article = Artikel_Satz;

// One set of field names for both calls into the pricing library here, PricePosition and
// SpecialDiscounts. groupIntoPrice is a number that rovazad::Letter turns into the value
// SpecialDiscounts expects.
constexpr kvlib::pricing::PositionProfile kOrderPosition{
    .quantity = "fa_d_posstueckzahl",
    .price = "fa_d_pospreis",
    .purchase = "fa_d_posekpreis",
    .purchase2 = "fa_d_posekpreis2",
    .commission = "fa_d_posprovisionprozente",
    .discounts = {"fa_d_posrabatt", "fa_d_posrabatt2", "fa_d_posrabatt3"},
    .type = "fa_d_postyp",
    .selection = "fa_d_posselektionskode1",
    .article = "fa_d_posartikelnummer",
    .customer = "fa_d_kundennummer",
    .representative = "fa_d_vertreternr",
    .currency = "fa_d_waehrung",
    .settingsRow = rovazad::kOrderRow,
    .groupIntoPrice = 10,
    .specialDiscounts = 11,
    .baseIntoPrice = 12};

std::string ArticleText(const char* field) { return Text(Article[field].Text()); }

}  // namespace

const kvlib::pricing::PositionProfile& rovazad::OrderPosition() { return kOrderPosition; }

namespace {

// The article's codes and the marks that it sets for the position.
void TakeCodes() {
  struct Copy {
    const char* position;
    const char* article;
  };
  // These codes are copied even when the article's field is empty, so a value left by the article
  // entered before is overwritten.
  constexpr Copy kCodes[] = {{"fa_d_posartikelnummer", "ak_d_nummer"},
                             {"fa_d_pospreisgruppe", "ak_d_preisgruppe"},
                             {"fa_d_poslieferant", "ak_d_lieferantnummer"},
                             {"fa_d_posartnrlieferant", "ak_d_artnr_lieferant"},
                             {"fa_d_posselektionskode1", "ak_d_selektionskode1"},
                             {"fa_d_posselektionskode2", "ak_d_selektionskode2"},
                             {"fa_d_posselektionskode3", "ak_d_selektionskode3"},
                             {"fa_d_postyp", "ak_d_typ"}};
  for (const Copy& c : kCodes) Pos[c.position].SetText(Article[c.article].Text());
  // The home currency goes into the article buffer, not into the position, and it has to be there
  // before fa_ak_nacheinlesen calls PricePosition.
  for (const char* currency : {"ak_d_vkwaehrung", "ak_d_ekwaehrung"})
    if (ArticleText(currency).empty()) Article[currency].SetText(v_landeswaehrung.Get());
  constexpr Copy kMarks[] = {
      {"fa_d_posskonto", "ak_d_skonto"}, {"fa_d_poslieferschein", "ak_d_lieferschein"}, {"fa_d_posprovision", "ak_d_provision"}};
  // Unlike the codes above, an empty mark in the article leaves the position's present value
  // alone.
  for (const Copy& c : kMarks)
    if (!ArticleText(c.article).empty()) Pos[c.position].SetText(Article[c.article].Text());
  // The order of these two lines matters: the article's key comes first and the document's "N"
  // overrides it. An article with key 1 in a document marked "N" ends with 0.
  if (Article["ak_d_mwst"].Int() != 0) Pos["fa_d_posmwst"].SetInt(Article["ak_d_mwst"].Int());
  if (SameText(Rovazad_Satz["fa_d_mwstjn"].Text(), "N")) Pos["fa_d_posmwst"].SetInt(0);
  if (SameText(Article["ak_d_rabatt"].Text(), "N")) Pos["fa_d_posrabatt"].SetFloat(0);
  // Stands after the copy loop, which may just have put an empty type into the position.
  if (Text(Pos["fa_d_postyp"].Text()).empty()) Pos["fa_d_postyp"].SetText("N");
}

// The language letter of the texts: E, F, N, or none for German and any other language.
const char* LanguageLetter(const std::string& language) {
  if (language == "Englisch") return "E";
  if (language == "Französisch") return "F";
  if (language == "Niederlande") return "N";
  return "";
}

// Builds the column name from its parts: stem "li_" with letter "E" gives ak_d_li_Ebezeichnung,
// and an empty stem with an empty letter gives ak_d_bezeichnung.
std::string TextField(const char* stem, const char* letter) { return std::string("ak_d_") + stem + letter + "bezeichnung"; }

// A text whose first ten characters are blank counts as none.
bool BlankStart(const char* field) {
  // gl_trimmen takes no argument and works on the global v_universal_alpha, whose former content
  // is lost here. A text with ten leading blanks counts as none even if words follow them.
  v_universal_alpha = text::SubStrPadded(Text(Pos[field].Text()), 1, 10).c_str();
  Call(gl_trimmen);
  return SameText(v_universal_alpha, "");
}

// The text is written first and tested afterwards, because BlankStart reads the position's field
// and not the article's. The fallback is taken as it is, even when it is blank too.
void TakeText(const char* position, const std::string& text, const std::string& fallback) {
  Pos[position].SetText(Article[text.c_str()].Text());
  if (BlankStart(position)) Pos[position].SetText(Article[fallback.c_str()].Text());
}

void TakeTexts() {
  const auto& c = fa_kartei;
  // The label's caption tells which of the two text fields is on display. If the supplier's text
  // was showing, the card goes back to the customer's text for the new article.
  if (SameText(c.fa_t_posbezeichnung.Caption(), "Lieferanten-Artikelbezeichnung")) {
    c.fa_t_posbezeichnung.SetCaption("Kunden-Artikelbezeichnung");
    c.fa_d_posbezeichnung.SetVisible(true);
    c.fa_d_posbebezeichnung.SetVisible(false);
  }
  const char* letter = LanguageLetter(Text(Rovazad_Satz["fa_d_sprache"].Text()));
  TakeText("fa_d_posbezeichnung", TextField("", letter), TextField("", ""));
  // A first value in the document's language, without a fallback. The call below may replace it
  // with the text in the supplier's own language, so it has to come second.
  Pos["fa_d_posbebezeichnung"].SetText(Article[TextField("li_", letter).c_str()].Text());
  if (Pos["fa_d_poslieferant"].Int() != 0) Call(fa_li_sprache_artikeltext_ermitteln);
}

// The order information of the article in the memo window.
void ShowOrderInfo() {
  // Without order information the procedure ends before the memo window is cleared, and
  // gl_memofenstertest is not called.
  const std::string info = ArticleText("ak_d_auftragsinfo");
  if (info.empty()) return;
  V_Memo.Order("leeren");
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    // getline splits at the line feed, so a text with CR LF line ends would keep a carriage return
    // at the end of each memo line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    V_Memo.SetProperty("newitem", line.c_str());
  }
  Call(gl_memofenstertest);
}

// Only shows buttons and never hides one: the caller must have hidden both before, or a button of
// the previous article would remain for an empty group.
void ShowPrintGroups() {
  const Control* buttons[] = {&fa_kartei.fa_b_druckgruppe1, &fa_kartei.fa_b_druckgruppe2};
  for (int k = 1; k <= 2; ++k) {
    const std::string group = ArticleText(k == 1 ? "ak_d_druckgruppe1" : "ak_d_druckgruppe2");
    if (group.empty()) continue;
    const Control& button = *buttons[k - 1];
    button.SetCaption(("Druckgruppe " + std::to_string(k) + " (" + group + ")").c_str());
    button.SetProperty("hint", ("Einlesen der Druckgruppe/Verweisartikel zu obiger Artikel-Nr. " + ArticleText("ak_d_nummer")).c_str());
    button.SetVisible(true);
  }
}

// Cuts the fraction towards zero, so 12.9 becomes 12 and -3.7 becomes -3.
long long Whole(const char* field) { return static_cast<long long>(std::trunc(Article[field].Float())); }

}  // namespace

// Expects the chosen article in Artikel_Satz. Codes, type, currencies and the discount mark are
// set before pricing, and the focus is chosen after it because it depends on the resulting price.
KV_PROCEDURE(fa_ak_nacheinlesen) {
  const auto& c = fa_kartei;
  c.fa_b_druckgruppe1.SetVisible(false);
  c.fa_b_druckgruppe2.SetVisible(false);
  TakeCodes();
  TakeTexts();
  // Hidden before pricing, so that the button shows up again only if the outcome for this article
  // is subsidised.
  c.fa_b_subventionspreis.SetVisible(false);
  const kvlib::pricing::Outcome outcome = kvlib::pricing::PricePosition(kOrderPosition);
  if (outcome.hint) c.t_rabatthinweis.SetCaption(outcome.hint->c_str());
  if (outcome.subsidised) c.fa_b_subventionspreis.SetVisible(true);
  ShowOrderInfo();
  // The card becomes the active form and waiting window messages are handled before the focus is
  // set, since ShowOrderInfo has just dealt with the memo window.
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  rovazad::Focus(Pos["fa_d_pospreis"].Float() == 0 ? "FA_D_POSPREIS" : "FA_D_POSARTIKELNUMMER");
  c.fa_b_artikel_auftragsbestand.SetVisible(Article["ak_d_auftragsbestand"].Float() > 0);
  ShowPrintGroups();
  // The comparison is exact: an empty stock code, or one spelled differently, still leads to the
  // stock output.
  if (ArticleText("ak_d_lagercode") != "KEIN Lager") Call(fa_lagerdaten_ausgeben);
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

KV_PROCEDURE(fa_ak_spezielle_rabatte) {
  const auto hint = kvlib::pricing::SpecialDiscounts(kOrderPosition, rovazad::Letter(kOrderPosition.groupIntoPrice));
  if (hint) fa_kartei.t_rabatthinweis.SetCaption(hint->c_str());
  return 0;
}

// The supplier's text in the supplier's language; each rule's text falls back to the
// customer's text of that language when it starts blank.
KV_PROCEDURE(fa_li_sprache_artikeltext_ermitteln) {
  const int supplier = Pos["fa_d_poslieferant"].Int();
  Lieferanten_Satz["li_d_nummer"].SetInt(supplier);
  Lieferanten_Datei.SetIndexName("LI_D_NUMMER");
  Lieferanten_Datei.Order("FindePassenden Lieferanten_Satz");
  Lieferanten_Datei.SetProperty("field", "LI_D_NUMMER");
  // The search may end on no row or on another supplier's row, so the number is compared as well.
  // On a miss the text set by TakeTexts stays.
  if (Lieferanten_Datei.BoolProperty("eof") || Lieferanten_Datei.FloatProperty("fieldvalue") != supplier) return 0;
  Lieferanten_Datei.SetProperty("field", "LI_D_SPRACHE");
  Lieferanten_Satz["li_d_sprache"].SetText(Lieferanten_Datei.Property("fieldtext"));
  const std::string language = Text(Lieferanten_Satz["li_d_sprache"].Text());
  const std::string document = Text(Rovazad_Satz["fa_d_sprache"].Text());
  // Needed only if the document has a language letter; otherwise TakeTexts has already read
  // ak_d_li_bezeichnung.
  if (*LanguageLetter(document) != '\0' && language == "Deutsch")
    TakeText("fa_d_posbebezeichnung", TextField("li_", ""), TextField("", ""));
  // At most one of the three names matches. For "Englisch" the text comes from
  // ak_d_li_Ebezeichnung and, if that starts blank, from ak_d_Ebezeichnung.
  for (const char* other : {"Englisch", "Französisch", "Niederlande"})
    if (language == other) TakeText("fa_d_posbebezeichnung", TextField("li_", LanguageLetter(other)), TextField("", LanguageLetter(other)));
  return 0;
}

KV_PROCEDURE(fa_lagerdaten_ausgeben) {
  using kvlib::pricing::StockFigures;
  const double quantity = Pos["fa_d_posstueckzahl"].Float();
  const StockFigures own{Whole("ak_d_lagerbestand"), Whole("ak_d_mindestbestand"), Whole("ak_d_bestellbestand"),
                         Whole("ak_d_auftragsbestand")};
  // The article's own figures are shown first. The line and the mark below are overwritten further
  // down if a separate stock article is named and found.
  rovazad::Hint(kvlib::pricing::StockLine(own, ""));
  // Stock equal to the quantity is enough: 5 in stock for 5 ordered gives "J", 4 gives "N".
  Pos["fa_d_posamlager"].SetText(static_cast<double>(own.stock) >= quantity ? "J" : "N");
  const std::string stockArticle = ArticleText("ak_d_nummer_lagerausgabe");
  if (stockArticle.empty()) {
    if (kvlib::pricing::BelowMinimum(own, quantity))
      kvlib::Message("Der Mindestbestand des Artikels wird mit dieser Auftragsposition unterschritten !");
    return 0;
  }
  // The stock article's figures from its row; the buffer keeps the position's article.
  const std::string kept = ArticleText("ak_d_artikelindex");
  // The index key is the stock article's number with "Z-Z" appended, in capitals: "ab12" becomes
  // "AB12Z-Z". The same string serves for the search and for the check of the row found.
  const std::string key = rovazad::Upper(stockArticle + "Z-Z");
  Article["ak_d_artikelindex"].SetText(key.c_str());
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  const bool found = Text(Artikel_Datei.Property("fieldtext")) == key;
  if (found) {
    const StockFigures stock{kvlib::article::StoredWhole("AK_D_LAGERBESTAND"), kvlib::article::StoredWhole("AK_D_MINDESTBESTAND"),
                             kvlib::article::StoredWhole("AK_D_BESTELLBESTAND"),
                             kvlib::article::StoredWhole("AK_D_AUFTRAGSBESTAND")};
    rovazad::Hint(kvlib::pricing::StockLine(stock, stockArticle));
    Pos["fa_d_posamlager"].SetText(static_cast<double>(stock.stock) >= quantity ? "J" : "N");
    if (kvlib::pricing::BelowMinimum(stock, quantity))
      kvlib::Message("Der Mindestbestand des Artikels (" + stockArticle + ") wird mit dieser Auftragsposition unterschritten !");
  }
  // Runs whether or not the stock article was found. It puts the position's own key back and
  // searches again, so that the buffer and the file's current row belong to the position's article
  // once more.
  Article["ak_d_artikelindex"].SetText(kept.c_str());
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  return 0;
}
