// The installation step (Install.h).
#include "install/Install.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "db/Database.h"
#include "db/SqlQuote.h"

namespace kv::install {
namespace {

constexpr std::string_view kMetafileTable = "DATABASE_DATEI";
// The alias name as the description file writes it, compared with entry.alias; the alias actually
// opened is aliases.local, which may be named differently.
constexpr std::string_view kLocalAlias = "TOVLOKAL";
// Tables of the walk that the main menu's start check would otherwise make.
constexpr std::string_view kLocalTables[] = {"STATISTIK_DATEI", "DRUCKFELD_DATEI"};

// Runs of blanks count as one separator and trailing blanks add no word. Only the blank separates;
// a tab stays part of its word.
std::vector<std::string> WordsOf(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// At most three digits and no sign, so the later std::stoi can neither throw nor overflow: "999"
// passes, "1000" and "-1" do not.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() < 4 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Without a dot, find returns npos and substr keeps the whole name; "PR_STATI.db" becomes
// "PR_STATI".
std::string BareName(const std::string& table) { return table.substr(0, table.find('.')); }

}  // namespace

// An entry is a head line followed by its field lines, and an empty line ends it. Field lines are
// stored unchecked; TableDefOf judges them later.
std::vector<TableEntry> ReadTableEntries(std::string_view text) {
  std::vector<TableEntry> entries;
  bool open = false;
  int number = 0;
  std::size_t at = 0;
  // The equal case gives a last pass over an empty line when the text ends in a line feed; it is
  // harmless, and at then moves past the size and ends the loop.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line(text.substr(at, end - at));
    at = end + 1;
    // Counted before any line is skipped, so the number in an error matches the line in the file,
    // empty lines and # lines included.
    ++number;
    // Must come before the empty test, or an empty line with a CR LF end would not close its
    // entry.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      open = false;
      continue;
    }
    // Skipped inside an entry too, without closing it.
    if (line.front() == '#') continue;
    if (open) {
      entries.back().lines.push_back(line);
      continue;
    }
    const std::vector<std::string> words = WordsOf(line);
    // The count is tested first, which keeps the accesses to words[0] and words[2] within range.
    if (words.size() != 5 || (words[0] != "Zeile" && words[0] != "Tabelle") || !IsNumber(words[2]))
      throw InstallError("Tabellenbeschreibung Zeile " + std::to_string(number) +
                         ": \"Zeile|Tabelle <Datendatei> <Schlüssel> <Tabelle> <Alias>\" erwartet");
    entries.push_back({words[0] == "Zeile", words[1], std::stoi(words[2]), words[3], words[4], {}});
    open = true;
  }
  return entries;
}

db::TableDef TableDefOf(const TableEntry& entry) {
  db::TableDef def;
  def.name = BareName(entry.table);
  for (const std::string& line : entry.lines) {
    // Only the first blank splits name and type, so the type may itself contain blanks. A line
    // that starts with a blank has no name and is refused.
    const std::size_t blank = line.find(' ');
    db::FieldDef field;
    if (blank == std::string::npos || blank == 0 || !db::ParseColumnType(line.substr(blank + 1), field))
      throw InstallError("Tabelle " + def.name + ": Feldbeschreibung \"" + line + "\" ist ungültig");
    field.name = base::AnsiUpperCase(line.substr(0, blank));
    def.fields.push_back(field);
  }
  if (def.fields.empty()) throw InstallError("Tabelle " + def.name + " hat keine Felder");
  // The bounds hold only because an empty field list was refused above. With three fields, a
  // keyCount of 0 gives 1 and a keyCount of 5 gives 3.
  const std::size_t keys = std::clamp<std::size_t>(static_cast<std::size_t>(entry.keyCount), 1, def.fields.size());
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  for (std::size_t i = 0; i < keys; ++i) primary.fields.push_back(def.fields[i].name);
  def.indexes.push_back(primary);
  // Uses the count without the lower bound of 1: a keyCount of 0 still gets a primary key on the
  // first field, but no index of its own.
  for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(entry.keyCount), def.fields.size()); ++i) {
    db::IndexDef index;
    index.name = def.fields[i].name;
    index.fields = {def.fields[i].name};
    def.indexes.push_back(index);
  }
  return def;
}

std::vector<std::string> Install(db::Session& session, const std::vector<TableEntry>& entries, const Aliases& aliases) {
  struct Step {
    std::string alias;
    db::TableDef def;
  };
  std::vector<Step> steps;
  const TableEntry* metafile = nullptr;
  for (const TableEntry& entry : entries) {
    const bool local = std::find(std::begin(kLocalTables), std::end(kLocalTables), entry.dataFile) != std::end(kLocalTables);
    if (entry.dataFile == kMetafileTable) metafile = &entry;
    // Rows are normally only described, not created; the two local tables are the exception.
    if (entry.row && !local) continue;
    // The metafile test comes first, so Database.db goes to its own alias whatever alias its entry
    // names.
    const std::string alias = entry.dataFile == kMetafileTable ? aliases.metafile
                              : entry.alias == kLocalAlias    ? aliases.local
                                                              : aliases.shared;
    steps.push_back({alias, TableDefOf(entry)});
  }
  if (metafile == nullptr) throw InstallError("Die Beschreibung von Database.db fehlt");
  // Covers the rows that got no step above. The result is dropped; only the exception matters, and
  // it must come before the first OpenDatabase.
  for (const TableEntry& entry : entries) (void)TableDefOf(entry);

  std::vector<std::string> created;
  for (const Step& step : steps) {
    db::Database& database = session.OpenDatabase(step.alias);
    // The existing table is not compared with its description, and it is missing from the returned
    // list.
    if (database.TableExists(step.def.name)) continue;
    database.CreateTable(step.def);
    created.push_back(step.alias + ":" + step.def.name);
  }
  // The delivered descriptions replace the rows of an earlier installation.
  db::Database& database = session.OpenDatabase(aliases.metafile);
  const std::string table = db::sql::QuoteName(BareName(metafile->table));
  // Deleting and inserting share one transaction, so a failure brings back the earlier rows.
  // Tables created above lie outside it; a repeated run finds them and passes over them.
  database.StartTransaction(db::Isolation::ReadCommitted);
  try {
    database.ExecSql("DELETE FROM " + table);
    for (const TableEntry& entry : entries) {
      if (!entry.row) continue;
      std::string description;
      // Both structure columns get this same text; the update reads one or the other depending on
      // the database kind, and splits it into lines again.
      for (const std::string& line : entry.lines) description += line + "\r\n";
      database.ExecSql("INSERT INTO " + table +
                           " (DB_D_DATEINAME, DB_D_KEYANZAHL, DB_D_STRUKTUR_PDX, DB_D_STRUKTUR_SQL) VALUES (?, ?, ?, ?)",
                       {db::Value::Text(entry.dataFile), db::Value::Int(entry.keyCount), db::Value::Text(description),
                        db::Value::Text(description)});
    }
    database.Commit();
  } catch (...) {
    database.Rollback();
    throw;
  }
  return created;
}

}  // namespace kv::install
