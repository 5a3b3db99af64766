// The price rows of the card: which two of the four rows of eight prices the card shows and
// how they are labelled, a row converted when its currency changes, the first sales price in
// the national currency, and the cycles of the small flag fields.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/pricing/PriceRows.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Redraws the price area from one of four fixed views and converts prices between currencies. The
// button flips v_akekpreissichtbar and calls ak_preisausgabe_normal, which picks the view by that
// flag and the layout and has Apply draw it. A currency box stores its code in Artikel_Satz first
// and only then asks whether the prices should follow. Both conversions get their factors through
// Factors, which answers in the globals v_num1 and v_num2.
constexpr int kPrices = kvlib::pricing::kScalePrices;

// The order is that of kStems in Stem, which is indexed by the enumerator's value; a new row needs
// its stem at the same place.
enum class Row { Vk, Vk2, Ek, Ek2 };
enum class Combo { None, Vk, Ek, Ek2 };

// One state of the price area. The button and hint texts name the view that the next click brings,
// not the one being shown.
struct PriceView {
  Row upper;
  Combo upperCombo;
  const char* upperLabel;
  Row lower;
  Combo lowerCombo;
  const char* lowerLabel;
  const char* button;
  const char* hint;
};

// By layout (normal, purchase-and-sales) and v_akekpreissichtbar.
constexpr PriceView kNormalSales = {Row::Vk, Combo::Vk, "1.VK", Row::Vk2, Combo::None, "2.VK", "EK-Preise", "EK-Preise anzeigen"};
constexpr PriceView kNormalPurchase = {Row::Ek, Combo::Ek, "1.EK", Row::Ek2, Combo::Ek2, "2.EK", "VK-Preise", "VK-Preise anzeigen"};
constexpr PriceView kBothFirst = {Row::Vk, Combo::Vk, "1.VK", Row::Ek, Combo::Ek, "1.EK", "2.Preise", "2. Preise anzeigen"};
// The second sales prices have no currency box of their own: below the first ones they go without,
// here they stand alone and show the box of the first.
constexpr PriceView kBothSecond = {Row::Vk2, Combo::Vk, "2.VK", Row::Ek2, Combo::Ek2, "2.EK", "1.Preise", "1. Preise anzeigen"};

const char* Stem(Row row) {
  constexpr const char* kStems[] = {"ak_d_vkpreis", "ak_d_vk2preis", "ak_d_ekpreis", "ak_d_ek2preis"};
  return kStems[static_cast<int>(row)];
}

// The card's price field n of a row, by its name.
kv4::Component* PriceField(Row row, int n) {
  // Row::Vk with n = 3 gives "ak_kartei___ak_d_vkpreis3"; n counts from 1.
  return GetCompPointer(Cat("ak_kartei___", Stem(row), std::to_string(n).c_str()));
}

const Control* ComboOf(Combo combo) {
  switch (combo) {
    case Combo::Vk: return &ak_kartei.ak_cb_vkwaehrung;
    case Combo::Ek: return &ak_kartei.ak_cb_ekwaehrung;
    case Combo::Ek2: return &ak_kartei.ak_cb_ek2waehrung;
    case Combo::None: break;
  }
  return nullptr;
}

void ShowRow(Row row, int top) {
  for (int n = 1; n <= kPrices; ++n) {
    kv4::Component* field = PriceField(row, n);
    SetIntProperty("top", field, top);
    SetBoolProperty("visible", field, 1);
  }
}

void ShowCombo(Combo combo, int top) {
  if (const Control* control = ComboOf(combo)) {
    control->SetIntProperty("top", top);
    control->SetVisible(true);
  }
}

// The first sales prices hold the upper row and the second purchase prices the lower one.
void Apply(const PriceView& view) {
  // These two fields are the anchors for both heights, so no view may move them: Vk appears only
  // as an upper row and Ek2 only as a lower one. A view with Vk below would leave both anchors at
  // the lower height, and the next call would draw its two rows on top of each other.
  const int upper = ak_kartei.ak_d_vkpreis1.IntProperty("top");
  const int lower = ak_kartei.ak_d_ek2preis1.IntProperty("top");
  for (Row row : {Row::Vk, Row::Vk2, Row::Ek, Row::Ek2})
    for (int n = 1; n <= kPrices; ++n) SetBoolProperty("visible", PriceField(row, n), 0);
  // Everything is hidden before the chosen rows appear, since the previous view isn't known here.
  // Combo::None is left out of the list because ComboOf gives nullptr for it.
  for (Combo combo : {Combo::Vk, Combo::Ek, Combo::Ek2}) ComboOf(combo)->SetVisible(false);
  ShowRow(view.upper, upper);
  ShowRow(view.lower, lower);
  ShowCombo(view.upperCombo, upper);
  ShowCombo(view.lowerCombo, lower);
  ak_kartei.ak_t_vkpreis.SetCaption(view.upperLabel);
  ak_kartei.ak_t_ekpreis.SetCaption(view.lowerLabel);
  ak_kartei.ak_b_ekpreis.SetCaption(view.button);
  ak_kartei.ak_b_ekpreis.SetProperty("hint", view.hint);
}

// v_num1 and v_num2: the factors of the two codes (1 for an unknown or empty one).
void Factors(const std::string& from, const std::string& to) {
  v_num1 = 0.0;
  v_num2 = 0.0;
  v_alpha1 = from.c_str();
  v_alpha2 = to.c_str();
  Call(gl_waehrungsfaktor);
}

