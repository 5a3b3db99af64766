// Price-marking labels for articles: the three layouts of the label sheets GL_ArtikelEtikett,
// GL_ArtikelEtikett_2 and GL_ArtikelEtikett_3 from the system row (PROTAB row 5), their
// record requests that turn a print-field row into label text with the price (and its euro
// amount when the settings ask for it), and the dialog that asks how many labels or rows of a
// partly used sheet to skip. The callers fill the print-field table (ArticleLabelRules.h).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/labels/ArticleLabelRules.h"
#include "library/labels/ReportControls.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace kvlib::labels;
using kvlib::TextOf;

KV_EXTERN_PROCEDURE(gl_etikett_euro);

namespace articlelabels {

std::string LabelText(const std::string& name) { return TextOf(GetCharField(name.c_str())); }
std::string LabelNumbered(const char* prefix, int n) { return prefix + std::to_string(n); }

void SetHeight(const char* band, double height) { SetFloatProperty("height", GetCompPointer(band), height); }

// Row 5's values that layouts 2 and 3 read; zeros and empty texts when the row is missing.
struct LabelRow {
  double zahl[33] = {};
  std::string text10, settings;
  int Whole(int n) const { return static_cast<int>(std::trunc(zahl[n])); }
  bool Euro() const { return !settings.empty() && settings[0] == 'J'; }
};

LabelRow ReadLabelRow() {
  LabelRow row;
  kvlib::ProtabVisit visit;
  if (!visit.Position(5)) return row;
  for (int n = 13; n <= 32; ++n) row.zahl[n] = visit.Value(LabelNumbered("PROTAB_ZAHL", n).c_str());
  row.text10 = visit.Text("PROTAB_TEXT10");
  row.settings = visit.Text("PROTAB_EINSTELLUNGEN");
  return row;
}

void TakeLayout1Controls();
void TakeLayout2Controls();
void TakeLayout3Controls();

// The price of the record's PR_NUM1 as label text (PR_AlphaIndex).

std::string PriceText(double price) {
  SetFloatField("pr_num1", price);
  Call(gl_etikett_euro);
  return LabelText("pr_alphaindex");
}

const char* const kSkipInfo =
    "Wenn Sie einen bereits verwendeten und teilweise bedruckten Auszeichnungs-Etikettenbogen eingelegt haben, "
    "geben Sie bitte nun an, wieviel Etiketten(-Reihen) übersprungen werden sollen.";

}  // namespace articlelabels

using namespace articlelabels;

KV_PROCEDURE(gl_etikett_euro) {
  SetCharField("v_zahltext", TextOf(FloatToStr(GetFloatField("pr_num1"))).c_str());
  Call(gl_zahltext);
  std::string currency = LabelText("pr_alpha8");
  if (currency.empty()) currency = LabelText("v_landeswaehrung");
  SetCharField("pr_alphaindex", (LabelText("v_zahltext") + " " + currency).c_str());
  SetCharField("v_alpha2", "EUR");
  if (GetBoolField("v_wahl3") != 1) return 0;
  SetFloatField("v_num1", 0);
  SetFloatField("v_num2", 0);
  SetCharField("v_alpha1", currency.c_str());
  Call(gl_waehrungsfaktor);
  // Without a factor for the currency there is no euro amount to print.
  if (GetFloatField("v_num2") == 0) return 0;
  SetFloatField("v_rundung", GetFloatField("pr_num1") * GetFloatField("v_num1") / GetFloatField("v_num2"));
  Call(gl_zahlrunden);
  SetCharField("pr_alphaindex", (LabelText("pr_alphaindex") + "/ " + LabelText("v_zahltext") + " EUR").c_str());
  return 0;
}

