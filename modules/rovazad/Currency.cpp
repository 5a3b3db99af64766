// The document currency on the card: the currency list, which converts every stored position
// on request in one transaction (a failure leaves the positions and the old currency), the
// label clicks that convert a typed amount once, the cash discount typed gross and turned net,
// the payment amount that gives the discount, and the gross profit on the purchase sum.
#include <map>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/document/HeadRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace currency {

// The const covers only the reference: SetText, SetFloat and the like still write into the shared
// record, so the functions here change the document itself.
const Record& Head = Rovazad_Satz;
const Record& Pos = RovazadPOS_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }
// A rate of 0 counts as 1, so callers can divide by the result without a check of their own.
double Rate() {
  const double rate = Head["fa_d_waehrungskurs"].Float();
  return rate == 0 ? 1.0 : rate;
}

// The rates of two currencies as gl_waehrungsfaktor gives them (1 for one without a rate).
std::pair<double, double> Rates(const std::string& first, const std::string& second) {
  // The procedure takes its input and gives its result in shared variables: v_alpha1 and v_alpha2
  // carry the codes in, v_num1 and v_num2 the rates out. What a caller kept in these four is lost.
  v_num1 = 0.0;
  v_num2 = 0.0;
  v_alpha1 = first.c_str();
  v_alpha2 = second.c_str();
  Call(gl_waehrungsfaktor);
  return {v_num1, v_num2};
}

// The window stays open when this returns; whoever calls it has to hide GL_NA_Fenster on success
// and on failure.
void Notice(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}

// One position in the record: prices converted, rate taken, sum recomputed, written back.
void ConvertPosition(double from, double to) {
  // Each price is rounded to cents by itself. With from 2 and to 4, a price of 100.00 becomes 100
  // * 2 / 4 = 50.00.
  for (const char* price : {"fa_d_pospreis", "fa_d_posekpreis", "fa_d_posekpreis2"})
    Pos[price].SetFloat(rovazad::Cents(Pos[price].Float() * from / to));
  // The rate comes from the header, not from the parameters, so the header must already carry the
  // new currency when the positions are converted.
  Pos["fa_d_poswaehrungskurs"].SetFloat(Head["fa_d_waehrungskurs"].Float());
  Call(fa_possumme);
  RovazadPOS_Datei.Order("SchreibeAus RovazadPOS_Satz");
}

// The server's road: the keys selected, each row found by its key and read.
void ConvertOnTheServer(long long number, double from, double to) {
  // SQL_Suchdatei is shared with other queries; it is closed before its database and statement are
  // changed.
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  sql::Statement select("Select FA_D_POSSCHLUESSEL, FA_D_POSNUMMER from FA_POS Where FA_D_POSAUFTRAGSNUMMER= ");
  select.Value(static_cast<std::int64_t>(number));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  // FindePassenden looks a row up through the current index, so the index has to be the one of the
  // key filled in below.
  RovazadPOS_Datei.SetIndexName("FA_D_POSSCHLUESSEL");
  while (!SQL_Suchdatei.BoolProperty("eof")) {
    SQL_Suchdatei.SetProperty("field", "FA_D_POSSCHLUESSEL");
    Pos["fa_d_posschluessel"].SetText(SQL_Suchdatei.Property("fieldtext"));
    RovazadPOS_Datei.Order("FindePassenden RovazadPOS_Satz");
    // The whole row is read before the conversion, because the write afterwards puts the whole
    // record back and not just the prices.
    RovazadPOS_Datei.Order("LeseIn RovazadPOS_Satz");
    ConvertPosition(from, to);
    SQL_Suchdatei.Order("Nächster");
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
}

// The tables' road: the document's range of the position file, row by row.
void ConvertOnTheTables(long long number, double from, double to) {
  RovazadPOS_Datei.SetIndexName("FA_D_POSAUFTRAGSNUMMER");
  // The same number as lower and upper bound limits the index to this one document; the loop's end
  // depends on it, since it runs to eof.
  RovazadPOS_Datei.SetProperty("range", (rovazad::Number(number) + " " + rovazad::Number(number)).c_str());
  RovazadPOS_Datei.Order("erster");
  while (!RovazadPOS_Datei.BoolProperty("eof")) {
    RovazadPOS_Datei.Order("LeseIn RovazadPOS_Satz");
    ConvertPosition(from, to);
    RovazadPOS_Datei.Order("Nächster");
  }
  // The range would otherwise stay on the shared position file and hide the other documents' rows
  // from the next reader.
  RovazadPOS_Datei.SetProperty("range", "");
}

// Serves the switch to the new currency as well as the way back after a failure, so fa_waehrung
// runs for the restored code too.
void TakeCurrency(const std::string& code) {
  Head["fa_d_waehrung"].SetText(code.c_str());
  Call(fa_waehrung);
}

}  // namespace currency

