// FormatFloat (FieldFormat.h).
#include "db/FieldFormat.h"

#include "base/FormatSettings.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace db {
namespace {

// The sections of a format, split at ";" outside quotes.
std::vector<std::string> Sections(std::string_view format) {
  std::vector<std::string> out(1);
  char quote = 0;
  for (const char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

struct Layout {
  std::string prefix, suffix;
  int minInt = 0;   // "0" before the point
  int minFrac = 0;  // "0" after it
  int maxFrac = 0;  // "0" and "#" after it
  bool group = false;
};

Layout Read(std::string_view section) {
  Layout l;
  bool seenDigit = false, point = false;
  std::string literal;  // text since the last placeholder
  char quote = 0;
  for (const char c : section) {
    if (quote) {
      if (c == quote) quote = 0;
      else literal += c;
      continue;
    }
    switch (c) {
      case '"':
      case '\'': quote = c; break;
      case '0':
      case '#':
        if (!seenDigit) l.prefix = literal;
        literal.clear();
        seenDigit = true;
        if (point) {
          ++l.maxFrac;
          if (c == '0') l.minFrac = l.maxFrac;
        } else if (c == '0' || l.minInt > 0) {
          ++l.minInt;
        }
        break;
      case '.':
        if (point) literal += c;
        point = true;
        break;
      case ',':
        if (!point) l.group = true;
        else literal += c;
        break;
      default: literal += c;
    }
  }
  if (!seenDigit) l.prefix = literal;
  else l.suffix = literal;
  return l;
}

std::string Digits(const Layout& l, double value) {
  // Halves away from zero, as the class library rounds (printf would round to even).
  const double scale = std::pow(10.0, l.maxFrac);
  const double rounded = std::round(std::fabs(value) * scale) / scale;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", l.maxFrac, rounded);
  std::string s = buf;
  const auto dot = s.find('.');
  std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  while (static_cast<int>(frac.size()) > l.minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
  if (whole == "0" && l.minInt == 0) whole.clear();
  while (static_cast<int>(whole.size()) < l.minInt) whole.insert(whole.begin(), '0');
  if (l.group) {
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += base::german::kThousandSeparator;
      grouped += whole[i];
    }
    whole = grouped;
  }
  return frac.empty() ? whole : whole + base::german::kDecimalSeparator + frac;
}

bool IsZeroIn(const Layout& l, double value) { return std::fabs(value) < 0.5 * std::pow(10.0, -l.maxFrac); }

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
  const std::vector<std::string> sections = Sections(format);
  auto pick = [&](std::size_t i) -> const std::string& {
    return i < sections.size() && !sections[i].empty() ? sections[i] : sections[0];
  };
  const Layout first = Read(sections[0]);
  if (sections.size() > 2 && !sections[2].empty() && IsZeroIn(first, value)) {
    const Layout zero = Read(sections[2]);
    return zero.prefix + Digits(zero, 0) + zero.suffix;
  }
  if (value < 0 && !IsZeroIn(first, value)) {
    const bool own = sections.size() > 1 && !sections[1].empty();
    const Layout neg = Read(pick(1));
    return (own ? "" : "-") + neg.prefix + Digits(neg, value) + neg.suffix;
  }
  return first.prefix + Digits(first, value) + first.suffix;
}

}  // namespace db
