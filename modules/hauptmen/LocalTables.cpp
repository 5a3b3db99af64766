// The first start's look at the settings and the local tables: the directories and aliases
// from TOV.INI, the version marker VERSION.CHK in the local directory, and after a version
// change the local tables PR_STATI and PR_Feld brought to their descriptions in Database.db
// (fields added, widened and dropped, a missing table made anew), the marker written and the
// update announced. The compare and the statements are the structure library's, as in tovupddb.
#include <string>
#include <vector>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/structure/Structure.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::structure;
using kvlib::TextOf;

namespace {

constexpr const char* kIniMissing =
    "Die Programminitialisierungsdatei TOV.INI ist nicht korrekt, es fehlen wichtige Eintr\xE4ge.";

std::vector<std::string> LinesOf(const Control& list) {
  std::vector<std::string> lines;
  const int count = list.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    list.SetIntProperty("itemindex", i);
    lines.push_back(TextOf(list.Property("item")));
  }
  return lines;
}

void FillList(const Control& list, const std::vector<std::string>& lines) {
  list.Order("Leeren");
  for (const std::string& line : lines) list.SetProperty("newitem", line.c_str());
}

void Message(const std::string& text) {
  kvlib::Haupt_Dialog1.SetProperty("caption", text.c_str());
  Call(gl_okmeldung);
}

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

// The keys of TOV.INI: the value's length after the key, its variable, whether the local
// TOV.INI may set it too, whether it is a directory (a backslash appended).
struct IniKey {
  const char* key;
  std::size_t length;
  const CharVar* variable;
  bool secondPass;
  bool directory;
};
const IniKey kIniKeys[] = {
    {"LOCAL_DIR=", 60, &v_aliaslokal, true, true},         {"SHARE_DIR=", 60, &v_alias, true, true},
    {"ALIASSHARE=", 30, &v_alias_s_name, true, false},      {"ALIASLOKAL=", 30, &v_alias_l_name, true, false},
    {"ALIASLIEFERANT=", 30, &v_alias_lieferant, false, false}, {"ALIASKUNDE=", 30, &v_alias_kunde, false, false},
    {"ALIASARTIKEL=", 30, &v_alias_artikel, false, false},  {"ALIASLAGER=", 30, &v_alias_lager, false, false},
    {"ALIASMETAFILE=", 30, &v_alias_metafile, true, false},
};

// The database kind of the first pass's lines, which the system start reads again later: an
// SQL server's metafile alias needs its login before Database.db opens.
std::string g_databaseKind;

// One pass over V_Memo's lines; the last line of a key wins.
void ReadIniLines(bool secondPass) {
  const Control& memo = kvlib::V_Memo;
  const int count = memo.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    v_zahl1 = i;
    memo.SetIntProperty("itemindex", i);
    TextManager.SetProperty("text", memo.Property("item"));
    TextManager.Order("SchreibeGross");
    v_alpha1 = TextManager.Property("text");
    const std::string upper = TextOf(TextManager.Property("text"));
    if (!secondPass) {
      if (const auto kind = IniValue(upper, upper, "DATABASE=", 60)) g_databaseKind = *kind;
    }
    for (const IniKey& k : kIniKeys) {
      if (secondPass && !k.secondPass) continue;
      const auto value = IniValue(upper, upper, k.key, k.length);
      if (value) *k.variable = (k.directory ? *value + "\\" : *value).c_str();
    }
  }
}

void LoadWhenPresent(const std::string& file) {
  if (kvlib::FileExists(file)) kvlib::V_Memo.Order(("LadeDatei " + file).c_str());
}

void SetDefault(const CharVar& variable, const std::string& value) {
  if (TextOf(variable.Get()).empty()) variable = value.c_str();
}

bool DirectoryMissing(const CharVar& variable) {
  const std::string value = TextOf(variable.Get());
  return value.empty() || value == "\\";
}

// Set by check_database when it left a table alone: the marker then stays as it was, so that
// the next start tries again.
bool g_tableSkipped = false;

void Skip(const std::string& message) {
  g_tableSkipped = true;
  kvlib::GL_NA_Fenster.SetVisible(false);
  Message(message);
}

kv4::Component* DataFileUnderCheck() { return GetCompPointer(TextOf(v_datendatei.Get()).c_str()); }

