// The text rules (TextRules.h). Classes are tables of Windows-1252 bytes.
#include "library/TextRules.h"

#include <algorithm>
#include <array>

namespace kvmod::text {

// The result is exactly count characters long for a count of 0 or more. Positions before the first
// character give blanks just as those past the end do: SubStrPadded("31.1", 4, 2) gives "1 ".
std::string SubStrPadded(std::string_view text, int from, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) {
    const int at = from - 1 + i;
    result += at >= 0 && at < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(at)] : ' ';
  }
  return result;
}

namespace {

// "ß", "Ü", "Ö", "Ä" and "ü", "ö", "ä", "µ", "²" as Windows-1252 bytes.
constexpr std::string_view kGrossExtra = "\xdf\xdc\xd6\xc4";
constexpr std::string_view kKleinExtra = "\xdf\xfc\xf6\xe4";
// A hex escape takes in every hex digit that follows it, so a digit or a letter A to F placed
// directly behind \xb5 or \xb2 would become part of that byte.
constexpr std::string_view kSonder = "!%&/()=?@<>,.-_:;#'+*\xb5{}[]\xb2";

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

bool InAnyClass(std::string_view classes, char c) {
  return classes.find(c) != std::string_view::npos;
}

// One character through a number filter's digits and mappings; "" drops it.
std::string_view NumberVerdict(NumberFilter filter, const char& c) {
  // The view points at the caller's character, which is why c comes in by reference: with a copy
  // it would dangle on return.
  if (IsDigitByte(c)) return {&c, 1};
  switch (filter) {
    case NumberFilter::Gleitkommazahl:
    case NumberFilter::Punktinkomma:
      return c == ',' || c == '.' ? std::string_view(",") : std::string_view();
    case NumberFilter::Nurzahl:
      return c == ',' || c == '.' ? std::string_view(&c, 1) : std::string_view();
    case NumberFilter::Sqlzahl:
      // Points fall out and the comma becomes the point, so "-1.234,56" gives "-1234.56".
      if (c == '-') return "-";
      return c == ',' ? std::string_view(".") : std::string_view();
    case NumberFilter::Reinezahl:
      return {};
  }
  return {};
}

bool KeptByLetterFilter(LetterFilter filter, char c) {
  switch (filter) {
    case LetterFilter::Nurbuchstaben:
      // Lower-case a to z belong to neither class and drop out, which is why the caller
      // upper-cases first.
      return InClass(CharClass::Gross, c) || InClass(CharClass::Zahlen, c);
    case LetterFilter::Reinebuchstaben:
      return InClass(CharClass::Gross, c);
    case LetterFilter::Nurascii:
      return InClass(CharClass::Gross, c) || InClass(CharClass::Klein, c) || InClass(CharClass::Sonder, c) ||
             InClass(CharClass::Zahlen, c);
  }
  return false;
}

std::string Digits(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (IsDigitByte(c)) digits += c;
  return digits;
}

// The part's digits as gl_reinezahl gives them, as an integer: "0" when there are none.
int PartValue(std::string_view text, int from, int count) {
  // Nine digits at most keep the sum below within an int.
  const std::string digits = Digits(SubStrPadded(text, from, count)).substr(0, 9);
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The search resumes behind the inserted text, so a replacement is never searched again. The from
// text must not be empty.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// ".01." … ".12." starting at index at.
bool IsMonthAt(std::string_view text, std::size_t at) {
  // The length test comes first because it covers the reads up to at + 3.
  if (at + 4 > text.size() || text[at] != '.' || text[at + 3] != '.') return false;
  const char tens = text[at + 1];
  const char ones = text[at + 2];
  if (tens == '0') return ones >= '1' && ones <= '9';
  return tens == '1' && ones >= '0' && ones <= '2';
}

}  // namespace

// A blank counts as Gross and as Klein but not as Sonder, and \xdf is in both letter classes.
bool InClass(CharClass charClass, char c) {
  switch (charClass) {
    case CharClass::Gross:
      return c == ' ' || (c >= 'A' && c <= 'Z') || InAnyClass(kGrossExtra, c);
    case CharClass::Klein:
      return c == ' ' || (c >= 'a' && c <= 'z') || InAnyClass(kKleinExtra, c);
    case CharClass::Sonder:
      return InAnyClass(kSonder, c);
    case CharClass::Zahlen:
      return IsDigitByte(c);
  }
  return false;
}

std::optional<std::string> ClassVerdict(CharClass charClass, std::string_view alpha1) {
  if (alpha1.size() != 1 || !InClass(charClass, alpha1[0])) return std::nullopt;
  return std::string(alpha1);
}

std::string FilterNumber(NumberFilter filter, std::string_view text) {
  std::string result;
  for (const char& c : text) result += NumberVerdict(filter, c);
  // A text without digits is empty here, gets no value from ReineZahlUniversal and so ends as "0"
  // below.
  if (filter == NumberFilter::Reinezahl) result = ReineZahlUniversal(result).value_or("");
  if (result.empty() || result == "," || result == ".") return "0";
  return result;
}

// A text that has characters but no digits gives an empty string, not nullopt, so gl_reinezahl
// then clears v_universal_alpha.
std::optional<std::string> ReineZahlUniversal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Only digits are left, so the cut to nine places and the trim leave the first nine.
  return Digits(text).substr(0, 9);
}

