// The payment target of the terms (PaymentTarget.h).
#include "library/document/PaymentTarget.h"

#include <cstddef>
#include <string>

#include "library/TextRules.h"

namespace kvmod::document {

namespace {

char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 'a' + 'A');
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  return c;
}

// 1-based position of word in text, ignoring case; 0 when it is not there.
std::size_t Find(std::string_view text, std::string_view word) {
  if (word.empty() || word.size() > text.size()) return 0;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < word.size() && Folded(text[at + k]) == Folded(word[k])) ++k;
    if (k == word.size()) return at + 1;
  }
  return 0;
}

// Characters from 1-based position from, at most count; positions before 1 start at 1.
std::string_view Part(std::string_view text, long long from, std::size_t count) {
  const std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

// The number the four characters before the day word give once reduced to digits (and the
// decimal marks kept): its whole part; a text with no leading digit is 0.
int DaysBefore(std::string_view text, std::size_t wordAt) {
  const std::string digits =
      text::FilterNumber(text::NumberFilter::Nurzahl, Part(text, static_cast<long long>(wordAt) - 4, 4));
  int days = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    days = days * 10 + (c - '0');
  }
  return days;
}

}  // namespace

int PaymentTargetDays(std::string_view terms, std::string_view dayWord) {
  int days = 0;
  // The net term after a discount term: the day word once more, within 50 characters after
  // the first one.
  const std::size_t first = Find(terms, dayWord);
  if (first > 1) {
    const std::string_view rest = Part(terms, static_cast<long long>(first) + 5, 50);
    if (const std::size_t second = Find(rest, dayWord); second > 0) {
      days = DaysBefore(rest, second);
      if (days > 1) return days;
    }
  }
  // A single term; terms with a percentage name a discount term, whose days are no target.
  if (terms.find('%') == std::string_view::npos)
    if (const std::size_t at = Find(terms, dayWord); at > 0) days = DaysBefore(terms, at);
  return days;
}

std::string_view DayWordOf(std::string_view language) {
  return language == "Niederlande" ? kDutchDayWord : kDayWord;
}

}  // namespace kvmod::document
