// The repair itself: the temporary table XXXX$$ with the chosen table's columns and key, every
// readable row copied into it, the counts compared and XXXX$$ put in the old table's place.
// Nothing of the old table is dropped before XXXX$$ is complete and counted.
#include <cstdlib>
#include <string>
#include <vector>

#include "RepairProgram.h"
#include "RepairRules.h"
#include "library/structure/Structure.h"
#include "sdk/Sql.h"

using namespace kvmod;
using namespace repair;

namespace {

// Rows per transaction of the copy: one commit per row would cost a disk sync each.
constexpr int kBatchRows = 200;

const kvmod::Control& Question() { return repaneu_modell.Meldungs_Dialog; }

std::string Quoted(const std::string& name) { return sql::QuoteName(name); }

std::string TableName() { return kvlib::structure::TableWithoutExtension(Text(var_Datei)); }

// The lines of Rep_Memo_d run through Rep1_Query in the chosen alias.
void RunStatement(const std::vector<std::string>& lines) {
  const auto& list = repaneu_modell.Rep_Memo_d;
  list.Order("Leeren");
  for (const std::string& line : lines) list.SetProperty("newitem", line.c_str());
  Rep1_Query.SetBoolProperty("active", false);
  list.Order("SchreibeIn SQL von Rep1_Query");
  Rep1_Query.Order("ExecSql");
}

int CountRows(const std::string& quotedTable) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("sqlselect", CountStatement(quotedTable).c_str());
  SQL_Datei.SetProperty("field", "anzahl");
  return std::atoi(Text(SQL_Datei.Property("fieldtext")).c_str());
}

bool Asked(const std::string& text) {
  Question().SetProperty("buttons", "mbJa mbNein");
  Question().SetProperty("caption", text.c_str());
  Question().Order("StarteDialog");
  const std::string answer = Text(Question().Property("messagereturn"));
  const bool yes = answer == "daJa" || answer == "mrYes";
  Question().SetProperty("buttons", "mbOK");
  return yes;
}

void Tell(const std::string& text) {
  Question().SetProperty("buttons", "mbOK");
  Question().SetProperty("caption", text.c_str());
  Question().Order("StarteDialog");
}

bool TempTableExists() {
  const auto& list = repaneu_modell.Pfad_LB;
  list.Order("Leeren");
  sicher_Datei.SetProperty("databasename", var_Alias.Get());
  list.Order("LeseEigenschaften DatenDateiName von sicher_Datei");
  const int count = list.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    list.SetIntProperty("itemindex", i);
    if (IsTempTable(Text(list.Property("item")))) return true;
  }
  return false;
}

// The columns of the chosen table; a field of a type the repair cannot create is refused
// with its name and type before anything is made.
bool ReadColumns(std::vector<Column>& columns) {
  Call(fu_feldtyp);
  const auto& names = repaneu_modell.Feld_Name_Memo;
  const auto& types = repaneu_modell.Feld_Typ_Memo;
  const int count = names.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    names.SetIntProperty("itemindex", i);
    types.SetIntProperty("itemindex", i);
    const std::string name = Text(names.Property("item"));
    const std::string type = Text(types.Property("item"));
    if (type.empty()) {
      rep_Datei.SetProperty("field", name.c_str());
      std::string word = Text(rep_Datei.Property("fieldtype"));
      if (word.empty()) word = "unbekannt";
      Tell("Das Feld \"" + name + "\" hat den Typ \"" + word +
           "\", f\xFCr den die Reparatur keine Spalte anlegen kann. Die Reparatur wird nicht gestartet.");
      Log(InterruptedLine("Feld " + name + " mit Typ " + word, DateTime()));
      return false;
    }
    columns.push_back({Quoted(name), type});
  }
  return true;
}

// One row from Rep_SQL_Datei into XXXX$$. A row that could not be read is not written: the
// buffer would hold a part of it or the row before.
void CopyRow(int n) {
  repaneu_modell.Tab_Gauge.SetIntProperty("progress", n);
  ClearException();
  Rep_SQL_Datei.Order("LeseIn Rep_Satz");
  std::string failure = ExceptionMessage();
  if (!failure.empty()) {
    LogFailure(ReadErrorLine(n, failure, DateTime()), failure, n);
  } else {
    ClearException();
    sicher_Datei.Order("SchreibeNeuAus Rep_Satz");
    failure = ExceptionMessage();
    if (!failure.empty()) LogFailure(WriteErrorLine(n, failure, DateTime()), failure, n);
  }
  ClearException();
  Rep_SQL_Datei.Order("N\xE4" "chster");
}