std::string FilterLetters(LetterFilter filter, std::string_view text) {
  std::string result;
  for (const char c : text)
    if (KeptByLetterFilter(filter, c)) result += c;
  return result;
}

// Only a comma counts as the decimal sign: "1.234" becomes "1.234,00".
std::string ZahlText(std::string_view text) {
  std::string t(text);
  const std::size_t n = t.size();
  if (n == 0) return "0,00";
  const std::size_t comma = t.find(',');
  if (comma == std::string::npos) return t + ",00";
  // p is the index of the first decimal and n - p the number of decimals. For "12,345" p is 3, and
  // the first five characters, "12,34", are kept.
  const std::size_t p = comma + 1;
  if (p == n) return t + "00";
  if (n - p == 1) return t + "0";
  if (n - p == 2) return t;
  return t.substr(0, p + 2);
}

std::string ZahlText1(std::string_view text) {
  std::string t(text);
  const std::size_t n = t.size();
  if (n == 0) return "0,0";
  const std::size_t comma = t.find(',');
  if (comma == std::string::npos) return t + ",0";
  const std::size_t p = comma + 1;
  if (p == n) return t + "0";
  if (n - p == 1) return t;
  // For "12,34" p is 3, so four characters stay: "12,3".
  return t.substr(0, p + 1);
}

std::string OhneLeerzeichen(std::string_view text) {
  std::string result(text);
  std::erase(result, ' ');
  return result;
}

std::string EntferneLeerzeichen(std::string_view text, const std::optional<std::string>& settings) {
  // The size test guards the read of the second character. Settings that are too short count like
  // a missing row, and blanks go.
  if (settings.has_value() && settings->size() >= 2 && (*settings)[1] == 'N') return std::string(text);
  return OhneLeerzeichen(text);
}

std::string DatumPruefen(std::string_view text) {
  const std::string_view fail = "FEHLER";
  // The length is tested first, so that the reads at 2 and 5 stay inside the text.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::string(fail);
  // Each part as gl_reinezahl leaves it; the day is held to 1..31 only, whatever the month.
  const int day = PartValue(text, 1, 2);
  const int month = PartValue(text, 4, 2);
  const int year = PartValue(text, 7, 4);
  // A part without digits has the value 0 and fails its lower bound.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1950 || year > 2050) return std::string(fail);
  return {};
}

std::optional<std::string> DatumPruefenUniversal(std::string_view text) {
  // The padded part is always four characters long, so a value always comes back; it is empty when
  // the text ends before the year.
  return ReineZahlUniversal(SubStrPadded(text, 7, 4));
}

DateSearch SucheDatum(std::string_view text) {
  DateSearch search{std::string(text), {}};
  std::string& t = search.normalised;
  // This must run before the search, because IsMonthAt accepts two-digit months only: "am
  // 5.3.2004" becomes "am 5.03.2004".
  for (char m = '1'; m <= '9'; ++m) ReplaceEvery(t, std::string{'.', m, '.'}, std::string{'.', '0', m, '.'});
  // The day's two places before the month's period: a month nearer the start has no day.
  for (std::size_t at = 2; at < t.size(); ++at) {
    if (!IsMonthAt(t, at)) continue;
    // SubStrPadded counts from 1, so at + 5 is the first place after the month's second period. In
    // "am 5.03.2004" at is 4 and place 9 starts "20", which selects the ten-character form.
    const std::string century = SubStrPadded(t, static_cast<int>(at) + 5, 2);
    const int length = century == "19" || century == "20" ? 10 : 8;
    // The copy starts two places before the month's period, here at place 3, and gives "
    // 5.03.2004" with the blank before the one-digit day. A text that ends early is filled up with
    // blanks.
    search.found = SubStrPadded(t, static_cast<int>(at) - 1, length);
    break;
  }
  return search;
}

}  // namespace kvmod::text
