// What the SQL query builder computes, apart from its window: entries of the select list,
// the tables they use, the statement "Erstellen" writes, and the query description file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::design {

using Lines = std::vector<std::string>;

// The first function ("Feld") wraps nothing: "TAB.FELD"; another: "AVG(TAB.FELD)".
std::string SelectEntry(std::string_view function, std::string_view table, std::string_view field);
// Each entry without everything up to its first "(" and from its last "." on; sorted, once.
Lines UsedTables(const Lines& selectList);
// "Select" with the entries, "from" with the used tables, "where" with the conditions
// ("and " from the second on); each part only when it has lines.
Lines BuildStatement(const Lines& selectList, const Lines& conditions);

struct SqlQueryDescription {
  std::string alias;
  Lines fields, usedTables, restrictions, sql;
};
// The alias, "[Fields]", the entries, "[used Tables]", the tables, "[Restrictions]", the
// conditions, "[SQL]", the statement.
Lines WriteDescription(const SqlQueryDescription& description);
// Line 2 is skipped unread; the markers compare with exact case. A file without one of
// them raises "Die Datei ist keine SQL-Abfragedatei: die Markierung \"<marker>\" fehlt"
// before anything is taken.
SqlQueryDescription ReadDescription(const Lines& lines);

// The first word of a statement in upper case ("" for none): "Ausführen" asks before
// running anything but a SELECT.
std::string FirstStatementWord(const Lines& sql);

}  // namespace kv::design
