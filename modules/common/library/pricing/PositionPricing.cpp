// The price of a position (PositionPricing.h): the steps in their order, each reading what it
// needs and writing the position's named fields.
#include "library/pricing/PositionPricing.h"

#include <cmath>
#include <optional>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "library/pricing/PriceRules.h"
#include "sdk/Globals.h"
#include "sdk/Shared.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::pricing {
namespace {

// Prices a position by writing into shared named fields: each step reads what earlier ones left
// there, so their order is part of the result. PricePosition runs the whole chain, from scales
// through discounts to currency conversion, while ArticleRowOnPrice and GroupRowOnSelection redo
// only the discount part after a single field was changed. Discount rows are read into
// Rabatt_Satz, and the helpers take the rates from that buffer. Most steps replace the hint of the
// step before, so the last one that has something to say is the one shown.
std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }
double Value(const std::string& name) { return GetFloatField(name.c_str()); }
std::string Text(const char* name) { return TextOf(GetCharField(name)); }
std::string Shown(double value) { return TextOf(FloatToStr(value)); }

// The minimum quantities of scales 2 to 8: the price-scale group's row, missing = 0.
std::array<double, kScales> Minimums() {
  std::array<double, kScales> minimum{};
  ProtabVisit visit;
  if (!visit.Position(GetIntField("ak_d_staffelgruppe"))) return minimum;
  // Scale k is kept at index k - 1, so PROTAB_ZAHL2 goes to minimum[1]; minimum[0] stays 0, as
  // scale 1 has no minimum here.
  for (int k = 2; k <= kScales; ++k) minimum[static_cast<std::size_t>(k - 1)] = visit.Value(Numbered("PROTAB_ZAHL", k).c_str());
  return minimum;
}

// An empty price list reads the customer's; "2" puts the second sales prices over the first
// in the article buffer (nothing is written to the table).
void TakePriceList(const PositionProfile& position) {
  if (Text("ku_d_preisliste").empty()) {
    // Set before the lookup, so list 1 applies when the customer is not found.
    SetCharField("ku_d_preisliste", "1");
    const int customer = GetIntField(position.customer);
    SetIntField("ku_d_nummer", customer);
    Kunden_Datei.SetIndexName("KU_D_NUMMER");
    Kunden_Datei.Order("FindePassenden Kunden_Satz");
    Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
    // The row found must carry exactly this number; otherwise the price list of a different
    // customer would be taken.
    if (!Kunden_Datei.BoolProperty("eof") && Kunden_Datei.FloatProperty("fieldvalue") == customer) {
      Kunden_Datei.SetProperty("field", "KU_D_PREISLISTE");
      SetCharField("ku_d_preisliste", Kunden_Datei.Property("fieldtext"));
    }
  }
  if (Text("ku_d_preisliste") != "2") return;
  // Overwriting the buffer lets every later reader of ak_d_vkpreis, ArticleScales and
  // SpecialDiscounts among them, work on list 2 without knowing of it.
  for (int k = 1; k <= kScales; ++k)
    SetFloatField(Numbered("ak_d_vkpreis", k).c_str(), Value(Numbered("ak_d_vk2preis", k)));
}

Scales ArticleScales() {
  Scales scales;
  for (int k = 1; k <= kScales; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    scales.sales[i] = Value(Numbered("ak_d_vkpreis", k));
    scales.purchase[i] = Value(Numbered("ak_d_ekpreis", k));
    scales.purchase2[i] = Value(Numbered("ak_d_ek2preis", k));
    // The percentage field of scale 1 carries no number; those of scales 2 to 8 do.
    scales.commission[i] = Value(k == 1 ? std::string("ak_d_provisionsprozente") : Numbered("ak_d_provisionsprozente", k));
  }
  return scales;
}

// The representative's percentage of commission code 1 to 9, when the row has one above 0.
void TakeCommissionCode(const PositionProfile& position) {
  const int code = GetIntField("ak_d_provisionscode");
  const int representative = GetIntField(position.representative);
  if (code < 1 || code > 9 || representative <= 0) return;
  ProtabVisit visit;
  if (!visit.Position(representative)) return;
  const double percentage = visit.Value(Numbered("PROTAB_Vertreter_AProv", code).c_str());
  // A percentage of 0 leaves the commission that the scales gave.
  if (percentage > 0) SetFloatField(position.commission, percentage);
}

