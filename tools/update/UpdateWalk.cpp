// The walk over the 24 data files and the check of one table against its description in
// Database.db: columns added, then columns dropped, each group in one statement.
#include <string>
#include <vector>

#include "UpdateProgram.h"
#include "library/structure/Structure.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace tovupd;
using namespace kvlib::structure;

namespace {

struct WalkEntry {
  const char* dataFile;
  const char* displayName;
};
const WalkEntry kWalk[] = {
    {"ROVAZAD_DATEI", "(Auftragskartei)"},
    {"ROVAZADPOS_DATEI", "(Auftragspositionen)"},
    {"BESTELL_DATEI", "(Bestellkartei)"},
    {"BESTELLPOS_DATEI", "(Bestellpositionen)"},
    {"LIEFERANTEN_DATEI", "(Lieferantenkartei)"},
    {"KUNDEN_DATEI", "(Kundenkartei)"},
    {"SERIEN_DATEI", "(Interessentenkartei)"},
    {"PROTAB_DATEI", "(Programmkartei)"},
    {"LAGER_DATEI", "(Lagerkartei)"},
    {"ARTIKEL_DATEI", "(Artikelkartei)"},
    {"ANFRAGE_DATEI", "(Angebotskartei)"},
    {"ANFRAGEPOS_DATEI", "(Angebotspositionen)"},
    {"KONZEPT_DATEI", "(Konzept-, Ideen-, Musterarchiv)"},
    {"RABATT_DATEI", "(Rabatt-Datei)"},
    {"FIBU_DATEI", "(Fibu-Datei)"},
    {"EINGANG_DATEI", "(Eingangsrechnungs-Datei)"},
    {"GUTSCHRIFT_DATEI", "(Gutschrifts-Datei)"},
    {"PARTNER_DATEI", "(Ansprechpartner-Datei)"},
    {"KASSEN_DATEI", "(Kassenbuch-Datei)"},
    {"PLZ_DATEI", "(Postleitzahl-Datei)"},
    {"STATISTIK_DATEI", "(Statistik-Datei)"},
    {"DRUCKFELD_DATEI", "(Druckfeld-Datei)"},
    {"NOTIZ_DATEI", "(Notiz-Datei)"},
    {"CALLERID_DATEI", "(CallerID-Datei)"},
};

kv4::Component* DataFileUnderCheck() { return GetCompPointer(Text(v_datendatei).c_str()); }

// The data file's table name up to its first ".", written back while it is inactive.
std::string ShortTableName(kv4::Component* dataFile) {
  const std::string table = TableWithoutExtension(Text(GetProperty("tablename", dataFile)));
  SetProperty("tablename", dataFile, table.c_str());
  return table;
}

std::string Described() {
  return Text(v_datendatei) + " " + Text(v_karteiname);
}

// The row of v_datendatei, and only that row: a search by key may stop on a neighbour. The
// walk chose the index once; nothing changes it between two tables.
bool ReadDescriptionRow() {
  DataBaSE_Satz["db_d_dateiname"].SetText(Text(v_datendatei).c_str());
  const auto found = DataBaSE_DATEI.Read(DataBaSE_Satz);
  if (!found.gefunden()) return false;
  DataBaSE_DATEI.SetProperty("field", "DB_D_Dateiname");
  if (Upper(Text(DataBaSE_DATEI.Property("fieldtext"))) != Text(v_datendatei)) return false;
  // A unique hit is in the buffer already; an ambiguous one left the buffer as it was.
  if (!found.eindeutig()) DataBaSE_DATEI.Order("LeseIn DataBaSE_Satz");
  return true;
}

std::vector<std::string> DescriptionLines() {
  const char* memo = KindOfDatabase() == DatabaseKind::Paradox ? "DB_D_Struktur_PDX" : "DB_D_Struktur_SQL";
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(Text(GetCharField(memo))))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The description the checks may use: a row of this data file whose lines are all sound,
// shown in V_Bibliothek and kept in `lines`.
bool DescriptionUsable(const std::string& table, std::vector<std::string>& lines) {
  if (!ReadDescriptionRow()) {
    Report(NoDescriptionRow(Described(), table));
    return false;
  }
  lines = DescriptionLines();
  if (lines.empty()) {
    Report(EmptyDescription(Described(), table));
    return false;
  }
  for (const std::string& line : lines) {
    if (ValidDescriptionLine(line)) continue;
    Report(InvalidDescriptionLine(Described(), table, line));
    return false;
  }
  FillList(V_Bibliothek, lines);
  return true;
}

// Whether the alias's table list holds the table (any case, with or without extension).
bool TableListed(kv4::Component* dataFile, const std::string& table) {
  V_FeldNamen_Memo.Order(Cat("LeseEigenschaften DatenDateiName von ", Text(v_datendatei).c_str()));
  const std::string wanted = Upper(table);
  for (const std::string& name : LinesOf(V_FeldNamen_Memo))
    if (Upper(TableWithoutExtension(name)) == wanted) return true;
  (void)dataFile;
  return false;
}

// Text fields shorter than their description take its length; nothing is ever shortened.
void WidenFields(const std::vector<std::string>& lines) {
  v_updatenoetig = true;
  const std::string table = ShortTableName(DataFileUnderCheck());
  Notice(" Verl\xE4ngere Dateifelder, bitte warten.... ");
  ExecuteStatement(WidenStatement(table, lines));
}

}  // namespace