struct CurrencyRow {
  const char* field;
  const Control& combo;
  const char* stem;
  const char* word;
};

void ChangeCurrency(const CurrencyRow& row) {
  const std::string old = kvlib::TextOf(Artikel_Satz[row.field].Text());
  v_alpha5 = old.c_str();
  const std::string now = kvlib::TextOf(row.combo.Text());
  // The new code is kept whatever follows: after a refusal the old figures stand under the new
  // currency.
  Artikel_Satz[row.field].SetText(now.c_str());
  if (now == old) return;
  // A row that sums to 0 has nothing to convert, so the question is spared.
  if (kvlib::pricing::RowSum(row.stem) == 0) return;
  Factors(old, now);
  // Equal factors would leave the prices as they are; two unknown codes, both with factor 1, end
  // here too.
  if (v_num1 == v_num2) return;
  if (!kvlib::Confirmed("Sie haben die Währung von " + old + " auf " + now + " gewechselt, sollen die " + row.word +
                        " wirklich auf die neue Währung konvertiert werden, da bei jeder Währungsumrechnung jeweils "
                        "Rundungsdifferenzen auftreten ? "))
    return;
  kvlib::pricing::ConvertRow(row.stem, v_num1, v_num2);
}

// The next value of a cycle; a value outside it stays.
void Cycle(const char* field, std::initializer_list<const char*> values) {
  const std::string now = kvlib::TextOf(Artikel_Satz[field].Text());
  const auto* begin = values.begin();
  for (const auto* it = begin; it != values.end(); ++it) {
    if (now != *it) continue;
    // The last value wraps to the first: with "0" to "3", "2" becomes "3" and "3" becomes "0".
    Artikel_Satz[field].SetText(std::next(it) == values.end() ? *begin : *std::next(it));
    return;
  }
}

}  // namespace

KV_PROCEDURE(ak_preisausgabe_vkek) {
  Apply(v_akekpreissichtbar ? kBothSecond : kBothFirst);
  return 0;
}

KV_PROCEDURE(ak_preisausgabe_normal) {
  // The button comes through here in either layout, so the one flag means purchase prices in the
  // normal layout and second prices in the other.
  if (artikel::Flag(5)) return Call(ak_preisausgabe_vkek);
  Apply(v_akekpreissichtbar ? kNormalPurchase : kNormalSales);
  return 0;
}

// The first sales price for output in the national currency; the record is not written.
KV_PROCEDURE(ak_landeswaehrung) {
  // An empty code counts as the national currency and is filled in, so the next test returns with
  // the price unchanged.
  if (SameText(Artikel_Satz["ak_d_vkwaehrung"].Text(), "")) Artikel_Satz["ak_d_vkwaehrung"].SetText(v_landeswaehrung.Get());
  if (SameText(Artikel_Satz["ak_d_vkwaehrung"].Text(), v_landeswaehrung.Get())) return 0;
  Factors(kvlib::TextOf(Artikel_Satz["ak_d_vkwaehrung"].Text()), kvlib::TextOf(v_landeswaehrung.Get()));
  // v_rundung carries the value into gl_zahlrunden and the rounded one back. A price of 10 with
  // factors 2 and 4 goes in as 5.
  v_rundung = Artikel_Satz["ak_d_vkpreis1"].Float() * v_num1 / v_num2;
  Call(gl_zahlrunden);
  // The currency field keeps the foreign code, so a second call on the same loaded record would
  // convert the price again.
  Artikel_Satz["ak_d_vkpreis1"].SetFloat(v_rundung);
  return 0;
}

KV_ON(ak_kartei, ak_b_ekpreis, Klick) {
  // Flipped before the call, which reads the flag to choose the view.
  v_akekpreissichtbar = !v_akekpreissichtbar;
  Call(ak_preisausgabe_normal);
  return 0;
}

KV_ON(ak_kartei, ak_cb_vkwaehrung, Klick) {
  ChangeCurrency({"ak_d_vkwaehrung", ak_kartei.ak_cb_vkwaehrung, "ak_d_vkpreis", "Verkaufspreise"});
  return 0;
}

KV_ON(ak_kartei, ak_cb_ekwaehrung, Klick) {
  ChangeCurrency({"ak_d_ekwaehrung", ak_kartei.ak_cb_ekwaehrung, "ak_d_ekpreis", "Einkaufspreise"});
  return 0;
}

KV_ON(ak_kartei, ak_cb_ek2waehrung, Klick) {
  ChangeCurrency({"ak_d_ek2waehrung", ak_kartei.ak_cb_ek2waehrung, "ak_d_ek2preis", "Einkaufspreise"});
  return 0;
}

KV_ON(ak_kartei, ak_d_rabatt, DoppelKlick) {
  Cycle("ak_d_rabatt", {"J", "N"});
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferschein, DoppelKlick) {
  Cycle("ak_d_lieferschein", {"J", "N"});
  return 0;
}

KV_ON(ak_kartei, ak_d_provision, DoppelKlick) {
  Cycle("ak_d_provision", {"J", "N"});
  return 0;
}

KV_ON(ak_kartei, ak_d_skonto, DoppelKlick) {
  Cycle("ak_d_skonto", {"J", "N"});
  return 0;
}

KV_ON(ak_kartei, ak_d_mwst, DoppelKlick) {
  Cycle("ak_d_mwst", {"0", "1", "2", "3"});
  return 0;
}

KV_ON(ak_kartei, ak_d_preisgruppe, DoppelKlick) {
  Cycle("ak_d_preisgruppe", {"E", "H", "T"});
  return 0;
}