// The area row's letters as they are stored now.
std::string RefreshedLetters(const PositionProfile& position) {
  ProtabVisit visit;
  if (visit.Position(position.settingsRow))
    SetCharField("protab_einstellungen", visit.Text("PROTAB_EINSTELLUNGEN").c_str());
  return Text("protab_einstellungen");
}

// Writes the price and all three rates together, so a rate of 0 also clears what the position held
// before.
void SetDiscounts(const PositionProfile& position, const Discounts& d) {
  SetFloatField(position.price, d.price);
  for (std::size_t i = 0; i < 3; ++i) SetFloatField(position.discounts[i], d.rates[i]);
}

// Valid only while Rabatt_Satz holds the wanted row, that is after ReadDiscountRow returned One
// and before the next read.
Discounts RowDiscounts(double price) {
  return {price, {GetFloatField("rb_rabatt1"), GetFloatField("rb_rabatt2"), GetFloatField("rb_rabatt3")}};
}

// Several is kept apart from None because no rates are taken in either case, but several rows give
// the user a warning.
enum class Row { None, One, Several };

// A customer's row of RB_DATEI by its whole key; a key too long for the field finds none.
Row ReadDiscountRow(const PositionProfile& position, const char* part) {
  const std::optional<std::string> key = DiscountKey(GetIntField(position.customer), Text(part));
  if (!key) return Row::None;
  Rabatt_Satz["rb_schluessel"].SetText(key->c_str());
  Rabatt_Datei.SetIndexName("");
  const ReadResult read = Rabatt_Datei.Read(Rabatt_Satz);
  if (read.gefunden() && read.eindeutig()) return Row::One;
  if (read.gefunden() && read.mehrdeutig()) return Row::Several;
  return Row::None;
}

void GroupDiscount(const PositionProfile& position, const std::string& letters, double listPrice, Outcome& outcome) {
  const Row row = ReadDiscountRow(position, position.selection);
  if (row == Row::Several) outcome.hint = "Es gibt noch weitere Warengruppen-Rabatte, kontrollieren !!!!";
  if (row != Row::One) return;
  outcome.hint = "Warengruppenrabatte eingetragen.";
  // Starts from the list price, not from the position's present price: a base discount already
  // worked in is dropped and the row's rates take its place.
  Discounts d = RowDiscounts(listPrice);
  if (Letter(letters, position.groupIntoPrice)) {
    // The text is built before d is replaced, while rates[0] is still the rate of the row.
    outcome.hint = "Warengruppenrabatt: " + Shown(d.rates[0]) + "% im VK-Preis enthalten";
    d = FirstWorkedIn(d, Cents);
  }
  SetDiscounts(position, d);
  if (Letter(letters, position.specialDiscounts))
    if (auto hint = SpecialDiscounts(position, Letter(letters, position.groupIntoPrice))) outcome.hint = hint;
}

// Runs after GroupDiscount, so a single article row overrides the price, rates and hint that the
// group row left.
void ArticleDiscount(const PositionProfile& position, double listPrice, Outcome& outcome) {
  const Row row = ReadDiscountRow(position, position.article);
  if (row == Row::Several) outcome.hint = "Es gibt noch weitere Artikel-Rabatte, bitte kontrollieren !!!!";
  if (row != Row::One) return;
  outcome.hint = "Artikelrabatte eingetragen.";
  SetDiscounts(position, RowDiscounts(listPrice));
  const double special = GetFloatField("rb_preis");
  if (special == 0) return;
  outcome.hint = "Artikel-Sonderpreis gefunden/eingetragen.";
  // The special price takes the place of the list price, and the row's three rates still apply to
  // it.
  SetDiscounts(position, RowDiscounts(special));
}

