/*
 * Turns the builder's lists into statement text and into the lines of a description file, and
 * reads those lines back. The functions keep no state and work only on the lines passed in.
 * BuildStatement derives its "from" part from the select list through UsedTables, so tables are
 * not passed to it. Writing and reading share kMarkers, whose order must match the order of the
 * parts in both.
 */
#include "design/SqlQueryModel.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"

namespace kv::design {

std::string SelectEntry(std::string_view function, std::string_view table, std::string_view field) {
  std::string entry = std::string(table) + "." + std::string(field);
  if (function.empty() || function == "Feld") return entry;
  return std::string(function) + "(" + entry + ")";
}

Lines UsedTables(const Lines& selectList) {
  Lines tables;
  for (const std::string& entry : selectList) {
    std::string_view rest = entry;
    // "AVG(KUNDEN.UMSATZ)" becomes "KUNDEN.UMSATZ)" here and "KUNDEN" below. Cutting at the last
    // dot keeps a table name that has a dot itself: "KUNDEN.DB.NAME" gives "KUNDEN.DB". An entry
    // without a dot stays whole.
    if (const std::size_t open = rest.find('('); open != std::string_view::npos) rest.remove_prefix(open + 1);
    if (const std::size_t dot = rest.rfind('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
    tables.emplace_back(rest);
  }
  // std::unique drops only equal neighbours, so the sort has to come first.
  std::sort(tables.begin(), tables.end());
  tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
  return tables;
}

namespace {

// A keyword line, then each item indented with a comma, the last without.
void AppendListPart(Lines& out, const char* keyword, const Lines& items) {
  // Besides leaving out the part, this protects the keyword: with no items the pop_back below
  // would cut off its last letter.
  if (items.empty()) return;
  out.emplace_back(keyword);
  for (const std::string& item : items) out.push_back("   " + item + ",");
  out.back().pop_back();
}

constexpr const char* kMarkers[] = {"[Fields]", "[used Tables]", "[Restrictions]", "[SQL]"};

}  // namespace

Lines BuildStatement(const Lines& selectList, const Lines& conditions) {
  Lines out;
  AppendListPart(out, "Select", selectList);
  AppendListPart(out, "from", UsedTables(selectList));
  if (!conditions.empty()) {
    out.emplace_back("where");
    for (std::size_t i = 0; i < conditions.size(); ++i) out.push_back((i == 0 ? "   " : "   and ") + conditions[i]);
  }
  return out;
}

Lines WriteDescription(const SqlQueryDescription& d) {
  // The alias takes a line even when it is empty, so "[Fields]" is always the second line, where
  // ReadDescription expects it.
  Lines out{d.alias};
  const Lines* parts[] = {&d.fields, &d.usedTables, &d.restrictions, &d.sql};
  for (std::size_t i = 0; i < 4; ++i) {
    out.emplace_back(kMarkers[i]);
    out.insert(out.end(), parts[i]->begin(), parts[i]->end());
  }
  return out;
}

SqlQueryDescription ReadDescription(const Lines& lines) {
  // Where each part's marker stands, found before anything is taken.
  std::size_t at[4] = {};
  // Index 0 is the alias and index 1 the unread line. Each search starts behind the marker found
  // before, so the markers must come in this order; std::min keeps the start inside a file of
  // fewer than two lines.
  std::size_t from = 2;
  for (std::size_t m = 1; m < 4; ++m) {
    const auto found = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(), kMarkers[m]);
    if (found == lines.end())
      throw RuntimeError(std::string("Die Datei ist keine SQL-Abfragedatei: die Markierung \"") + kMarkers[m] + "\" fehlt");
    at[m] = static_cast<std::size_t>(found - lines.begin());
    from = at[m] + 1;
  }
  SqlQueryDescription d;
  if (!lines.empty()) d.alias = lines[0];
  at[0] = 1;  // line 2 is not read
  Lines* parts[] = {&d.fields, &d.usedTables, &d.restrictions, &d.sql};
  // Each part runs from behind its marker to the next one, the last to the end. With markers at 1,
  // 3, 5 and 6 in eight lines, the fields are line index 2, the tables 4, the restrictions empty
  // and the SQL 7.
  for (std::size_t m = 0; m < 4; ++m) {
    const std::size_t begin = at[m] + 1;
    const std::size_t end = m + 1 < 4 ? at[m + 1] : lines.size();
    parts[m]->assign(lines.begin() + static_cast<std::ptrdiff_t>(begin), lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return d;
}

std::string FirstStatementWord(const Lines& sql) {
  for (const std::string& line : sql) {
    const std::size_t start = line.find_first_not_of(" \t");
    // Blank lines before the statement are skipped; the first line with text decides.
    if (start == std::string::npos) continue;
    const std::size_t end = line.find_first_of(" \t(", start);
    return base::AnsiUpperCase(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  return {};
}

}  // namespace kv::design
