// Keyword lists: reading the list text, the two case-blind maps and the name rules.
// A hash over folded bytes measured faster than halving a sorted list with AnsiCompareText
// (bench/KeywordListBench.cpp: about 12 M against 3.3 M lookups a second on the shipped
// list); both find the same entries, since two keys compare equal under AnsiCompareText
// exactly when they are equal after folding.
#include "core/KeywordList.h"

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "core/ShortBytes.h"
#include "core/StrUtils.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace kv {
namespace {

using FoldTable = std::array<unsigned char, 256>;

const FoldTable& Folding() {
  static const FoldTable table = [] {
    FoldTable t{};
    for (int b = 0; b < 256; ++b)
      t[b] = static_cast<unsigned char>(base::AnsiLowerChar(static_cast<char>(b)));
    return t;
  }();
  return table;
}

KeywordList& ProcessLists() {
  static KeywordList lists;
  return lists;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string ReadWholeFile(const std::string& fileName) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw base::IoError("Datei " + fileName + " kann nicht geöffnet werden");
  std::string bytes;
  std::array<char, 65536> chunk;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
    bytes.append(chunk.data(), n);
    if (n < chunk.size()) break;
  }
  if (std::ferror(file.get())) throw base::IoError("Fehler beim Lesen der Datei " + fileName);
  return bytes;
}

}  // namespace

std::uint64_t detail::g_translationListsLoads = 0;

std::size_t KeywordMap::FoldedHash::operator()(std::string_view s) const {
  const FoldTable& fold = Folding();
  std::size_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : s) {
    h ^= fold[static_cast<unsigned char>(c)];
    h *= 1099511628211ull;
  }
  return h;
}

bool KeywordMap::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  const FoldTable& fold = Folding();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

void KeywordMap::Add(std::string_view key, std::string_view value) {
  const auto it = m_map.find(key);
  if (it != m_map.end()) {
    it->second.assign(value);
    return;
  }
  m_map.emplace(std::string(key), std::string(value));
}

const std::string* KeywordMap::Find(std::string_view key) const {
  const auto it = m_map.find(key);
  return it == m_map.end() ? nullptr : &it->second;
}