// The caller's system-table record is kept on the record's stack while row 5 is read into it.
KV_PROCEDURE(gl_stand_etikettartikel) {
  TakeLayout1Controls();
  SetProperty("order", kvlib::PROTAB_Datei, "Auffrischen");
  SetProperty("order", kvlib::Protab_Satz, "LeereStack");
  SetProperty("order", kvlib::Protab_Satz, "SchreibeStack");
  SetProperty("indexname", kvlib::PROTAB_Datei, "PROTAB_NUMMER");
  SetIntField("protab_nummer", 5);
  KVRead(kvlib::PROTAB_Datei, kvlib::Protab_Satz, " ");
  const bool found = GetBoolField("gefunden") == 1;
  const auto zahl = [&](int n) { return found ? GetFloatField(LabelNumbered("protab_zahl", n).c_str()) : 0.0; };
  const std::string settings = found ? LabelText("protab_einstellungen") : std::string();
  SetBoolField("v_wahl3", !settings.empty() && settings[0] == 'J' ? 1 : 0);
  SetCharField("v_suchzeichen", found ? GetCharField("protab_text10") : "");
  SetHeight("et_band_kopf", zahl(15) > 0 ? zahl(15) : 1);
  SetHeight("et_band_detail", zahl(17));
  SetIntField("v_zahl2", static_cast<int>(std::trunc(zahl(16))));
  const double strip = GetFloatProperty("height", GetCompPointer("et_band_detail"));
  SetIntField("v_zahl5", kvmod::labels::StripLineDistance(strip));
  const int distance = GetIntField("v_zahl5"), perStrip = GetIntField("v_zahl2");
  for (int c = 1; c <= 7; ++c)
    for (int l = 1; l <= 3; ++l) {
      const std::string control = "et_artikeltext" + std::to_string(c) + std::to_string(l);
      SetTop(control.c_str(), (l - 1) * distance);
      SetLeft(control.c_str(), static_cast<int>(std::trunc(zahl(13) + (c - 1) * zahl(14))));
      if (c > perStrip) SetVisible(control.c_str(), false);
    }
  SetProperty("order", kvlib::Protab_Satz, "LeseStack");
  return 0;
}

KV_PROCEDURE(gl_stand_artikeletikett_2) {
  TakeLayout2Controls();
  const LabelRow row = ReadLabelRow();
  SetCaption("td_kunde", row.text10);
  SetBoolField("v_wahl3", row.Euro() ? 1 : 0);
  SetHeight("et_band_kopf", row.Whole(21) > 0 ? row.Whole(21) : 1);
  SetHeight("et_band_detail", row.Whole(22));
  SetIntProperty("columns", GetCompPointer("artikel_etiketten_report2"), row.Whole(23));
  const int top = row.Whole(24), left = row.Whole(25);
  const struct {
    const char* control;
    int top, left;
  } places[] = {{"td_kunde", 0, 0},      {"td_standvom", 20, 108}, {"td_arttext", 20, 0},
                {"td_artnr", 36, 0},     {"td_preis", 36, 52},     {"td_bezeichnung", 52, 0}};
  for (const auto& place : places) {
    SetTop(place.control, top + place.top);
    SetLeft(place.control, left + place.left);
  }
  return 0;
}

