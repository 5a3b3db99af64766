// The calculation scheme AK_KALK_No1: a sales price from a purchase price and a markup, then the
// eight scale prices of the price-scale group with the smallest first quantity that the
// scheme's minimum order value allows, each less the discount of the last threshold its order
// value exceeds; the scheme (PROTAB row 21) is stored whenever the form closes.
#include <array>
#include <cmath>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kSchemeRow = 21;
// The thresholds are in fields 21 to 30 of the scheme and their percentages in 31 to 40, so
// threshold k pairs field 20+k with field 30+k.
constexpr int kThresholds = 10;
constexpr int kScaleCount = 8;

std::string ProtabField(int n) { return "protab_zahl" + std::to_string(n); }

// gl_zahlrunden's amount, read back from its text.
double RoundedAmount(double value) {
  // v_rundung carries the amount into the rounding procedure and v_zahltext brings the result back
  // as text.
  v_rundung = value;
  Call(gl_zahlrunden);
  std::string text = kvlib::TextOf(v_zahltext.Get());
  for (char& c : text)
    if (c == ',') c = '.';
  // Blanks are dropped after the comma has become a point, so that strtod reads the whole amount:
  // "1 234,50" becomes "1234.50" and gives 1234.5. Text without a leading number gives 0.
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  return std::strtod(digits.c_str(), nullptr);
}

// PROTAB_Datei on the row; true when it is that row.
bool OnProtabRow(int row) {
  Protab_Satz["protab_nummer"].SetInt(row);
  PROTAB_Datei.SetIndexName("Protab_Nummer");
  PROTAB_Datei.Order("FindePassenden Protab_Satz");
  // The search can end on another row, so the number is read back and compared. The record takes
  // the number actually found, which means each call overwrites protab_nummer.
  PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  const int found = static_cast<int>(std::trunc(PROTAB_Datei.FloatProperty("fieldvalue")));
  Protab_Satz["protab_nummer"].SetInt(found);
  return found == row;
}

// Copies fields 21 to 40 and the list number from the row PROTAB_Datei stands on into the record.
// Callers position the table first with OnProtabRow and skip the copy when the row is missing.
void LoadScheme() {
  for (int n = 21; n <= 40; ++n) {
    PROTAB_Datei.SetProperty("field", ("PROTAB_ZAHL" + std::to_string(n)).c_str());
    Protab_Satz[ProtabField(n).c_str()].SetFloat(PROTAB_Datei.FloatProperty("fieldvalue"));
  }
  PROTAB_Datei.SetProperty("field", "PROTAB_HAUPTZAEHLER");
  Protab_Satz["protab_hauptzaehler"].SetInt(static_cast<int>(std::trunc(PROTAB_Datei.FloatProperty("fieldvalue"))));
}

// The reverse of LoadScheme, with the same precondition: the values land in whichever row is
// current.
void StoreScheme() {
  for (int n = 21; n <= 40; ++n) {
    PROTAB_Datei.SetProperty("field", ("PROTAB_ZAHL" + std::to_string(n)).c_str());
    PROTAB_Datei.SetFloatProperty("fieldvalue", Protab_Satz[ProtabField(n).c_str()].Float());
  }
  PROTAB_Datei.SetProperty("field", "PROTAB_HAUPTZAEHLER");
  PROTAB_Datei.SetFloatProperty("fieldvalue", Protab_Satz["protab_hauptzaehler"].Int());
}

// The percentage of the last threshold, in the order of the rows, that the value exceeds.
double Discount(double value) {
  // The comparison is strict and a later match replaces an earlier one. With thresholds 100 and
  // 500 at 2 and 5 percent, a value of 600 gives 5, exactly 500 gives 2, and 100 or less gives 0.
  double percent = 0;
  for (int k = 1; k <= kThresholds; ++k)
    if (Protab_Satz[ProtabField(20 + k).c_str()].Float() < value) percent = Protab_Satz[ProtabField(30 + k).c_str()].Float();
  return percent;
}