std::vector<std::string_view> SplitListLines(std::string_view text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

KeywordList KeywordList::FromText(std::string_view listText) {
  KeywordList list;
  for (const std::string_view line : SplitListLines(listText)) list.AddLine(line);
  return list;
}

void KeywordList::AddLine(std::string_view line) {
  std::string rest(line);
  std::string english;
  std::string german;
  CutNextToken(rest, english);
  CutNextToken(rest, german);  // a third word stays in rest and is ignored
  m_englishToGerman.Add(english, german);
  if (!german.empty()) m_germanToEnglish.Add(german, english);
}

std::string KeywordList::ToEnglish(std::string_view word) const {
  const std::string* english = m_germanToEnglish.Find(word);
  return english ? *english : std::string(word);
}

std::string KeywordList::ToGerman(std::string_view word) const {
  const std::string* german = m_englishToGerman.Find(word);
  return german ? *german : std::string(word);
}

void LoadTranslationLists(const std::string& fileName) {
  LoadTranslationListsFromText(ReadWholeFile(fileName));
}

void LoadTranslationListsFromText(std::string_view listText) {
  ProcessLists() = KeywordList::FromText(listText);
  ++detail::g_translationListsLoads;
}

const KeywordList& TranslationLists() { return ProcessLists(); }

std::string TranslateToEnglish(std::string_view word) { return ProcessLists().ToEnglish(word); }

std::string TranslateToGerman(std::string_view word) { return ProcessLists().ToGerman(word); }

std::string GermanNameForMessage(std::string_view word) {
  std::string german = TranslateToGerman(word);
  return german.empty() ? std::string(word) : german;
}

std::string TranslateText(std::string_view message) { return std::string(message); }

// One pass that gives what the replacement chain of the definition gives ("ä", "ö", "ü" to
// "ae", "oe", "ue" matched without case, "ß" to "ss", "." and "-" to "_", blanks removed,
// each by ReplaceAllText over the whole text): no replacement text holds a later searched
// text, so the order of the passes cannot show. It runs for every event, seven passes did
// not need to. The test compares it with the chain.
std::string NameToIdentifier(std::string_view name) {
  std::string id;
  id.reserve(name.size() + 8);
  for (const char c : name) {
    switch (base::AnsiLowerChar(c)) {
      case '\xE4': id += "ae"; break;  // ä, Ä
      case '\xF6': id += "oe"; break;  // ö, Ö
      case '\xFC': id += "ue"; break;  // ü, Ü
      case '\xDF': id += "ss"; break;  // ß
      case '.':
      case '-': id += '_'; break;
      case ' ': break;
      default: id += c;
    }
  }
  return id;
}

// A module's loop sends the same few Order texts row after row ("Nächster", "LeseIn KU_Satz"):
// the cut and translation of the last texts are kept, keyed by the whole text. A slot holds
// its bytes itself, so that the thread's table needs no guard on each access; a text or a
// command longer than a slot holds is cut every time. The last slot found is asked first.
namespace {

constexpr std::size_t kKeptOrderBytes = 64;
constexpr std::size_t kKeptCommandBytes = 32;

struct KeptCut {
  std::uint64_t loaded;  // TranslationListsLoads() + 1 when cut; 0: empty
  std::uint8_t size;
  std::uint8_t restAt;  // where the arguments start in the text
  std::uint8_t commandSize;
  char order[kKeptOrderBytes];
  char command[kKeptCommandBytes];

  bool Holds(std::string_view text) const {
    return loaded == TranslationListsLoads() + 1 && size == text.size() && SameShortBytes(order, text.data(), text.size());
  }
  OrderCut Cut(std::string_view text) const {
    return {std::string_view(command, commandSize), std::string_view(text.data() + restAt, text.size() - restAt)};
  }
};

constexpr std::size_t kKeptCuts = 8;
thread_local std::array<KeptCut, kKeptCuts> t_kept{};
thread_local std::size_t t_lastFound = 0;
thread_local std::size_t t_nextFree = 0;

// A text none of the slots holds: cut, translated and kept. Out of the line of a hit, which
// then needs neither the strings nor the frame of this.
[[gnu::noinline]] OrderCut CutAndKeep(std::string_view text) {
  std::string rest(text);
  std::string word;
  CutNextToken(rest, word);
  const std::size_t restAt = text.size() - rest.size();  // the rest is the text's tail
  std::string command = base::AnsiLowerCase(TranslateToEnglish(word));
  if (text.size() > kKeptOrderBytes || command.size() > kKeptCommandBytes) {
    thread_local std::string t_longCommand;
    t_longCommand = std::move(command);
    return {t_longCommand, text.substr(restAt)};
  }
  const std::size_t at = t_nextFree;
  t_nextFree = (t_nextFree + 1) % kKeptCuts;
  KeptCut& cut = t_kept[at];
  cut.loaded = TranslationListsLoads() + 1;
  cut.size = static_cast<std::uint8_t>(text.size());
  cut.restAt = static_cast<std::uint8_t>(restAt);
  cut.commandSize = static_cast<std::uint8_t>(command.size());
  std::memcpy(cut.order, text.data(), text.size());
  std::memcpy(cut.command, command.data(), command.size());
  t_lastFound = at;
  return cut.Cut(text);
}

// The other slots in turn from the last one found, then the cut of a new text.
[[gnu::noinline]] OrderCut CutByOtherSlots(std::string_view text) {
  for (std::size_t k = 1; k < kKeptCuts; ++k) {
    const std::size_t at = (t_lastFound + k) % kKeptCuts;
    const KeptCut& cut = t_kept[at];
    if (!cut.Holds(text)) continue;
    t_lastFound = at;
    return cut.Cut(text);
  }
  return CutAndKeep(text);
}

}  // namespace

OrderCut CutOrder(std::string_view text) {
  // A walk's text is the last one found: asked first, in a line that needs no frame.
  if (const KeptCut& last = t_kept[t_lastFound]; last.Holds(text)) return last.Cut(text);
  return CutByOtherSlots(text);
}

std::string CutOrderCommand(std::string& text) {
  const OrderCut cut = CutOrder(text);
  std::string command(cut.command);
  text.erase(0, text.size() - cut.rest.size());
  return command;
}

}  // namespace kv
