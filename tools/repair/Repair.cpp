// The repair program's start, its settings file KV4rep.ini, the directories of the engine's
// aliases and the choice of alias, table and index.
#include <string>
#include <vector>

#include "AliasPaths.h"
#include "RepairProgram.h"

using namespace kvmod;

namespace repair {

std::string Text(const char* ringText) { return ringText ? std::string(ringText) : std::string(); }

}  // namespace repair

using namespace repair;

namespace {

// The engine configuration the installation carries; line 2 of KV4rep.ini names such a file
// by its full name.
constexpr const char* kDefaultConfig = "C:\\kvdb.cfg";
constexpr const char* kConfigCopy = "c:\\cfg.txt";

// The configuration file found at the start, which the alias directories are read from
// (relative paths count from its own directory, not from the copy's).
std::string g_configFile;

std::string IniFile() { return Text(System.Property("windir")) + "\\KV4rep.ini"; }

bool FileExists(const std::string& name) {
  DateiManager.SetProperty("filespec", name.c_str());
  return DateiManager.BoolProperty("exists");
}

// Each call comes after FileExists has accepted the file. This is the one place that sets
// g_configFile, so it stays empty when no configuration is found, and fu_cfg_laden then lists no
// directories.
void CopyToConfigCopy(const std::string& file) {
  DateiManager.SetProperty("filespec", file.c_str());
  DateiManager.SetProperty("copyname", kConfigCopy);
  g_configFile = file;
}

// The settings file with the default configuration, made when it cannot be loaded.
void LoadSettings() {
  const auto& ini = repaneu_modell.INI_Memo;
  // Emptied first, so that a message found after the load comes from this load. KV_START has
  // switched the capture on before the call.
  System.SetProperty("exceptionmessage", "");
  ini.Order(("LadeDatei " + IniFile()).c_str());
  const bool unreadable = !Text(System.Property("exceptionmessage")).empty();
  // A file with only its heading counts as unusable too, because ConfiguredConfig reads the second
  // line.
  if (unreadable || ini.IntProperty("itemcount") < 2) {
    ini.Order("Leeren");
    ini.SetProperty("newitem", "[BDE-Pfad]");
    ini.SetProperty("newitem", kDefaultConfig);
    ini.Order(("SichereDatei " + IniFile()).c_str());
    ini.Order(("LadeDatei " + IniFile()).c_str());
  }
  System.SetProperty("exceptionmessage", "");
}

std::string ConfiguredConfig() {
  const auto& ini = repaneu_modell.INI_Memo;
  ini.SetIntProperty("itemindex", 1);
  return Text(ini.Property("item"));
}

// The default file wins over the one named in the settings, and the user is asked only when
// neither exists.
void FindConfig() {
  const std::string configured = ConfiguredConfig();
  if (FileExists(kDefaultConfig)) {
    CopyToConfigCopy(kDefaultConfig);
    repaneu_modell.Meldung.SetCaption("Bitte w\xE4hlen Sie einen Alias und die entsprechende Datei aus");
  } else if (!configured.empty() && FileExists(configured)) {
    CopyToConfigCopy(configured);
  } else {
    repaneu_modell.Dialog.Order("StarteDialog");
    BDE_Pfad = repaneu_modell.Dialog.Property("dialogfilename");
    const auto& ini = repaneu_modell.INI_Memo;
    ini.SetIntProperty("itemcount", 1);
    ini.SetProperty("newitem", BDE_Pfad.Get());
    ini.Order(("SichereDatei " + IniFile()).c_str());
    if (const std::string chosen = Text(BDE_Pfad); !chosen.empty() && FileExists(chosen)) CopyToConfigCopy(chosen);
  }
}

}  // namespace

// The order matters: the settings must be loaded before FindConfig reads their second line, and
// FindConfig must set g_configFile before fu_cfg_laden reads the directories. The window then
// handles messages until one of the closing handlers sets Ende.
KV_START(repaneu_modell) {
  System.SetProperty("title", "TOV-Reparatur 3.0");
  System.SetProperty("icon", "Programm_Icon");
  repaneu_modell.Groesse1_Text.SetCaption("");
  repaneu_modell.Groesse2_text.SetCaption("");
  Ende = false;
  repaneu_modell.SetVisible(true);
  System.SetBoolProperty("handleexceptions", true);
  System.SetProperty("exceptionmessage", "");
  repaneu_modell.ComBox_ALIASE.Order("LeseEigenschaften ALIAS von rep_Datei");
  LoadSettings();
  System.SetBoolProperty("handleexceptions", false);
  FindConfig();
  Call(fu_cfg_laden);
  while (!Ende) HandleMessages();
  repaneu_modell.SetVisible(false);
  return 0;
}

