// The engine's order of Windows-1252 text, its case folding and its LIKE. Every driver
// orders, compares and matches text through these, so both drivers agree.
//
// Order, in levels; a level counts only where the ones before it are equal:
//   1. base letters: controls and symbols (in byte order) < digits < a..z < þ; accented
//      letters count as their base letter (ä as a, ø as o, ð as d), æ and œ as "ae" and
//      "oe", ß as "ss" (the dictionary order of DIN 5007-1);
//   2. accents: none < grave < acute < circumflex < tilde < diaeresis < ring < cedilla
//      < stroke < caron < ligature < eth < sharp s;
//   3. case, case-sensitive order only: lower case before upper case;
//   4. the bytes themselves, so that two texts are equal only when they are the same
//      (case-sensitive) or the same after folding (case-insensitive).
// Trailing blanks are ignored on every level: "ABC" and "ABC  " are the same key.
// So "Muller" < "Müller" < "Mullerin", "Strasse" < "Straße" < "Strassen", "ab" < "Ab" < "ac".
// LIKE is case-sensitive ("%" any run, "_" one character, an optional escape character),
// as local SQL and the SQL server have it; UPPER() and LOWER() fold the code page's pairs.
#pragma once

#include <string>
#include <string_view>

namespace db {

int CompareText(std::string_view a, std::string_view b, bool caseInsensitive);
bool SameText(std::string_view a, std::string_view b);  // case-insensitive, for names

char UpperChar(char c);
char LowerChar(char c);
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

// escape 0 means none.
bool LikeMatch(std::string_view text, std::string_view pattern, char escape = 0);

}  // namespace db
