// SQL text that module code builds (search lists, selections): every value goes in quoted,
// exactly as the database engine's own quoting does it (platform/db/SqlQuote.h; one table of
// cases holds both to the same results), so no input changes what a statement does.
// Modules do not link the engine, so the rules live here a second time:
//   a text     one string literal, quotes doubled, every other byte kept ('O''Brien');
//   a number   decimal, a double as the shortest text that reads back the same, always with
//              a '.' or an exponent (3.0, 12.5, 1e+20);
//   a name     a quoted identifier, double quotes doubled ("KU_DATEI.DB").
// A data file's FilterText takes its values the same way: the filter reads a doubled quote
// inside a quoted text as the quote, so a quoted text stays one value whatever it holds:
//   KU_Datei.SetProperty("filtertext", ("KU_D_NAME = " + kvmod::sql::Quote(name)).c_str());
// A text holding a NUL byte and a double that is no finite number are refused with
// kv4::ServiceError, which reaches the run-time's error box as a service's failure would.
//
// Statement keeps SQL text and values apart: its SQL parts must be literals of the source
// (a consteval parameter), so a value can only enter through Value or Name:
//   kvmod::sql::Statement s("SELECT * FROM KU_DATEI WHERE KU_D_NAME LIKE ");
//   s.Value(muster).Sql(" AND KU_D_NUMMER > ").Value(nummer);
//   SQL_Datei.SetProperty("sql", s.c_str());
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::sql {

std::string Quote(std::string_view text);
std::string Quote(const char* text);  // null is the empty text
std::string Quote(std::int64_t number);
std::string Quote(int number);
std::string Quote(double number);
std::string QuoteName(std::string_view name);

// SQL text written in the source: only a constant expression can make one.
class Fragment {
public:
  template <std::size_t N>
  consteval Fragment(const char (&text)[N]) : m_text(text, N - 1) {  // NOLINT: literals convert
    // Reading the text makes a writable array, filled at run time, no constant expression.
    if (text[N - 1] != '\0') throw "SQL-Text ohne Abschluss";
  }
  std::string_view Text() const { return m_text; }

private:
  std::string_view m_text;
};

class Statement {
public:
  explicit Statement(Fragment sql) : m_text(sql.Text()) {}

  // The text begun anew, its buffer kept: a statement built once per row allocates once.
  Statement& Restart(Fragment sql) {
    m_text.assign(sql.Text());
    return *this;
  }

  Statement& Sql(Fragment sql) {
    m_text += sql.Text();
    return *this;
  }
  // A part built the same way (a condition shared by several statements).
  Statement& Sql(const Statement& part) {
    m_text += part.Text();
    return *this;
  }
  // Each value is written straight into the text, the way Quote writes it.
  Statement& Value(std::string_view text);
  Statement& Value(const char* text) { return Value(std::string_view(text != nullptr ? text : "")); }
  Statement& Value(std::int64_t number);
  Statement& Value(int number) { return Value(static_cast<std::int64_t>(number)); }
  Statement& Value(double number);
  Statement& Name(std::string_view name) { return Append(QuoteName(name)); }
  // " in (n1, n2, ...)" for a non-empty run of numbers.
  template <class Numbers>
  Statement& In(const Numbers& numbers) {
    m_text += " in (";
    bool later = false;
    for (const auto number : numbers) {
      if (later) m_text += ", ";
      later = true;
      Value(static_cast<std::int64_t>(number));
    }
    m_text += ")";
    return *this;
  }

  // " between first and last" for a range, else " in (...)" of its numbers.
  template <class Section>
  Statement& Matching(const Section& section) {
    if (!section.range) return In(section.numbers);
    return Sql(" between ").Value(static_cast<std::int64_t>(section.numbers.front())).Sql(" and ").Value(
        static_cast<std::int64_t>(section.numbers.back()));
  }

  const std::string& Text() const { return m_text; }
  const char* c_str() const { return m_text.c_str(); }

private:
  Statement& Append(const std::string& quoted) {
    m_text += quoted;
    return *this;
  }

  std::string m_text;
};

// The numbers one condition names (Statement::Matching): a run of consecutive numbers by its
// bounds, or numbers listed one by one. A listed number costs the statement's preparation and
// a search of its own, a range one search and a walk along the index. For whole numbers only
// (document and order numbers): a run's bounds then name exactly its numbers.
template <class Number>
struct NumberSection {
  std::span<const Number> numbers;
  bool range = false;
};

// Whether next continues a run that ends with last.
struct Consecutive {
  template <class Number>
  bool operator()(Number last, Number next) const {
    return next == last + 1;
  }
};

// Sorted numbers without repeats cut into sections in their order, so that statements taken
// one after another meet them ascending: each run of at least shortestRange consecutive
// numbers (as joins tells) by its bounds, the numbers between runs listed, up to perList a
// section.
template <class Number, class Joins = Consecutive>
std::vector<NumberSection<Number>> NumberSections(std::span<const Number> sorted, std::size_t shortestRange,
                                                  std::size_t perList, Joins joins = {}) {
  std::vector<NumberSection<Number>> sections;
  std::size_t listed = 0;  // where the numbers not yet in a section begin
  const auto list = [&](std::size_t end) {
    for (; listed < end; listed += perList)
      sections.push_back({sorted.subspan(listed, std::min(perList, end - listed))});
  };
  for (std::size_t first = 0; first < sorted.size();) {
    std::size_t last = first;
    while (last + 1 < sorted.size() && joins(sorted[last], sorted[last + 1])) ++last;
    if (last - first + 1 >= shortestRange) {
      list(first);
      sections.push_back({sorted.subspan(first, last - first + 1), true});
      listed = last + 1;
    }
    first = last + 1;
  }
  list(sorted.size());
  return sections;
}

// The numbers sorted, each once.
template <class Number>
std::vector<Number> SortedOnce(std::vector<Number> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace kvmod::sql
