// The main menu's start rules as functions of their texts: the workstation's date text
// against the German short form, and the scan of TOV.INI's lines for the local directory and
// the zoom and background switches. Texts are Windows-1252 bytes; nothing here calls a service
// (the lines come in capitals from the string manager).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hauptmen {

// The warning for a date text that is not TT.MM.JJJJ with a day 1-31, a month 1-12 and a
// year 1980-2050; none for a good one. The first failed test names the warning.
std::optional<std::string> DateFormatWarning(std::string_view dateText);

struct StartSwitches {
  std::optional<std::string> localDir;  // LOCAL_DIR='s value with the closing "\"
  std::string zoom;                     // ZOOM='s value, trimmed
  std::string background;               // HINTERGRUND='s value, trimmed
};

// Keys count only at the start of a line; of a key given twice the last line counts.
StartSwitches ScanStartLines(const std::vector<std::string>& upperLines);

// "FALSCH" switches off; anything else, an empty value too, leaves the switch on.
inline bool SwitchOn(const std::string& value) { return value != "FALSCH"; }

}  // namespace hauptmen