// The old table's rows into XXXX$$, read through Rep_SQL_Datei while rep_Datei decides the
// end (or count + 10 rows, should it never report it), one transaction per batch of rows.
// rep_Datei steps over a batch before any row of it is written: after a write the engine
// fetches a table cursor's rows anew at its next move, which row by row would read each
// window of rows once per row.
void CopyRows(int count) {
  const std::string alias = Text(var_Alias);
  const std::string begin = "StarteTransaktion " + alias + " tiReadCommitted";
  const std::string commit = "BeendeTransaktion " + alias;
  int n = 1;
  while (!rep_Datei.BoolProperty("eof") && n <= count + 10) {
    int rows = 0;
    do {
      ++rows;
      ClearException();
      rep_Datei.Order("N\xE4" "chster");
    } while (!rep_Datei.BoolProperty("eof") && rows < kBatchRows && n + rows <= count + 10);
    System.Order(begin.c_str());
    for (const int last = n + rows; n < last; ++n) CopyRow(n);
    System.Order(commit.c_str());
    ProcessMessages();
  }
}

}  // namespace

KV_ON(repaneu_modell, MenEintrag_Reparaturstarten, Klick) {
  Speicher_index = 1;
  repaneu_modell.Index_Com.SetVisible(false);
  repaneu_modell.Tab_Gauge.SetVisible(true);
  Log(StartedLine(DateTime()));
  sicher_Datei.SetProperty("indexname", "");
  repaneu_modell.Index_Com.SetText("");
  Question().SetProperty("buttons", "mbOK");
  if (Text(var_Datei).empty()) {
    Question().SetProperty("caption", "Sie haben keine Datei ausgew\xE4hlt");
    Question().Order("StarteDialog");
    if (Text(Question().Property("messagereturn")) == "daOK")
      Log("Sie haben keine Datei ausgew\xE4hlt  " + DateTime());
    return 0;
  }
  rep_Datei.SetBoolProperty("active", false);
  rep_Datei.SetProperty("tablename", var_Datei.Get());
  rep_Datei.SetBoolProperty("active", true);
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "");
  repaneu_modell.MenEintrag_Reparaturstarten.SetEnabled(false);
  // The alias's database file; a server database has none.
  if (!Text(var_pfad).empty()) {
    const std::string file = Text(var_pfad) + "\\kv4.sqlite3";
    DateiManager.SetProperty("filespec", file.c_str());
    repaneu_modell.Groesse1_Text.SetCaption(
        ("Dateigr\xF6\xDF" "e :  " + Text(DateiManager.Property("filesize"))).c_str());
    var_compl_pfad = file.c_str();
  }
  // Our tables key their leading fields: the key fields are the primary index's.
  repaneu_modell.Memo.Order("Leeren");
  repaneu_modell.Memo.Order("LeseEigenschaften IndexFieldNames von rep_Datei");
  var_Key = repaneu_modell.Memo.IntProperty("itemcount");
  Call(fu_table_erstellung);
  if (Fehlerindex.Get() == 1) {
    repaneu_modell.MenEintrag_Reparaturstarten.SetEnabled(true);
    return 0;
  }
  Call(fu_speichern);
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "Rep_Datei");
  repaneu_modell.MenEintrag_Reparaturstarten.SetEnabled(true);
  return 0;
}

// Field names into Feld_Name_Memo, their column types into Feld_Typ_Memo; an empty line for a
// type outside the map.
KV_PROCEDURE(fu_feldtyp) {
  const auto& names = repaneu_modell.Feld_Name_Memo;
  const auto& types = repaneu_modell.Feld_Typ_Memo;
  names.Order("Leeren");
  types.Order("Leeren");
  names.Order("LeseEigenschaften Feld von rep_Datei");
  const int count = names.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    names.SetIntProperty("itemindex", i);
    rep_Datei.SetProperty("field", names.Property("item"));
    const std::string word = Text(rep_Datei.Property("fieldtype"));
    const auto type = ColumnType(word, rep_Datei.IntProperty("fieldsize"));
    var_typ = type ? type->c_str() : "";
    types.SetProperty("newitem", var_typ.Get());
  }
  return 0;
}

