// The text rules of the settings form gl_systemtabelle, which call no service: the lines of the
// local TOV.INI its OK writes, the switches of system-table row 5, the value of a key in the
// lines of a settings file, and the keys that take effect only from the program directory's
// TOV.INI, and the row-5 fields the form writes. Upper-casing stays the string manager's: callers hand in lines it upper-cased.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib {

enum class IniValueKind {
  Text,       // the value as it stands
  Directory,  // one closing backslash removed
  Truth,      // "1" is written "WAHR", anything else "FALSCH"
  Secret,     // never written: the key stands with an empty value
};

// Where a line's value comes from: a named variable, or a check box of the form.
enum class IniSource { Variable, CheckBox };

struct SettingsIniLine {
  std::string_view key;  // with its "="
  IniValueKind kind;
  IniSource source;
  const char* name;  // the variable, or the check box's control name
};

// The fields of row 5 that the form and its three label dialogs show (the switches, and the
// DataField of their controls on the system record): OK writes these and no others.
inline constexpr std::array<const char*, 30> kSettingsRowFields = {
    "PROTAB_EINSTELLUNGEN", "PROTAB_MEMO1",  "PROTAB_TEXT7",  "PROTAB_TEXT10", "PROTAB_ZAHL5",  "PROTAB_ZAHL6",
    "PROTAB_ZAHL7",         "PROTAB_ZAHL8",  "PROTAB_ZAHL9",  "PROTAB_ZAHL10", "PROTAB_ZAHL11", "PROTAB_ZAHL13",
    "PROTAB_ZAHL14",        "PROTAB_ZAHL15", "PROTAB_ZAHL16", "PROTAB_ZAHL17", "PROTAB_ZAHL21", "PROTAB_ZAHL22",
    "PROTAB_ZAHL23",        "PROTAB_ZAHL24", "PROTAB_ZAHL25", "PROTAB_ZAHL27", "PROTAB_ZAHL28", "PROTAB_ZAHL29",
    "PROTAB_ZAHL31",        "PROTAB_ZAHL32", "PROTAB_ZAHL35", "PROTAB_ZAHL36", "PROTAB_ZAHL37", "PROTAB_ZAHL38",
};

inline constexpr std::string_view kSettingsIniHeader = "[korvane TOV]";
inline constexpr std::size_t kSettingsIniLineCount = 40;  // after the header
extern const std::array<SettingsIniLine, kSettingsIniLineCount> kSettingsIniLines;

// The text without one closing backslash, and with exactly that many plus one.
std::string WithoutClosingBackslash(std::string_view text);
std::string WithClosingBackslash(std::string_view text);

// A value as its line writes it; CR and LF never reach a line (they become blanks).
std::string IniLineValue(IniValueKind kind, std::string_view value);

// The header and the 40 lines, values in the order of kSettingsIniLines.
std::vector<std::string> SettingsIniFile(const std::vector<std::string>& values);

// Switches of row 5: an empty field becomes 150 "N" first; positions 1 to 9 become "J" or "N",
// a shorter field is filled with "N" up to position 9.
inline constexpr std::size_t kSwitchFieldLength = 150;
inline constexpr std::size_t kSettingsSwitchCount = 9;
std::string SwitchesWithChoices(std::string_view stored, const std::array<bool, kSettingsSwitchCount>& choices);
// Position p (from 1) is on when it holds "J".
bool SwitchOn(std::string_view stored, std::size_t p);

// The value after key in the last line that begins with it: at most cut characters, blanks
// trimmed. upperLines are the lines upper-cased, typedLines as typed (the same count); the value
// comes out of the one asUpper names. Empty when no line has the key.
std::string SettingsValue(const std::vector<std::string>& upperLines, const std::vector<std::string>& typedLines,
                          std::string_view key, std::size_t cut, bool asUpper);

// The keys of the system start that it reads only from the program directory's TOV.INI
// (DATABASE=, USERNAME=, ...) whose value there differs from the written lines', in the order of
// the start's key table.
std::vector<std::string_view> ProgramOnlyKeysDiffering(const std::vector<std::string>& programUpper,
                                                       const std::vector<std::string>& programTyped,
                                                       const std::vector<std::string>& writtenUpper,
                                                       const std::vector<std::string>& writtenTyped);

// The lines of a memo field's text (CR LF, LF or CR end a line; no empty last line).
std::vector<std::string> MemoTextLines(std::string_view text);

}  // namespace kvlib
