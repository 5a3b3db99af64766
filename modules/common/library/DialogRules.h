// The rules of the small shared dialogs as functions of their values, so that a handler is
// one read of its variables and properties, one rule and one write: the system information
// lines, the language choice's result and letter, the customer information's last-contact
// decision, the number input's close test and the price-scale caption. Texts are
// Windows-1252 bytes. Nothing here calls a service.
#pragma once

#include <string>
#include <string_view>

namespace kvmod::dialogs {

// The ten labels of gl_systeminfo, in the order of the form.
enum class SystemInfoLine {
  WinVersion, Speicherfrei, Diskfrei, Aufloesung, TovVersion, AliasShare, AliasLokal, WinwordPfad, User, Database
};
inline constexpr int kSystemInfoLines = 10;

// The label's control name (lower case) and its text around the value; the fixed texts are
// padded so that the colons line up.
const char* SystemInfoLabel(SystemInfoLine line);
std::string SystemInfoText(SystemInfoLine line, std::string_view value);
// The monitor line's value: "<width> x <height>".
std::string Resolution(int width, int height);

// gl_sprachenauswahl: the radio group's index as v_zahl1; no choice (-1) is German (0).
int LanguageChoice(int itemIndex);
// The letter of a lookup list's file name for a language index: D, E, F, N; none otherwise.
char LanguageLetter(int index);

// gl_ku_info's save: ku_d_letzter_kontakt is set unless the system switch (row 1, position 3
// of PROTAB_EINSTELLUNGEN) is "J" and the memo has as many lines as when the form opened.
bool LastContactChanges(std::string_view einstellungen, int linesNow, int linesAtOpen);

// gl_zahleneingabe closes through its button only for a number above 1.
bool NumberInputCloses(double number);

std::string PriceScaleCaption(std::string_view artikelNummer);

}  // namespace kvmod::dialogs