KV_PROCEDURE(fu_table_erstellung) {
  // Set anew for each repair: a failure of the last one would otherwise stop this one unseen.
  Fehlerindex = 0;
  Rep1_Query.SetProperty("databasename", var_Alias.Get());
  ProcessMessages();
  std::vector<Column> columns;
  if (!ReadColumns(columns)) {
    Fehlerindex = 1;
    return 0;
  }
  // A leftover of a broken repair may hold the only copy of a table whose rename failed.
  if (TempTableExists()) {
    if (!Asked("Die Tabelle XXXX$$ einer fr\xFC" "heren Reparatur ist noch vorhanden. Sie kann die einzige Kopie "
               "einer Tabelle sein, deren Reparatur unterbrochen wurde. Soll sie gel\xF6scht werden?")) {
      repaneu_modell.Meldung.SetCaption("Programm wurde angehalten!");
      Fehlerindex = 1;
      return 0;
    }
    RunStatement({"Drop table " + std::string(kTempTable)});
  }
  repaneu_modell.Rep_Memo_d.Order("Leeren");
  sicher_Datei.SetBoolProperty("active", false);
  repaneu_modell.Rep_Memo_d.Order("SchreibeIn SQL von Rep1_Query");
  Rep1_Query.SetBoolProperty("active", false);
  System.SetBoolProperty("handleexceptions", true);
  const std::vector<std::string> create = CreateStatement(kTempTable, columns, var_Key.Get());
  const auto& list = repaneu_modell.Rep_Memo_d;
  for (const std::string& line : create) list.SetProperty("newitem", line.c_str());
  list.Order("SchreibeIn SQL von Rep1_Query");
  ClearException();
  Rep1_Query.Order("ExecSql");
  const std::string failure = ExceptionMessage();
  if (!failure.empty()) {
    repaneu_modell.MenEintrag_Reparaturstarten.SetEnabled(true);
    System.SetProperty("cursor", "crstandard");
    Tell("SQL hat einen Fehler entdeckt." + failure +
         " Die Reparatur wird unterbrochen. Bitte verlassen Sie das Programm und starten es erneut !");
    Fehlerindex = 1;
    Log(InterruptedLine(failure, DateTime()));
    ClearException();
    return 0;
  }
  for (int i = 0; i < var_Key.Get() && i < static_cast<int>(columns.size()); ++i) {
    Rep1_Query.SetBoolProperty("active", false);
    RunStatement({IndexStatement(kTempTable, columns[static_cast<std::size_t>(i)].name)});
    ProcessMessages();
  }
  ClearException();
  return 0;
}

KV_PROCEDURE(fu_speichern) {
  System.SetBoolProperty("handleexceptions", false);
  Rep_SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetBoolProperty("active", false);
  sicher_Datei.SetBoolProperty("active", false);
  rep_Datei.SetProperty("databasename", var_Alias.Get());
  Rep_SQL_Datei.SetProperty("databasename", var_Alias.Get());
  sicher_Datei.SetProperty("databasename", var_Alias.Get());
  SQL_Datei.SetProperty("databasename", var_Alias.Get());
  const std::string table = Quoted(TableName());
  const int count = CountRows(table);
  repaneu_modell.Tab_Gauge.SetIntProperty("maxvalue", count);
  var_Satzvergleich1 = count;
  rep_Datei.SetBoolProperty("active", false);
  repaneu_modell.Meldung.SetCaption("Daten werden zur \xDC" "bernahme vorbereitet!");
  ProcessMessages();
  rep_Datei.SetProperty("tablename", var_Datei.Get());
  rep_Datei.SetBoolProperty("active", true);
  const auto& sqlLines = repaneu_modell.SQL_Memo;
  sqlLines.Order("Leeren");
  Rep_SQL_Datei.SetBoolProperty("active", false);
  sqlLines.SetProperty("newitem", ("Select * from " + table).c_str());
  sqlLines.Order("Schreibein SQL von Rep_SQL_Datei");
  Rep_SQL_Datei.SetBoolProperty("active", true);
  ProcessMessages();
  Rep_Satz.Order("StrukturVon Rep_SQL_Datei");
  sicher_Datei.SetBoolProperty("active", false);
  sicher_Datei.SetProperty("tablename", "Xxxx$$.db");
  sicher_Datei.SetBoolProperty("active", true);
  System.SetProperty("cursor", "crWarteSQL");
  repaneu_modell.Meldung.SetCaption("Daten werden \xFC" "bernommen! Dieser Vorgang kann einige Minuten dauern!");
  ProcessMessages();
  repaneu_modell.Datei2.SetBoolProperty("active", true);
  System.SetBoolProperty("handleexceptions", true);
  CopyRows(count);
  repaneu_modell.Datei2.SetBoolProperty("active", false);
  repaneu_modell.Tab_Gauge.SetIntProperty("maxvalue", 0);
  System.SetProperty("cursor", "crStandard");
  Call(fu_table_loeschen);
  return 0;
}

