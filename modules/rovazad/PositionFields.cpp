// The position page's fields: the article number's read button, the supplier and refiner with
// their lookup and search dialog, the customer's article and commodity-group discount rows on
// leaving the price and the selection code, a typed discount or surcharge worked into the
// price, the switches of the marks, price unit and VAT key, the two article texts and the
// price-scale information.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/document/DocumentRules.h"
#include "library/document/HeadRules.h"
#include "library/pricing/PositionPricing.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

// The price-scale window's start procedure (the shared library's form).
KV_EXTERN_HANDLER(gl_staffelinfo, "gl_staffelinfo_exec");

namespace positionfields {

const Record& Pos = RovazadPOS_Satz;
const Record& Head = Rovazad_Satz;

std::string PosText(const char* field) { return Text(Pos[field].Text()); }

// Colours the hint line: light blue for the normal state, red while a number is missing from the
// supplier file.
void HintColour(const char* colour) { fa_kartei.fa_phinweis.SetProperty("font_farbe", colour); }

// The texts and fields of the supplier and the refiner lookups.
struct Party {
  // The position field that holds the supplier's number.
  const char* field;
  // Put before the address in the hint when the typed number exists.
  const char* found;
  // Put before the number in the hint when it does not exist.
  const char* missing;
  const char* caption;
  // The control that gets the focus back after the search dialog, whether or not something was
  // chosen.
  const char* control;
  // Put before the address in the hint after a choice in the dialog that Lookup opened.
  const char* picked;
  // The control that gets the focus once a supplier has been chosen.
  const char* next;
  // True only for the supplier proper: a chosen refiner does not change the document's agency.
  bool supplier;
};
constexpr Party kSupplier{"fa_d_poslieferant", " Lieferant ", " Lieferant Nr.: ", "Lieferantenadresse aus Datei suchen",
                          "FA_D_POSLIEFERANT", " Lieferant ", "FA_D_POSVEREDLER", true};
constexpr Party kRefiner{"fa_d_posveredler", " Lieferant (Veredler) ", " Lieferant (Veredler) Nr.: ",
                         "Lieferantenadresse (Veredler) aus Datei suchen", "FA_D_POSVEREDLER",
                         " Lieferant (Veredler) Nr.: ", "FA_D_POSRABATT", false};

// Reads from the row the data file stands on, not from Lieferanten_Satz. The "field" property is
// shared state, so it is set directly before each read.
std::string RowText(const char* field) {
  Lieferanten_Datei.SetProperty("field", field);
  return Text(Lieferanten_Datei.Property("fieldtext"));
}
long long RowNumber() {
  Lieferanten_Datei.SetProperty("field", "LI_D_NUMMER");
  return static_cast<long long>(Lieferanten_Datei.FloatProperty("fieldvalue"));
}

// Gives "12 = name, postcode town" for supplier 12. The name and town come from the current row,
// so the file has to stand on the supplier whose number is passed.
std::string Address(long long number) {
  return rovazad::Number(number) + " = " + RowText("LI_D_NAME") + ", " + RowText("LI_D_PLZ") + " " + RowText("LI_D_ORT");
}

// The search dialog over the suppliers; true when one was chosen (the data file stands on it).
bool SupplierFromDialog(const char* caption, long long typed) {
  // A typed number above 1 opens the list in number order; 0 and 1 open it in search-code order.
  Lieferanten_Datei.SetIndexName(typed > 1 ? "LI_D_NUMMER" : "LI_D_SUCHKODE");
  Haupt_Dialog1.SetProperty("datafilename", "Lieferanten_Datei");
  Haupt_Dialog1.SetProperty("caption", caption);
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  LI_MSBF_Suchen.Order("schreibeIn SichtbareFelder von Lieferanten_Datei");
  Haupt_Dialog1.Order("StarteDialog");
  // The visible fields are switched to this list after the dialog whatever the answer was, so a
  // cancelled search does not leave the search's own list behind.
  KU_MSBF_Alle.Order("schreibeIn SichtbareFelder von Lieferanten_Datei");
  kvsystem.SetProperty("cursor", "crStandard");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daOK");
}

// An agency document takes the agency of the supplier chosen.
void TakeAgency() {
  // Applies only to form numbers 14, 15 and 16, and only if the head already names an agency; an
  // empty agency stays empty. Number and percentage are replaced together, from the row the data
  // file stands on.
  const int kind = Head["fa_d_formularnr"].Int();
  if ((kind != 14 && kind != 15 && kind != 16) || Text(Head["fa_d_vertretung"].Text()).empty()) return;
  Head["fa_d_vertretung"].SetText(RowText("LI_D_VERTRETUNGSNUMMER").c_str());
  Lieferanten_Datei.SetProperty("field", "LI_D_VERTRETUNGSPROZENTE");
  Head["fa_d_vertretungsprozente"].SetFloat(Lieferanten_Datei.FloatProperty("fieldvalue"));
}

// Takes over name, postcode and town only. The chosen number goes just into the hint; storing it
// in the position is left to the caller.
void TakeChosen(const std::string& text, long long number) {
  Lieferanten_Satz["li_d_name"].SetText(RowText("LI_D_NAME").c_str());
  Lieferanten_Satz["li_d_plz"].SetText(RowText("LI_D_PLZ").c_str());
  Lieferanten_Satz["li_d_ort"].SetText(RowText("LI_D_ORT").c_str());
  rovazad::Hint(text + Address(number));
}

// Runs when the supplier or refiner field is left. A known number ends in a hint with the address;
// an unknown one turns the hint red and opens the search dialog. The position is changed only if a
// supplier is chosen there.
void Lookup(const Party& party) {
  fa_kartei.fa_b_lieferantsuchen.SetBoolProperty("default", false);
  HintColour("faHellblau");
  const long long number = Pos[party.field].Int();
  // An empty or zero field means no supplier is wanted, so neither a message nor a dialog follows.
  if (number < 1) return;
  Lieferanten_Datei.SetIndexName("LI_D_NUMMER");
  Lieferanten_Satz["li_d_nummer"].SetInt(static_cast<int>(number));
  Lieferanten_Datei.Order("FindePassenden Lieferanten_Satz");
  // Not being at the end of the file is no proof of a match: if the search for 150 stops on 160,
  // the number still counts as missing.
  if (!Lieferanten_Datei.BoolProperty("eof") && RowNumber() == number) {
    Lieferanten_Satz["li_d_name"].SetText(RowText("LI_D_NAME").c_str());
    rovazad::Hint(party.found + Address(number));
    return;
  }
  HintColour("faRot");
  rovazad::Hint(party.missing + rovazad::Number(number) + " ist in der Lieferantenkartei nicht vorhanden !!!");
  const bool chosen = SupplierFromDialog(party.caption, number);
  // The focus goes back before the answer is tested. After a cancel the user is in the field
  // again, with the unknown number still in it and the hint still red.
  rovazad::Focus(party.control);
  if (!chosen) return;
  HintColour("faHellblau");
  const long long picked = RowNumber();
  Pos[party.field].SetInt(static_cast<int>(picked));
  TakeChosen(party.picked, picked);
  rovazad::Focus(party.next);
  if (party.supplier) TakeAgency();
}

}  // namespace positionfields

