// A table the alias does not have, made anew from its description: the table with its
// primary key, then one index per key field. Also the developer's test procedures, which
// nothing calls.
#include <string>
#include <vector>

#include "UpdateProgram.h"
#include "library/structure/Structure.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace tovupd;
using namespace kvlib::structure;

namespace tovupd {

// Builds tables by filling a line list with SQL and running it through one shared query. The entry
// procedure picks a branch by database kind, the branch names the description field to read, and
// CreateTable sends the table statement followed by the index statements. Each run overwrites
// V_SQLMemo and sets SQL_Query's alias again, so nothing may rely on their content from an earlier
// run. The description record and v_datendatei must be in place beforehand.
void ExecuteStatement(const std::vector<std::string>& lines) {
  FillList(V_SQLMemo, lines);
  SQL_Query.SetBoolProperty("active", false);
  SQL_Query.SetProperty("databasename", v_alias_s_name);
  V_SQLMemo.Order("SchreibeIn SQL von SQL_Query");
  System.SetProperty("cursor", "crWarteSQL");
  SQL_Query.Order("ExecSql");
  System.SetProperty("cursor", "crStandard");
}

}  // namespace tovupd

namespace {

// Both kinds get the primary key: the record services find a row by it.
void CreateTable(const char* memo) {
  v_updatenoetig = true;
  std::vector<std::string> description;
  // Empty lines go, so that they take no position in the index loop below, which finds key fields
  // by line number.
  for (const std::string& line : TextLines(Text(GetCharField(memo))))
    if (!line.empty()) description.push_back(line);
  FillList(V_Bibliothek, description);
  const int keyCount = GetIntField("db_d_keyanzahl");
  // v_datendatei holds a component's name; the table name is that component's property, less its
  // extension.
  const std::string table =
      TableWithoutExtension(Text(GetProperty("tablename", GetCompPointer(Text(v_datendatei).c_str()))));
  Notice(" Erstelle neue Datenbank, bitte warten.... ");
  ExecuteStatement(CreateStatement(table, description, keyCount));
  for (int i = 0; i < keyCount && i < static_cast<int>(description.size()); ++i) {
    Notice(" Erstelle Indexdateien, bitte warten.... ");
    ExecuteStatement(IndexStatement(table, LineName(description[static_cast<std::size_t>(i)])));
  }
}

// The test statements share the ordinary path, so they too run in the alias of v_alias_s_name.
void RunTestStatement(const std::vector<std::string>& lines) {
  Notice(" Selektiere Daten, bitte warten.... ");
  ExecuteStatement(lines);
}

}  // namespace

KV_PROCEDURE(sql_datei_neuerstellen) {
  v_updatenoetig = true;
  switch (KindOfDatabase()) {
    case DatabaseKind::Paradox: Call(sql_datei_neuerstellen_pdx); break;
    case DatabaseKind::InterBase: Call(sql_datei_neuerstellen_ib); break;
    // An unknown kind creates nothing, though v_updatenoetig is already set.
    case DatabaseKind::Unknown: break;
  }
  return 0;
}

KV_PROCEDURE(sql_datei_neuerstellen_pdx) {
  CreateTable("DB_D_Struktur_PDX");
  return 0;
}

KV_PROCEDURE(sql_datei_neuerstellen_ib) {
  CreateTable("DB_D_Struktur_SQL");
  return 0;
}

KV_PROCEDURE(sql_querycreate) {
  RunTestStatement({"Create Table TST_Datei (", "  TST_D_Nummer Integer", ", TST_D_Suchkode varchar( 8)",
                    ", TST_D_Name     varchar(30)", ",PRIMARY KEY (TST_D_Nummer, TST_D_Suchkode))"});
  return 0;
}

// Needs the table that sql_querycreate makes; sql_querydelete drops these same three columns
// again.
KV_PROCEDURE(sql_queryadd) {
  RunTestStatement({"Alter Table TST_Datei ", " add TST_D_Abteilung  varchar(30)", ",add TST_D_zuhaenden  varchar(30)",
                    ",add TST_D_Strasse    varchar(30)"});
  return 0;
}

KV_PROCEDURE(sql_querydelete) {
  RunTestStatement({"Alter Table TST_Datei ", " drop TST_D_Abteilung  ", ",drop TST_D_zuhaenden  ",
                    ",drop TST_D_Strasse    "});
  return 0;
}

KV_PROCEDURE(feldtypen_lesen) {
  V_Memo.Order("Leeren");
  V_Memo.Order("LeseEigenschaften Feld von Testdatei");
  V_Memo.Order("SichereDatei c:\\Memotxt.txt");
  return 0;
}