// Runs when either the purchase price or the markup is left. While one of them is 0 the sales
// price stays as it is, so a price typed in directly is kept. A purchase price of 80 with a markup
// of 25 gives 80 / 100 * 125 = 100.
void SalesPriceFromMarkup() {
  const double purchase = Statistik_Satz["st_d_num1"].Float();
  const double markup = Statistik_Satz["st_d_num2"].Float();
  if (purchase == 0 || markup == 0) return;
  Statistik_Satz["st_d_num3"].SetFloat(RoundedAmount(purchase / 100 * (100 + markup)));
}

// The group with the smallest first quantity of at least `minimum` (the rows come by falling
// first quantity, so the last qualifying one); 0 when none does.
int ChosenGroup(long long minimum) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", PROTAB_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", "Select Protab_Nummer, Protab_zahl1  from protab where ((Protab_zahl1 > 0) and "
                                     "(Protab_Nummer between 10 and 89)) order by Protab_zahl1 desc");
  SQL_Datei.Order("erster");
  // The query admits only rows 10 to 89, so 0 is free to mean that no group qualifies.
  int group = 0;
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    SQL_Datei.SetProperty("field", "Protab_zahl1");
    // With first quantities 500, 100 and 50 and a minimum of 80, the groups at 500 and 100 are
    // taken in turn and 50 is skipped, leaving the group at 100.
    if (static_cast<long long>(std::trunc(SQL_Datei.FloatProperty("fieldvalue"))) < minimum) continue;
    SQL_Datei.SetProperty("field", "Protab_Nummer");
    group = static_cast<int>(std::trunc(SQL_Datei.FloatProperty("fieldvalue")));
  }
  SQL_Datei.SetBoolProperty("active", false);
  return group;
}

// Reads from the data file and not through the record, so the scheme values in fields 21 to 40 of
// Protab_Satz stay available to Discount. It does move PROTAB_Datei off the scheme row. A missing
// group gives eight zeros.
std::array<long long, kScaleCount> GroupQuantities(int group) {
  std::array<long long, kScaleCount> quantities{};
  if (!OnProtabRow(group)) return quantities;
  for (int n = 1; n <= kScaleCount; ++n) {
    PROTAB_Datei.SetProperty("field", ("PROTAB_ZAHL" + std::to_string(n)).c_str());
    quantities[static_cast<std::size_t>(n - 1)] = static_cast<long long>(std::trunc(PROTAB_Datei.FloatProperty("fieldvalue")));
  }
  return quantities;
}

void HandOver(int group, const std::array<long long, kScaleCount>& quantities, const std::array<double, kScaleCount>& prices) {
  // The order of the labels must match the scale index, as captions and prices are assigned by
  // position.
  const Control* labels[kScaleCount] = {&ak_kartei.ak_t_vkpreis1, &ak_kartei.ak_t_vkpreis2, &ak_kartei.ak_t_vkpreis3,
                                        &ak_kartei.ak_t_vkpreis4, &ak_kartei.ak_t_vkpreis5, &ak_kartei.ak_t_vkpreis6,
                                        &ak_kartei.ak_t_vkpreis7, &ak_kartei.ak_t_vkpreis8};
  for (int n = 0; n < kScaleCount; ++n)
    labels[n]->SetCaption((std::to_string(quantities[static_cast<std::size_t>(n)]) + " St\xFC" "ck").c_str());
  Artikel_Satz["ak_d_staffelgruppe"].SetInt(group);
  const int list = Protab_Satz["protab_hauptzaehler"].Int();
  // List 1 fills the first set of sales prices and list 2 the second. With any other number no
  // prices are written, though the captions and the group still are.
  const char* stem = list == 1 ? "ak_d_vkpreis" : list == 2 ? "ak_d_vk2preis" : nullptr;
  if (stem != nullptr)
    for (int n = 0; n < kScaleCount; ++n)
      Artikel_Satz[(stem + std::to_string(n + 1)).c_str()].SetFloat(prices[static_cast<std::size_t>(n)]);
  const double purchase = Statistik_Satz["st_d_num1"].Float();
  // A purchase price left at 0 does not overwrite the one on the card.
  if (purchase != 0) Artikel_Satz["ak_d_ekpreis1"].SetFloat(purchase);
}

}  // namespace

