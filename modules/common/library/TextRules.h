// The rules of the shared text, number and date procedures as functions of their texts, so
// that a procedure is one read of its variables, one rule and one write: the character
// classes and the filters built on them, the two-decimal and one-decimal cutting, the blank
// removal, the date check and the search for a date in a text. Texts are Windows-1252 bytes.
// Nothing here calls a service: upper-casing stays with the string manager (the procedures
// hand the upper-cased text in), day counts with the System component.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace kvmod::text {

// The substring service as the procedures use it: count characters from the 1-based position
// from, blanks where the text has none.
std::string SubStrPadded(std::string_view text, int from, int count);

// The four single-character classes (gl_filtere_grossbuchstaben, …kleinbuchstaben,
// …sonderzeichen, …zahlen).
enum class CharClass { Gross, Klein, Sonder, Zahlen };

bool InClass(CharClass charClass, char c);
// The class filter's verdict on v_alpha1: the character when it is one character of the
// class, else nothing (v_alpha2 stays as it was).
std::optional<std::string> ClassVerdict(CharClass charClass, std::string_view alpha1);

// The number filters: digits and the filter's own mappings; an empty, "," or "." result is "0".
enum class NumberFilter { Gleitkommazahl, Punktinkomma, Nurzahl, Sqlzahl, Reinezahl };
std::string FilterNumber(NumberFilter filter, std::string_view text);
// gl_reinezahl's v_universal_alpha: digits only, the first nine, trimmed; none for an empty
// text, which the procedure leaves alone.
std::optional<std::string> ReineZahlUniversal(std::string_view text);

// The letter filters over the text the string manager upper-cased (gl_nurascii takes it as
// it stands).
enum class LetterFilter { Nurbuchstaben, Reinebuchstaben, Nurascii };
std::string FilterLetters(LetterFilter filter, std::string_view text);

// gl_zahltext: exactly two decimals after the first comma, further ones cut, not rounded.
std::string ZahlText(std::string_view text);
// gl_zahltext1: exactly one decimal.
std::string ZahlText1(std::string_view text);

// gl_ohne_leerzeichen.
std::string OhneLeerzeichen(std::string_view text);
// gl_entferne_leerzeichen with the settings text of system row 5 (none: no row 5): blanks
// stay only when its second switch is "N".
std::string EntferneLeerzeichen(std::string_view text, const std::optional<std::string>& settings);

// gl_datum_pruefen: "" for a text "TT.MM.JJJJ" whose parts, reduced to their digits, give a
// day 1 to 31, a month 1 to 12 and a year 1950 to 2050, "FEHLER" otherwise. The day is not
// held to its month: "31.02.2004" passes, as every caller of the check expects.
std::string DatumPruefen(std::string_view text);
// What the check leaves in v_universal_alpha: the digits of the year part, as its last
// gl_reinezahl left them.
std::optional<std::string> DatumPruefenUniversal(std::string_view text);

// gl_suche_datum_in_string: the text with single-digit months written with two digits
// (".1." → ".01."), and the date found in it ("TT.MM.JJ" or "TT.MM.JJJJ", the text before
// the day's two places included): the leftmost month ".01." … ".12." that has two places
// before it; empty when there is none.
struct DateSearch {
  std::string normalised;
  std::string found;
};
DateSearch SucheDatum(std::string_view text);

// gl_zahlrunden's amount before its text: amounts below 21000000 rounded to cents by the
// run-time's rounding (round), values within 0.00001 of 0 are 0.
template <class RoundFn>
double RundeBetrag(double x, RoundFn round) {
  if (x > -0.00001 && x < 0.00001) return 0.0;
  if (x < 21000000.0) return round(x * 100.0) / 100.0;
  return x;
}
// Amounts above 21000000 are cut to their text's two decimals instead (the text read back).
inline bool BetragAusText(double rounded) { return rounded > 21000000.0; }

// The run-time's Round worked here in its own steps (halves up: 2.5 gives 3, -2.5 gives -2),
// so that the same bits come out without a call of it.
inline double RundeWieLaufzeit(double x) {
  const double whole = std::trunc(x);
  const double fraction = x - whole;
  if (fraction == 0.5) return x > 0 ? whole + 1 : whole;
  if (x > 0) return fraction > 0.5 ? whole + 1 : whole;
  return fraction < -0.5 ? whole - 1 : whole;
}
// gl_zahlrunden's amount worked here, for the rows that round many amounts; none above
// 21000000, where the run-time's number text decides.
inline std::optional<double> RundeBetragHier(double x) {
  const double rounded = RundeBetrag(x, RundeWieLaufzeit);
  if (BetragAusText(rounded)) return std::nullopt;
  return rounded;
}

}  // namespace kvmod::text