KV_PROCEDURE(update_pruefen) {
  const DatabaseKind kind = KindOfDatabase();
  if (kind == DatabaseKind::Unknown) {
    Report("Die Datenbankart \"" + Text(v_database) +
           "\" der TOV.INI ist weder NOSQL noch SQL. Es wird keine Datei gepr\xFC" "ft.");
    return 0;
  }
  DataBaSE_DATEI.SetBoolProperty("active", false);
  DataBaSE_DATEI.SetProperty("databasename", v_alias_metafile);
  DataBaSE_DATEI.SetBoolProperty("active", true);
  DataBaSE_DATEI.Order("Auffrischen");
  DataBaSE_Satz.Order("StrukturVon Database_Datei");
  // Choosing it again per table would reread the first row each time.
  DataBaSE_DATEI.SetIndexName("DB_D_Dateiname");
  Hauptmenue.Gauge1.SetIntProperty("progress", 0);
  Hauptmenue.Gauge1.SetIntProperty("maxvalue", 24);
  Hauptmenue.T_Hauptmenue3.SetCaption(Hauptmenue.Gauge1.Property("maxvalue"));
  for (const WalkEntry& entry : kWalk) {
    v_datendatei = entry.dataFile;
    v_karteiname = entry.displayName;
    Call(check_database);
  }
  HideNotice();
  return 0;
}

KV_PROCEDURE(check_database) {
  const Control& gauge = Hauptmenue.Gauge1;
  gauge.SetIntProperty("progress", gauge.IntProperty("progress") + 1);
  kv4::Component* dataFile = DataFileUnderCheck();
  if (dataFile == nullptr) {
    Report("Die Datei " + Described() + " fehlt im Programm. Die Datei bleibt unver\xE4ndert.");
    return 0;
  }
  SetBoolProperty("active", dataFile, 0);
  SetProperty("databasename", dataFile, v_alias_s_name);
  const std::string table = ShortTableName(dataFile);
  std::vector<std::string> described;
  if (!DescriptionUsable(table, described)) return 0;

  System.SetBoolProperty("handleexceptions", true);
  SetBoolProperty("active", dataFile, 1);
  const std::string failure = Text(System.Property("exceptionmessage"));
  if (!failure.empty()) {
    System.SetBoolProperty("handleexceptions", false);
    // Only a table the alias does not have is made anew; a locked or damaged one keeps
    // its rows.
    if (!TableListed(dataFile, table)) {
      Call(sql_datei_neuerstellen);
    } else {
      Report(TableNotOpened(table, Text(v_karteiname), failure));
    }
    return 0;
  }
  System.SetBoolProperty("handleexceptions", false);
  PassingNotice(Cat(Cat(" Pr\xFC" "fe Dateistruktur ", v_karteiname), "... "));

  V_FeldNamen_Memo.Order("Leeren");
  V_FeldTypen_Memo.Order("Leeren");
  V_Memo.Order("Leeren");
  V_FeldNamen_Memo.Order(Cat("LeseEigenschaften Feld von ", Text(v_datendatei).c_str()));
  std::vector<std::string> live;
  for (const std::string& name : LinesOf(V_FeldNamen_Memo)) {
    SetProperty("field", dataFile, name.c_str());
    const auto type = LiveColumnType(Text(GetProperty("fieldtype", dataFile)), GetIntProperty("fieldsize", dataFile));
    if (!type) {
      SetBoolProperty("active", dataFile, 0);
      Report(UnknownFieldType(table, Text(v_karteiname), name));
      return 0;
    }
    V_FeldTypen_Memo.SetProperty("newitem", type->c_str());
    live.push_back(name + " " + *type);
  }
  // V_Bibliothek holds the description as filled above: nothing ran since that changes it.
  const StructureDiff diff = Compare(live, described);
  std::vector<std::string> marked;
  for (const std::string& line : live) {
    bool dropped = false;
    for (const std::string& d : diff.drop) dropped = dropped || d == Upper(line);
    marked.push_back(dropped ? line : "1");
  }
  FillList(V_Memo, marked);
  FillList(V_Bibliothek, diff.add);
  FillList(V_Loeschmemo, diff.drop);
  SetBoolProperty("active", dataFile, 0);

  if (!diff.add.empty()) Call(sql_feldereinfuegen);
  if (!diff.widen.empty()) WidenFields(diff.widen);
  if (!diff.drop.empty()) Call(sql_felderloeschen);
  // The notice stays up for the next table's check; the walk takes it down at its end.
  return 0;
}

KV_PROCEDURE(sql_feldereinfuegen) {
  v_updatenoetig = true;
  const std::string table = ShortTableName(DataFileUnderCheck());
  const std::vector<std::string> lines = AddStatement(table, LinesOf(V_Bibliothek));
  Notice(" Integriere neue Dateifelder, bitte warten.... ");
  ExecuteStatement(lines);
  return 0;
}

KV_PROCEDURE(sql_felderloeschen) {
  v_updatenoetig = true;
  const std::string table = ShortTableName(DataFileUnderCheck());
  const std::vector<std::string> lines = DropStatement(table, LinesOf(V_Loeschmemo));
  Notice(" Entferne alte Dateifelder, bitte warten.... ");
  ExecuteStatement(lines);
  return 0;
}

// Called by nothing: the names to drop joined to the field names, less those to add.
KV_PROCEDURE(check_feldnamen) {
  std::vector<std::string> names = LinesOf(V_FeldNamen_Memo);
  for (const std::string& line : LinesOf(V_Loeschmemo)) names.push_back(LineName(line));
  std::vector<std::string> kept;
  const std::vector<std::string> added = LinesOf(V_Bibliothek);
  for (const std::string& name : names) {
    bool remove = false;
    for (const std::string& line : added) remove = remove || name == LineName(line);
    if (!remove) kept.push_back(name);
  }
  FillList(V_FeldNamen_Memo, kept);
  return 0;
}
