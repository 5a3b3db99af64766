// libFuzzer target for the settings form's line rules: any bytes as the lines of a settings
// file and as values, with the shapes the results must have (no CR or LF in a written line,
// every line its key, switches at least nine long). Run: build-fuzz/bin/fuzz_settings_text.
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/SystemSettingsText.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

bool OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> typed = kvlib::MemoTextLines(text);
  std::vector<std::string> upper;
  for (std::string line : typed) {
    Require(OneLine(line));
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.push_back(line);
  }
  for (const kvlib::SettingsIniLine& line : kvlib::kSettingsIniLines) {
    Require(kvlib::SettingsValue(upper, typed, line.key, 100, true).size() <= 100);
    Require(kvlib::SettingsValue(upper, typed, line.key, 4, false).size() <= 4);
  }
  const std::vector<std::string> written = kvlib::SettingsIniFile(typed);
  Require(written.size() == kvlib::kSettingsIniLineCount + 1);
  for (std::size_t i = 0; i < kvlib::kSettingsIniLines.size(); ++i) {
    Require(OneLine(written[i + 1]) && written[i + 1].starts_with(kvlib::kSettingsIniLines[i].key));
    if (kvlib::kSettingsIniLines[i].kind == kvlib::IniValueKind::Secret)
      Require(written[i + 1] == kvlib::kSettingsIniLines[i].key);
  }
  Require(kvlib::ProgramOnlyKeysDiffering(upper, typed, upper, typed).empty());
  Require(kvlib::ProgramOnlyKeysDiffering(upper, typed, {}, {}).size() <= 5);
  std::array<bool, kvlib::kSettingsSwitchCount> choices{};
  for (std::size_t i = 0; i < choices.size() && i < text.size(); ++i) choices[i] = (text[i] & 1) != 0;
  const std::string switches = kvlib::SwitchesWithChoices(text, choices);
  Require(switches.size() >= kvlib::kSettingsSwitchCount);
  for (std::size_t p = 1; p <= choices.size(); ++p) Require(kvlib::SwitchOn(switches, p) == choices[p - 1]);
  Require(kvlib::WithClosingBackslash(text).ends_with('\\'));
  return 0;
}
