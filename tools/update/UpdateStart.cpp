// Start of the update, its settings from TOV.INI, and its own message and notice windows
// (it links no shared library).
#include <chrono>
#include <string>
#include <vector>

#include "UpdateProgram.h"
#include "UpdateRules.h"
#include "library/structure/Structure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// When the notice window last had its messages worked off.
std::chrono::steady_clock::time_point g_lastNoticeRound{};

// A notice that only passes by waits this long for its round, so that a fast walk is not
// painted over and over.
constexpr std::chrono::milliseconds kPassingNoticeRound{50};

}  // namespace

namespace tovupd {

// A null pointer becomes an empty string, so callers can compare, search and append without a null
// test of their own.
std::string Text(const char* ringText) { return ringText ? std::string(ringText) : std::string(); }

// Reads by moving the control's itemindex from 0 upwards, so the index is left on the last line
// afterwards. With an itemcount of 0 the index is not touched and the result is empty.
std::vector<std::string> LinesOf(const Control& list) {
  std::vector<std::string> lines;
  const int count = list.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    list.SetIntProperty("itemindex", i);
    lines.push_back(Text(list.Property("item")));
  }
  return lines;
}

// Replaces the whole content: an empty vector leaves the list cleared, so no lines of the previous
// table remain for LinesOf to pick up.
void FillList(const Control& list, const std::vector<std::string>& lines) {
  list.Order("Leeren");
  for (const std::string& line : lines) list.SetProperty("newitem", line.c_str());
}

// Both prefixes are tested from position 0 and in upper case, which is how datenverzeichniss
// stores a DATABASE= value. "NOSQL-PARADOX" gives Paradox, "SQL-X" gives InterBase, and anything
// else gives Unknown, on which update_pruefen checks no table.
DatabaseKind KindOfDatabase() {
  const std::string kind = Text(v_database);
  if (kind.compare(0, 5, "NOSQL") == 0) return DatabaseKind::Paradox;
  if (kind.compare(0, 3, "SQL") == 0) return DatabaseKind::InterBase;
  return DatabaseKind::Unknown;
}

// The caption has to be set before the call, because gl_okmeldung sets only the kind, type and
// button of the dialog and then starts it.
void Report(const std::string& text) {
  HideNotice();
  Hauptmenue.Haupt_Dialog1.SetCaption(text.c_str());
  Call(gl_okmeldung);
}

void Notice(const char* text) {
  GL_NA_Fenster2.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster2);
}

// Within 50 ms of the last round only the caption and visibility are set, and no messages are
// worked off. After a round at 0 ms, a call at 20 ms skips its round and one at 60 ms goes through
// Notice, which restarts the interval.
void PassingNotice(const char* text) {
  if (std::chrono::steady_clock::now() - g_lastNoticeRound >= kPassingNoticeRound) {
    Notice(text);
    return;
  }
  GL_NA_Fenster2.GL_NA_Text.SetCaption(text);
  GL_NA_Fenster2.SetVisible(true);
}

void HideNotice() {
  if (GL_NA_Fenster2.Visible()) GL_NA_Fenster2.SetVisible(false);
}

}  // namespace tovupd

using namespace tovupd;

namespace {

// The seven keys of TOV.INI: compared over the key's length, the value cut to its length.
struct IniKey {
  const char* key;
  std::size_t length;
  const CharVar* variable;
  bool asRead;  // the value keeps its case
};
const IniKey kIniKeys[] = {
    {"LOCAL_DIR=", 60, &v_aliaslokal, false},  {"SHARE_DIR=", 60, &v_alias, false},
    {"MANDANT=", 60, &v_mandant, true},        {"ALIASSHARE=", 30, &v_alias_s_name, false},
    {"ALIASLOKAL=", 30, &v_alias_l_name, false}, {"ALIASMETAFILE=", 30, &v_alias_metafile, false},
    {"DATABASE=", 60, &v_database, false},
};

bool FileExists(const char* name) {
  DateiManager.SetProperty("filespec", name);
  return DateiManager.BoolProperty("exists");
}

// Fills only an empty variable, so it has to run after the lines of TOV.INI have been read.
void SetDefault(const CharVar& variable, const std::string& value) {
  if (Text(variable).empty()) variable = value.c_str();
}

}  // namespace