KV_PROCEDURE(gl_stand_artikeletikett_3) {
  TakeLayout3Controls();
  const LabelRow row = ReadLabelRow();
  SetHeight("et_band_kopf", row.Whole(27) > 0 ? row.Whole(27) : 1);
  SetHeight("et_band_detail", row.Whole(28));
  SetIntField("v_zahl2", row.Whole(29));
  SetBoolField("v_wahl3", row.Euro() ? 1 : 0);
  SetCharField("v_suchzeichen", row.text10.c_str());
  SetIntField("v_zahl5", 10);
  const int distance = 10;
  for (int c = 1; c <= 3; ++c) {
    const int x = row.Whole(31) + (c - 1) * row.Whole(32);
    const std::string n = std::to_string(c);
    SetTop(("td_artnr" + n).c_str(), 0);
    SetLeft(("td_artnr" + n).c_str(), x);
    SetTop(("td_standvom" + n).c_str(), 0);
    SetLeft(("td_standvom" + n).c_str(), x + 52);
    SetTop(("td_bezeichnung" + n).c_str(), distance);
    SetLeft(("td_bezeichnung" + n).c_str(), x);
    for (int r = 1; r <= 3; ++r) {
      const std::string quantity = "td_stueck" + std::to_string(r) + n, price = "td_preis" + std::to_string(r) + n;
      SetTop(quantity.c_str(), (r + 2) * distance);
      SetLeft(quantity.c_str(), x);
      SetTop(price.c_str(), (r + 2) * distance);
      SetLeft(price.c_str(), x + 35);
      if (r != 2) {
        SetVisible(quantity.c_str(), true);
        SetVisible(price.c_str(), true);
      }
    }
  }
  const int perRow = GetIntField("v_zahl2");
  for (int c = 3; c >= 2; --c) {
    if (perRow >= c) continue;
    const std::string n = std::to_string(c);
    for (const char* stem : {"td_artnr", "td_standvom", "td_bezeichnung", "td_stueck1", "td_preis1", "td_stueck2",
                             "td_preis2", "td_stueck3", "td_preis3"})
      SetVisible((stem + n).c_str(), false);
  }
  return 0;
}

KV_START(GL_ArtikelEtikett) { return 0; }
KV_START(GL_ArtikelEtikett_2) { return 0; }
KV_START(GL_ArtikelEtikett_3) { return 0; }

namespace articlelabels {

void SetCaption(kv4::Component* control, const std::string& text) { SetProperty("caption", control, text.c_str()); }
void SetVisible(kv4::Component* control, bool visible) { SetBoolProperty("visible", control, visible ? 1 : 0); }

// The controls of a layout's sheet, looked up once per run (the layout's procedure takes them
// after the form is loaded) rather than per record; the report's handle tells a record request
// whether the form is still the one they were taken from.
struct Layout1Controls {
  kv4::Component* report = nullptr;
  kv4::Component* text[7][3] = {};  // [label][line]
};

Layout1Controls layout1;

void TakeLayout1Controls() {
  layout1.report = GetCompPointer("artikel_etiketten_report");
  for (int c = 0; c < 7; ++c)
    for (int l = 0; l < 3; ++l)
      layout1.text[c][l] = GetCompPointer(("et_artikeltext" + std::to_string(c + 1) + std::to_string(l + 1)).c_str());
}

const Layout1Controls& Layout1() {
  if (GetCompPointer("artikel_etiketten_report") != layout1.report) TakeLayout1Controls();
  return layout1;
}

struct Layout2Controls {
  kv4::Component* report = nullptr;
  kv4::Component *customer = nullptr, *articleText = nullptr, *standVom = nullptr, *article = nullptr,
                 *price = nullptr, *description = nullptr;
};

Layout2Controls layout2;

void TakeLayout2Controls() {
  layout2.report = GetCompPointer("artikel_etiketten_report2");
  layout2.customer = GetCompPointer("td_kunde");
  layout2.articleText = GetCompPointer("td_arttext");
  layout2.standVom = GetCompPointer("td_standvom");
  layout2.article = GetCompPointer("td_artnr");
  layout2.price = GetCompPointer("td_preis");
  layout2.description = GetCompPointer("td_bezeichnung");
}

const Layout2Controls& Layout2() {
  if (GetCompPointer("artikel_etiketten_report2") != layout2.report) TakeLayout2Controls();
  return layout2;
}

}  // namespace articlelabels

KV_ON(GL_ArtikelEtikett, artikel_etiketten_report, SatzNachfrage) {
  const Layout1Controls& controls = Layout1();
  const int perStrip = GetIntField("v_zahl2");
  for (int c = 1; c == 1 || c <= perStrip; ++c) {
    if (c > 7) break;
    kv4::Component* const* lines = controls.text[c - 1];
    for (int l = 0; l < 3; ++l) articlelabels::SetCaption(lines[l], "");
    const std::string text = LabelText(LabelNumbered("pr_alpha", c));
    if (text.empty()) continue;
    const double price = GetFloatField(LabelNumbered("pr_num", c).c_str());
    articlelabels::SetCaption(lines[0], LabelText("v_suchzeichen"));
    articlelabels::SetCaption(lines[1], text);
    articlelabels::SetCaption(lines[2], PriceText(price));
  }
  return 0;
}

