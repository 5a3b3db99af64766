// The transfer files' lines from their texts (Lines.h).
#include "Lines.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace hauptmen::fibu {

namespace {

// SubStr without filling: characters from the 1-based position, as far as the text goes.
std::string Part(std::string_view text, std::size_t from, std::size_t count) {
  // The check comes before substr, which would throw for a start beyond the end; position 0 would
  // wrap round in from - 1. A start inside the text with too large a count just gives what is
  // left.
  if (from < 1 || from > text.size()) return {};
  return std::string(text.substr(from - 1, count));
}

// Left-aligned in the width: cut at its end or filled with blanks.
std::string Left(std::string_view text, std::size_t width) {
  // Two steps: the first cuts a longer text, the resize fills a shorter one, so the result has
  // exactly the asked width even for an empty text.
  std::string field(text.substr(0, std::min(width, text.size())));
  field.resize(width, ' ');
  return field;
}

// Right-aligned in the width: a longer value keeps its last characters.
std::string Right(std::string_view text, std::size_t width) {
  // The end is kept because it holds the low digits: "123456789" in width 8 becomes "23456789",
  // while "42" gets six blanks in front.
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

// The separator goes between fields only, so n fields give n - 1 separators. Empty fields still
// take their place, which the positional formats below depend on.
std::string Joined(const std::vector<std::string>& fields, std::string_view separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += fields[i];
  }
  return line;
}

// An empty text counts as no digits, so whatever passes can go to std::stoi without an exception
// for missing digits.
bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

}  // namespace

// Taken by position, not by arithmetic: "2005" gives "2" and "05". A text shorter than three
// characters yields only its first one, an empty text nothing.
std::string YearCode(std::string_view yearText) { return Part(yearText, 1, 1) + Part(yearText, 3, 2); }

std::string SettlementNumber(std::string_view runningText, std::string_view yearText) {
  return std::string(runningText) + YearCode(yearText);
}

// Rounding is needed because 0.29 * 100.0 is slightly below 29 in binary, and a plain cast would
// give 28. Halves go away from zero, and a negative amount keeps its sign.
long long Cents(double rounded) { return std::llround(rounded * 100.0); }

// The two conditions cancel each other: -5 on side "H" gives plus, -5 on "S" and 5 on "H" give
// "-". Zero counts as not negative, so on "H" it still gets "-".
std::string SignOf(double amount, std::string_view side, std::string_view plus) {
  return (amount < 0) != (side == "H") ? std::string("-") : std::string(plus);
}

// Each character is replaced singly, so the length stays the same and a CR LF pair becomes two
// blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// With an apostrophe as quote, O'Neil becomes 'O''Neil'. Line breaks are removed first, so that
// happens even when an empty quote returns the text unenclosed.
std::string Enclosed(std::string_view text, std::string_view quote) {
  const std::string plain = OneLine(text);
  if (quote.empty()) return plain;
  std::string enclosed(quote);
  for (std::size_t i = 0; i < plain.size();) {
    // The whole quote is compared and skipped at once, so a delimiter of several characters is
    // doubled as a unit. The early return above matters here: an empty quote would match
    // everywhere and never move i on.
    if (plain.compare(i, quote.size(), quote) == 0) {
      enclosed += quote;
      enclosed += quote;
      i += quote.size();
    } else {
      enclosed += plain[i++];
    }
  }
  return enclosed + std::string(quote);
}

// Cut by position without checking the date: "05.03.2005" gives "0503", and DayMonthYear2 adds
// characters 9 and 10 to make "050305".
std::string DayMonth(std::string_view date) { return Part(date, 1, 2) + Part(date, 4, 2); }

std::string DayMonthYear2(std::string_view date) { return DayMonth(date) + Part(date, 9, 2); }

std::string DueDate(std::string_view date) {
  // The length is tested first, so the indexes and substr calls after it stay inside the text. The
  // digit tests then keep std::stoi from throwing in the conversions below.
  if (date.size() != 10 || date[2] != '.' || date[5] != '.' || !Digits(date.substr(0, 2)) ||
      !Digits(date.substr(3, 2)) || !Digits(date.substr(6, 4)))
    return {};
  using namespace std::chrono;
  const year_month_day day{year{std::stoi(std::string(date.substr(6, 4)))},
                           month{static_cast<unsigned>(std::stoi(std::string(date.substr(3, 2))))},
                           std::chrono::day{static_cast<unsigned>(std::stoi(std::string(date.substr(0, 2))))}};
  // The right shape can still be no calendar day: 31.02.2005 gets this far and is turned away
  // here.
  if (!day.ok()) return {};
  // Counting in sys_days lets the calendar handle month ends and leap years: 31.01.2005 becomes
  // 02.03.2005.
  const year_month_day due{sys_days{day} + days{30}};
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(due.day()),
                static_cast<unsigned>(due.month()), static_cast<int>(due.year()));
  return text;
}

