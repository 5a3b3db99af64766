// The dialler's rules apart from its files and processes: which text of TOVDIAL.NR is a
// number to dial, the command of its settings file, and the argument vector that dials a
// number. The files, the pid file and the loop are in Dialler.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace efudial {

inline constexpr const char* kSettingsFile = "EFU_DIAL.INI";
inline constexpr const char* kRunFile = "EFU_DIAL.RUN";
inline constexpr const char* kNumberFile = "TOVDIAL.NR";
// What a missing settings file gets: the desktop's handler of telephone links.
inline constexpr const char* kDefaultCommand = "xdg-open tel:{nummer}";

// TOVDIAL.NR is a file any program may write: only digits, "," (a pause) and "." count as a
// number; anything else (blanks, ";", letters, an empty line) is not dialled.
bool DiallableNumber(std::string_view number);

// The first line of the file's text, without its line end.
std::string FirstLine(std::string_view text);

// The value of COMMAND= (the key in any case, at the line's start) of the settings text;
// the default command when there is none or it is empty.
std::string SettingsCommand(std::string_view settings);

// The settings file written when it is missing.
std::string DefaultSettings();

// The command's words (blanks separate, "a b" is one word) with every "{nummer}" replaced by
// the number; empty when the command has no program.
std::vector<std::string> DialArguments(const std::string& command, const std::string& number);

}  // namespace efudial
