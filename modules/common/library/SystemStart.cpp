// The system start of the first program of a run: gl_ladesysteminidatei reads the call line,
// TOV.INI (program directory, then the local one), TOV-LTZ.INI and TOVDATEI.INI, logs in,
// opens the data files, takes values from PROTAB and makes the installation's default user
// current. gl_trimmen is the trim every reader of a settings file uses. Opening and closing
// around a chain is DataFiles.cpp.
//
// A start without a chain opens with HandleExceptions on, so a failing login or open only
// leaves its text in ExceptionMessage: each is read at once and collected, and when any
// failed the start shows them in one message and ends, as a chained start ends at its first
// failure. The SQL login's password is never put into a variable here: an empty one is
// supplied by the run-time from the installation's login file at "login".
#include <string>
#include <vector>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/SettingsKeys.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib {
namespace {

std::string StartRing(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

bool StartBeginsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The list replaced by the file's lines when the file exists.
bool StartLoadList(kv4::Component* list, const std::string& file) {
  if (!kvlib::FileExists(file)) return false;
  SetProperty("order", list, ("LadeDatei " + file).c_str());
  return true;
}

std::vector<std::string> StartLines(kv4::Component* list) {
  std::vector<std::string> lines;
  const int count = GetIntProperty("itemcount", list);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", list, i);
    lines.push_back(StartRing(GetProperty("item", list)));
  }
  return lines;
}

std::string StartUpper(const std::string& text) {
  SetProperty("text", TextManager, text.c_str());
  SetProperty("order", TextManager, "SchreibeGross");
  return StartRing(GetProperty("text", TextManager));
}

// Step 1 trims through the string manager itself: v_universal_alpha may still hold the
// directory of the exchange import's TOV.INI.
std::string StartUpperTrimmed(const std::string& text) {
  SetProperty("text", TextManager, text.c_str());
  SetProperty("order", TextManager, "SchreibeGross");
  SetProperty("order", TextManager, "Stutzen");
  return StartRing(GetProperty("text", TextManager));
}

std::string StartTrimmed(const char* text) {
  SetCharField("v_universal_alpha", text);
  kvmod::Call(gl_trimmen);
  return StartRing(GetCharField("v_universal_alpha"));
}

// What is read of TOV.INI but decided only later (step 8).
struct StartSwitches {
  std::string aufklebergrafik, zoom, hintergrund;

