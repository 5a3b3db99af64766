// The language texts of letters (LetterRules.h).
#include "library/letters/LetterRules.h"

namespace kvlib::letters {

namespace {

struct NumberIntroduction {
  std::string_view language;
  const char* text;
};

// The language names compare exactly, as the card's language list stores them.
constexpr NumberIntroduction kIntroductions[] = {
    {"Englisch", "Client code: "}, {"Französisch", "Votre code client: "}, {"Niederlande", "Klantnummer: "}};

}  // namespace

std::string CustomerNumberText(std::string_view language, std::int64_t number) {
  const char* text = "Ihre Kundennummer: ";
  for (const NumberIntroduction& entry : kIntroductions)
    if (entry.language == language) text = entry.text;
  return text + std::to_string(number);
}

}  // namespace kvlib::letters