std::string TableUnderCheck() {
  return TableWithoutExtension(TextOf(GetProperty("tablename", DataFileUnderCheck())));
}

std::string Described() { return TextOf(v_datendatei.Get()) + " " + TextOf(v_karteiname.Get()); }

// The lines of V_SQLMemo run as one statement through SQL_Query under the local alias.
void ExecuteStatement(const char* caption, const std::vector<std::string>& lines) {
  Notice(caption);
  FillList(kvlib::V_SQLMemo, lines);
  kvlib::SQL_Query.SetBoolProperty("active", false);
  kvlib::SQL_Query.SetProperty("databasename", v_alias_l_name.Get());
  kvlib::V_SQLMemo.Order("SchreibeIn SQL von SQL_Query");
  kvsystem.SetProperty("cursor", "crWarteSQL");
  kvlib::SQL_Query.Order("ExecSql");
  kvsystem.SetProperty("cursor", "crStandard");
}

// The row of v_datendatei and only that one: a search by key may stop on a neighbour.
bool ReadDescriptionRow() {
  const DataFile& table = kvlib::DataBaSE_DATEI;
  table.SetIndexName("DB_D_DATEINAME");
  kvlib::DataBaSE_Satz["db_d_dateiname"].SetText(v_datendatei.Get());
  const auto found = table.Read(kvlib::DataBaSE_Satz);
  if (!found.gefunden()) return false;
  table.SetProperty("field", "DB_D_Dateiname");
  if (Upper(TextOf(table.Property("fieldtext"))) != Upper(TextOf(v_datendatei.Get()))) return false;
  // A unique hit is in the buffer already; an ambiguous one left the buffer as it was.
  if (!found.eindeutig()) table.Order("LeseIn DataBaSE_Satz");
  return true;
}

// The structure memo of the row read, from the record: the memo control shows the file's
// current row, which a search by key need not have moved.
std::vector<std::string> DescriptionLines() {
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(TextOf(GetCharField("DB_D_Struktur_PDX"))))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The description the check may use: the row of this data file with sound lines, also in
// V_Bibliothek. Anything else leaves the table as it is, with tovupddb's message.
bool DescriptionUsable(const std::string& table, std::vector<std::string>& lines) {
  if (!ReadDescriptionRow()) {
    Skip(NoDescriptionRow(Described(), table));
    return false;
  }
  lines = DescriptionLines();
  if (lines.empty()) {
    Skip(EmptyDescription(Described(), table));
    return false;
  }
  for (const std::string& line : lines) {
    if (ValidDescriptionLine(line)) continue;
    Skip(InvalidDescriptionLine(Described(), table, line));
    return false;
  }
  FillList(kvlib::V_Bibliothek, lines);
  return true;
}

// Whether the local alias lists the table (any case, with or without extension).
bool TableListed(const std::string& table) {
  kvlib::V_FeldNamen_Memo.Order(("LeseEigenschaften DatenDateiName von " + TextOf(v_datendatei.Get())).c_str());
  for (const std::string& name : LinesOf(kvlib::V_FeldNamen_Memo))
    if (Upper(TableWithoutExtension(name)) == Upper(table)) return true;
  return false;
}

// The version marker's first line; empty without the file.
std::string VersionMarker() {
  const std::string file = TextOf(v_aliaslokal.Get()) + "VERSION.CHK";
  if (!kvlib::FileExists(file)) return "";
  kvlib::V_Memo.Order(("LadeDatei " + file).c_str());
  if (kvlib::V_Memo.IntProperty("itemcount") == 0) return "";
  kvlib::V_Memo.SetIntProperty("itemindex", 0);
  return TextOf(kvlib::V_Memo.Property("item"));
}

// A marker of a version before 404 leaves the dialler's old settings file behind.
void DropOldDiallerSettings(const std::string& marker) {
  v_zahltext = marker.c_str();
  Call(gl_reinezahl);
  v_zahl1 = std::stoi(TextOf(v_zahltext.Get()));
  if (v_zahl1 >= 404) return;
  const std::string settings = TextOf(kvsystem.Property("windir")) + "\\EFU_DIAL.INI";
  if (kvlib::FileExists(settings)) DateiManager.SetBoolProperty("exists", false);
}