// A rate of 0 or none counts as 1, so a price stays unconverted rather than infinite.
void Convert(const char* currencyField, const char* priceField, const std::string& document) {
  const std::string currency = Text(currencyField);
  if (currency == document) return;
  // Cleared first, so that a factor left by an earlier conversion cannot be taken for the result
  // of this call.
  SetFloatField("v_num1", 0);
  SetFloatField("v_num2", 0);
  SetCharField("v_alpha1", currency.c_str());
  SetCharField("v_alpha2", document.c_str());
  Call(gl_waehrungsfaktor);
  const double from = GetFloatField("v_num1") == 0 ? 1 : GetFloatField("v_num1");
  const double to = GetFloatField("v_num2") == 0 ? 1 : GetFloatField("v_num2");
  // With factors 2 and 4 a price of 10 becomes 10 * 2 / 4 = 5.
  SetFloatField(priceField, Cents(GetFloatField(priceField) * from / to));
}

void ConvertCurrencies(const PositionProfile& position) {
  // An article price without a currency counts as being in v_landeswaehrung.
  for (const char* field : {"ak_d_vkwaehrung", "ak_d_ekwaehrung", "ak_d_ek2waehrung"})
    if (Text(field).empty()) SetCharField(field, GetCharField("v_landeswaehrung"));
  const std::string document = Text(position.currency);
  Convert("ak_d_vkwaehrung", position.price, document);
  Convert("ak_d_ekwaehrung", position.purchase, document);
  Convert("ak_d_ek2waehrung", position.purchase2, document);
}

}  // namespace

double Cents(double value) { return Shared(gl_zahlrunden).With(v_rundung, value).Result(v_rundung); }

double CentsHere(double value) {
  // When RundeBetragHier gives no value, the amount is taken through its text form instead.
  if (const std::optional<double> rounded = kvmod::text::RundeBetragHier(value)) return *rounded;
  return StrToFloat(kvmod::text::ZahlText(TextOf(FloatToStr(value))).c_str());
}

bool Letter(const std::string& letters, int p) {
  // A position outside the text is off, so a short settings text is allowed: in "NJ" letter 2 is
  // on and letter 3 off. Testing p first keeps 0 and negative values from becoming a huge index.
  return p >= 1 && static_cast<std::size_t>(p) <= letters.size() && letters[static_cast<std::size_t>(p) - 1] == 'J';
}

std::optional<std::string> SpecialDiscounts(const PositionProfile& position, bool firstIntoPrice) {
  SetFloatField("rb_rabatt1", Cents(GetFloatField("rb_rabatt1")));
  // Tested after rounding, so a rate such as 0.004 counts as none and leads to the price of scale
  // 2.
  if (GetFloatField("rb_rabatt1") != 0) {
    Discounts d = RowDiscounts(GetFloatField("ak_d_vkpreis1"));
    if (firstIntoPrice) d = FirstWorkedIn(d, Cents);
    SetDiscounts(position, d);
    // No hint of its own, so the caller keeps the one it has already set.
    return std::nullopt;
  }
  SetDiscounts(position, {GetFloatField("ak_d_vkpreis2"), {0, GetFloatField("rb_rabatt2"), GetFloatField("rb_rabatt3")}});
  return "HEK-Preis (2. Staffelpreis) eingetragen";
}

std::optional<std::string> ArticleRowOnPrice(const PositionProfile& position, bool foldFirst) {
  std::optional<std::string> hint;
  std::string source = "Kundengrundrabatt";
  const Row row = ReadDiscountRow(position, position.article);
  // A row of another type is ignored, and the position's own discounts stay as they are.
  if (row == Row::One && Text("rb_rabatttyp") == "KA") {
    hint = "Artikelrabatte eingetragen.";
    source = "Artikelrabatt";
    SetDiscounts(position, RowDiscounts(GetFloatField(position.price)));
    if (const double special = GetFloatField("rb_preis"); special != 0) {
      source = "ArtikelSonderpreis";
      hint = "Artikel-Sonderpreis gefunden/eingetragen.";
      SetDiscounts(position, RowDiscounts(special));
    }
  }
  // Read after the row was applied, so this is the row's first rate or, without a row, the one the
  // position had; source names which for the hint.
  if (const double first = GetFloatField(position.discounts[0]); foldFirst && first != 0) {
    hint = source + " von " + Shown(first) + "% im VK-Preis enthalten";
    SetFloatField(position.price, Discounted(GetFloatField(position.price), first, Cents));
    // Emptied because the price now contains it; left in place, it would be deducted a second
    // time.
    SetFloatField(position.discounts[0], 0);
  }
  // Comes last so that the warning also replaces the hint about a discount worked in.
  if (row == Row::Several) hint = "Es gibt noch weitere Artikel-Rabatte, bitte kontrollieren !!!!";
  return hint;
}