KV_ON(fa_kartei, fa_d_posartikelnummer, Hineingehen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", true);
  return 0;
}

KV_ON(fa_kartei, fa_d_posartikelnummer, Verlassen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", false);
  return 0;
}

// Fills only an empty field, so a number already typed is not lost to a stray double click.
KV_ON(fa_kartei, fa_d_posartikelnummer, DoppelKlick) {
  if (positionfields::PosText("fa_d_posartikelnummer").empty())
    positionfields::Pos["fa_d_posartikelnummer"].SetText(GetCharField("ak_d_nummer"));
  return 0;
}

KV_ON(fa_kartei, tkfa_d_posartnrlieferant, DoppelKlick) {
  const std::string number = Text(fa_kartei.fa_d_posartnrlieferant.Property("edittext"));
  positionfields::Pos["fa_d_posartnrlieferant"].SetText(number.c_str());
  // A number made of blanks alone counts as none, though it has already been stored in the
  // position by then.
  if (rovazad::Trimmed(number).empty()) {
    rovazad::Hint(" Keine Lieferanten-Artikelnummer eingegeben.....");
    return 0;
  }
  // The supplier's article number travels to the read procedure in the article number field, so
  // until that procedure has run ak_d_nummer does not hold an article number of our own.
  SetCharField("ak_d_nummer", number.c_str());
  Call(fa_ak_lesen_lieferanten_artikelnummer);
  return 0;
}