// Takes the order value in v_rundung and returns the percentage in the same variable.
KV_PROCEDURE(ak_kalk_no1_rabatt) {
  v_rundung = Discount(v_rundung.Get());
  return 0;
}

KV_PROCEDURE(ak_kalk_no1_start) {
  // The form works in the shared Protab_Satz, so the row it held is noted here and put back after
  // the form has closed.
  const int remembered = Protab_Satz["protab_nummer"].Int();
  kvsystem.Order("Lade AK_KALK_No1");
  if (OnProtabRow(kSchemeRow)) LoadScheme();
  // A scheme without a list number starts with the first price list.
  if (Protab_Satz["protab_hauptzaehler"].Int() == 0) Protab_Satz["protab_hauptzaehler"].SetInt(1);
  PR_MSBF_Waehrung.Order("schreibeIn SichtbareFelder von Protab_Satz");
  AK_KALK_No1.t_waehrung.SetCaption(ak_kartei.ak_cb_vkwaehrung.Text());
  for (const char* field : {"st_d_num1", "st_d_num2", "st_d_num3"}) Statistik_Satz[field].SetFloat(0);
  AK_KALK_No1.Order("ExklusivAnzeigen");
  // The row is looked up again because choosing a group while the form was open moves the table to
  // the group's row; storing without this would write the scheme there.
  if (OnProtabRow(kSchemeRow)) StoreScheme();
  if (OnProtabRow(remembered)) LoadScheme();
  // Set even when the row was not found, since OnProtabRow leaves the number of the row it
  // reached.
  Protab_Satz["protab_nummer"].SetInt(remembered);
  kvsystem.Order("L\xF6sche AK_KALK_No1");
  PR_MSBF_Normal.Order("schreibeIn SichtbareFelder von Protab_Satz");
  return 0;
}

KV_START(AK_KALK_No1) { return 0; }

KV_ON(AK_KALK_No1, st_d_num1, Verlassen) {
  SalesPriceFromMarkup();
  return 0;
}

KV_ON(AK_KALK_No1, st_d_num2, Verlassen) {
  SalesPriceFromMarkup();
  return 0;
}

// A sales price of 0 has no minimum quantity: nothing is computed and the form stays open.
KV_ON(AK_KALK_No1, st_d_num3, Verlassen) {
  const double sales = Statistik_Satz["st_d_num3"].Float();
  if (sales <= 0) return 0;
  // The first threshold also serves as the minimum order value. At 100 and a sales price of 3 the
  // quotient 33.33 is cut to a minimum quantity of 33.
  const auto minimum = static_cast<long long>(std::trunc(Protab_Satz["protab_zahl21"].Float() / sales));
  artikel::Notice(" ermittle VK-Preise....");
  const int group = ChosenGroup(minimum);
  const std::array<long long, kScaleCount> quantities = GroupQuantities(group);
  std::array<double, kScaleCount> prices{};
  prices[1] = RoundedAmount(sales);
  for (int n = 0; n < kScaleCount; ++n) {
    const auto q = static_cast<double>(quantities[static_cast<std::size_t>(n)]);
    // An unused scale step has quantity 0; skipping it avoids dividing by zero below.
    if (q <= 0) continue;
    const double percent = Discount(sales * q);
    // The discount is taken from the order value and then spread over the pieces: at 2.00 for 100
    // pieces with 5 percent, 200 becomes 190 and the piece price 1.90.
    prices[static_cast<std::size_t>(n)] = RoundedAmount((sales * q) / 100 * (100 - percent) / q);
  }
  HandOver(group, quantities, prices);
  kvlib::GL_NA_Fenster.SetVisible(false);
  AK_KALK_No1.Order("Schliessen");
  return 0;
}

KV_ON(AK_KALK_No1, ak_kalk_b_ende, Klick) {
  AK_KALK_No1.Order("Schliessen");
  return 0;
}

KV_ON(AK_KALK_No1, AK_KALK_No1, Schliessen) {
  AK_KALK_No1.Order("Schliessen");
  return 0;
}

KV_ON(ak_kartei, ak_kalk_mendora, Klick) {
  Call(ak_kalk_no1_start);
  return 0;
}