namespace rovazad {

// Takes factors, not currency codes, and leaves the header alone. An error inside the transaction
// passes on to the caller, who has to put the header's currency back.
void ConvertPositions(long long number, double from, double to) {
  kvlib::InTransaction(Text(RovazadPOS_Datei.Property("databasename")), [&] {
    if (Sql()) currency::ConvertOnTheServer(number, from, to);
    else if (NoSql()) currency::ConvertOnTheTables(number, from, to);
  });
}

}  // namespace rovazad

KV_ON(fa_kartei, fa_cb_waehrung, Klick) {
  using currency::Head;
  // Copied before TakeCurrency overwrites the field; the question, the rates and the way back all
  // need the old code.
  const std::string old = currency::HeadText("fa_d_waehrung");
  v_alpha5 = old.c_str();
  const std::string chosen = Text(fa_kartei.fa_cb_waehrung.Text());
  currency::TakeCurrency(chosen);
  // The new currency is already in the header here; without positions, or with the same currency
  // chosen again, there is nothing to convert.
  if (Head["fa_d_maxpositionen"].Int() == 0 || chosen == old) return 0;
  const auto [from, to] = currency::Rates(old, chosen);
  // Equal factors would multiply each price by 1, so the user is not even asked.
  if (from == to) return 0;
  // A refusal keeps the new currency and leaves the figures of the positions as they are.
  if (!kvlib::Confirmed("Sie haben die Währung von " + old + " auf " + chosen +
                        " gewechselt, sollen die Vorgangspositionen wirklich auf die neue Währung konvertiert werden, "
                        "da bei jeder Währungsumrechnung jeweils Rundungsdifferenzen auftreten ? "))
    return 0;
  currency::Notice(" Währungsrechnung " + old + " in " + chosen + ", bitte warten... ");
  // The conversion loads row after row into RovazadPOS_Satz, so its controls are off meanwhile.
  // The normal end and the catch below each switch them on again.
  RovazadPOS_Satz.Order("BedienelementeAbschalten");
  try {
    rovazad::ConvertPositions(Head["fa_d_nummer"].Int(), from, to);
  } catch (const kv4::ServiceError&) {
    // The positions are as they were: so is the currency.
    currency::TakeCurrency(old);
    fa_kartei.fa_cb_waehrung.SetProperty("item", old.c_str());
    RovazadPOS_Satz.Order("BedienelementeAnschalten");
    kvlib::GL_NA_Fenster.SetVisible(false);
    // Passed on only after currency, list, controls and notice window are back in order, so the
    // failure is still reported further up.
    throw;
  }
  RovazadPOS_Satz.Order("BedienelementeAnschalten");
  // The document's sum is computed only now, from positions that are all converted.
  Call(fa_summe);
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  Call(fa_neueposition);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

namespace currency {

// What the last click of a label made of its field's text: a second click on it converts
// nothing, until the user types another amount.
std::map<std::string, std::string>& Produced() {
  static std::map<std::string, std::string> produced;
  return produced;
}

// The variable's name is both the target of the result and the key in Produced, so each field
// remembers its own last result.
void ConvertTyped(const Control& field, const char* variable, const char* label) {
  const std::string typed = Text(field.Property("edittext"));
  std::string& produced = Produced()[variable];
  // An empty entry means that this field has not been converted yet.
  if (!produced.empty() && typed == produced) return;
  const document::Converted converted =
      document::ConvertTyped(document::TypedNumber(typed), label, Text(v_landeswaehrung.Get()),
                             HeadText("fa_d_waehrung"), Rate(), [](double x) { return rovazad::Cents(x); });
  SetFloatField(variable, converted.value);
  // Read back from the control after the write, so the next click compares text with text in the
  // field's own number format.
  produced = Text(field.Property("edittext"));
  rovazad::Hint(converted.hint);
}

}  // namespace currency

KV_ON(fa_kartei, tkfa_d_akontozahlung, Klick) {
  currency::ConvertTyped(fa_kartei.fa_d_akontozahlung, "fa_d_akontozahlung", " á Kontozahlung");
  return 0;
}

KV_ON(fa_kartei, fa_t_pospreis, Klick) {
  currency::ConvertTyped(fa_kartei.fa_d_pospreis, "fa_d_pospreis", " VK-Preis");
  return 0;
}

KV_ON(fa_kartei, fa_t_posekpreis, Klick) {
  currency::ConvertTyped(fa_kartei.fa_d_posekpreis, "fa_d_posekpreis", " EK-Preis");
  return 0;
}

KV_ON(fa_kartei, fa_t_posekpreis2, Klick) {
  currency::ConvertTyped(fa_kartei.fa_d_posekpreis2, "fa_d_posekpreis2", " 2.EK-Preis");
  return 0;
}

namespace currency {

// Cents leaves the rounded amount as text in v_zahltext; its return value is not needed here. The
// text is copied out, so several calls can stand in one expression.
std::string Rounded(double value) {
  rovazad::Cents(value);
  return Text(v_zahltext.Get());
}

// The discount the terms allow, net and gross, in the document currency.
void AllowedHint() {
  // The stored discounts are in house currency; dividing by the rate gives the document's. At rate
  // 2 a stored 30.00 is shown as 15.00.
  const std::string code = HeadText("fa_d_waehrung");
  rovazad::Hint(" Erlaubt sind Netto= " + Rounded(Head["fa_d_skonto"].Float() / Rate()) + " " + code +
                " Skontoabzug, und Brutto= " + Rounded(Head["fa_d_skontobrutto"].Float() / Rate()) + " " + code +
                " Skontoabzug, laut Ihren Zahlungsbedingungen.");
}

// The amount to pay, in the document currency; without a net total it has no value.
void AmountToPay() {
  const double net = Head["fa_d_summe"].Float();
  if (net == 0) return;
  const double gross = Head["fa_d_bruttosumme"].Float();
  // The stored discount is net, so gross / net raises it to gross before it is deducted. Net 100,
  // gross 119, discount 2, rate 2: (119 - 2 * 119 / 100) / 2 = 58.31.
  const double pay = (gross - Head["fa_d_skontoabzug"].Float() * gross / net) / Rate();
  fa_kartei.t_zahlbetrag.SetCaption((Rounded(pay) + " " + HeadText("fa_d_waehrung")).c_str());
}

void TooMuch(double excess) {
  kvlib::Message("Ihr Kunde hat sich " + Rounded(excess) + " " + Text(v_landeswaehrung.Get()) + " zuviel abgezogen");
}

// The discount as it stood when the field was entered. Leaving the field with the same figure must
// not convert it, because it may already be net.
double g_onEntry = 0;

}  // namespace currency

KV_ON(fa_kartei, fa_d_skontoabzug, Hineingehen) {
  currency::g_onEntry = currency::Head["fa_d_skontoabzug"].Float();
  v_num1 = currency::g_onEntry;
  currency::AllowedHint();
  return 0;
}

// Enters the discount gross in the document currency, just as a user would type it; leaving the
// field then turns it into the net amount.
KV_ON(fa_kartei, fa_d_skontoabzug, DoppelKlick) {
  currency::Head["fa_d_skontoabzug"].SetFloat(rovazad::Cents(currency::Head["fa_d_skontobrutto"].Float() / currency::Rate()));
  return 0;
}

// Typed gross in the document currency, kept net in the house currency.
KV_ON(fa_kartei, fa_d_skontoabzug, Verlassen) {
  using currency::Head;
  const auto& c = fa_kartei;
  const double typed = document::TypedNumber(Text(c.fa_d_skontoabzug.Property("edittext")));
  // Stored as typed first; this value stays when the conversion below does not apply.
  Head["fa_d_skontoabzug"].SetFloat(typed);
  if (typed == 0) {
    c.fa_t_skontoabzug.SetCaption(("Brutto-Skontoabzug " + currency::HeadText("fa_d_waehrung")).c_str());
    c.fa_d_skontoabzug.SetProperty("hint",
                                   "Bitte tragen Sie hier den vom Kunden abgezogenen\n\rBruttoskontoabzug immer in der "
                                   "Rechnungswährung ein.\n\rDoppelklick = Skontoabzug laut Rechnung eintragen.");
  }
  const double net = Head["fa_d_summe"].Float();
  if (net == 0) return 0;
  const double ratio = Head["fa_d_bruttosumme"].Float() / net;
  std::optional<double> madeNet;
  // Only an amount above 1 that differs from the one on entry is taken as newly typed gross;
  // others stay as they are.
  if (typed > 1 && typed != currency::g_onEntry && ratio != 0) {
    madeNet = typed / ratio;
    const auto [document, home] = currency::Rates(currency::HeadText("fa_d_waehrung"), Text(v_landeswaehrung.Get()));
    // Net 100 and gross 119 give the ratio 1.19: a typed 23.80 becomes 20.00 net, and with factors
    // 2 for the document and 1 for the house currency 40.00 is stored.
    Head["fa_d_skontoabzug"].SetFloat(rovazad::Cents(*madeNet * document / home));
    c.fa_t_skontoabzug.SetCaption(("Netto-Skontoabzug " + Text(v_landeswaehrung.Get())).c_str());
    c.fa_d_skontoabzug.SetProperty(
        "hint", "Aus Ihrer Brutto-Skontoeingabe errechneter Nettobetrag, Doppelklick = Skontoabzug laut Rechnung eintragen.");
  }
  // Has to follow the conversion, since AmountToPay expects the stored discount to be net in house
  // currency.
  if (Head["fa_d_skontoabzug"].Float() > 0) currency::AmountToPay();
  const double allowed = Head["fa_d_skontobrutto"].Float() / currency::Rate();
  if (madeNet && *madeNet > allowed + 1) currency::TooMuch(*madeNet - allowed);
  return 0;
}

// Opens the hidden input field, emptied and with the focus; leaving it does the calculation and
// hides it again.
KV_ON(fa_kartei, fa_b_zahlbetrag, Klick) {
  fa_kartei.v_num5.SetVisible(true);
  v_num5 = 0.0;
  fa_kartei.fa_b_zahlbetrag.SetCaption(("Zahlbetrag in " + currency::HeadText("fa_d_waehrung")).c_str());
  rovazad::Focus("V_Num5");
  return 0;
}

// The amount paid gives the discount the customer took.
KV_ON(fa_kartei, v_num5, Verlassen) {
  using currency::Head;
  const auto& c = fa_kartei;
  const double paid = document::TypedNumber(Text(c.v_num5.Property("edittext")));
  v_num5 = paid;
  const double net = Head["fa_d_summe"].Float();
  // Without an amount or a net total the field is just hidden, and the discount stays untouched.
  if (paid == 0 || net == 0) {
    c.v_num5.SetVisible(false);
    return 0;
  }
  const double gross = Head["fa_d_bruttosumme"].Float();
  // The payment is typed in the document currency and the totals are in house currency, so it is
  // multiplied by the rate before the comparison.
  const double unpaid = gross - paid * currency::Rate();
  if (unpaid != 0 && gross != 0) {
    // The reverse of AmountToPay: gross 119, net 100, rate 2 and 58.31 paid leave 119 - 116.62 =
    // 2.38 unpaid, which is 2.00 net.
    Head["fa_d_skontoabzug"].SetFloat(rovazad::Cents(unpaid / (gross / net)));
    c.fa_t_skontoabzug.SetCaption(("Netto-Skontoabzug " + Text(v_landeswaehrung.Get())).c_str());
    c.fa_d_skontoabzug.SetProperty("hint", "Aus Ihrer Brutto-Zahlbetragseingabe errechneter Netto-Skontoabzug.");
  }
  c.v_num5.SetVisible(false);
  v_num1 = Head["fa_d_skontoabzug"].Float();
  currency::AllowedHint();
  currency::AmountToPay();
  const double allowed = rovazad::Cents(Head["fa_d_skontobrutto"].Float() / currency::Rate());
  if (unpaid > allowed + 1) currency::TooMuch(unpaid - allowed);
  return 0;
}

namespace currency {

// Cost and net total both serve as divisors below, so a zero in either ends the calculation; only
// a missing cost is told to the user, with the caller's text.
void GrossProfit(const char* missing) {
  const double cost = Head["fa_d_eksumme"].Float();
  if (cost == 0) {
    rovazad::Hint(missing);
    return;
  }
  const double net = Head["fa_d_summe"].Float();
  if (net == 0) return;
  const double deducted = Head["fa_d_skontoabzug"].Float();
  const double profit = net - cost - deducted;
  // Written with two decimals as it is, not rounded first.
  v_zahltext = FloatToStr(profit);
  Call(gl_zahltext);
  const std::string text = Text(v_zahltext.Get());
  // Both percentages are cut to whole numbers, not rounded. Net 150, cost 100 and discount 3 give
  // a profit of 47, a markup of 47% and a margin of 100 - 68.67 = 31%.
  const auto markup = static_cast<long long>(profit / (cost / 100));
  const auto margin = static_cast<long long>(100 - 100 * (cost + deducted) / net);
  SetFloatField("pr_waehrung2", static_cast<double>(markup));
  SetFloatField("pr_waehrung3", static_cast<double>(margin));
  rovazad::Hint(" Rohgewinn = " + text + " " + Text(v_landeswaehrung.Get()) + ", entspricht " + rovazad::Number(markup) +
                "% Aufschlag und " + rovazad::Number(margin) + "% Abschlag.");
}

}  // namespace currency

KV_ON(fa_kartei, fa_t_eksumme, Klick) {
  currency::GrossProfit("Keine EK-Summe eingegeben....");
  return 0;
}

KV_ON(fa_kartei, fa_d_eksumme, Verlassen) {
  // Stored before the calculation, because GrossProfit reads the cost from the header and not from
  // the input field.
  currency::Head["fa_d_eksumme"].SetFloat(document::TypedNumber(Text(fa_kartei.fa_d_eksumme.Property("edittext"))));
  currency::GrossProfit("Keine EK-Summe eingegeben, bitte wiederholen....");
  return 0;
}