// The fields follow the order of [FBOP-BW-Struktur] in EingabeIni, so the empty ones must stay:
// they hold the places of Berichtigungsschluessel, Belegfeld-2, Kostenstelle-2, Skonto and
// EG-Steuersatz. Only text and ident go through plain; a ";" in any other field would shift all
// that follow it.
std::string DatevLine(const DatevFields& f) {
  auto plain = [](std::string_view text) {
    std::string safe = OneLine(text);
    for (char& c : safe)
      if (c == ';') c = ',';
    return safe;
  };
  return Joined({f.sign + f.cents, "", f.taxKey, f.contra, Left(f.document, 6), "", DayMonth(f.date), f.account,
                 f.costCentre, "", "", plain(f.text), plain(f.ident), ""},
                ";");
}

std::string Initials(std::string_view text) { return Left(text, 2); }

// The alias is put directly before DATEV.ASC, so it must bring its own closing path separator. The
// Trennzeichen value 59 is the character code of the ";" that DatevLine joins with; the two have
// to change together.
std::vector<std::string> EingabeIni(std::string_view alias, const DatevHeader& s) {
  return {
      std::string("; Initialisierungsdatei fuer PC-DAMO"),
      std::string("; --> Inputdatei"),
      std::string(";============================================================"),
      std::string("[FBOP-BW]                 ; Eingabestruktur fuer den FIBU/OPOS-Bewegungssatz"),
      std::string("Datei=") + std::string(alias) + "DATEV.ASC        ; Dateiname und Pfad der Eingabedatei",
      std::string("Trennzeichen=59           ; Muss als ASCII-Wert eingegeben werden, da das Kommentartrennzeichen"),
      std::string("                          ; ebenfalls Semikolon ist - X'59 = ;"),
      "",
      std::string("[FBOP-BW-Struktur]"),
      std::string("                          ; <Feldname>=<Maximale Feldlaenge>"),
      std::string("Umsatz=10                 ; Umsatz in Pfennigen"),
      std::string("Berichtigungsschluessel=1 ; Schluessel 1-9 (siehe FIBU-Anwendungsregeln)"),
      std::string("Steuerschluessel=1        ; Schluessel 1-9 (siehe FIBU-Anwendungsregeln)"),
      std::string("Gegenkonto=5              ; 5stellige Kontonummer"),
      std::string("Belegfeld-1=6             ; Rechnungsnummer"),
      std::string("Belegfeld-2=6             ; Faelligkeit (Datum oder Schluessel) fuer OPOS"),
      std::string("Datum=4                   ; Buchungsdatum (Format TTMM)"),
      std::string("Konto=5                   ; 5stellige Kontonummer"),
      std::string("Kostenstelle-1=4          ; Kostenstelle 1 und"),
      std::string("Kostenstelle-2=4          ; Kostenstelle 2 fuer interne Leistungsverrechnung"),
      std::string("Skonto=6                  ; Skontobetrag in Pfennigen"),
      std::string("Buchungstext=30           ; Buchungstext"),
      std::string("EG-Identifikation=15      ; EG-ID (Format XX9999999999999)"),
      std::string("EG-Steuersatz=4           ; Steuersatz EG-Land (letzten beiden Stellen werden"),
      std::string("                          ; als Nachkommastellen interpretiert: 1500 -> 15,00%"),
      std::string("Waehrungskennung=1         ; Waehrungskennug (1=Euro/EUR, 2=DM/DEM)"),
      "",
      "",
      std::string("[FBOP-BW-Vorlauf]"),
      std::string("; Vorlaufstruktur fuer den FIBU/OPOS-Bewegungssatz"),
      std::string("; (Steuerkanzlei kann nach Uebernahme in DESY Vorlaufdaten korrigieren)"),
      std::string("Berater=") + s.berater + "            ; Beraternummer",
      std::string("Mandant=") + s.mandant + "            ; Mandantennummer",
      std::string("Namenskuerzel=") + s.initials + "      ; Sachbearbeiterkuerzel",
      std::string("Anwendungsnummer=") + s.running + "   ; 1-FIBU 1-Bewegungsdaten = 11",
      std::string("Abrechnungsnummer=") + s.yearCode + "      ; Abrechnungsnummer 1 fuer 1998",
      std::string("Datum-von=Auto            ; Auto=kleinstes Belegdatum oder Buchungsbeginn"),
      std::string("Datum-bis=Auto            ; Auto=groesstes Belegdatum oder Buchungsende"),
      std::string("                          ; Datumsformat: TTMMJJ"),
      ""
  };
}

