// libFuzzer target for the rules of the shared text, number and date procedures and of the
// outside procedures (addresses, caller-ID lines): every rule over any bytes, with the shapes
// their results must have. Run: build-fuzz/bin/fuzz_text_rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "library/OutsideRules.h"
#include "library/TextRules.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool OnlyOf(const std::string& text, const std::string& allowed) {
  return text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kvmod::text;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string digits = "0123456789";
  for (const NumberFilter filter : {NumberFilter::Gleitkommazahl, NumberFilter::Punktinkomma, NumberFilter::Nurzahl,
                                    NumberFilter::Sqlzahl, NumberFilter::Reinezahl}) {
    const std::string result = FilterNumber(filter, text);
    Require(!result.empty() && OnlyOf(result, digits + ",.-"));
    if (filter == NumberFilter::Reinezahl) Require(result.size() <= 9 && OnlyOf(result, digits));
  }
  for (const LetterFilter filter : {LetterFilter::Nurbuchstaben, LetterFilter::Reinebuchstaben, LetterFilter::Nurascii})
    Require(FilterLetters(filter, text).size() <= text.size());
  const std::string two = ZahlText(text);
  const std::string one = ZahlText1(text);
  const std::size_t comma = two.find(',');
  Require(comma != std::string::npos && two.size() - comma - 1 == 2);
  Require(one.size() - one.find(',') - 1 == 1);
  Require(OhneLeerzeichen(text).find(' ') == std::string::npos);
  const std::string check = DatumPruefen(text);
  Require(check.empty() || check == "FEHLER");
  Require(DatumPruefenUniversal(text).value_or("").size() <= 4);
  const DateSearch search = SucheDatum(text);
  Require(search.found.empty() || search.found.size() == 8 || search.found.size() == 10);
  Require(search.normalised.size() >= text.size());

  using namespace kvmod::outside;
  // Whatever passes starts no option, holds no control character and has its scheme.
  const auto plain = [](const std::string& address) {
    return !address.empty() && address[0] != '-' &&
           std::none_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  };
  if (const std::optional<std::string> web = WebAddress(text)) {
    std::string head = web->substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Require(plain(*web) && (head.starts_with("http://") || head == "https://"));
  }
  if (const std::optional<std::string> mail = MailTarget(text))
    Require(plain(*mail) && mail->starts_with("mailto:") && mail->find_first_of(" ?", 7) == std::string::npos);
  const std::string number = CallerNumber(text);
  Require(number != "0" && number.size() <= kCallerLineLimit && OnlyOf(number, digits + ",."));
  const CallerKind kind = CallerKindOf(text);
  Require(kind.partner >= 0 && kind.partner <= 5);
  if (const std::optional<std::int64_t> key = NumericKey(text)) Require(*key >= 0);
  Require(PartnerCustomer(text).size() <= text.size());
  Require(BrowserPath({text}).size() <= 100);
  Require(QuoteArgument(text).size() >= text.size() + 2);
  return 0;
}
