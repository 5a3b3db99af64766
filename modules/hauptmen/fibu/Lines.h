// The lines of the accounting transfer files as functions of their texts: the DATEV booking
// line and its two control files, the delimited lines of DATEV from version 3.0 and Lexware,
// the Addison line, the fixed-width HMD record and the debtor and creditor lines, with the
// sign, cents, settlement number and text rules they share. Texts are Windows-1252 bytes;
// number texts come in as the run-time wrote them (FloatToStr, gl_zahltext, gl_sqlzahl).
// Nothing here calls a service: the code-page conversion stays with the string manager.
//
// Texts are made safe for their file: CR and LF become blanks everywhere (a line break would
// split a booking), ";" becomes "," in DATEV.ASC (which has no quoting), and a text delimiter
// inside a delimited text is doubled.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hauptmen::fibu {

// --- shared rules ----------------------------------------------------------------------

// The year code: first character of the year's text and its third and fourth (2005 → "205").
std::string YearCode(std::string_view yearText);
// Running number text + year code (1, 2005 → "1205"; 17, 1998 → "17198").
std::string SettlementNumber(std::string_view runningText, std::string_view yearText);
// An amount rounded to two decimals in whole cents (0.29 → 29, never 28).
long long Cents(double rounded);
// The sign before an absolute amount: "-" when the amount is negative or the side is "H" (not
// both), else `plus` ("+"; Addison writes none).
std::string SignOf(double amount, std::string_view side, std::string_view plus);
// CR and LF as blanks.
std::string OneLine(std::string_view text);
// Q + text + Q, a Q inside doubled (an empty Q encloses nothing and doubles nothing).
std::string Enclosed(std::string_view text, std::string_view quote);
// "TTMM" and "TTMMJJ" of a date text TT.MM.JJJJ (an empty date gives an empty text).
std::string DayMonth(std::string_view date);
std::string DayMonthYear2(std::string_view date);
// The date text 30 days later (TT.MM.JJJJ); empty when the text is no date.
std::string DueDate(std::string_view date);

// --- DATEV -----------------------------------------------------------------------------

struct DatevFields {
  std::string sign;        // SignOf(…, "+")
  std::string cents;       // the absolute amount in cents
  std::string taxKey;      // whole number
  std::string contra;      // field 4
  std::string document;    // whole number; cut or filled to six characters
  std::string date;        // TT.MM.JJJJ
  std::string account;     // field 8
  std::string costCentre;  // whole number
  std::string text;
  std::string ident;
};
// 14 fields, 13 ";" and the empty last field: "+11900;;3;10000;4711  ;;0503;8400;0;;;AR Muster;;".
std::string DatevLine(const DatevFields& f);

struct DatevHeader {
  std::string berater, mandant;  // FloatToStr of the accountant and client numbers
  std::string initials;          // two characters
  std::string running;           // FloatToStr of the running settlement number
  std::string yearCode;
};
// The converter's control files, line by line (40 and 25 lines).
std::vector<std::string> EingabeIni(std::string_view alias, const DatevHeader& s);
std::vector<std::string> AusgabeIni(std::string_view path);
// The initials cut to two characters, blank-filled.
std::string Initials(std::string_view text);

// --- DATEV from version 3.0 and Lexware ------------------------------------------------

struct DelimitedFields {
  std::string currency;
  std::string sign;
  std::string amount;    // FloatToStr of the absolute rounded amount
  std::string field4;
  std::string document;
  std::string date;      // DDMM (DATEV 3.0) or DD.MM.YYYY (Lexware)
  std::string field8;
  std::string discount;  // two decimals ("0,00" on an EB line)
  std::string text;
  std::string ident;
};
// 14 fields joined by the separator, the texts of fields 13 and 14 enclosed in the delimiter.
std::string DelimitedLine(const DelimitedFields& f, std::string_view separator, std::string_view quote);

// --- Addison ---------------------------------------------------------------------------

struct AddisonFields {
  std::string client;    // FloatToStr of the client number
  std::string field2;
  std::string date;      // DD.MM.YYYY
  std::string document;
  std::string field7;
  std::string text;
  std::string sign;      // SignOf(…, "")
  std::string amount;    // point form of the absolute amount
  std::string discount;  // field 19: point form on a GB line, else empty
  std::string period;    // MMYYYY
};
// 256 fields, 255 ",": 1, 2, 3, 6, 7, 9 (enclosed), 11, 19, 20 and 27 "N" filled.
std::string AddisonLine(const AddisonFields& f, std::string_view quote);

// --- HMD -------------------------------------------------------------------------------

struct HmdFields {
  std::string account, contra, cents, document, taxKey, costCentre;  // right-aligned
  char mark = 'S';
  std::string date, due;  // DDMMYY
  std::string text, name1, name2, street, postcodeTown, searchCode, ident;  // left-aligned
  std::string creditorDebtor;
  std::string discountCents;
  char currency = 'L';
};
// One record of 335 characters (without CR LF); right fields keep their last characters.
std::string HmdRecord(const HmdFields& f);
// "S" or "H" by booking kind and side: EB and ST "H" for "H", GB the reverse, others "S".
char HmdMark(std::string_view kind, std::string_view side);
// "E" for exactly "EUR", else "L".
char HmdCurrency(std::string_view currency);
// The three lines of TEMP.BAT.
std::vector<std::string> HmdBatch(std::string_view localDir, std::string_view target);

// --- debtors and creditors -------------------------------------------------------------

// Field 1: the accounting account when it is not 0, else the number; fields 2-10 enclosed.
std::string AccountLine(long long fibuAccount, long long number, const std::array<std::string, 9>& texts,
                        std::string_view quote);

}  // namespace hauptmen::fibu