// Names the same fifteen fields in the same order as the structure in EingabeIni, here with their
// output form.
std::vector<std::string> AusgabeIni(std::string_view path) {
  return {
      std::string("; Initialisierungsdatei fuer PC-DAMO"),
      std::string("; --> Output"),
      std::string(";========================================================="),
      "",
      std::string("[FBOP-BW]  ; Ausgabestruktur fuer den FIBU/OPOS-Bewegungssatz"),
      std::string("Pfad=") + std::string(path) + "        ; Pfad der Ausgabedatei",
      "",
      std::string("[FBOP-BW-Struktur]"),
      std::string("; <Feldname>=<Maximale Feldlaenge,Typ,Trennzeichen,Mussfeld/Kannfeld,Null-Aufbereitung>"),
      std::string("Umsatz=10,n,C'+/-',M,N"),
      std::string("Berichtigungsschluessel=1,n,C'a',K,N"),
      std::string("Steuerschluessel=1,n,,K,N"),
      std::string("Gegenkonto=5,n,,M,N"),
      std::string("Belegfeld-1=6,n,C'b',K,J"),
      std::string("Belegfeld-2=6,n,C'c',K,J"),
      std::string("Datum=4,n,C'd',M,N"),
      std::string("Konto=5,n,C'e',M,N"),
      std::string("Kostenstelle-1=4,n,C'f',K,J"),
      std::string("Kostenstelle-2=4,n,C'g',K,J"),
      std::string("Skonto=6,n,C'h',K,N"),
      std::string("Buchungstext=30,a,X'1e',K,N"),
      std::string("EG-Identifikation=15,a,X'ba',K,N"),
      std::string("EG-Steuersatz=4,n,C'j',K,N"),
      std::string("Waehrungskennung=2,n,C'o',K,N"),
      ""
  };
}

// Fields 3, 6, 9, 10 and 11 are left empty to hold their places. Currency, text and ident are the
// only ones cleaned of line breaks; the others are joined as they come. A separator inside text or
// ident is not replaced, but stays within the delimiters.
std::string DelimitedLine(const DelimitedFields& f, std::string_view separator, std::string_view quote) {
  return Joined({OneLine(f.currency), f.sign + f.amount, "", f.field4, f.document, "", f.date, f.field8, "", "", "",
                 f.discount, Enclosed(f.text, quote), Enclosed(f.ident, quote)},
                separator);
}

std::string AddisonLine(const AddisonFields& f, std::string_view quote) {
  // All 256 fields start empty, so the assignments only fill some and the count of commas never
  // depends on the data. Indexes start at 0: fields[18] is field 19.
  std::vector<std::string> fields(256);
  fields[0] = f.client;
  fields[1] = f.field2;
  fields[2] = f.date;
  fields[5] = f.document;
  fields[6] = f.field7;
  fields[8] = Enclosed(f.text, quote);
  fields[10] = f.sign + f.amount;
  fields[18] = f.discount;
  fields[19] = f.period;
  fields[26] = "N";
  return Joined(fields, ",");
}

// The widths add up to 335 and each field starts where the one before ends, so the mark is column
// 29 and the text columns 81 to 170. Changing one width moves everything behind it.
std::string HmdRecord(const HmdFields& f) {
  std::string r;
  r.reserve(335);
  r += Right(f.account, 8);
  r += Right(f.contra, 8);
  r += Right(f.cents, 12);
  r += f.mark;
  r += Right(f.document, 8);
  r += std::string(9, ' ');
  r += Right(f.taxKey, 2);
  r += Right(f.costCentre, 8);
  r += std::string(12, ' ');
  r += Left(f.date, 6);
  // An empty due date, as DueDate returns for an invalid date, is filled to six blanks here and so
  // keeps the later columns in place.
  r += Left(f.due, 6);
  r += Left(OneLine(f.text), 90);
  r += Left(OneLine(f.name1), 30);
  r += Left(OneLine(f.name2), 30);
  r += Left(OneLine(f.street), 30);
  r += Left(OneLine(f.postcodeTown), 30);
  r += Left(OneLine(f.searchCode), 12);
  // Left around the single character supplies a blank when the text is empty, since Part then
  // returns nothing.
  r += Left(OneLine(Part(f.creditorDebtor, 1, 1)), 1);
  r += "D ";
  r += Left(OneLine(f.ident), 15);
  r += Right(f.discountCents, 12);
  // The tax key stands in the record twice, first in columns 47 and 48 and again here in 333 and
  // 334.
  r += Right(f.taxKey, 2);
  r += f.currency;
  return r;
}

// The side is compared exactly, so an empty one gives 'S' for all kinds. A "GB" posting on "S"
// gives 'H', on "H" it gives 'S'.
char HmdMark(std::string_view kind, std::string_view side) {
  if (kind == "EB" || kind == "ST") return side == "H" ? 'H' : 'S';
  if (kind == "GB") return side == "S" ? 'H' : 'S';
  return 'S';
}

char HmdCurrency(std::string_view currency) { return currency == "EUR" ? 'E' : 'L'; }

// File names are appended directly, so both directories must already end in their path separator.
std::vector<std::string> HmdBatch(std::string_view localDir, std::string_view target) {
  return {"@ECHO OFF", "Copy " + std::string(localDir) + "FBASC.HIA " + std::string(target) + "FBASC.HIA", "CLS"};
}

// The nine texts make fields 2 to 10, always separated by ";" whatever the quote. With account 0
// and number 10001 the line starts with 10001.
std::string AccountLine(long long fibuAccount, long long number, const std::array<std::string, 9>& texts,
                        std::string_view quote) {
  std::string line = std::to_string(fibuAccount != 0 ? fibuAccount : number);
  for (const std::string& text : texts) line += ";" + Enclosed(text, quote);
  return line;
}

}  // namespace hauptmen::fibu
