// libFuzzer target for the rules of the shared text, number and date procedures: every rule
// over any bytes, with the shapes their results must have. Run: build-fuzz/bin/fuzz_text_rules.
#include <cstddef>
#include <cstdint>
#include <string>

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
  return 0;
}