// The directory of each alias: "ALIAS=directory" lines of Pfad_Import_LB. A file that is no
// engine configuration gives none, and its reader's message in the status line.
KV_PROCEDURE(fu_cfg_laden) {
  const auto& list = repaneu_modell.Pfad_Import_LB;
  list.Order("Leeren");
  if (g_configFile.empty()) return 0;
  try {
    // ReadAliasPaths returns its whole list before the first item is added, so a reader that
    // throws leaves the list empty. An alias of a server database still gets its line, as "NAME="
    // with nothing after it.
    for (const AliasPath& path : ReadAliasPaths(g_configFile))
      list.SetProperty("newitem", (path.alias + "=" + path.directory).c_str());
  } catch (const std::exception& e) {
    repaneu_modell.Meldung.SetCaption(e.what());
  }
  return 0;
}

// Choosing an alias closes the table, fills the table list from the new database and looks up the
// directory that the repair later uses for the file size.
KV_ON(repaneu_modell, ComBox_ALIASE, Klick) {
  Fehlerindex = 0;
  repaneu_modell.Pfad_LB.Order("Leeren");
  rep_Datei.SetBoolProperty("active", false);
  TextManager.SetProperty("text", repaneu_modell.ComBox_ALIASE.Text());
  // The lines of Pfad_Import_LB carry upper-cased aliases and are compared byte by byte below, so
  // the chosen name must be upper-cased too.
  TextManager.Order("Schreibegross");
  var_Alias = TextManager.Property("text");
  rep_Datei.SetProperty("databasename", var_Alias.Get());
  repaneu_modell.ComBox_Datei.Order("LeseEigenschaften DatenDateiName von rep_Datei");
  repaneu_modell.Meldung.SetCaption("");
  // The "=" belongs to the prefix, so that alias ABC finds "ABC=C:\data" and passes over
  // "ABCD=C:\other".
  const std::string prefix = Text(var_Alias) + "=";
  const auto& list = repaneu_modell.Pfad_Import_LB;
  const int count = list.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    list.SetIntProperty("itemindex", i);
    const std::string line = Text(list.Property("item"));
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    // What follows the prefix is the directory, "C:\data" for "ABC=C:\data". It is empty for a
    // server database, and the repair then skips the file size.
    var_pfad = line.substr(prefix.size()).c_str();
    break;
  }
  repaneu_modell.Meldung.SetCaption(var_pfad.Get());
  return 0;
}

// Prepares a fresh repair: the start entry is enabled, and the log, the sizes and the error mark
// of the table before are cleared. The table itself is opened only when the repair starts.
KV_ON(repaneu_modell, ComBox_Datei, Klick) {
  Speicher_index = 0;
  repaneu_modell.MenEintrag_Reparaturstarten.SetEnabled(true);
  Fehlerindex = 0;
  var_Datei = repaneu_modell.ComBox_Datei.Text();
  // A finished copy leaves the capture switched on, so it is switched off again here.
  System.SetBoolProperty("handleexceptions", false);
  repaneu_modell.Meldung.SetCaption(
      "Zur Reparatur der Paradox-Datei dr\xFC" "cken Sie bitte den Men\xFC" "punkt 'Reparatur starten' !");
  LOG_Modell.LOG_Memo.Order("Leeren");
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "");
  repaneu_modell.Groesse1_Text.SetCaption("");
  repaneu_modell.Groesse2_text.SetCaption("");
  return 0;
}

// The names in this list come from sicher_Datei once a repair has renamed the new table, so the
// choice sorts the repaired table. The start of the next repair empties the index name again.
KV_ON(repaneu_modell, Index_Com, Klick) {
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "sicher_Datei");
  sicher_Datei.SetProperty("indexname", repaneu_modell.Index_Com.Text());
  return 0;
}

KV_ON(repaneu_modell, MenZusatz_Dateianzeigen, Klick) {
  const auto& entry = repaneu_modell.MenZusatz_Dateianzeigen;
  // The mark still holds the state before this click, so its opposite is the new state: unmarked
  // becomes marked and the chosen table is shown.
  const bool show = !entry.BoolProperty("checked");
  entry.SetBoolProperty("checked", show);
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", show ? "Rep_Datei" : "");
  return 0;
}

KV_ON(repaneu_modell, MenDatei_Ende, Klick) {
  // Only the loop in KV_START asks for Ende. A repair runs inside its own click handler, so one
  // that is under way goes on to its end before the program closes.
  Ende = true;
  return 0;
}

KV_ON(repaneu_modell, repaneu_modell, Schliessen) {
  Ende = true;
  return 0;
}
