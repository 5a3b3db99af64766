// The text rules of the settings form (SystemSettingsText.h).
#include "library/SystemSettingsText.h"
#include "library/document/Flags.h"

#include <algorithm>

#include "library/SettingsKeys.h"

namespace kvlib {

namespace {
// Short names for the table; the unity build shares the namespace with SettingsKeys.cpp.
constexpr IniValueKind kIniText = IniValueKind::Text;
constexpr IniValueKind kIniDirectory = IniValueKind::Directory;
constexpr IniValueKind kIniTruth = IniValueKind::Truth;
constexpr IniValueKind kIniSecret = IniValueKind::Secret;
// For this source the name is a program variable: SettingsIniValues reads it with GetBoolField for
// a Truth line and with GetCharField for a Text or Directory line.
constexpr IniSource kIniVariable = IniSource::Variable;
// For this source the name is the control's full name, form prefix included, because it goes to
// GetCompPointer unchanged.
constexpr IniSource kIniCheckBox = IniSource::CheckBox;
}  // namespace

// clang-format off
const std::array<SettingsIniLine, kSettingsIniLineCount> kSettingsIniLines = {{
    {"LOCAL_DIR=",          kIniDirectory,  kIniVariable, "v_aliaslokal"},
    {"SHARE_DIR=",          kIniDirectory,  kIniVariable, "v_alias"},
    {"ALIASSHARE=",         kIniText,       kIniVariable, "v_alias_s_name"},
    {"ALIASLOKAL=",         kIniText,       kIniVariable, "v_alias_l_name"},
    {"ALIASLIEFERANT=",     kIniText,       kIniVariable, "v_alias_lieferant"},
    {"ALIASKUNDE=",         kIniText,       kIniVariable, "v_alias_kunde"},
    {"ALIASARTIKEL=",       kIniText,       kIniVariable, "v_alias_artikel"},
    {"ALIASLAGER=",         kIniText,       kIniVariable, "v_alias_lager"},
    {"WINWORD_DIR=",        kIniText,       kIniVariable, "v_winwordpfad"},
    {"ALIASMETAFILE=",      kIniText,       kIniVariable, "v_alias_metafile"},
    {"DATABASE=",           kIniText,       kIniVariable, "v_database"},
    {"LOGINNAME=",          kIniText,       kIniVariable, "v_loginname"},
    {"LOGINPASSWORT=",      kIniSecret,     kIniVariable, "v_loginpasswort"},
    {"BMP_DIR=",            kIniDirectory,  kIniVariable, "v_bitmappfad"},
    {"DOKUMENT_EXT=",       kIniText,       kIniVariable, "v_dokumentext"},
    {"MAILON_SYSTEM=",      kIniTruth,      kIniVariable, "v_mailon_jn"},
    {"MAILON_ZOR_VERSAND=", kIniTruth,      kIniVariable, "v_mailonzor_jn"},
    {"ZORERSTELLUNG=",      kIniTruth,      kIniVariable, "v_zor_jn"},
    {"CALLERIDAUSWERTUNG=", kIniTruth,      kIniVariable, "v_callerid_jn"},
    {"AUFKLEBERGRAFIK=",    kIniTruth,      kIniVariable, "v_aufklebergrafik_jn"},
    {"ZOOM=",               kIniTruth,      kIniCheckBox, "gl_systemtabelle___st_bx_zoom"},
    {"HINTERGRUND=",        kIniTruth,      kIniCheckBox, "gl_systemtabelle___st_bx_hintergrund"},
    {"FAXDEVICE=",          kIniText,       kIniVariable, "v_faxdevice"},
    {"EMAILDEVICE=",        kIniText,       kIniVariable, "v_emaildevice"},
    {"FAXVORSPANN=",        kIniText,       kIniVariable, "v_faxnrvorspann"},
    {"FAXNACHSPANN=",       kIniText,       kIniVariable, "v_faxnrnachspann"},
    {"NUR_FAX_SIGN=",       kIniTruth,      kIniCheckBox, "gl_systemtabelle___st_bx_faxsign"},
    {"WEB_BROWSER=",        kIniText,       kIniVariable, "v_alpha1"},
    {"LPT_BRIEFBOGEN=",     kIniText,       kIniVariable, "v_druckkanal_briefbogen"},
    {"LPT_LISTEN=",         kIniText,       kIniVariable, "v_druckkanal_listen"},
    {"LPT_AUFKLEBER=",      kIniText,       kIniVariable, "v_druckkanal_aufkleber"},
    {"LPT_FAXBOGEN=",       kIniText,       kIniVariable, "v_druckkanal_faxbogen"},
    {"LPT_BILDER=",         kIniText,       kIniVariable, "v_druckkanal_bilder"},
    {"LPT_ETIKETTEN=",      kIniText,       kIniVariable, "v_druckkanal_etiketten"},
    {"LPT_AUSZEICHNUNG=",   kIniText,       kIniVariable, "v_druckkanal_auszeichnung"},
    {"PAKET_QUER=",         kIniTruth,      kIniCheckBox, "gl_systemtabelle___st_bx_aufkleberhochkant"},
    {"SPRACHE=",            kIniText,       kIniVariable, "v_sprache"},
    {"WAEHRUNG=",           kIniText,       kIniVariable, "v_landeswaehrung"},
    {"MANDANT=",            kIniText,       kIniVariable, "v_mandant"},
    {"USERNAME=",           kIniText,       kIniVariable, "v_kunde"},
}};
// clang-format on

std::string WithoutClosingBackslash(std::string_view text) {
  // The empty test must come first, since back() on an empty view is undefined. One backslash goes
  // at most, so a text ending in two keeps one.
  if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return std::string(text);
}

// Taking one off before adding one keeps a closed path from being doubled: "C:\TOV" and "C:\TOV\"
// both give "C:\TOV\". An empty text gives a lone "\", which is why SettingsClosingBackslashes
// skips empty variables.
std::string WithClosingBackslash(std::string_view text) { return WithoutClosingBackslash(text) + "\\"; }

std::string IniLineValue(IniValueKind kind, std::string_view value) {
  std::string line;
  switch (kind) {
    case IniValueKind::Text: line = value; break;
    case IniValueKind::Directory: line = WithoutClosingBackslash(value); break;
    // Just the exact text "1" counts as true, the form SettingsIniValues delivers; "J" or an empty
    // value gives "FALSCH".
    case IniValueKind::Truth: line = value == "1" ? "WAHR" : "FALSCH"; break;
    // The value is dropped here whatever the caller passes, so the line ends right after its "=".
    case IniValueKind::Secret: break;
  }
  // A line break inside a value would split the entry, and its tail could be read back as a key of
  // its own. Each character is replaced singly, so CR LF becomes two blanks.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// Values are matched to the table by index alone, so a caller must build them by walking
// kSettingsIniLines in order. The header comes first, which puts table entry i at lines[i + 1].
std::vector<std::string> SettingsIniFile(const std::vector<std::string>& values) {
  std::vector<std::string> lines{std::string(kSettingsIniHeader)};
  for (std::size_t i = 0; i < kSettingsIniLines.size(); ++i) {
    // A list that is too short still yields every key: the absent values count as empty, and a
    // Truth line then reads "FALSCH".
    const std::string_view value = i < values.size() ? std::string_view(values[i]) : std::string_view();
    lines.push_back(std::string(kSettingsIniLines[i].key) + IniLineValue(kSettingsIniLines[i].kind, value));
  }
  return lines;
}

// The choice at index 0 belongs to switch position 1, as SaveSystemRow fills it.
std::string SwitchesWithChoices(std::string_view stored, const std::array<bool, kSettingsSwitchCount>& choices) {
  return kvmod::document::FlagsWithChoices(stored, std::vector<bool>(choices.begin(), choices.end()));
}

bool SwitchOn(std::string_view stored, std::size_t p) { return kvmod::document::FlagOn(stored, p); }

namespace {

std::string_view SettingsTrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of nothing but blanks ends here; substr would throw with npos as its start.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SettingsValue(const std::vector<std::string>& upperLines, const std::vector<std::string>& typedLines,
                          std::string_view key, std::size_t cut, bool asUpper) {
  std::string value;
  for (std::size_t i = 0; i < upperLines.size() && i < typedLines.size(); ++i) {
    // The key is looked for in the upper-cased line even when the typed value is wanted, so the
    // case in which a key was typed does not matter.
    if (!LineHasKey(upperLines[i], key)) continue;
    const std::string& source = asUpper ? upperLines[i] : typedLines[i];
    // The key's length is cut from the chosen line, which relies on both forms having the same
    // length up to there. The min keeps substr from throwing on a shorter line.
    const std::string_view rest = std::string_view(source).substr(std::min(key.size(), source.size()));
    // The cut is made before trimming, so leading blanks use it up: "PAKET_QUER= WAHR" with cut 4
    // gives "WAH". The loop runs on, so a later line with the key replaces the value, even with an
    // empty one.
    value = SettingsTrimBlanks(rest.substr(0, cut));
  }
  return value;
}

std::vector<std::string> MemoTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // The LF of a CR LF pair is skipped so that the pair ends one line, not two.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    // Empty lines in between are kept, because LoadSystemRow assigns lines to address fields by
    // position: "a", CR LF, CR LF, "b" gives "a", "" and "b".
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> ProgramOnlyKeysDiffering(const std::vector<std::string>& programUpper,
                                                       const std::vector<std::string>& programTyped,
                                                       const std::vector<std::string>& writtenUpper,
                                                       const std::vector<std::string>& writtenTyped) {
  std::vector<std::string_view> keys;
  for (const SettingsKey& key : kSettingsKeys) {
    if (key.pass2) continue;
    const bool upper = key.keyCase == KeyCase::Upper;
    const auto cut = static_cast<std::size_t>(key.cut);
    // A missing key reads as empty, so it equals a key written without a value. With no program
    // file at all, each key checked here that has a written value is reported.
    if (SettingsValue(programUpper, programTyped, key.key, cut, upper) !=
        SettingsValue(writtenUpper, writtenTyped, key.key, cut, upper))
      keys.push_back(key.key);
  }
  return keys;
}

}  // namespace kvlib
