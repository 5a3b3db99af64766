/*
 * Prepares the description table for a run of the update, starts the program and reads back what
 * it left. Descriptions go from WalkDescriptions or a test's own text through AddRow into the
 * table Database, which CreateMetafile has to make first. Update then runs the program in the
 * directory that holds TOV.INI, so rows and settings must be written before it. Afterwards
 * Messages picks the program's messages out of its output, and CountRows counts what is left in a
 * table.
 */
#include "UpdateFixture.h"

#include <sstream>

#include "db/Session.h"
#include "db/TableCursor.h"

namespace updatetest {

// PARTNER_DATEI with three keys, for example, gets five lines: PA_D_SCHLUESSEL Integer,
// PA_DATEI_K2 and PA_DATEI_K3 as varchar(10), then PA_DATEI_NAME and PA_DATEI_TEXT.
std::vector<Described> WalkDescriptions() {
  struct Entry {
    const char* dataFile;
    const char* table;
    int keys;
    const char* firstKey;
  };
  static const Entry kEntries[] = {
      {"ROVAZAD_DATEI", "FA_DATEI", 3, "FA_D_NUMMER"},       {"ROVAZADPOS_DATEI", "FA_POS", 3, "FA_D_POSSCHLUESSEL"},
      {"BESTELL_DATEI", "BE_DATEI", 2, "BE_D_NUMMER"},       {"BESTELLPOS_DATEI", "BE_POS", 3, "BE_D_POSSCHLUESSEL"},
      {"LIEFERANTEN_DATEI", "LI_DATEI", 2, "LI_D_NUMMER"},   {"KUNDEN_DATEI", "KU_DATEI", 2, "KU_D_NUMMER"},
      {"SERIEN_DATEI", "SE_DATEI", 2, "SE_D_NUMMER"},        {"PROTAB_DATEI", "PROTAB", 2, "PROTAB_NUMMER"},
      {"LAGER_DATEI", "LA_DATEI", 1, "LA_D_NUMMER"},         {"ARTIKEL_DATEI", "AK_DATEI", 3, "AK_D_NUMMER"},
      {"ANFRAGE_DATEI", "AN_DATEI", 1, "AN_D_NUMMER"},       {"ANFRAGEPOS_DATEI", "AN_POS", 3, "AN_D_POSSCHLUESSEL"},
      {"KONZEPT_DATEI", "KO_DATEI", 5, "KO_D_ARTIKELINDEX"}, {"RABATT_DATEI", "RB_DATEI", 1, "RB_D_NUMMER"},
      {"FIBU_DATEI", "FI_DATEI", 1, "FI_D_NUMMER"},          {"EINGANG_DATEI", "ER_DATEI", 1, "ER_D_NUMMER"},
      {"GUTSCHRIFT_DATEI", "GU_DATEI", 2, "GU_D_NUMMER"},    {"PARTNER_DATEI", "PA_DATEI", 3, "PA_D_SCHLUESSEL"},
      {"KASSEN_DATEI", "KA_DATEI", 2, "KA_D_NUMMER"},        {"PLZ_DATEI", "plz", 2, "PLZ_PLZ"},
      {"STATISTIK_DATEI", "PR_STATI.db", 3, "PR_STATI_NR"},  {"DRUCKFELD_DATEI", "PR_Feld.db", 2, "PR_FELD_NR"},
      {"NOTIZ_DATEI", "NZ_Datei", 1, "NZ_D_NUMMER"},         {"CALLERID_DATEI", "CI_Datei", 3, "CI_D_NUMMER"},
  };
  std::vector<Described> all;
  for (const Entry& e : kEntries) {
    Described d{e.dataFile, e.table, e.keys, {}};
    // The extension has to go before the name becomes part of a column name, as a dot is not
    // allowed there: PR_STATI.db gives PR_STATI_K2.
    const std::string t = kvlib::structure::Upper(kvlib::structure::TableWithoutExtension(e.table));
    d.lines.push_back(std::string(e.firstKey) + " Integer");
    // Starts at 2 because the first key is already in the list. The keys must stand before the
    // other fields, since KeyNames takes the leading lines.
    for (int k = 2; k <= e.keys; ++k) d.lines.push_back(t + "_K" + std::to_string(k) + " varchar(10)");
    // Few columns: the server commits every definition on its own.
    for (const char* rest : {"_NAME varchar(30)", "_TEXT Blob(10,1)"}) d.lines.push_back(t + rest);
    all.push_back(std::move(d));
  }
  return all;
}

void UpdateFixture::CreateMetafile() {
  db::TableDef def;
  def.name = "Database";
  def.fields = {{"DB_D_DATEINAME", db::ftString, 25},
                {"DB_D_KEYANZAHL", db::ftInteger},
                {"DB_D_DATEISTRUKTUR", db::ftMemo},
                {"DB_D_STRUKTUR_PDX", db::ftMemo},
                {"DB_D_STRUKTUR_SQL", db::ftMemo}};
  // Both indexes cover the same field: the primary one keeps names unique, the named one finds
  // them in any case.
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"DB_D_DATEINAME"};
  db::IndexDef byName;
  byName.name = "DB_D_Dateiname";
  byName.fields = {"DB_D_DATEINAME"};
  byName.caseInsensitive = true;
  def.indexes = {primary, byName};
  Db().CreateTable(def);
}

// The two descriptions are separate so that a test can give each database kind its own.
// DB_D_DATEISTRUKTUR is not set here.
void UpdateFixture::AddRow(const std::string& name, int keyCount, const std::string& pdx, const std::string& sql) {
  db::TableCursor table(*session, "TESTDB", "Database");
  table.Open();
  table.Insert();
  table.SetFieldByName("DB_D_DATEINAME", db::Value::Text(name));
  table.SetFieldByName("DB_D_KEYANZAHL", db::Value::Int(keyCount));
  table.SetFieldByName("DB_D_STRUKTUR_PDX", db::Value::Text(pdx));
  table.SetFieldByName("DB_D_STRUKTUR_SQL", db::Value::Text(sql));
  table.Post();
}

void UpdateFixture::AddRow(const Described& d) {
  std::string text;
  // Every line is closed with CR LF, the last one too, and TextLines makes no extra line of that.
  for (const std::string& line : d.lines) text += line + "\r\n";
  AddRow(d.dataFile, d.keyCount, text, text);
}

kvtest::ProgramRun UpdateFixture::Update() {
  Db().Close();
  kvtest::RunOptions options;
  options.environment = {{"KV_ENGINE_CONFIG", configFile}};
  // Without a server password no login is passed on. With one, the user comes from the alias
  // TESTDB, which must therefore exist in the configuration.
  if (!ServerPassword().empty()) {
    options.environment.emplace_back("ISC_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
    options.environment.emplace_back("ISC_PASSWORD", ServerPassword());
  }
  options.workingDir = workDir;
  return kvtest::RunProgram(KV_TOVUPDDB, "", options);
}

// Counts by walking a cursor opened for this call, so it sees the table as the update left it; an
// empty table is at Eof straight after First and gives 0.
int UpdateFixture::CountRows(const std::string& table) {
  db::TableCursor cursor(*session, "TESTDB", kvlib::structure::TableWithoutExtension(table));
  cursor.Open();
  int rows = 0;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) ++rows;
  return rows;
}

std::vector<std::string> Messages(const std::string& transcript) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  std::string line;
  // rfind with position 0 can match only at the start of the line, so "message " further along in
  // a line does not count.
  while (std::getline(in, line))
    if (line.rfind("message ", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace updatetest
