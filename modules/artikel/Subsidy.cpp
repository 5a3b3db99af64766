// The prices of a subsidy article (type "S") follow its catalogue and customer parts as they
// are typed: their sum, or with settings flag 7 the customer part less the catalogue part,
// becomes the first purchase or the first sales price. A text that is not a number yet (a lone
// minus sign while typing) changes nothing.
#include <charconv>
#include <optional>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// "12,50", "12.50" and " 1.234,50 " as numbers; an empty text is 0.
std::optional<double> TypedAmount(const std::string& typed) {
  std::string text;
  for (char c : typed)
    if (c != ' ') text += c;
  if (text.empty()) return 0.0;
  if (text.find(',') != std::string::npos) {
    std::string plain;
    for (char c : text)
      if (c != '.') plain += c == ',' ? '.' : c;
    text = plain;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> Typed(const Control& field) { return TypedAmount(kvlib::TextOf(field.Property("edittext"))); }

struct SubsidySide {
  const Control& customer;
  const Control& catalogue;
  const Control& label;
  const char* total;
};

// The side's price, its caption shown; none when the article is no subsidy article or a text
// is not a number.
std::optional<double> SubsidyPrice(const SubsidySide& side) {
  if (!SameText(Artikel_Satz["ak_d_typ"].Text(), "S")) return std::nullopt;
  const std::optional<double> customer = Typed(side.customer);
  const std::optional<double> catalogue = Typed(side.catalogue);
  if (!customer || !catalogue) return std::nullopt;
  const bool difference = artikel::Flag(7);
  v_rundung = difference ? *customer - *catalogue : *customer + *catalogue;
  Call(gl_zahlrunden);
  const std::string caption = std::string(difference ? "=    Subvention  " : side.total) +
                              kvlib::TextOf(v_zahltext.Get()) + " " + kvlib::TextOf(v_landeswaehrung.Get());
  side.label.SetCaption(caption.c_str());
  return v_rundung.Get();
}

void SetPrices(const char* stem, double first) {
  for (int n = 1; n <= 8; ++n) Artikel_Satz[(stem + std::to_string(n)).c_str()].SetFloat(n == 1 ? first : 0);
}

void PurchaseSideChanged() {
  const std::optional<double> price = SubsidyPrice(
      {ak_kartei.ak_d_sub_kunde_ek, ak_kartei.ak_d_sub_katalog_ek, ak_kartei.ak_t_artikeltyp_ek, "=    Gesamt-EK-Preis  "});
  if (!price) return;
  SetPrices("ak_d_ekpreis", *price);
  SetPrices("ak_d_ek2preis", 0);
}

void SalesSideChanged() {
  const std::optional<double> price = SubsidyPrice(
      {ak_kartei.ak_d_sub_kunde_vk, ak_kartei.ak_d_sub_katalog_vk, ak_kartei.ak_t_artikeltyp_vk, "=    Gesamt-VK-Preis  "});
  if (!price) return;
  SetPrices("ak_d_vkpreis", *price);
  SetPrices("ak_d_vk2preis", *price);
}

}  // namespace

KV_ON(ak_kartei, ak_d_sub_kunde_ek, aenderung) {
  PurchaseSideChanged();
  return 0;
}

KV_ON(ak_kartei, ak_d_sub_katalog_ek, aenderung) {
  PurchaseSideChanged();
  return 0;
}

KV_ON(ak_kartei, ak_d_sub_kunde_vk, aenderung) {
  SalesSideChanged();
  return 0;
}

KV_ON(ak_kartei, ak_d_sub_katalog_vk, aenderung) {
  SalesSideChanged();
  return 0;
}
