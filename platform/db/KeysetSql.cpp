// The keyset conditions of KeysetSql.h.
#include "db/KeysetSql.h"

#include <algorithm>
#include <functional>

namespace db::keyset {
namespace {

// NULL ranks below every value, so ascending order meets it first and descending order last. No
// SQL comparison with a value is true of NULL, so a side that holds the blanks names them in a
// second alternative. It comes after the values, as a walk in that direction meets them;
// KeysetTable runs the two as separate queries and relies on this order.
std::vector<Alternative> NullableAlternatives(const OrderCol& c, Rel rel, bool null) {
  const std::string& e = c.expr;
  if (rel == Rel::Equal) return {null ? Alternative{e + " IS NULL", false} : Alternative{e + " = ?", true}};
  if (c.desc) {
    switch (rel) {
      case Rel::After:
        if (null) return {};
        return {{e + " < ?", true}, {e + " IS NULL", false}};
      case Rel::AtOrAfter:
        if (null) return {{e + " IS NULL", false}};
        return {{e + " <= ?", true}, {e + " IS NULL", false}};
      case Rel::Before: return {null ? Alternative{e + " IS NOT NULL", false} : Alternative{e + " > ?", true}};
      case Rel::BeforeOrAt: return {null ? Alternative{"", false} : Alternative{e + " >= ?", true}};
      case Rel::Equal: break;
    }
    return {};
  }
  switch (rel) {
    case Rel::After: return {null ? Alternative{e + " IS NOT NULL", false} : Alternative{e + " > ?", true}};
    case Rel::AtOrAfter: return {null ? Alternative{"", false} : Alternative{e + " >= ?", true}};
    case Rel::Before:
      if (null) return {};
      return {{e + " < ?", true}, {e + " IS NULL", false}};
    case Rel::BeforeOrAt:
      if (null) return {{e + " IS NULL", false}};
      return {{e + " <= ?", true}, {e + " IS NULL", false}};
    case Rel::Equal: break;
  }
  return {};
}

}  // namespace

std::vector<Alternative> Alternatives(const OrderCol& c, Rel rel, bool null) {
  auto alts = NullableAlternatives(c, rel, null);
  // Equality with NULL loses its only alternative here and so becomes false; IS NOT NULL does not
  // end in " IS NULL" and stays.
  if (!c.nullable) std::erase_if(alts, [](const Alternative& a) { return a.cond.ends_with(" IS NULL"); });
  return alts;
}

void AddRelation(Sql& sql, const OrderCol& c, Rel rel, const Value& v) {
  const auto alts = Alternatives(c, rel, v.IsNull());
  if (alts.empty()) return sql.And("1 = 0");
  std::string cond;
  bool bound = false;
  for (const auto& a : alts) {
    if (a.cond.empty()) return;
    cond += cond.empty() ? a.cond : " OR " + a.cond;
    if (a.binds) bound = true;
  }
  // The brackets hold the OR together once more conditions are joined with AND. At most one
  // alternative binds, so one value is enough.
  sql.And(alts.size() > 1 ? "(" + cond + ")" : cond, bound ? &v : nullptr, c.type);
}

// With two ascending columns that are not nullable, (a, b) at or after (1, 2) becomes a >= ? AND
// ((a > ?) OR (a = ? AND b >= ?)), binding 1, 1, 1, 2.
void AddBound(Sql& sql, std::span<const OrderCol> cols, const std::vector<Value>& values, Rel rel) {
  const std::size_t n = std::min(values.size(), cols.size());
  if (n == 0) return;
  AddRelation(sql, cols[0], rel, values[0]);
  if (n == 1) return;
  // Columns before the last compare strictly, since the columns after them decide a tie.
  const Rel strict = rel == Rel::AtOrAfter ? Rel::After : Rel::Before;
  std::function<Sql(std::size_t)> expand = [&](std::size_t i) {
    Sql part;
    if (i == n - 1) {
      AddRelation(part, cols[i], rel, values[i]);
      return part;
    }
    Sql first;
    AddRelation(first, cols[i], strict, values[i]);
    Sql second;
    AddRelation(second, cols[i], Rel::Equal, values[i]);
    Sql rest = expand(i + 1);
    // And gets no value here, so the binds of rest are added by hand, in the order of their
    // question marks.
    second.And(rest.text.empty() ? "1 = 1" : rest.text);
    second.binds.insert(second.binds.end(), rest.binds.begin(), rest.binds.end());
    part.text = "((" + (first.text.empty() ? std::string("1 = 1") : first.text) + ") OR (" + second.text + "))";
    part.binds = first.binds;
    part.binds.insert(part.binds.end(), second.binds.begin(), second.binds.end());
    return part;
  };
  sql.Append(expand(0));
}

}  // namespace db::keyset