void AnnounceUpdate(const std::string& marker) {
  v_zahltext = marker.c_str();
  Call(gl_nurzahl);
  Message("Sie erhielten eine neues TOV-Update. In Ihrem eigenen Interesse sollten Sie jeweils in Ihren "
          "Arbeitsbereichen (Kundenkartei, Auftragswesen, etc.) im Menuepunkt HILFE -> WAS IST NEU nachlesen, was "
          "alles seit Ihrer bisherigen Version " +
          marker +
          " neu an Funktionen hinzugekommen ist. Bitte lesen Sie auch nocheinmal die \xC4nderungen und Neuerungen die "
          "unter der Version v" +
          TextOf(v_zahltext.Get()) +
          " stehen durch, da auch dort noch neue Funktionen hinzugekommen sind, nachdem Sie das letzte Update "
          "erhielten.");
}

}  // namespace

KV_PROCEDURE(pruefe_lokale_dateien) {
  g_databaseKind.clear();
  LoadWhenPresent("C:\\TOVDATEN\\TOV.INI");
  DateiManager.SetProperty("directory", DateiManager.Property("workdir"));
  DateiManager.SetProperty("filespec", "TOV.INI");
  if (DateiManager.BoolProperty("exists"))
    kvlib::V_Memo.Order(("LadeDatei " + TextOf(DateiManager.Property("directory")) + "\\TOV.INI").c_str());
  ReadIniLines(false);
  // Without a local TOV.INI the second pass reads the same lines again.
  LoadWhenPresent(TextOf(v_aliaslokal.Get()) + "TOV.INI");
  ReadIniLines(true);
  SetDefault(v_alias_s_name, "TOVDATEN");
  SetDefault(v_alias_l_name, "TOVLOKAL");
  SetDefault(v_alias_metafile, TextOf(v_alias_s_name.Get()));
  if (DirectoryMissing(v_alias) || DirectoryMissing(v_aliaslokal)) Message(kIniMissing);

  const std::string marker = VersionMarker();
  if (!marker.empty()) DropOldDiallerSettings(marker);
  const std::string title = TextOf(kvsystem.Property("title"));
  if (marker == title) return 0;

  const std::string exchange = TextOf(v_alias.Get()) + "ZORSTART.EXE";
  if (kvlib::FileExists(exchange)) {
    v_universal_alpha = exchange.c_str();
    KVStart(exchange.c_str());
  }
  const DataFile& tables = kvlib::DataBaSE_DATEI;
  tables.SetBoolProperty("active", false);
  // The login of the installation's login file, as the system start's.
  if (g_databaseKind.compare(0, 3, "SQL") == 0) kvsystem.Order(("login " + TextOf(v_alias_metafile.Get())).c_str());
  tables.SetProperty("databasename", v_alias_metafile.Get());
  tables.SetBoolProperty("active", true);
  tables.Order("Auffrischen");
  kvlib::DataBaSE_Satz.Order("StrukturVon DATABASE_DATEI");
  g_tableSkipped = false;
  v_datendatei = "STATISTIK_DATEI";
  v_karteiname = "(Statistik-Datei)";
  Call(check_database);
  v_datendatei = "DRUCKFELD_DATEI";
  v_karteiname = "(Druckfeld-Datei)";
  Call(check_database);
  if (g_tableSkipped) return 0;

  kvlib::V_Memo.Order("leeren");
  kvlib::V_Memo.SetProperty("newitem", title.c_str());
  kvlib::V_Memo.Order(("SichereDatei " + TextOf(v_aliaslokal.Get()) + "VERSION.CHK").c_str());
  if (!marker.empty()) AnnounceUpdate(marker);
  return 0;
}