KV_ON(fa_kartei, fa_d_poslieferant, Hineingehen) {
  fa_kartei.fa_b_lieferantsuchen.SetBoolProperty("default", true);
  // v_alpha5 tells the search button which of the two fields it serves: empty for the supplier,
  // "VEREDLER" for the refiner. It is set on entering because the click handler has no other sign
  // of where the user came from.
  v_alpha5 = "";
  return 0;
}

KV_ON(fa_kartei, fa_d_posveredler, Hineingehen) {
  fa_kartei.fa_b_lieferantsuchen.SetBoolProperty("default", true);
  Lieferanten_Datei.SetIndexName("LI_D_SUCHKODE");
  v_alpha5 = "VEREDLER";
  return 0;
}

KV_ON(fa_kartei, fa_d_poslieferant, Verlassen) {
  positionfields::Lookup(positionfields::kSupplier);
  return 0;
}

KV_ON(fa_kartei, fa_d_posveredler, Verlassen) {
  positionfields::Lookup(positionfields::kRefiner);
  return 0;
}

// Repeats the last supplier number and replaces whatever the field holds, unlike the double click
// on the article number.
KV_ON(fa_kartei, fa_d_poslieferant, DoppelKlick) {
  positionfields::Pos["fa_d_poslieferant"].SetInt(v_ltztlieferantennr);
  return 0;
}

KV_ON(fa_kartei, fa_d_posveredler, DoppelKlick) {
  positionfields::Pos["fa_d_posveredler"].SetInt(v_ltztveredlernr);
  return 0;
}

// Searches without a typed number being wrong first. It shares the dialog and TakeChosen with
// Lookup, but picks supplier or refiner by v_alpha5 instead of by the field being left.
KV_ON(fa_kartei, fa_b_lieferantsuchen, Klick) {
  using positionfields::kRefiner;
  using positionfields::kSupplier;
  using positionfields::Party;
  using positionfields::Pos;
  using positionfields::RowNumber;
  using positionfields::SupplierFromDialog;
  using positionfields::TakeAgency;
  using positionfields::TakeChosen;
  const bool refiner = SameText(v_alpha5, "VEREDLER");
  const Party& party = refiner ? kRefiner : kSupplier;
  // Cancelled: the position, the focus and v_alpha5 all stay as they were.
  if (!SupplierFromDialog(party.caption, Pos[party.field].Int())) return 0;
  const long long picked = RowNumber();
  TakeChosen(" Lieferant ", picked);
  Pos[party.field].SetInt(static_cast<int>(picked));
  if (refiner) {
    rovazad::Focus("FA_D_POSRABATT");
    // The mark is used up, so the next click means the supplier unless the refiner field is
    // entered again.
    v_alpha5 = "";
    return 0;
  }
  TakeAgency();
  rovazad::Focus("FA_D_POSVEREDLER");
  return 0;
}

// Keeps the price as it was on entering; the leave handler compares with it to see whether the
// user changed anything.
KV_ON(fa_kartei, fa_d_pospreis, Hineingehen) {
  v_num5 = positionfields::Pos["fa_d_pospreis"].Float();
  return 0;
}

