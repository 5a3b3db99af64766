// The date-format check and the scan of TOV.INI's start keys (StartRules.h).
#include "StartRules.h"

#include "library/TextRules.h"

namespace hauptmen {

namespace {

// Date texts are tested in a fixed order, length, separators, day, month, year, and the first
// failure is turned into a complete German message. The scan picks three keys out of lines that
// must already be in capitals. Both work on their arguments alone and share no state. Positions
// are counted from 1.
constexpr std::string_view kDateOpening = "Ihr WINDOWS ist auf ein falsches Datumsformat eingestellt (";
constexpr std::string_view kDateAdvice =
    "Damit das Programm korrekt arbeitet gehen Sie bitte jetzt in die Systemsteuerung -> L\xE4ndereinstellungen -> "
    "Datum und stellen bitte das Datumsformat auf TT.MM.JJJJ !";

// The characters from position (counted from 1) on, as many as there are.
std::string_view TextPart(std::string_view text, std::size_t position, std::size_t count) {
  // An unsigned position of 0 wraps to a huge value and also ends here; without this test, substr
  // would throw beyond the end.
  if (position - 1 >= text.size()) return {};
  return text.substr(position - 1, count);
}

// Digits only, "0" when none is left (gl_reinezahl's rule).
int DateNumber(std::string_view text) {
  const std::string digits = kvmod::text::FilterNumber(kvmod::text::NumberFilter::Reinezahl, text);
  // stoi throws on an empty text, so the filter's "0" matters: "xx" gives 0 and fails the range
  // test. At most four characters arrive, so no overflow.
  return std::stoi(digits);
}

std::string DateWarning(std::string_view word, std::string_view dateText, bool blankAfterPoint) {
  std::string text(kDateOpening);
  text += word;
  text += "= ";
  text += dateText;
  text += blankAfterPoint ? "). " : ").";
  text += kDateAdvice;
  return text;
}

std::string StartValueTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::optional<std::string> DateFormatWarning(std::string_view dateText) {
  // Must come first: the fixed positions below rely on ten characters.
  if (dateText.size() != 10) return DateWarning("Datumsl\xE4nge", dateText, true);
  if (std::string(TextPart(dateText, 3, 1)) + std::string(TextPart(dateText, 6, 1)) != "..")
    return DateWarning("Datumstrenner", dateText, true);
  const int day = DateNumber(TextPart(dateText, 1, 2));
  if (day < 1 || day > 31) return DateWarning("Tagezahl", dateText, false);
  const int month = DateNumber(TextPart(dateText, 4, 2));
  if (month < 1 || month > 12) return DateWarning("Monatszahl", dateText, true);
  const int year = DateNumber(TextPart(dateText, 7, 4));
  if (year < 1980 || year > 2050) return DateWarning("Jahreszahl", dateText, true);
  return std::nullopt;
}

StartSwitches ScanStartLines(const std::vector<std::string>& upperLines) {
  StartSwitches switches;
  for (const std::string& line : upperLines) {
    const std::string_view text(line);
    // The value starts right after the ten-character key. Without such a line localDir stays
    // unset, and hauptmenue_hintergrund then leaves v_aliaslokal alone.
    if (text.substr(0, 10) == "LOCAL_DIR=") switches.localDir = StartValueTrimmed(TextPart(text, 11, 60)) + "\\";
    // Trimming lets " FALSCH" match SwitchOn's exact comparison; a missing key leaves "", which
    // counts as on.
    if (text.substr(0, 5) == "ZOOM=") switches.zoom = StartValueTrimmed(TextPart(text, 6, 10));
    if (text.substr(0, 12) == "HINTERGRUND=") switches.background = StartValueTrimmed(TextPart(text, 13, 10));
  }
  return switches;
}

}  // namespace hauptmen
