// Case folding and comparison of Windows-1252 text as the class library does it, whatever
// the Linux locale: umlauts and the other Latin-1 letters fold with their partners, as do
// Š/š, Œ/œ, Ž/ž and Ÿ/ÿ (the platform upper-cases 1252 through Unicode, so "ÿ" becomes
// "Ÿ" 0x9F); "ß", "ƒ" and "µ" have no partner in the code page and stay. The comparison
// order is described in AnsiCase.cpp. Not here: collation for the database engine (the
// engine registers its own).
#pragma once

#include <string>
#include <string_view>

namespace base {

char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

// <0, 0, >0 like the class library's comparisons; AnsiCompareText ignores case.
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

}  // namespace base
