// The SQL translator: tokens, the tables a statement names, and the rewrites by column type.
#include "db/SqlTranslator.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/SqlQuote.h"
#include "db/SqlTokens.h"

#include <cctype>
#include <map>

namespace db {
namespace {

using sqltok::Tok;
using sqltok::Token;
using sqltok::Tokenize;

bool Is(const Token& t, std::string_view word) { return t.kind == Tok::Word && SameText(t.text, word); }

bool IsComparison(const Token& t) {
  if (t.kind != Tok::Symbol) return false;
  return t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" || t.text == ">" || t.text == "<=" ||
         t.text == ">=";
}

bool EndsTableList(const Token& t) {
  static const char* words[] = {"WHERE", "ORDER", "GROUP", "HAVING", "UNION", "SET", "VALUES", "JOIN", "INNER",
                                "LEFT", "RIGHT", "FULL", "ON", "SELECT", "PLAN", "ROWS"};
  if (t.kind == Tok::Symbol) return t.text != ",";
  for (const char* w : words)
    if (Is(t, w)) return true;
  return false;
}

// "dd.mm.yyyy" (one-digit day and month too) as "yyyy-mm-dd"; empty when it is none.
std::string IsoDate(std::string_view s) {
  int part[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int p = 0;
  for (const char c : s) {
    if (c == '.') {
      if (++p > 2) return {};
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      part[p] = part[p] * 10 + (c - '0');
      ++digits[p];
    } else {
      return {};
    }
  }
  if (p != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 || digits[2] != 4) return {};
  if (part[1] < 1 || part[1] > 12 || part[0] < 1 || part[0] > 31) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", part[2], part[1], part[0]);
  return buf;
}

class Translator {
public:
  Translator(std::vector<Token> tokens, SqlDialect dialect, const TableLookup& lookup)
      : m_t(std::move(tokens)), m_dialect(dialect), m_lookup(lookup) {}

  std::string Run() {
    FindTables();
    QuoteColumns();
    RewriteInsert();
    RewriteComparisons();
    return Join();
  }

  // The same with the tokens at `at` written as parameters, as long as the rewrites left
  // every one of them as it was.
  std::optional<std::string> RunWithParameters(const std::vector<std::size_t>& at) {
    std::vector<Token> before;
    for (const std::size_t i : at) before.push_back(m_t[i]);
    FindTables();
    QuoteColumns();
    RewriteInsert();
    RewriteComparisons();
    for (std::size_t k = 0; k < at.size(); ++k) {
      const Token& now = m_t[at[k]];
      if (now.kind != before[k].kind || now.text != before[k].text || m_before.count(at[k]) || m_after.count(at[k]))
        return std::nullopt;
      m_t[at[k]] = {Tok::Symbol, "?"};
    }
    return Join();
  }

private:
  // Index of the next/previous token that is not space, or npos.
  std::size_t Next(std::size_t i) const {
    for (++i; i < m_t.size(); ++i)
      if (m_t[i].kind != Tok::Space) return i;
    return std::string::npos;
  }
  std::size_t Prev(std::size_t i) const {
    while (i-- > 0)
      if (m_t[i].kind != Tok::Space) return i;
    return std::string::npos;
  }

  void TableAt(std::size_t i) {
    Token& t = m_t[i];
    if (t.kind != Tok::Word && t.kind != Tok::Name) return;
    std::optional<TableDef> def = m_lookup(t.text);
    if (!def) return;
    t.kind = Tok::Name;
    t.text = def->name;
    m_tableTokens.push_back(i);
    m_tables.push_back(std::move(*def));
  }

  void FindTables() {
    for (std::size_t i = 0; i < m_t.size(); ++i) {
      const Token& t = m_t[i];
      const bool single = Is(t, "INTO") || Is(t, "UPDATE") || Is(t, "TABLE") || Is(t, "JOIN") ||
                          (Is(t, "ON") && m_afterIndex);
      if (Is(t, "INDEX")) m_afterIndex = true;
      if (single) {
        if (const std::size_t n = Next(i); n != std::string::npos) TableAt(n);
        continue;
      }
      if (!Is(t, "FROM")) continue;
      // FROM a [alias], b [alias] ...
      std::size_t n = Next(i);
      while (n != std::string::npos) {
        TableAt(n);
        n = Next(n);
        if (n != std::string::npos && (m_t[n].kind == Tok::Word) && !EndsTableList(m_t[n])) {
          if (Is(m_t[n], "AS")) n = Next(n);
          if (n != std::string::npos) n = Next(n);
        }
        if (n == std::string::npos || !(m_t[n].kind == Tok::Symbol && m_t[n].text == ",")) break;
        n = Next(n);
      }
    }
  }

  const FieldDef* ColumnAt(std::size_t i) const {
    if (i == std::string::npos) return nullptr;
    const Token& t = m_t[i];
    if (t.kind != Tok::Word && t.kind != Tok::Name) return nullptr;
    // The named tables in their order, each field compared in place: a copy of every
    // field list into a map cost more than a statement's few column words look up.
    for (const TableDef& table : m_tables)
      if (const int f = table.FieldIndex(t.text); f >= 0) return &table.fields[static_cast<std::size_t>(f)];
    return nullptr;
  }

  bool IsTableToken(std::size_t i) const {
    for (const std::size_t t : m_tableTokens)
      if (t == i) return true;
    return false;
  }

  void QuoteColumns() {
    for (std::size_t i = 0; i < m_t.size(); ++i) {
      if (IsTableToken(i)) continue;
      const FieldDef* f = ColumnAt(i);
      if (!f) continue;
      const std::size_t n = Next(i);
      if (m_t[i].kind == Tok::Word && n != std::string::npos && m_t[n].text == "(") continue;  // a function
      m_t[i].kind = Tok::Name;
      m_t[i].text = f->name;
    }
  }

  // A literal written to or compared with a field of that type, in the driver's form.
  void Convert(std::size_t i, const FieldDef& f) {
    Token& t = m_t[i];
    if (t.kind != Tok::String) return;
    if (t.text.empty()) {  // a blank field is NULL on every driver
      t = {Tok::Word, "NULL"};
    } else if (IsDateTimeType(f.type) && f.type != ftTime) {
      const std::string iso = IsoDate(t.text);
      if (!iso.empty()) t.text = iso;
    } else if (f.type == ftBoolean && (SameText(t.text, "TRUE") || SameText(t.text, "FALSE"))) {
      const bool v = SameText(t.text, "TRUE");
      t.kind = Tok::Word;
      t.text = m_dialect == SqlDialect::Firebird ? (v ? "TRUE" : "FALSE") : (v ? "1" : "0");
    }
  }

  // Empty text is NULL on both drivers: "x = ''" asks for a blank field, "SET x = ''"
  // blanks it.
  bool BlankComparison(std::size_t i, bool inSet) {
    const std::size_t p = Prev(i);
    if (p == std::string::npos || !IsComparison(m_t[p]) || !ColumnAt(Prev(p))) return false;
    const std::string op = m_t[p].text;
    if (op == "=" && inSet) {
      m_t[i] = {Tok::Word, "NULL"};
    } else if (op == "=") {
      m_t[p] = {Tok::Word, "IS"};
      m_t[i] = {Tok::Word, "NULL"};
    } else if (op == "<>" || op == "!=") {
      m_t[p] = {Tok::Word, "IS NOT"};
      m_t[i] = {Tok::Word, "NULL"};
    } else {
      return false;
    }
    return true;
  }

  // A text field compared with a parameter: a bound empty text is NULL, so "x = ?" and
  // "x <> ?" find what "x = ''" and "x <> ''" find (a blank field, every other field), and
  // any other text as "=" and "<>" would.
  bool ParameterComparison(std::size_t i) {
    const std::size_t p = Prev(i);
    if (p == std::string::npos || m_t[p].kind != Tok::Symbol) return false;
    const std::string op = m_t[p].text;
    const std::size_t c = Prev(p);
    const FieldDef* f = ColumnAt(c);
    if (!f || !IsTextType(f->type) || (op != "=" && op != "<>" && op != "!=")) return false;
    if (op == "=") {
      m_t[p] = {Tok::Word, "IS NOT DISTINCT FROM"};
      return true;
    }
    std::size_t start = c;  // a column named with its table: t.x
    if (const std::size_t dot = Prev(c); dot != std::string::npos && m_t[dot].text == "." && Prev(dot) != std::string::npos)
      start = Prev(dot);
    std::string column;
    for (std::size_t k = start; k <= c; ++k) column += Rendered(m_t[k]);
    m_before[start] += "(";
    m_t[p] = {Tok::Word, "IS DISTINCT FROM"};
    m_after[i] += " AND " + column + " IS NOT NULL)";
    return true;
  }

  // "x = 12,5" written with a German number: a comma right between the digits of a number
  // compared or computed with would be read as a list and change the statement.
  void RejectDecimalComma(std::size_t i) const {
    if (i + 2 >= m_t.size() || m_t[i + 1].kind != Tok::Symbol || m_t[i + 1].text != "," ||
        m_t[i + 2].kind != Tok::Number)
      return;
    const std::size_t p = Prev(i);
    if (p == std::string::npos) return;
    const Token& before = m_t[p];
    const bool operand = IsComparison(before) || Is(before, "BETWEEN") || Is(before, "AND") ||
                         (before.kind == Tok::Symbol && (before.text == "+" || before.text == "-" ||
                                                          before.text == "*" || before.text == "/"));
    if (!operand) return;
    throw DbError(DbErrorCode::SqlError, "SQL-Fehler: Dezimalkomma in \"" + m_t[i].text + "," + m_t[i + 2].text +
                                             "\": Zahlen im SQL-Text mit Dezimalpunkt schreiben");
  }

  void RewriteComparisons() {
    bool inSet = false;
    for (std::size_t i = 0; i < m_t.size(); ++i) {
      Token& t = m_t[i];
      if (Is(t, "SET")) inSet = true;
      if (Is(t, "WHERE")) inSet = false;
      if (t.kind == Tok::String && t.text.empty() && BlankComparison(i, inSet)) continue;
      if (t.kind == Tok::Symbol && t.text == "?" && !inSet && ParameterComparison(i)) continue;
      if (t.kind == Tok::Number) RejectDecimalComma(i);
      if (t.kind == Tok::Number && m_dialect == SqlDialect::Firebird) {
        std::size_t digits = 0;
        for (const char c : t.text) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
        if (digits > 18 && t.text.find_first_of("eE") == std::string::npos) t.text += "E0";
      }
      if (t.kind != Tok::String) {
        if (Is(t, "LIKE") && m_dialect == SqlDialect::Firebird) {
          std::size_t p = Prev(i);
          if (p != std::string::npos && Is(m_t[p], "NOT")) p = Prev(p);
          const FieldDef* f = ColumnAt(p);
          if (f && f->type == ftString) m_after[p] = " COLLATE PXW_INTL";
        }
        continue;
      }
      const std::size_t p = Prev(i), n = Next(i);
      if (p != std::string::npos && IsComparison(m_t[p])) {
        if (const FieldDef* f = ColumnAt(Prev(p))) Convert(i, *f);
      } else if (n != std::string::npos && IsComparison(m_t[n])) {
        if (const FieldDef* f = ColumnAt(Next(n))) Convert(i, *f);
      } else if (p != std::string::npos && Is(m_t[p], "BETWEEN")) {
        if (const FieldDef* f = ColumnAt(Prev(p))) Convert(i, *f);
        std::size_t q = Prev(p);
        if (q != std::string::npos && Is(m_t[q], "NOT")) q = Prev(q);
        if (const FieldDef* f = ColumnAt(q)) Convert(i, *f);
      } else if (p != std::string::npos && Is(m_t[p], "AND")) {
        // col [NOT] BETWEEN x AND 'literal'
        const std::size_t x = Prev(p), b = x == std::string::npos ? x : Prev(x);
        if (b != std::string::npos && Is(m_t[b], "BETWEEN")) {
          std::size_t q = Prev(b);
          if (q != std::string::npos && Is(m_t[q], "NOT")) q = Prev(q);
          if (const FieldDef* f = ColumnAt(q)) Convert(i, *f);
        }
      }
    }
  }

  void RewriteInsert() {
    std::size_t into = std::string::npos;
    for (std::size_t i = 0; i < m_t.size(); ++i)
      if (Is(m_t[i], "INSERT")) {
        into = Next(i);
        break;
      }
    if (into == std::string::npos || !Is(m_t[into], "INTO")) return;
    const std::size_t table = Next(into);
    if (table == std::string::npos || !IsTableToken(table)) return;
    const TableDef* def = nullptr;
    for (const auto& d : m_tables)
      if (d.name == m_t[table].text) def = &d;
    if (!def) return;
    std::vector<const FieldDef*> targets;
    std::size_t n = Next(table);
    if (n != std::string::npos && m_t[n].text == "(") {
      for (n = Next(n); n != std::string::npos && m_t[n].text != ")"; n = Next(n))
        if (m_t[n].text != ",") targets.push_back(ColumnAt(n));
      n = Next(n);
    } else if (n != std::string::npos && Is(m_t[n], "VALUES")) {
      std::string list = " (";
      for (std::size_t k = 0; k < def->fields.size(); ++k) {
        list += (k ? ", " : "") + sql::QuoteName(def->fields[k].name);
        targets.push_back(&def->fields[k]);
      }
      m_after[table] = list + ")";
    }
    if (n == std::string::npos || !Is(m_t[n], "VALUES")) return;
    n = Next(n);
    if (n == std::string::npos || m_t[n].text != "(") return;
    int depth = 0;
    std::size_t pos = 0, start = std::string::npos, count = 0;
    for (std::size_t k = n; k < m_t.size(); ++k) {
      const Token& t = m_t[k];
      if (t.kind == Tok::Space) continue;
      if (t.text == "(" && t.kind == Tok::Symbol) {
        if (++depth == 1) {
          start = std::string::npos;
          count = 0;
          continue;
        }
      }
      if (t.kind == Tok::Symbol && (t.text == ")" || t.text == ",") && depth == 1) {
        if (count == 1 && start != std::string::npos && pos < targets.size() && targets[pos]) Convert(start, *targets[pos]);
        ++pos;
        start = std::string::npos;
        count = 0;
        if (t.text == ")") break;
        continue;
      }
      if (t.kind == Tok::Symbol && t.text == ")") --depth;
      if (depth == 1) {
        if (start == std::string::npos) start = k;
        ++count;
      }
    }
  }

  static std::string Rendered(const Token& t) {
    switch (t.kind) {
      case Tok::Name: return sql::QuoteName(t.text);
      case Tok::String: return sql::Quote(t.text);
      default: return t.text;
    }
  }

  std::string Join() const {
    std::string out;
    for (std::size_t i = 0; i < m_t.size(); ++i) {
      if (const auto it = m_before.find(i); it != m_before.end()) out += it->second;
      out += Rendered(m_t[i]);
      if (const auto it = m_after.find(i); it != m_after.end()) out += it->second;
    }
    return out;
  }

  std::vector<Token> m_t;
  SqlDialect m_dialect;
  const TableLookup& m_lookup;
  bool m_afterIndex = false;
  std::vector<TableDef> m_tables;  // complete once FindTables has run: ColumnAt points into it
  std::vector<std::size_t> m_tableTokens;
  std::map<std::size_t, std::string> m_before;  // text written before a token
  std::map<std::size_t, std::string> m_after;   // text written after a token
};

}  // namespace

std::string TranslateSql(std::string_view sql, SqlDialect dialect, const TableLookup& lookup) {
  return Translator(Tokenize(sql), dialect, lookup).Run();
}

std::optional<std::string> TranslateWithParameters(std::vector<sqltok::Token> tokens, const std::vector<std::size_t>& at,
                                                   SqlDialect dialect, const TableLookup& lookup) {
  return Translator(std::move(tokens), dialect, lookup).RunWithParameters(at);
}

}  // namespace db