  std::string* Of(const char* variable) {
    const std::string name = variable;
    if (name == "v_aufklebergrafik_jn") return &aufklebergrafik;
    if (name == "v_zoom") return &zoom;
    return &hintergrund;
  }
};

// One line of TOV.INI through every key of the pass: the typed line in v_alpha2, the
// upper-cased one in v_alpha1, each value cut out of one of them and trimmed.
void StartApplyLine(const std::string& line, bool secondPass, StartSwitches& switches) {
  SetCharField("v_alpha2", line.c_str());
  SetCharField("v_alpha1", StartUpper(line).c_str());
  const std::string upper = StartRing(GetCharField("v_alpha1"));
  for (const SettingsKey& key : kSettingsKeys) {
    if (!(secondPass ? key.pass2 : key.pass1) || !LineHasKey(upper, key.key)) continue;
    const char* source = key.keyCase == KeyCase::Upper ? "v_alpha1" : "v_alpha2";
    const std::string value =
        StartTrimmed(SubStr(GetCharField(source), static_cast<int>(key.key.size()) + 1, key.cut));
    switch (key.rule) {
      case KeyRule::Text: SetCharField(key.variable, value.c_str()); break;
      case KeyRule::Directory: SetCharField(key.variable, (value + "\\").c_str()); break;
      case KeyRule::Switch: *switches.Of(key.variable) = value; break;
      case KeyRule::Boolean: SetBoolField(key.variable, StrToBool(value.c_str())); break;
    }
  }
}

void StartApplyLastUsed(const std::string& line) {
  const std::string upper = StartUpper(line);
  for (const LastUsedKey& key : kLastUsedKeys) {
    if (!LineHasKey(upper, key.key)) continue;
    const std::string value = StartTrimmed(SubStr(line.c_str(), static_cast<int>(key.key.size()) + 1, kLastUsedCut));
    SetProperty("caption", GetCompPointer(key.label), value.c_str());
  }
}

void StartMessage(const char* text) {
  SetProperty("caption", Haupt_Dialog1, text);
  kvmod::Call(gl_okmeldung);
}

// Step 1: the program directory from the call's item 0, items 1 and 2 as parameters.
void StartCallLine() {
  SetProperty("order", V_Memo, "LeseAus Params von System");
  const std::vector<std::string> items = StartLines(V_Memo);
  const auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
  const std::string program = StartUpperTrimmed(item(0));
  for (std::size_t i = program.size(); i-- > 1;) {
    if (program[i] != '\\') continue;
    SetCharField("v_programmverzeichniss", program.substr(0, i + 1).c_str());
    break;
  }
  SetCharField("v_aufrufparameter1", StartUpperTrimmed(item(1)).c_str());
  SetCharField("v_aufrufparameter2", StartUpperTrimmed(item(2)).c_str());
}

// Steps 2 to 9: TOV.INI, the local TOV.INI, TOV-LTZ.INI, switches and defaults.
void StartSettings() {
  const std::string programDir = StartRing(GetCharField("v_programmverzeichniss"));
  StartLoadList(V_Memo, programDir + "TOV.INI");
  if (kvmod::SameText(GetCharField("v_hauptprogramm"), "ZOR-IMPORT"))
    StartLoadList(V_Memo, StartRing(GetCharField("v_universal_alpha")) + "TOV.INI");

  SetBoolField("v_zor_jn", 0);
  SetBoolField("v_mailonzor_jn", 0);
  SetBoolField("v_mailon_jn", 0);
  SetCharField("v_sprache", "DEUTSCH");
  SetBoolField("v_callerid_jn", 0);
  SetCharField("v_systemdatum", GetProperty("datetime", kvsystem));
  if (kvmod::SameText(GetCharField("v_poszeichen"), "")) SetCharField("v_poszeichen", "Z");
  if (kvmod::SameText(GetCharField("v_ausgabe"), "")) SetCharField("v_ausgabe", "Vorschau");

  StartSwitches switches;
  for (const std::string& line : StartLines(V_Memo)) StartApplyLine(line, false, switches);
  if (kvmod::SameText(GetCharField("v_sprache"), "")) SetCharField("v_sprache", "DEUTSCH");

  const std::string localDir = StartRing(GetCharField("v_aliaslokal"));
  if (StartLoadList(V_Memo, localDir + "TOV.INI"))
    for (const std::string& line : StartLines(V_Memo)) StartApplyLine(line, true, switches);

  for (const kvmod::Control* label : {&GL_NA_Fenster.TV_LTZ_Kunde, &GL_NA_Fenster.TV_LTZ_Artikel, &GL_NA_Fenster.TV_LTZ_Rovazad,
                                      &GL_NA_Fenster.TV_LTZ_Angebot, &GL_NA_Fenster.TV_LTZ_Bestellung,
                                      &GL_NA_Fenster.TV_LTZ_Lieferant, &GL_NA_Fenster.TV_LTZ_Interessent,
                                      &GL_NA_Fenster.TV_LTZ_Eingangsrechnung})
    label->SetCaption("");
  SetProperty("order", V_Memo, "Leeren");
  if (StartLoadList(V_Memo, localDir + "TOV-LTZ.INI"))
    for (const std::string& line : StartLines(V_Memo)) StartApplyLastUsed(line);

  SetBoolField("v_aufklebergrafik_jn", switches.aufklebergrafik != "FALSCH");
  SetBoolField("v_hintergrund", switches.hintergrund != "FALSCH");
  SetBoolField("v_zoom", switches.zoom != "FALSCH");
  if (GetIntProperty("screenwidth", kvsystem) == 800) SetBoolField("v_zoom", 0);

  const auto orDefault = [](const char* variable, const char* value) {
    if (kvmod::SameText(GetCharField(variable), "")) SetCharField(variable, value);
  };
  orDefault("v_alias_s_name", "TOVDATEN");
  orDefault("v_alias_l_name", "TOVLOKAL");
  orDefault("v_alias_metafile", StartRing(GetCharField("v_alias_s_name")).c_str());
  orDefault("v_landeswaehrung", "DM");
  orDefault("v_dokumentext", "DOC");
  orDefault("v_database", "NOSQL-PARADOX");
}

// Steps 10 and 11: the start goes on after either message.
void StartChecks() {
  const std::string database = StartRing(GetCharField("v_database"));
  if (!StartBeginsWith(database, "NOSQL") && !StartBeginsWith(database, "SQL")) {
    SetCharField("v_database", "SQL-INTERBASE");
    StartMessage(
        "Die DATABASE-Einstellung in Ihrer TOV.INI ist falsch, erlaubt sind als Eintragsanfang nur: 'SQL-' oder "
        "'NOSQL-' wie z.B. <NOSQL-PARADOX> oder <SQL-INTERBASE>. ");
  }
  const std::string shared = StartRing(GetCharField("v_alias"));
  const std::string local = StartRing(GetCharField("v_aliaslokal"));
  if (shared.empty() || local.empty() || StartRing(GetCharField("v_winwordpfad")).empty() || shared == "\\" ||
      local == "\\")
    StartMessage(
        "Es fehlen Verzeichniss-Daten zum korrekten Programmablauf. Bitte gehen Sie SOFORT über die Hilfsprogramme in "
        "die System-Tabelle und ändern die Verzeichniss-Daten entsprechend den Erfordernissen.");
}

// The failures of a start without a chain, each with the engine's text.
class StartFailures {
public:
  explicit StartFailures(bool collecting) : m_collecting(collecting) {}

