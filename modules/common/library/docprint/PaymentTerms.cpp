// The invoice's payment-terms sentence with the discount, the amount to pay and the due dates,
// and its shipping line (DocPrintRules.h); captions of the loaded invoice report only.
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/ReportControls.h"

using namespace kvmod;
using kvlib::TextOf;
using kvlib::labels::SetCaption;

namespace kvlib::docprint {
namespace {

// An amount divided by the rate (0 counts as 1), rounded and written by gl_zahlrunden.
std::string AmountAtRate(double amount, double rate) {
  SetFloatField("v_rundung", amount / (rate == 0 ? 1.0 : rate));
  Call(gl_zahlrunden);
  return TextOf(GetCharField("v_zahltext"));
}

// Settings letter 69 "N" and a postcode without letters.
bool DomesticRecipient() {
  if (SettingsLetter(69)) return false;
  SetCharField("v_zahltext", GetCharField("fa_d_plz"));
  Call(gl_reinebuchstaben);
  const std::string letters = TextOf(GetCharField("v_zahltext"));
  return letters.find_first_not_of(' ') == std::string::npos;
}

}  // namespace
}  // namespace kvlib::docprint

KV_PROCEDURE(fa_zahlungsbedingung) {
  using namespace kvmod::docprint;
  const std::string terms = TextOf(GetCharField("fa_d_zahlungsbedingungen"));
  const bool dutch = LanguageOf(TextOf(GetCharField("fa_d_sprache"))) == Language::Dutch;
  const TermsNumbers numbers = ReadTerms(terms, dutch);
  SetCaption("td_versandbedingungen",
             ShippingLine(TextOf(GetCharField("fa_d_versandbedingungen")), kvlib::docprint::DomesticRecipient()));
  SetCaption("td_zahlungsbedingung", terms);
  if (!numbers.Complete()) return 0;
  const std::string date = TextOf(GetCharField("fa_d_datum"));
  const std::optional<std::string> netDate = DueDate(date, numbers.netDays);
  const std::optional<std::string> discountDate = DueDate(date, numbers.discountDays);
  if (!netDate || !discountDate) return 0;
  const double rate = GetFloatField("fa_d_waehrungskurs");
  const double discount = GetFloatField("fa_d_skontobrutto");
  PaymentSentence sentence{numbers.percent,
                           kvlib::docprint::AmountAtRate(discount, rate),
                           kvlib::docprint::AmountAtRate(GetFloatField("fa_d_bruttosumme") - discount, rate),
                           TextOf(GetCharField("fa_d_waehrung")),
                           *discountDate,
                           *netDate,
                           dutch,
                           kvlib::SettingsLetter(61)};
  SetCaption("td_zahlungsbedingung", SentenceText(sentence));
  return 0;
}
