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

namespace kvlib::letters {

Channel ChannelOf(std::string_view kind) {
  if (kind == "Fax") return Channel::Fax;
  if (kind == "eMail") return Channel::Mail;
  return Channel::Paper;
}

int PrintsOf(int requested, int most) { return requested < 0 ? 0 : requested > most ? most : requested; }

std::string CopyLine(int made, std::string_view user, std::string_view telephone) {
  if (made == 0) return std::string(user) + ", " + std::string(telephone);
  return std::to_string(made) + ". Kopie";
}

std::string FirstPrinter(Channel channel, std::string_view letterhead, std::string_view faxLetterhead) {
  if (channel != Channel::Paper && !faxLetterhead.empty()) return std::string(faxLetterhead);
  return std::string(letterhead);
}

}  // namespace kvlib::letters
