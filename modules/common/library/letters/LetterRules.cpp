// The language texts of letters (LetterRules.h).
#include "library/letters/LetterRules.h"

namespace kvlib::letters {

namespace {

// Turns plain values such as a language, a channel, a print count or a screen size into the texts,
// printer names and positions of letters and short messages. The functions keep no state and may
// be called in any order. An unknown language or kind, a count out of range or a missing settings
// letter gets a default or a limit instead of an error.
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

// With most 9, a request of 12 gives 9 and one of -3 gives 0, so the print loop then makes no
// print.
int PrintsOf(int requested, int most) { return requested < 0 ? 0 : requested > most ? most : requested; }

std::string CopyLine(int made, std::string_view user, std::string_view telephone) {
  if (made == 0) return std::string(user) + ", " + std::string(telephone);
  return std::to_string(made) + ". Kopie";
}

std::string FirstPrinter(Channel channel, std::string_view letterhead, std::string_view faxLetterhead) {
  // An empty fax letterhead printer falls through to the letterhead printer, unlike in
  // ShortMessagePrinter.
  if (channel != Channel::Paper && !faxLetterhead.empty()) return std::string(faxLetterhead);
  return std::string(letterhead);
}

}  // namespace kvlib::letters

namespace kvlib::letters {

std::vector<std::string> ShortMessageLines(std::string_view salutation, std::string_view closing,
                                           std::string_view firm, std::string_view user, bool withUser) {
  std::vector<std::string> lines{"", "", std::string(salutation), "", "", "", std::string(closing), "",
                                 std::string(firm)};
  if (withUser) lines.emplace_back(user);
  return lines;
}

bool LetterIsNo(std::string_view settings, int p) {
  // The test for p >= 1 must come first, as p - 1 would wrap for 0. A text shorter than p counts
  // as not "N"; "JJNJ" with p 3 is true.
  return p >= 1 && static_cast<std::size_t>(p) <= settings.size() && settings[static_cast<std::size_t>(p) - 1] == 'N';
}

EditorBounds ShortMessageEditorBounds(int screenWidth, int screenHeight) {
  EditorBounds bounds;
  if (screenWidth == 800 || screenWidth <= 0 || screenHeight <= 0) return bounds;
  // On 1024 × 768 the factors are about 1.414 and 1.575; the smaller gives height 768, width 919,
  // left 52 and top 0.
  const double fh = screenHeight / 543.0, fw = screenWidth / 650.0;
  if (fh == fw) return bounds;
  const double f = fh < fw ? fh : fw;
  bounds.changed = true;
  // A hair above the product, so that 543 × 768 / 543 stays 768 and is not cut to 767.
  bounds.height = static_cast<int>(543 * f + 1e-9);
  bounds.width = static_cast<int>(650 * f + 1e-9);
  bounds.left = (screenWidth - bounds.width) / 2;
  bounds.top = (screenHeight - bounds.height) / 2;
  return bounds;
}

int ShortMessageTextLeft(int addressLeft, int dateLeft) {
  // Both must exceed 150: 200 and 160 give 60, but 100 and 160 give 100.
  if (addressLeft > 150 && dateLeft > 150) return 60;
  return addressLeft < dateLeft ? addressLeft : dateLeft;
}

}  // namespace kvlib::letters

namespace kvlib::letters {

std::string ShortMessagePrinter(Channel channel, std::string_view letterhead, std::string_view faxLetterhead) {
  // An empty fax letterhead printer stays empty here, so a fax or e-mail opens the print dialog.
  return std::string(channel == Channel::Paper ? letterhead : faxLetterhead);
}

}  // namespace kvlib::letters
