// The reader of a live query's statement: tokens, the select list, the one table.
#include "db/LiveSelect.h"

#include "db/Collation.h"
#include "db/SqlQuote.h"
#include "db/SqlTokens.h"

namespace db {
namespace {

using sqltok::Tok;
using sqltok::Token;

bool IsSelectWord(const Token& t, std::string_view word) { return t.kind == Tok::Word && SameText(t.text, word); }
bool IsSym(const Token& t, std::string_view s) { return t.kind == Tok::Symbol && t.text == s; }
bool IsIdent(const Token& t) { return t.kind == Tok::Word || t.kind == Tok::Name; }

std::string TextOf(const Token& t) {
  switch (t.kind) {
    case Tok::Name: return sql::QuoteName(t.text);
    case Tok::String: return sql::Quote(t.text);
    default: return t.text;
  }
}

bool IsAggregate(const Token& t) {
  for (const char* w : {"COUNT", "SUM", "AVG", "MIN", "MAX", "LIST"})
    if (IsSelectWord(t, w)) return true;
  return false;
}

// Words after which a table's alias cannot stand and the one-table statement goes on.
bool EndsFrom(const Token& t) {
  for (const char* w : {"WHERE", "ORDER", "PLAN", "ROWS", "FOR", "WITH"})
    if (IsSelectWord(t, w)) return true;
  return false;
}

bool RefusesLive(const Token& t) {
  for (const char* w : {"DISTINCT", "GROUP", "HAVING", "UNION", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
                        "CROSS", "NATURAL", "INTERSECT", "EXCEPT"})
    if (IsSelectWord(t, w)) return true;
  return false;
}

}  // namespace

std::optional<LiveSelect> PlanLiveSelect(std::string_view sql, std::string_view rowIdColumn, const TableLookup& lookup) {
  std::vector<Token> all = sqltok::Tokenize(sql);
  std::vector<std::size_t> at;  // the tokens that are not blanks, by their place in `all`
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].kind != Tok::Space) at.push_back(i);
  auto tok = [&](std::size_t k) -> const Token& { return all[at[k]]; };
  if (at.empty() || !IsSelectWord(tok(0), "SELECT")) return std::nullopt;

  // The select list, split at its commas outside parentheses, up to FROM.
  std::vector<std::vector<std::size_t>> items(1);
  std::size_t from = 0;
  int depth = 0;
  for (std::size_t k = 1; k < at.size() && !from; ++k) {
    const Token& t = tok(k);
    if (IsSym(t, "(")) ++depth;
    if (IsSym(t, ")")) --depth;
    if (depth == 0 && IsSelectWord(t, "FROM")) {
      from = k;
    } else if (depth == 0 && IsSym(t, ",")) {
      items.emplace_back();
    } else {
      if (depth == 0 && RefusesLive(t)) return std::nullopt;
      if (IsAggregate(t) && k + 1 < at.size() && IsSym(tok(k + 1), "(")) return std::nullopt;
      items.back().push_back(k);
    }
  }
  if (!from || from + 1 >= at.size()) return std::nullopt;

  // FROM one table [[AS] alias] (a comma after it names a second one), then nothing that
  // joins, groups or combines.
  std::size_t k = from + 1;
  if (!IsIdent(tok(k))) return std::nullopt;
  const std::optional<TableDef> def = lookup(tok(k).text);
  if (!def) return std::nullopt;
  std::string qualifier = TextOf(tok(k));
  ++k;
  if (k < at.size() && IsSelectWord(tok(k), "AS")) ++k;
  if (k < at.size() && IsIdent(tok(k)) && !EndsFrom(tok(k)) && !RefusesLive(tok(k))) qualifier = TextOf(tok(k++));
  if (k < at.size() && !EndsFrom(tok(k))) return std::nullopt;
  depth = 0;
  for (std::size_t r = k; r < at.size(); ++r) {
    if (IsSym(tok(r), "(")) ++depth;
    if (IsSym(tok(r), ")")) --depth;
    // "x IS [NOT] DISTINCT FROM y" compares; it selects no distinct rows.
    const bool compares = IsSelectWord(tok(r), "DISTINCT") && (IsSelectWord(tok(r - 1), "IS") || IsSelectWord(tok(r - 1), "NOT"));
    if (depth == 0 && RefusesLive(tok(r)) && !compares) return std::nullopt;
  }

  LiveSelect plan;
  plan.table = def->name;
  int stars = 0;
  for (const auto& item : items) {
    if (item.empty()) return std::nullopt;
    LiveSelect::Item out;
    const std::size_t n = item.size();
    const bool bareStar = n == 1 && IsSym(tok(item[0]), "*");
    if (bareStar || (n == 3 && IsIdent(tok(item[0])) && IsSym(tok(item[1]), ".") && IsSym(tok(item[2]), "*"))) {
      out.star = true;
      ++stars;
      // A server wants "T.*" beside any other column.
      if (bareStar) all[at[item[0]]].text = qualifier + ".*";
    } else {
      // [T.]column [[AS] alias]
      std::size_t c = 0;
      if (n >= 3 && IsIdent(tok(item[0])) && IsSym(tok(item[1]), ".")) c = 2;
      const std::size_t rest = n - c - 1;
      const bool aliased = rest == 0 || (rest == 1 && IsIdent(tok(item[c + 1]))) ||
                           (rest == 2 && IsSelectWord(tok(item[c + 1]), "AS") && IsIdent(tok(item[c + 2])));
      if (c < n && IsIdent(tok(item[c])) && aliased) {
        const int no = def->FieldIndex(tok(item[c]).text);
        if (no >= 0) out.field = def->fields[static_cast<std::size_t>(no)].name;
      }
    }
    plan.items.push_back(std::move(out));
  }
  if (stars > 1) return std::nullopt;

  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i == at[from]) plan.sql += ", " + qualifier + "." + std::string(rowIdColumn) + " ";
    plan.sql += TextOf(all[i]);
  }
  return plan;
}

}  // namespace db