// A changed price of an article: the customer's article row, then letter 12 folds the first
// discount in. The sum until the save is the base price of the commodity-group discounts.
KV_ON(fa_kartei, fa_d_pospreis, Verlassen) {
  using positionfields::Pos;
  // Done before the early return, so an unchanged price or a position without article gets its
  // base too. With a sum of 0 and a price of 20 the sum becomes 20; a later change of the price to
  // 18 leaves it at 20.
  if (Pos["fa_d_possumme"].Float() == 0) Pos["fa_d_possumme"].SetFloat(Pos["fa_d_pospreis"].Float());
  if (Pos["fa_d_pospreis"].Float() == v_num5 || positionfields::PosText("fa_d_posartikelnummer").empty()) return 0;
  const auto hint = kvlib::pricing::ArticleRowOnPrice(rovazad::OrderPosition(), rovazad::Letter(12));
  // The pricing function returns a text only when it has something to report; otherwise the
  // earlier discount hint stays.
  if (hint) fa_kartei.t_rabatthinweis.SetCaption(hint->c_str());
  return 0;
}

KV_ON(fa_kartei, fa_d_posselektionskode1, Hineingehen) {
  // The old code is kept in the same variable the supplier fields use for their mark. Entering one
  // of those fields sets it again, so the two uses do not meet as long as each field sets it on
  // entry.
  v_alpha5 = positionfields::Pos["fa_d_posselektionskode1"].Text();
  return 0;
}

