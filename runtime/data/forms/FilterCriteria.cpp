// A filter dialog's criteria and their engine filter (FilterCriteria.h).
#include "data/forms/FilterCriteria.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/MemDataSet.h"
#include "vcl/GridTexts.h"

#include <exception>

namespace kv {

namespace {

// A caption without its accelerator mark.
std::string PlainLabel(const std::string& label) {
  // An ampersand goes unless another one or the end of the text follows. "&Exact" gives "Exact",
  // and "A && B" gives "A & B": the first of the pair is kept, the second dropped.
  std::string out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&') continue;
    out += label[i];
  }
  return out;
}

// Puts the field's name in front of the reader's message, as a dialog with several criteria would
// otherwise not show which one failed.
db::Value CriterionValue(const db::FieldDef& field, const std::string& text) {
  try {
    return ValueFromText(field, text);
  } catch (const std::exception& e) {
    throw RuntimeError("Feld " + field.name + ": " + e.what());
  }
}

}  // namespace

// The reference points into the vector, so the next new field or Clear can make it invalid. Fetch
// it anew instead of keeping it.
FieldCriterion& FilterCriteria::Of(const std::string& field) {
  for (FieldCriterion& c : m_criteria)
    if (base::AnsiSameText(c.field, field)) return c;
  m_criteria.push_back(FieldCriterion{});
  m_criteria.back().field = field;
  return m_criteria.back();
}

const FieldCriterion* FilterCriteria::Find(const std::string& field) const {
  for (const FieldCriterion& c : m_criteria)
    if (base::AnsiSameText(c.field, field)) return &c;
  return nullptr;
}

// These pointers have the same short life as the reference from Of.
std::vector<const FieldCriterion*> FilterCriteria::Entered() const {
  std::vector<const FieldCriterion*> out;
  for (const FieldCriterion& c : m_criteria)
    if (!c.Empty()) out.push_back(&c);
  return out;
}

std::optional<db::FilterNode> FilterCriteria::Compile(const db::TableDef& def) const {
  std::optional<db::FilterNode> all;
  // Entered leaves out empty criteria, so each one here has a value or at least one bound, and
  // node is set by the end of the loop body.
  for (const FieldCriterion* c : Entered()) {
    const int no = def.FieldIndex(c->field);
    if (no < 0) throw RuntimeError("Feld " + base::AnsiUpperCase(c->field) + " nicht gefunden");
    const db::FieldDef& field = def.fields[static_cast<std::size_t>(no)];
    const bool ci = !c->caseSensitive;
    std::optional<db::FilterNode> node;
    if (!c->byRange) {
      // In the order of FilterMatch, whose value is the index: Start is 1 and gives "begins". A
      // change to the enum has to be repeated here and in the labels of Summary.
      static constexpr const char* kOps[] = {"=", "begins", "contains"};
      node = db::FilterCompare(no, kOps[static_cast<int>(c->match)], CriterionValue(field, c->value), ci);
    } else {
      if (!c->low.empty()) node = db::FilterCompare(no, ">=", CriterionValue(field, c->low), ci);
      // With no lower bound node is still empty, and the upper bound stands alone. Low 10 and high
      // 20 give >= 10 and <= 20, both ends included.
      if (!c->high.empty()) node = db::FilterBoth(node, db::FilterCompare(no, "<=", CriterionValue(field, c->high), ci));
    }
    all = db::FilterBoth(std::move(all), std::move(node));
  }
  return all;
}

std::vector<SummaryLine> FilterCriteria::Summary() const {
  const vcl::GridTexts& t = vcl::GridIntl();
  std::vector<SummaryLine> lines;
  for (const FieldCriterion* c : Entered()) {
    SummaryLine line;
    line.field = c->field;
    if (c->byRange) {
      // The texts as typed, not as read by the field. An open end stays blank: low 10 without an
      // upper bound gives "10 - ".
      line.value = c->low + " - " + c->high;
      line.searchType = PlainLabel(t.ByRangeLabel);
    } else {
      line.value = c->value;
      const std::string* labels[] = {&t.MatchExactLabel, &t.MatchStartLabel, &t.MatchAnyLabel};
      line.searchType = PlainLabel(*labels[static_cast<int>(c->match)]);
    }
    if (c->caseSensitive) line.searchType += ", " + PlainLabel(t.CaseSensitiveLabel);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kv