KV_PROCEDURE(fu_table_loeschen) {
  const int copied = CountRows(kTempTable);
  if (copied == var_Satzvergleich1.Get()) {
    repaneu_modell.Meldung.SetCaption("Alle S\xE4tze wurden erf\xF6lgreich \xFC" "bernommen!");
  } else if (!Asked(CountQuestion(var_Satzvergleich1.Get(), copied))) {
    sicher_Datei.SetBoolProperty("active", false);
    SQL_Datei.SetBoolProperty("active", false);
    RunStatement({"Drop table " + std::string(kTempTable)});
    repaneu_modell.Meldung.SetCaption("Programm wurde angehalten!");
    return 0;
  }
  ClearException();
  rep_Datei.SetBoolProperty("active", false);
  // No statement of the alias may be open while a table is dropped (SQLite refuses it with
  // any pending read, the server while the table is in use): the query on the old table and
  // the counts are closed too.
  Rep_SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetBoolProperty("active", false);
  sicher_Datei.SetBoolProperty("active", false);
  var_Datei = TableName().c_str();
  RunStatement({"Drop table " + Quoted(Text(var_Datei))});
  std::string failure = ExceptionMessage();
  if (!failure.empty()) {
    Log(InterruptedLine(failure, DateTime()));
    return 0;
  }
  // The old table is gone now: a failed rename leaves XXXX$$ the only copy, which the user
  // must hear of (and a later repair asks before it drops XXXX$$).
  sicher_Datei.SetProperty("newtablename", var_Datei.Get());
  failure = ExceptionMessage();
  if (!failure.empty()) {
    Log(InterruptedLine(failure, DateTime()));
    Tell("Die Tabelle XXXX$$ konnte nicht in " + Text(var_Datei) + " umbenannt werden: " + failure +
         " Die Tabelle XXXX$$ enth\xE4lt die einzige Kopie der Daten. Bitte l\xF6schen Sie sie nicht!");
    return 0;
  }
  sicher_Datei.SetBoolProperty("active", true);
  rep_Datei.SetProperty("tablename", var_Datei.Get());
  rep_Datei.SetBoolProperty("active", true);
  repaneu_modell.Meldung.SetCaption(("DatenDatei wurde repariert! " + std::to_string(copied) +
                                     " S\xE4tze wurden \xFC" "bernommen! Bitte testen Sie das Lesen der DB!")
                                        .c_str());
  if (!Text(var_compl_pfad).empty() && !Text(var_pfad).empty()) {
    DateiManager.SetProperty("filespec", var_compl_pfad.Get());
    repaneu_modell.Groesse2_text.SetCaption(
        ("Dateigr\xF6\xDF" "e :  " + Text(DateiManager.Property("filesize"))).c_str());
  }
  Log(FinishedLine(DateTime()));
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "sicher_Datei");
  repaneu_modell.Tab_Gauge.SetVisible(false);
  repaneu_modell.Index_Com.Order("LeseEigenschaften Indexname von sicher_Datei");
  repaneu_modell.Index_Com.SetVisible(true);
  return 0;
}