namespace positionfields {

// Letter 10's question: "daNein" keeps the group's discounts as discounts.
bool FoldGroupDiscount(double rate, double base) {
  // Handed to GroupRowOnSelection as a callback, so the pricing library can ask without knowing
  // the dialog. The rate and base it is given appear in the question.
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  const std::string shownRate = Text(FloatToStr(rate));
  Haupt_Dialog1.SetProperty(
      "caption", ("Verdeckte Ausgabe der Warengruppenrabatte!  Soll der Warengruppenrabatt von " + shownRate +
                  "% im VK-Preis von " + Text(FloatToStr(base)) + " " + Text(Head["fa_d_waehrung"].Text()) +
                  " eingerechnet werden ?")
                     .c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return !SameText(Haupt_Dialog1.Property("messagereturn"), "daNein");
}

}  // namespace positionfields

KV_ON(fa_kartei, fa_d_posselektionskode1, Verlassen) {
  using positionfields::Pos;
  const double sum = Pos["fa_d_possumme"].Float();
  // The base is the price before discounts where one was kept, otherwise the present price: sum 20
  // and price 18 give 20, sum 0 and price 18 give 18.
  const double base = sum != 0 ? sum : Pos["fa_d_pospreis"].Float();
  if (SameText(v_alpha5, Pos["fa_d_posselektionskode1"].Text())) return 0;
  const auto hint = kvlib::pricing::GroupRowOnSelection(rovazad::OrderPosition(), base,
                                                        positionfields::Head["fa_d_rabatt"].Float(), rovazad::Letter(10),
                                                        positionfields::FoldGroupDiscount);
  if (hint) fa_kartei.t_rabatthinweis.SetCaption(hint->c_str());
  return 0;
}

// Takes the head's general discount into the position. A head without a positive discount leaves
// the typed one alone.
KV_ON(fa_kartei, fa_d_posrabatt, DoppelKlick) {
  const double base = positionfields::Head["fa_d_rabatt"].Float();
  if (base > 0) positionfields::Pos["fa_d_posrabatt"].SetFloat(base);
  return 0;
}

// A typed discount (or a surcharge, negative) worked into the price; a surcharge on a position
// without purchase price keeps the old price as purchase price.
KV_ON(fa_kartei, fa_t_posrabatt, Klick) {
  using positionfields::Pos;
  // Both numbers are taken from what the edit fields show and stored first, so the calculation
  // uses what was typed even if the record still holds older values.
  const double discount = document::TypedNumber(Text(fa_kartei.fa_d_posrabatt.Property("edittext")));
  Pos["fa_d_posrabatt"].SetFloat(discount);
  Pos["fa_d_posekpreis"].SetFloat(document::TypedNumber(Text(fa_kartei.fa_d_posekpreis.Property("edittext"))));
  rovazad::Focus("FA_D_POSRABATT2");
  // 0 changes nothing, and 100 or more would bring the price to zero or below. Such a discount
  // stays in its field and the price is not touched.
  if (discount == 0 || discount >= 100) return 0;
  // Has to come before the price is recalculated. Price 100 with a discount of -20 and no purchase
  // price: the purchase price becomes 100, the sales price 120.
  if (discount < 0 && Pos["fa_d_posekpreis"].Float() == 0) Pos["fa_d_posekpreis"].SetFloat(Pos["fa_d_pospreis"].Float());
  fa_kartei.t_rabatthinweis.SetCaption("Aufschlag errechnet und VK-Preis eingetragen, EK-Preis übernommen !");
  // Price 50 with a discount of 10 gives 50 / 100 * 90 = 45, rounded by Cents.
  Pos["fa_d_pospreis"].SetFloat(rovazad::Cents(Pos["fa_d_pospreis"].Float() / 100 * (100 - discount)));
  // The discount is now in the price; left in the field, it would be taken off a second time.
  Pos["fa_d_posrabatt"].SetFloat(0);
  return 0;
}

// Defines one double-click handler per field: NextSwitch gets the field's name and its present
// value and returns the value that follows. The control is passed as a bare name and the field as
// a string, because KV_ON needs the one and the record the other.
#define FA_SWITCH(control, field)                                                        \
  KV_ON(fa_kartei, control, DoppelKlick) {                                               \
    const std::string next = document::NextSwitch(field, positionfields::PosText(field)); \
    positionfields::Pos[field].SetText(next.c_str());                                    \
    return 0;                                                                            \
  }

FA_SWITCH(fa_d_posskonto, "fa_d_posskonto")
FA_SWITCH(fa_d_poslieferschein, "fa_d_poslieferschein")
FA_SWITCH(fa_d_posprovision, "fa_d_posprovision")
FA_SWITCH(fa_d_posamlager, "fa_d_posamlager")
FA_SWITCH(fa_d_pospreisgruppe, "fa_d_pospreisgruppe")
FA_SWITCH(fa_d_posmwst, "fa_d_posmwst")

KV_ON(fa_kartei, fa_t_posbezeichnung, Klick) {
  // The label's caption is the only record of which text is shown, so both captions must match
  // these strings exactly; with any other caption the click does nothing.
  const auto& c = fa_kartei;
  const std::string shown = Text(c.fa_t_posbezeichnung.Caption());
  if (shown == "Lieferanten-Artikelbezeichnung") {
    c.fa_t_posbezeichnung.SetCaption("Kunden-Artikelbezeichnung");
    c.fa_d_posbezeichnung.SetVisible(true);
    c.fa_d_posbebezeichnung.SetVisible(false);
  } else if (shown == "Kunden-Artikelbezeichnung") {
    c.fa_t_posbezeichnung.SetCaption("Lieferanten-Artikelbezeichnung");
    c.fa_d_posbezeichnung.SetVisible(false);
    c.fa_d_posbebezeichnung.SetVisible(true);
    // Only an empty supplier text is filled from the customer's text; one already entered is kept.
    if (c.fa_d_posbebezeichnung.IntProperty("itemcount") == 0) {
      c.fa_d_posbebezeichnung.Order("LeseAus Memotext von FA_D_POSBEZEICHNUNG");
      rovazad::Hint(" Artikel-Text aus Kundenbezeichnung übernommen...");
    }
  }
  return 0;
}

KV_ON(fa_kartei, fa_t_posstueckzahl, Klick) {
  // Without a loaded article there is no price scale to show.
  if (Text(GetCharField("ak_d_nummer")).empty()) return 0;
  // The card is locked while the price-scale window is loaded and unlocked before it is made the
  // active form again. A return added between the two would leave the card locked.
  fa_kartei.SetEnabled(false);
  kvsystem.Order("Lade GL_Staffelinfo");
  Call(gl_staffelinfo);
  kvsystem.Order("Lösche GL_Staffelinfo");
  fa_kartei.SetEnabled(true);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  return 0;
}