KV_PROCEDURE(check_database) {
  const Control& gauge = hauptmenue.gauge1;
  gauge.SetIntProperty("progress", gauge.IntProperty("progress") + 1);
  kv4::Component* dataFile = DataFileUnderCheck();
  SetBoolProperty("active", dataFile, 0);
  SetProperty("databasename", dataFile, v_alias_l_name.Get());
  const std::string table = TableUnderCheck();
  std::vector<std::string> described;
  if (!DescriptionUsable(table, described)) return 0;

  kvsystem.SetBoolProperty("handleexceptions", true);
  SetBoolProperty("active", dataFile, 1);
  const std::string failure = TextOf(kvsystem.Property("exceptionmessage"));
  kvsystem.SetBoolProperty("handleexceptions", false);
  if (!failure.empty()) {
    // Only a table the alias does not have is made anew; a locked or damaged one keeps its
    // rows.
    if (TableListed(table)) {
      Skip(TableNotOpened(table, TextOf(v_karteiname.Get()), failure));
    } else {
      Call(sql_datei_neuerstellen);
    }
    return 0;
  }
  Notice((" Pr\xFC" "fe Dateistruktur " + TextOf(v_karteiname.Get()) + "... ").c_str());
  kvlib::V_FeldNamen_Memo.Order("Leeren");
  kvlib::V_FeldTypen_Memo.Order("Leeren");
  kvlib::V_Memo.Order("Leeren");
  kvlib::V_FeldNamen_Memo.Order(("LeseEigenschaften Feld von " + TextOf(v_datendatei.Get())).c_str());
  std::vector<std::string> live;
  for (const std::string& name : LinesOf(kvlib::V_FeldNamen_Memo)) {
    SetProperty("field", dataFile, name.c_str());
    const auto type = LiveColumnType(TextOf(GetProperty("fieldtype", dataFile)), GetIntProperty("fieldsize", dataFile));
    if (!type) {
      SetBoolProperty("active", dataFile, 0);
      Skip(UnknownFieldType(table, TextOf(v_karteiname.Get()), name));
      return 0;
    }
    kvlib::V_FeldTypen_Memo.SetProperty("newitem", type->c_str());
    live.push_back(name + " " + *type);
  }
  const StructureDiff diff = Compare(live, described);
  std::vector<std::string> marked;
  for (const std::string& line : live) {
    bool dropped = false;
    for (const std::string& d : diff.drop) dropped = dropped || d == Upper(line);
    marked.push_back(dropped ? line : "1");
  }
  FillList(kvlib::V_Memo, marked);
  FillList(kvlib::V_Bibliothek, diff.add);
  FillList(kvlib::V_Loeschmemo, diff.drop);
  SetBoolProperty("active", dataFile, 0);
  if (!diff.add.empty()) Call(sql_feldereinfuegen);
  // Texts of the new version would be cut in a field shorter than its description.
  if (!diff.widen.empty())
    ExecuteStatement(" Verl\xE4ngere Dateifelder, bitte warten.... ", WidenStatement(table, diff.widen));
  if (!diff.drop.empty()) Call(sql_felderloeschen);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

KV_PROCEDURE(sql_feldereinfuegen) {
  ExecuteStatement(" Integriere neue Dateifelder, bitte warten.... ",
                   AddStatement(TableUnderCheck(), LinesOf(kvlib::V_Bibliothek)));
  return 0;
}

KV_PROCEDURE(sql_felderloeschen) {
  ExecuteStatement(" Entferne alte Dateifelder, bitte warten.... ",
                   DropStatement(TableUnderCheck(), LinesOf(kvlib::V_Loeschmemo)));
  return 0;
}

// The table with its primary key, then one index per key field; the notice stays up.
KV_PROCEDURE(sql_datei_neuerstellen) {
  const std::vector<std::string> description = DescriptionLines();
  FillList(kvlib::V_Bibliothek, description);
  const int keyCount = GetIntField("db_d_keyanzahl");
  const std::string table = TableUnderCheck();
  ExecuteStatement(" Erstelle neue Datenbank, bitte warten.... ", CreateStatement(table, description, keyCount));
  for (int i = 0; i < keyCount && i < static_cast<int>(description.size()); ++i)
    ExecuteStatement(" Erstelle Indexdateien, bitte warten.... ",
                     IndexStatement(table, LineName(description[static_cast<std::size_t>(i)])));
  return 0;
}

// Exported for the caller-ID record; nothing calls it.
KV_PROCEDURE(zs_entferne_leerzeichen) {
  const std::string number = TextOf(GetCharField("ci_d_telefonnummer"));
  if (number.empty()) return 0;
  std::string kept;
  for (const char c : number)
    if (c != ' ') kept += c;
  SetCharField("ci_d_telefonnummer", kept.c_str());
  return 0;
}
