// The English/German keyword lists of the 4GL and the name rules built on them. Every parser
// of the run-time compares English words only; module code, forms and line code may write
// either language, so each command, property, event and value word goes through
// TranslateToEnglish first. The list text travels as block A of the executable's tail.
//
// List text: Windows-1252, one pair a line ("gotonearest FindePassenden"); a CR, an LF or a
// CR LF ends a line, the last line need not be ended, and the text ends at its first zero
// byte (as the class library's line splitting reads it). Words are cut with CutNextToken; a
// third word is ignored, a one-word line has an empty German word.
//
// Two lists: English to German (every line) and German to English (lines with a German
// word). Keys compare without regard to case (AnsiCompareText); a key that comes again keeps
// its first spelling and takes the value of the later line, so the LAST line wins.
//
// Not here: the Order command tables of the components (each component has its own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

// One direction of the keyword list: keys found without regard to case.
class KeywordMap {
public:
  // Adds a pair; a key already present keeps its first spelling and takes the new value.
  void Add(std::string_view key, std::string_view value);
  // The value of the key, or null when the key is absent.
  [[nodiscard]] const std::string* Find(std::string_view key) const;
  [[nodiscard]] std::size_t Size() const { return m_map.size(); }

private:
  // Hash and equality over case-folded bytes: a lookup folds as it goes, without building a
  // folded copy. Equal under AnsiCompareText exactly when equal after folding.
  struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
  };
  struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::unordered_map<std::string, std::string, FoldedHash, FoldedEqual> m_map;
};

// Both directions, built from one list text.
class KeywordList {
public:
  [[nodiscard]] static KeywordList FromText(std::string_view listText);

  void AddLine(std::string_view line);
  [[nodiscard]] const KeywordMap& EnglishToGerman() const { return m_englishToGerman; }
  [[nodiscard]] const KeywordMap& GermanToEnglish() const { return m_germanToEnglish; }

  // The word's English keyword, or the word unchanged when it has none.
  [[nodiscard]] std::string ToEnglish(std::string_view word) const;
  // The word's German keyword (empty for a one-word line), or the word unchanged.
  [[nodiscard]] std::string ToGerman(std::string_view word) const;

private:
  KeywordMap m_englishToGerman;
  KeywordMap m_germanToEnglish;
};

// Splits a list text into its lines (CR, LF or CR LF; up to the first zero byte).
[[nodiscard]] std::vector<std::string_view> SplitListLines(std::string_view text);

// The process-wide lists, loaded once at start-up and kept to the end of the process.
// LoadTranslationLists raises base::IoError ("Datei ... kann nicht geöffnet werden") when the
// file cannot be read; a malformed text loads what it holds and never raises.
void LoadTranslationLists(const std::string& fileName);
void LoadTranslationListsFromText(std::string_view listText);
[[nodiscard]] const KeywordList& TranslationLists();

namespace detail {
extern std::uint64_t g_translationListsLoads;
}
// Counts the loads of the lists: what was translated under an older load is translated anew.
[[nodiscard]] inline std::uint64_t TranslationListsLoads() { return detail::g_translationListsLoads; }

[[nodiscard]] std::string TranslateToEnglish(std::string_view word);
[[nodiscard]] std::string TranslateToGerman(std::string_view word);
// The German word for messages: the word itself where its line has no German word, so that
// a message never names an empty property.
[[nodiscard]] std::string GermanNameForMessage(std::string_view word);
// The one place where run-time messages pass before they are raised; returns them unchanged.
[[nodiscard]] std::string TranslateText(std::string_view message);
// A form, control or event name as an export identifier: umlauts to ae/oe/ue (any case),
// "ß" to "ss", "." and "-" to "_", blanks removed ("Größe ändern" gives "Groesseaendern").
[[nodiscard]] std::string NameToIdentifier(std::string_view name);

// The Order convention of most components: cuts the first word off text (CutNextToken),
// translates it to English and lower-cases it; text keeps the arguments.
[[nodiscard]] std::string CutOrderCommand(std::string& text);

// The same cut without copies: the command word, valid until the thread's next cut (use it
// before anything that may run another Order), and the arguments, a part of text.
struct OrderCut {
  std::string_view command;
  std::string_view rest;
};
[[nodiscard]] OrderCut CutOrder(std::string_view text);

}  // namespace kv
