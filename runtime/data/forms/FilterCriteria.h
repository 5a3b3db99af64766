// What a filter dialog holds: per field either a value (matched exactly, at the start or
// anywhere, with or without case) or a range (a start, an end or both), compiled into the
// engine's filter with every value a bound value. Not the window: FilterDialog.h.
#pragma once

#include "db/FilterSql.h"
#include "db/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace kv {

enum class FilterMatch { Exact, Start, Anywhere };

struct FieldCriterion {
  std::string field;
  bool byRange = false;
  std::string value;  // by value
  FilterMatch match = FilterMatch::Start;
  bool caseSensitive = false;
  std::string low, high;  // by range, empty: open
  // Nothing entered for the way it searches now.
  bool Empty() const { return byRange ? low.empty() && high.empty() : value.empty(); }
};

struct SummaryLine {
  std::string field, value, searchType;
};

class FilterCriteria {
public:
  // The field's criterion, made with the defaults at its first use (names without case).
  FieldCriterion& Of(const std::string& field);
  const FieldCriterion* Find(const std::string& field) const;
  // "Neue Suche": every criterion goes.
  void Clear() { m_criteria.clear(); }
  // The criteria with something entered, in the order their fields were first used.
  std::vector<const FieldCriterion*> Entered() const;
  bool Any() const { return !Entered().empty(); }

  // All entered criteria together, over def's fields; none when nothing is entered. A value
  // is read as the field reads text ("01.02.2003" for a date); one it cannot take, or a
  // field def lacks, raises kv::RuntimeError naming the field.
  std::optional<db::FilterNode> Compile(const db::TableDef& def) const;
  // Field, value and search type of each entered criterion.
  std::vector<SummaryLine> Summary() const;

private:
  std::vector<FieldCriterion> m_criteria;
};

}  // namespace kv
