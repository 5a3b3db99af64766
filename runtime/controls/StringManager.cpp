// The string manager's commands work on copies of Text and TextPart and keep them only
// when the whole command succeeded.
#include "controls/StringManager.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "base/OemCodePage.h"
#include "core/ExpressionEvaluator.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {
namespace {

// Runs text commands written to Order. SetOrder cuts the command word and then its arguments off
// one shrinking string, works on copies of Text, TextPart and Pos, and stores all three at the
// end, so an error on the way leaves them unchanged. Order itself is set first and keeps even a
// failed command. The three values also carry results from one command to the next: "copy" fills
// TextPart, and "insert" puts it into Text.
std::string CutWord(std::string& rest) {
  std::string word;
  CutUntilChar(rest, ' ', word);
  return word;
}

std::string CutToken(std::string& rest) {
  std::string token;
  CutNextToken(rest, token);
  return token;
}

int CutInteger(std::string& rest) { return base::StrToInt(CutToken(rest)); }

// Up to the first single quote (what stands before it is dropped), then everything up to
// the next one; both quotes go. Without a quote the argument is empty.
std::string CutQuoted(std::string& rest) {
  const std::size_t open = rest.find('\'');
  if (open == std::string::npos) {
    rest.clear();
    return {};
  }
  const std::size_t close = rest.find('\'', open + 1);
  // From "'a b' 'c'" the first call returns a b and leaves " 'c'", the second returns c. Without a
  // closing quote the argument runs to the end and rest is emptied, so a further call returns an
  // empty argument.
  std::string argument = rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  rest.erase(0, close == std::string::npos ? rest.size() : close + 1);
  return argument;
}

// The class library's substring rules: a position below 1 counts as 1, one beyond the end
// and a count beyond it stop at the end.
std::size_t StartOf(const std::string& text, int position) {
  // Raising the position to 1 before subtracting keeps a negative number out of the unsigned cast,
  // and the cap at the size keeps substr and insert from throwing. In a text of 5 characters
  // position 0 gives offset 0 and position 9 gives offset 5.
  return std::min(static_cast<std::size_t>(std::max(position, 1) - 1), text.size());
}

std::string CopyOf(const std::string& text, int position, int count) {
  if (count <= 0) return {};
  // substr clips the count itself: "abcde" from position 4 with count 10 gives "de".
  return text.substr(StartOf(text, position), static_cast<std::size_t>(count));
}

void DeleteFrom(std::string& text, int position, int count) {
  // Unlike in CopyOf, a position outside the text is not clamped but deletes nothing: with
  // position 0 and count 2, "abcde" stays whole here, while CopyOf returns "ab".
  if (position < 1 || static_cast<std::size_t>(position) > text.size() || count <= 0) return;
  text.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

// Drops blanks and control characters, that is everything up to ' ', at both ends. The cast to
// unsigned char keeps codes above 127, which can be negative as char, from being taken for blanks.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace

const vcl::TMetaClass& TStringManager::StaticClass() {
  using S = TStringManager;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<S, vcl::TComponent>("TStringManager").Props({
      vcl::Prop("Text", &S::Text, &S::SetText),
      vcl::Prop("TextPart", &S::TextPart, &S::SetTextPart),
      vcl::Prop("TextPartPos", &S::TextPartPos, &S::SetTextPartPos, vcl::Stored<S>{false}),
      vcl::Prop("Order", &S::Order, &S::SetOrder, vcl::Stored<S>{false}),
      vcl::Prop("TextLength", &S::TextLength, &S::SetTextLength, vcl::Stored<S>{false}),
      vcl::Prop("Pos", &S::Pos, &S::SetPos, vcl::Stored<S>{false}),
      vcl::Prop("FormulaResult", &S::FormulaResult, &S::SetFormulaResult, vcl::Stored<S>{false}),
  });
  return meta;
}

TStringManager::TStringManager(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TStringManager::Loaded() {
  vcl::TComponent::Loaded();
  m_pos = 1;
}

int TStringManager::TextPartPos() const {
  if (m_textPart.empty()) return 0;
  // The offset plus 1 is the position, which leaves 0 free for "absent": "WELT" in "Hallo Welt" is
  // found at offset 6 and gives 7.
  const std::size_t at = base::AnsiLowerCase(m_text).find(base::AnsiLowerCase(m_textPart));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void TStringManager::SetTextPartPos(int) { throw RuntimeError("Keine Zuordnung möglich"); }

// A negative length empties Text; without the max the cast would turn it into a huge size.
void TStringManager::SetTextLength(int v) { m_text.resize(static_cast<std::size_t>(std::max(v, 0)), ' '); }

double TStringManager::FormulaResult() const {
  bool ok = false;
  // Evaluated afresh at each read, so a change of Text shows in the next result.
  const long double value = EvaluateArithmetic(m_text, ok);
  if (!ok) throw RuntimeError("Resultat kann nicht ermittelt werden, überprüfen Sie die Formel.");
  return static_cast<double>(value);
}

void TStringManager::SetFormulaResult(double) { throw RuntimeError("Resultat kann nicht gesetzt werden."); }

void TStringManager::SetOrder(const std::string& v) {
  m_order = v;
  std::string rest = v;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(CutWord(rest)));
  if (!rest.empty()) rest.erase(0, 1);
  std::string text = m_text;
  std::string part = m_textPart;
  int pos = m_pos;

  if (command == "uppercase") {
    text = base::AnsiUpperCase(text);
  } else if (command == "lowercase") {
    text = base::AnsiLowerCase(text);
  } else if (command == "ansitooem") {
    text = base::AnsiToOem(text, base::OemCodePage::Cp850);
  } else if (command == "oemtoansi") {
    text = base::OemToAnsi(text, base::OemCodePage::Cp850);
  } else if (command == "replace") {
    const std::string old = CutWord(rest);
    text = ReplaceAllExact(text, old, CutWord(rest));
  } else if (command == "replacetext") {
    // Cut into a variable of its own because both calls shorten rest and C++ leaves the order of
    // evaluating arguments open; in one call the old and new texts could change places.
    const std::string old = CutQuoted(rest);
    text = ReplaceAllExact(text, old, CutQuoted(rest));
  } else if (command == "cutuntil") {
    const std::string word = CutWord(rest);
    if (word.size() > 1) throw RuntimeError("\"" + word + "\" hat eine Länge größer 1");
    // Without an argument the text is cut at the first blank. With ";" a Text of "a;b;c" becomes
    // "b;c" and TextPart "a", so repeating the command walks through a list.
    const char c = word.empty() ? ' ' : word[0];
    CutUntilChar(text, c, part);
    if (!text.empty() && text[0] == c) text.erase(0, 1);
  } else if (command == "cutuntiltext") {
    const std::string searched = CutQuoted(rest);
    // The searched text itself stays in Text: 'cd' in "abcdef" gives TextPart "ab" and Text
    // "cdef", and a repeat then finds it at once and gives an empty part. When it is not found,
    // Text stays and TextPart is emptied.
    const std::size_t at = text.find(searched);
    if (at == std::string::npos) {
      part.clear();
    } else {
      part = text.substr(0, at);
      text.erase(0, at);
    }
  } else if (command == "delete") {
    const int position = CutInteger(rest);
    DeleteFrom(text, position, CutInteger(rest));
  } else if (command == "copy") {
    const int position = CutInteger(rest);
    part = CopyOf(text, position, CutInteger(rest));
  } else if (command == "copyuntil") {
    // Without the character the part runs to the end and Pos stands past it.
    const std::string token = CutToken(rest);
    // Pos is 0 before a form is loaded and takes any written value, so it is raised to 1 to keep
    // pos - 1 a valid offset.
    pos = std::max(pos, 1);
    // In "ab;cd" with ";" a scan from 1 gives "ab" and stops with Pos 3, on the character itself.
    // It is not skipped: a repeat gives an empty part until Pos is set to 4, from where the scan
    // gives "cd" and ends at 6.
    const int start = pos;
    const int length = static_cast<int>(text.size());
    while (pos <= length && (token.empty() || text[static_cast<std::size_t>(pos - 1)] != token[0])) ++pos;
    part = start > length ? std::string() : text.substr(static_cast<std::size_t>(start - 1),
                                                          static_cast<std::size_t>(pos - start));
  } else if (command == "insert") {
    // TextPart goes in before the position: "XY" at 3 turns "abcd" into "abXYcd". A position
    // beyond the end appends.
    text.insert(StartOf(text, CutInteger(rest)), part);
  } else if (command == "reorderhebrew" || command == "reorderhebrewrtl") {
    text = HebrewToVisual(text);
  } else if (command == "reorderhebrewltr") {
    text = ReorderVisual(text);
  } else if (command == "trim") {
    text = Trimmed(text);
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
  // Reached only when nothing was thrown above, which is what keeps a failed command from leaving
  // half a result.
  m_text = std::move(text);
  m_textPart = std::move(part);
  m_pos = pos;
}

}  // namespace kv