KV_ON(GL_ArtikelEtikett_2, artikel_etiketten_report2, SatzNachfrage) {
  const Layout2Controls& c = Layout2();
  articlelabels::SetVisible(c.customer, true);
  articlelabels::SetCaption(c.articleText, "Art.Nr.");
  const std::string year = LabelText("pr_alpha3");
  articlelabels::SetCaption(c.standVom, year.empty() ? std::string() : "Preis '" + year);
  const std::string article = LabelText("pr_alpha1");
  articlelabels::SetCaption(c.article, article);
  articlelabels::SetCaption(c.price, PriceText(GetFloatField("pr_num1")));
  articlelabels::SetCaption(c.description, LabelText("pr_alpha2"));
  if (!TextOf(GetProperty("caption", c.article)).empty()) return 0;
  articlelabels::SetVisible(c.customer, false);
  for (kv4::Component* control : {c.articleText, c.standVom, c.article, c.price, c.description})
    articlelabels::SetCaption(control, "");
  return 0;
}

namespace articlelabels {

// One article column of a layout-3 row: its number, description, three quantities and prices.
struct ColumnFields {
  const char* article;
  const char* description;
  const char* quantities[3];
  bool wholeQuantities;  // PR_ZAHL fields; the others are currency fields
  const char* prices[3];
};

// The price texts made in a run, for records of the same currency and euro setting (what the
// euro procedure reads besides the price); a record of others starts them anew.
struct MadePrices {
  std::string inputs;
  std::vector<std::pair<double, std::string>> made;
};

MadePrices madePrices;

// The controls of a layout-3 row, looked up once per run (the layout's procedure takes them
// after the form is loaded) rather than per record; the report's handle tells a record
// request whether the form is still the one they were taken from.
struct Layout3Controls {
  kv4::Component* report = nullptr;
  kv4::Component* standVom[3] = {};
  kv4::Component* article[3] = {};
  kv4::Component* description[3] = {};
  kv4::Component* quantity[3][3] = {};  // [column][line]
  kv4::Component* price[3][3] = {};
};

Layout3Controls layout3;

void TakeLayout3Controls() {
  // A new run may meet changed currency factors: its prices are made anew.
  madePrices = {};
  layout3.report = GetCompPointer("artikel_etiketten_report3");
  for (int c = 0; c < 3; ++c) {
    const std::string n = std::to_string(c + 1);
    layout3.standVom[c] = GetCompPointer(("td_standvom" + n).c_str());
    layout3.article[c] = GetCompPointer(("td_artnr" + n).c_str());
    layout3.description[c] = GetCompPointer(("td_bezeichnung" + n).c_str());
    for (int r = 0; r < 3; ++r) {
      layout3.quantity[c][r] = GetCompPointer(("td_stueck" + std::to_string(r + 1) + n).c_str());
      layout3.price[c][r] = GetCompPointer(("td_preis" + std::to_string(r + 1) + n).c_str());
    }
  }
}

const Layout3Controls& Layout3() {
  if (GetCompPointer("artikel_etiketten_report3") != layout3.report) TakeLayout3Controls();
  return layout3;
}

// The price texts of one record: a price seen before in the run takes its text again. The
// record's last price is always made anew, so the fields and variables the euro procedure sets
// end as they would after every price was made.
class RecordPrices {
public:
  explicit RecordPrices(int count) : m_left(count) {
    std::string inputs = LabelText("pr_alpha8");
    inputs += '\n';
    inputs += LabelText("v_landeswaehrung");
    inputs += GetBoolField("v_wahl3") == 1 ? "\nJ" : "\nN";
    if (inputs != madePrices.inputs) madePrices = {std::move(inputs), {}};
  }
  std::string Text(double price) {
    const bool last = --m_left == 0;
    if (!last)
      for (const auto& [seen, text] : madePrices.made)
        if (seen == price) return text;
    std::string text = PriceText(price);
    Remember(price, text);
    return text;
  }

private:
  static void Remember(double price, const std::string& text) {
    for (auto& [seen, known] : madePrices.made)
      if (seen == price) {
        known = text;
        return;
      }
    madePrices.made.emplace_back(price, text);
  }

