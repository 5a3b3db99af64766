// The keys of the settings files TOV.INI and TOV-LTZ.INI, as one table each, and the rule by
// which a line matches a key. No service is called here: the start-up procedure
// (SystemStart.cpp) reads the lines and cuts and trims the values through the run-time.
//
// A line matches a key when the line, upper-cased, begins with the key including its "=":
// a blank before the key prevents the match. The value is what follows, at most the key's
// cut long, out of the upper-cased line or the line as typed.
#pragma once

#include <array>
#include <string_view>

namespace kvlib {

enum class KeyCase { Upper, AsTyped };

// What becomes of a value once it is cut and trimmed.
enum class KeyRule {
  Text,       // the value itself
  Directory,  // the value followed by a backslash
  Switch,     // text kept until the switches are decided: false only for "FALSCH"
  Boolean,    // "WAHR" or "TRUE" (StrToBool)
};

struct SettingsKey {
  std::string_view key;  // with its "="
  int cut;
  KeyCase keyCase;
  const char* variable;  // the named variable; for a switch, the one it decides
  bool pass1;
  bool pass2;  // read again from the local TOV.INI
  KeyRule rule;
};

inline constexpr std::size_t kSettingsKeyCount = 37;
extern const std::array<SettingsKey, kSettingsKeyCount> kSettingsKeys;

inline constexpr std::size_t kLastUsedKeyCount = 10;
struct LastUsedKey {
  std::string_view key;
  const char* label;  // the caption's label on the notice form, "<form>___<control>"
};
extern const std::array<LastUsedKey, kLastUsedKeyCount> kLastUsedKeys;
inline constexpr int kLastUsedCut = 60;

// The upper-cased line begins with key (its "=" included).
inline bool LineHasKey(std::string_view upperLine, std::string_view key) {
  return upperLine.substr(0, key.size()) == key;
}

}  // namespace kvlib
