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

#include <cstdint>
#include <string>
#include <string_view>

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

  const std::string& Text() const { return m_text; }
  const char* c_str() const { return m_text.c_str(); }

private:
  Statement& Append(const std::string& quoted) {
    m_text += quoted;
    return *this;
  }

  std::string m_text;
};

}  // namespace kvmod::sql