  int m_left;
};

void FillColumn(int c, const ColumnFields& f, const Layout3Controls& controls, RecordPrices& prices) {
  const int i = c - 1;
  SetCaption(controls.article[i], LabelText(f.article));
  SetCaption(controls.description[i], LabelText(f.description));
  for (int r = 0; r < 3; ++r) {
    const std::string quantity = f.wholeQuantities ? std::to_string(GetIntField(f.quantities[r]))
                                                   : TextOf(FloatToStr(GetFloatField(f.quantities[r])));
    SetCaption(controls.quantity[i][r], quantity + " St.");
  }
  for (int r = 0; r < 3; ++r) SetCaption(controls.price[i][r], prices.Text(GetFloatField(f.prices[r])));
}

}  // namespace articlelabels

KV_ON(GL_ArtikelEtikett_3, artikel_etiketten_report3, SatzNachfrage) {
  for (const char* field : {"pr_alpha3", "pr_alpha6", "pr_alpha9"}) SetCharField(field, GetCharField("v_suchzeichen"));
  const Layout3Controls& controls = Layout3();
  const std::string stand = LabelText("v_suchzeichen");
  for (kv4::Component* control : controls.standVom) articlelabels::SetCaption(control, stand);
  const int perRow = GetIntField("v_zahl2");
  RecordPrices prices(3 * (perRow > 2 ? 3 : perRow > 1 ? 2 : 1));
  // The article number is taken before the first price text overwrites PR_AlphaIndex.
  FillColumn(1, {"pr_alphaindex", "pr_alpha2", {"pr_zahl1", "pr_zahl2", "pr_zahl3"}, true,
                 {"pr_num1", "pr_num2", "pr_num3"}}, controls, prices);
  if (perRow > 1)
    FillColumn(2, {"pr_alpha4", "pr_alpha5", {"pr_waehrung4", "pr_waehrung5", "pr_waehrung6"}, false,
                   {"pr_num4", "pr_num5", "pr_num6"}}, controls, prices);
  if (perRow > 2)
    FillColumn(3, {"pr_alpha7", "pr_alpha1", {"pr_waehrung7", "pr_waehrung8", "pr_waehrung9"}, false,
                   {"pr_num7", "pr_num8", "pr_num9"}}, controls, prices);
  return 0;
}

// A nested message loop until the button takes a count or the window is closed; the count
// field keeps what was entered.
KV_PROCEDURE(gl_etikettensprung) {
  kv4::Component* dialog = GetCompPointer("gl_etikettensprung");
  SetBoolProperty("visible", dialog, 1);
  SetProperty("activecontrol", dialog, "V_DruckAnzahl");
  SetBoolField("v_ende", 0);
  while (GetBoolField("v_ende") != 1) HandleMessages();
  SetCaption("t_etikettensprung_info", kSkipInfo);
  SetCaption("t_druckanzahl", "Reihen überspringen");
  SetBoolProperty("visible", dialog, 0);
  SetBoolField("v_ende", 0);
  return 0;
}

KV_ON(GL_Etikettensprung, gl_b_etikettensprung, Klick) {
  if (kvmod::labels::SkipCountAccepted(GetFloatField("v_druckanzahl"))) {
    SetBoolField("v_ende", 1);
    return 0;
  }
  SetIntField("v_druckanzahl", 0);
  SetProperty("activecontrol", GetCompPointer("gl_etikettensprung"), "V_DruckAnzahl");
  return 0;
}

KV_ON(GL_Etikettensprung, GL_Etikettensprung, Schliessen) {
  SetBoolField("v_ende", 1);
  return 0;
}