std::optional<std::string> GroupRowOnSelection(const PositionProfile& position, double base, double baseDiscount,
                                               bool askFold, const std::function<bool(double, double)>& fold) {
  // The article's own row has precedence, so neither price nor discounts are touched.
  if (!Text(position.article).empty() && ReadDiscountRow(position, position.article) == Row::One) return std::nullopt;
  // The old group's rates are cleared even when the new group has no row; a negative base discount
  // counts as 0.
  SetDiscounts(position, {GetFloatField(position.price), {baseDiscount > 0 ? baseDiscount : 0, 0, 0}});
  std::optional<std::string> hint;
  const Row row = ReadDiscountRow(position, position.selection);
  if (row == Row::One && Text("rb_rabatttyp") == "KW") {
    hint = "Warengruppenrabatte eingetragen.";
    const Discounts d = RowDiscounts(GetFloatField(position.price));
    SetDiscounts(position, d);
    if (askFold) {
      // When fold declines, the rates stay visible beside the unchanged price.
      if (!fold(d.rates[0], base)) return hint;
      hint = "Warengruppenrabatt: " + Shown(d.rates[0]) + "% im VK-Preis enthalten";
      // Worked out from base, not from the position's price, which may already contain an earlier
      // group's rate: base 200 at 10% gives 180 however often the group is changed.
      SetDiscounts(position, FirstWorkedIn({base, d.rates}, Cents));
    }
  }
  if (row == Row::Several) hint = "Es gibt noch weitere Warengruppen-Rabatte, kontrollieren !!!!";
  return hint;
}

Outcome PricePosition(const PositionProfile& position) {
  Outcome outcome;
  const std::array<double, kScales> minimum = Minimums();
  // Must precede ArticleScales, which reads the sales prices this step may overwrite.
  TakePriceList(position);
  Scales scales = ArticleScales();
  scales.minimum = minimum;
  const ScalePrices prices = PriceByScales(scales, GetFloatField(position.quantity), GetFloatField(position.commission));
  SetFloatField(position.price, prices.sales);
  SetFloatField(position.purchase, prices.purchase);
  SetFloatField(position.purchase2, prices.purchase2);
  SetFloatField(position.commission, prices.commission);
  if (Text(position.type) == "S") {
    SetFloatField(position.price, GetFloatField("ak_d_sub_katalog_vk"));
    SetFloatField(position.purchase, GetFloatField("ak_d_sub_katalog_ek"));
    SetFloatField(position.purchase2, 0);
    outcome.hint = "Katalog-Subventions- oder Zuzahlungspreis.";
    outcome.subsidised = true;
  }
  // After the scales, so that a percentage found for the commission code replaces theirs.
  TakeCommissionCode(position);
  if (const double gross = GetFloatField("ak_d_artikelrabatt"); gross != 0) {
    outcome.hint = "Artikel-Bruttopreis-Grundrabatt von " + Shown(gross) + "% im VK-Preis enthalten";
    SetFloatField(position.price, Discounted(GetFloatField(position.price), gross, Cents));
  }
  // The starting price for both discount rows: gross discount included, base discount not. A price
  // of 200 with 10% gross gives 180; a base discount of 5% makes it 171, but a group or article
  // row that is found starts from 180 again.
  const double listPrice = GetFloatField(position.price);
  const std::string letters = RefreshedLetters(position);
  if (const double base = GetFloatField(position.discounts[0]); Letter(letters, position.baseIntoPrice) && base != 0) {
    outcome.hint = "Grundrabatt von " + Shown(base) + "% im VK-Preis enthalten";
    SetFloatField(position.price, Discounted(listPrice, base, Cents));
    SetFloatField(position.discounts[0], 0);
  }
  GroupDiscount(position, letters, listPrice, outcome);
  ArticleDiscount(position, listPrice, outcome);
  // Last, because the steps before it work with amounts in the article's currencies.
  ConvertCurrencies(position);
  return outcome;
}

}  // namespace kvlib::pricing