KV_START(Hauptmenue) {
  System.SetProperty("title", "SQL-Update v4.2");
  System.SetProperty("icon", "Programm_Icon");
  v_alpha1 = System.Property("datetime");
  // "24.12.99 10:15" has its blank at index 8 and stops the start here; "24.12.1999 10:15" has a 9
  // there and goes on.
  if (TwoDigitYear(Text(v_alpha1))) {
    Hauptmenue.Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
    Hauptmenue.Haupt_Dialog1.SetProperty("messagedialogtype", "mdWarnung");
    Hauptmenue.Haupt_Dialog1.SetProperty("buttons", "mbOK");
    Hauptmenue.Haupt_Dialog1.SetCaption(
        "Ihr WINDOWS ist auf 2-stellige Jahreszahlen eingestellt. Damit das Programm korrekt arbeitet gehen Sie "
        "bitte jetzt in die Systemsteuerung -> L\xE4ndereinstellungen -> Datum und stellen bitte das Datumsformat "
        "auf TT.MM.JJJJ !");
    // Started directly and not through Report, since gl_okmeldung would turn the warning into an
    // information dialog. The return below comes before any setting is read or any table is
    // checked.
    Hauptmenue.Haupt_Dialog1.Order("StarteDialog");
    return 0;
  }
  Hauptmenue.SetVisible(true);
  System.Order("NachrichtenAbarbeiten");
  // Must precede update_pruefen, which relies on the database kind and the alias names set here.
  Call(datenverzeichniss);
  const std::string mandant = Text(v_mandant);
  if (!mandant.empty()) {
    Hauptmenue.T_Mandant.SetCaption((" " + mandant + " ").c_str());
    Hauptmenue.T_Mandant.SetVisible(true);
  }
  // Cleared once before the walk and set by each step that adds, widens or drops columns, so one
  // message at the end covers all tables.
  v_updatenoetig = false;
  Call(update_pruefen);
  if (v_updatenoetig) Report("Die Dateistruktur Ihrer Datendateien wurde gem\xE4\xDF der aktuellen Programmvorgabe ver\xE4ndert.");
  return 0;
}

KV_ON(Hauptmenue, Hauptmenue, Schliessen) { return 0; }

KV_PROCEDURE(datenverzeichniss) {
  // A TOV.INI without SHARE_DIR= therefore still passes the directory test at the end; LOCAL_DIR=
  // gets no such start value here.
  v_alias = "C:\\";
  // The working directory's TOV.INI replaces the lines of the installation's.
  if (FileExists("C:\\TOVDATEN\\TOV.INI")) V_Memo.Order("LadeDatei C:\\TOVDATEN\\TOV.INI");
  if (FileExists("TOV.INI")) V_Memo.Order("LadeDatei TOV.INI");
  const int count = V_Memo.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    v_zahl1 = i;
    V_Memo.SetIntProperty("itemindex", i);
    v_alpha2 = V_Memo.Property("item");
    const std::string line = Text(V_Memo.Property("item"));
    TextManager.SetProperty("text", line.c_str());
    TextManager.Order("SchreibeGross");
    v_alpha1 = TextManager.Property("text");
    const std::string upper = Text(TextManager.Property("text"));
    // Keys are matched against the upper-case line, so their spelling in the file may vary; only
    // MANDANT= takes its value from the line as read. A key that yields a value again further down
    // overwrites the earlier one.
    for (const IniKey& k : kIniKeys) {
      const auto value = kvlib::structure::IniValue(upper, k.asRead ? line : upper, k.key, k.length);
      if (value) *k.variable = value->c_str();
    }
  }
  SetDefault(v_alias_s_name, "TOVDATEN");
  SetDefault(v_alias_l_name, "TOVLOKAL");
  // Has to follow the default of v_alias_s_name: with neither key given both become TOVDATEN, and
  // with only ALIASSHARE= given the metafile alias follows it.
  SetDefault(v_alias_metafile, Text(v_alias_s_name));
  SetDefault(v_database, "NOSQL-PARADOX");
  const std::string share = Text(v_alias), local = Text(v_aliaslokal);
  // A lone backslash counts as a missing directory, just like an empty value.
  if (share.empty() || share == "\\" || local.empty() || local == "\\")
    Report("Es fehlen Verzeichniss-Daten zum korrekten Programmablauf. Bitte korrigieren Sie die TOV.INI Datei und "
           "\xE4ndern die Verzeichniss-Daten entsprechend den Erfordernissen.");
  return 0;
}

KV_PROCEDURE(gl_okmeldung) {
  // Set on every call, because the dialog is shared and the date warning gives it another type.
  Hauptmenue.Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Hauptmenue.Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  Hauptmenue.Haupt_Dialog1.SetProperty("buttons", "mbOK");
  Hauptmenue.Haupt_Dialog1.Order("StarteDialog");
  System.Order("NachrichtenAbarbeiten");
  return 0;
}

KV_PROCEDURE(gl_na_fenster2) {
  GL_NA_Fenster2.SetVisible(true);
  System.Order("NachrichtenAbarbeiten");
  // Taken after the messages are worked off, so the time spent painting does not count towards the
  // 50 ms.
  g_lastNoticeRound = std::chrono::steady_clock::now();
  return 0;
}