  // Before one login or open, so that its text is its own: switching capture on again
  // clears ExceptionMessage.
  void Clear() {
    if (m_collecting) SetBoolProperty("handleexceptions", kvsystem, 1);
  }
  // ExceptionMessage after that login or open.
  void Check(const std::string& what) {
    if (!m_collecting) return;
    const std::string text = StartRing(GetProperty("exceptionmessage", kvsystem));
    if (text.empty()) return;
    m_lines += "\n" + what + ": " + text;
    SetBoolProperty("handleexceptions", kvsystem, 1);
  }
  bool Any() const { return !m_lines.empty(); }
  std::string Message() const {
    return "Beim Systemstart konnten Datenbanken nicht angemeldet oder Datendateien nicht geöffnet werden:" + m_lines;
  }

private:
  bool m_collecting;
  std::string m_lines;
};

// "login <alias> <user> <password>"; the words are the variables' texts, one blank apart.
void StartLogin(const std::string& alias, StartFailures& failures) {
  const std::string order = "login " + alias + " " + StartRing(GetCharField("v_loginname")) + " " +
                            StartRing(GetCharField("v_loginpasswort"));
  failures.Clear();
  SetProperty("order", kvsystem, order.c_str());
  failures.Check("Anmeldung " + alias);
}

// Steps 13 to 19.
void StartOpen(bool withoutChain) {
  const bool overrides = StartLoadList(V_Memo2, StartRing(GetCharField("v_aliaslokal")) + "TOVDATEI.INI");
  const bool sql = StartBeginsWith(StartRing(GetCharField("v_database")), "SQL");
  const std::string shared = StartRing(GetCharField("v_alias_s_name"));
  const std::string local = StartRing(GetCharField("v_alias_l_name"));
  StartFailures failures(withoutChain);
  if (sql) StartLogin(shared, failures);

  // The start form's gauge and status label, where the program has them.
  kv4::Component* const gauge = kvlib::ProgramComponent("gauge1");
  kv4::Component* const status = kvlib::ProgramComponent("hauptmenue_text1");
  SetBoolProperty("visible", gauge, 1);
  SetIntProperty("maxvalue", gauge, static_cast<int>(kStartDataFiles.size()));
  SetIntProperty("progress", gauge, 0);
  SetProperty("caption", GL_NA_Fenster.GL_NA_Text, " Öffne Datenbanken, bitte warten.... ");
  kvmod::Call(gl_na_fenster_zeigen);
  SetBoolProperty("active", Kunden_Datei, 0);
  SetProperty("order", kvsystem, "NachrichtenAbarbeiten");
  SetProperty("font_color", status, "faRot");

  int step = 0;
  for (const StartDataFile& file : kStartDataFiles) {
    ++step;
    SetBoolProperty("active", *file.handle, 0);
    SetProperty("caption", status, file.status);
    SetCharField("v_zahltext", file.overrideName);
    if (overrides) kvmod::Call(gl_datendateityp);
    SetProperty("databasename", *file.handle, file.local ? local.c_str() : shared.c_str());
    const std::string own = file.ownAlias != nullptr ? StartRing(GetCharField(file.ownAlias)) : std::string();
    if (!own.empty()) {
      SetProperty("databasename", *file.handle, own.c_str());
      if (sql) StartLogin(own, failures);
    }
    if (file.opened) {
      failures.Clear();
      SetBoolProperty("active", *file.handle, 1);
      failures.Check(file.name);
    }
    SetIntProperty("progress", gauge, step);
  }
  for (const kvmod::DataFile* work : kStartWorkFiles) {
    SetBoolProperty("active", *work, 0);
    SetProperty("databasename", *work, shared.c_str());
  }

  SetBoolProperty("handleexceptions", kvsystem, 0);
  SetBoolProperty("visible", gauge, 0);
  SetBoolProperty("visible", GL_NA_Fenster, 0);
  if (failures.Any()) {
    StartMessage(failures.Message().c_str());
    throw kv4::ServiceError("Der Systemstart wurde abgebrochen.");
  }
}

// Row n of PROTAB, and no other: the nearest row the search lands on does not count.
bool StartProtabRow(int n) {
  SetProperty("indexname", PROTAB_Datei, "PROTAB_NUMMER");
  SetIntField("protab_nummer", n);
  SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
  SetProperty("field", PROTAB_Datei, "PROTAB_NUMMER");
  return StartRing(GetProperty("fieldtext", PROTAB_Datei)) == std::to_string(n);
}

std::string StartProtabText(const char* field) {
  SetProperty("field", PROTAB_Datei, field);
  return StartRing(GetProperty("fieldtext", PROTAB_Datei));
}

double StartProtabValue(const char* field) {
  SetProperty("field", PROTAB_Datei, field);
  return GetFloatProperty("fieldvalue", PROTAB_Datei);
}

// Step 20: a missing row gives the defaults and is not written.
void StartProtabValues() {
  const bool row20 = StartProtabRow(20);
  SetCharField("v_lf_emailadresse", row20 ? StartTrimmed(StartProtabText("PROTAB_TEXT10").c_str()).c_str() : "");
  SetCharField("v_systemdatum", GetProperty("datetime", kvsystem));

  const bool row6 = StartProtabRow(6);
  const double factor = row6 ? StartProtabValue("PROTAB_ZAHL11") : 0.0;
  SetFloatField("v_eurofaktor", factor == 0.0 ? 1.0 : factor);
  const std::string filing = row6 ? StartProtabText("PROTAB_TEXT10") : std::string();
  SetCharField("v_dateiablage", filing.c_str());
  if (filing.empty()) {
    SetCharField("v_dateiablage", kvmod::Cat(GetCharField("v_alias"), "Ablage", "\\"));
    if (row6) {
      SetProperty("field", PROTAB_Datei, "PROTAB_TEXT10");
      SetProperty("fieldtext", PROTAB_Datei, GetCharField("v_dateiablage"));
    }
  }

  const bool row5 = StartProtabRow(5);
  const int margin = row5 ? static_cast<int>(StartProtabValue("PROTAB_ZAHL40")) : 0;
  SetIntField("v_linkerrand", margin == 0 ? 10 : margin);
  const std::string closing = row5 ? StartProtabText("PROTAB_TEXT8") : std::string();
  SetCharField("v_mfg", closing.c_str());
  if (closing.empty()) {
    SetCharField("v_mfg", "Mit freundlichen Grüßen");
    if (row5) {
      SetProperty("field", PROTAB_Datei, "PROTAB_TEXT8");
      SetProperty("fieldtext", PROTAB_Datei, "Mit freundlichen Grüßen");
    }
  }
}

// Step 22: the installation's default user, or nobody (user 0, whose row no check finds).
void StartDefaultUser() {
  const int user = GetIntProperty("defaultuser", kvsystem);
  const bool found = user > 0 && StartProtabRow(user);
  SetIntField("v_usernummer", found ? user : 0);
  SetIntField("v_usernummerorg", found ? user : 0);
  SetCharField("v_username", found ? StartProtabText("PROTAB_USERNAME").c_str() : "");
  SetCharField("v_usertelefon", found ? StartProtabText("PROTAB_USERTELEFON").c_str() : "");
  SetCharField("v_usertelefax", found ? StartProtabText("PROTAB_USERTELEFAX").c_str() : "");
  SetCharField("v_userzeichen", found ? StartProtabText("PROTAB_USERZEICHEN").c_str() : "");
  if (found) SetIntField("protab_userhirachie", static_cast<int>(StartProtabValue("PROTAB_USERHIRACHIE")));
}

}  // namespace
}  // namespace kvlib

using namespace kvlib;  // NOLINT: the library's handles by their names

KV_PROCEDURE(gl_trimmen) {
  SetProperty("text", TextManager, GetCharField("v_universal_alpha"));
  SetProperty("order", TextManager, "Stutzen");
  SetCharField("v_universal_alpha", GetProperty("text", TextManager));
  return 0;
}

KV_PROCEDURE(gl_ladesysteminidatei) {
  const bool withoutChain = kvmod::SameText(GetCharField("v_jet"), "");
  StartCallLine();
  StartSettings();
  StartChecks();
  if (withoutChain) SetBoolProperty("handleexceptions", kvsystem, 1);
  StartOpen(withoutChain);
  StartProtabValues();
  SetProperty("font_color", kvlib::ProgramComponent("hauptmenue_text1"), "faHellGrün");
  SetProperty("caption", kvlib::ProgramComponent("hauptmenue_text1"), "System TO-V Warenwirtschaft");
  SetProperty("order", kvsystem, "NachrichtenAbarbeiten");
  if (withoutChain) {
    StartDefaultUser();
    SetCharField("v_jet", ".JET DEFINITIONEN");
    SetBoolField("v_ende", 1);
  }
  return 0;
}
