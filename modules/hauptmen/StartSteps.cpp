// The steps of the main menu's start: the date-format check, TOV.INI's background and zoom
// switches with the chain suffix, the start picture and the program table on the return.
#include <string>
#include <vector>

#include "Hauptmen.h"
#include "StartRules.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr const char* kSharedStartIni = "C:\\TOVDATEN\\TOV.INI";

// v_memo's lines in capitals, each through v_alpha1 as the scan has always done it.
std::vector<std::string> UpperLinesOfMemo() {
  std::vector<std::string> lines;
  const int count = V_Memo.IntProperty("itemcount");
  for (int line = 0; line < count; ++line) {
    v_zahl1 = line;
    V_Memo.SetIntProperty("itemindex", line);
    TextManager.SetProperty("text", V_Memo.Property("item"));
    TextManager.Order("SchreibeGross");
    v_alpha1 = TextManager.Property("text");
    lines.push_back(kvlib::TextOf(v_alpha1));
  }
  return lines;
}

}  // namespace

// The first test that fails warns and leaves "FEHLER" in v_alpha1.
KV_PROCEDURE(datumsformat) {
  v_datum1 = kvsystem.Property("datetime");
  v_alpha1 = v_datum1.Get();
  const auto warning = hauptmen::DateFormatWarning(kvlib::TextOf(v_alpha1));
  if (!warning) return 0;
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdWarnung");
  Haupt_Dialog1.SetProperty("buttons", "mbOK");
  Haupt_Dialog1.SetProperty("caption", warning->c_str());
  Haupt_Dialog1.Order("StarteDialog");
  v_alpha1 = "FEHLER";
  return 0;
}

// The working directory's TOV.INI replaces the shared one's lines; with neither, whatever
// v_memo holds is scanned.
KV_PROCEDURE(hauptmenue_hintergrund) {
  if (kvlib::FileExists(kSharedStartIni)) V_Memo.Order(Cat("LadeDatei ", kSharedStartIni));
  DateiManager.SetProperty("directory", DateiManager.Property("workdir"));
  if (kvlib::FileExists("TOV.INI")) {
    v_alpha1 = DateiManager.Property("directory");
    V_Memo.Order(Cat("LadeDatei ", v_alpha1, "\\TOV.INI"));
  }
  const hauptmen::StartSwitches switches = hauptmen::ScanStartLines(UpperLinesOfMemo());
  if (switches.localDir) v_aliaslokal = switches.localDir->c_str();
  v_zoom = hauptmen::SwitchOn(switches.zoom);
  v_hintergrund = hauptmen::SwitchOn(switches.background);
  if (v_hintergrund) {
    v_jet = ".JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund";
    gl_hintergrund.SetIntProperty("height", kvsystem.IntProperty("screenheight") - 2);
    gl_hintergrund.SetIntProperty("width", kvsystem.IntProperty("screenwidth"));
    gl_hintergrund.SetIntProperty("left", 0);
    gl_hintergrund.SetIntProperty("top", 0);
    gl_hintergrund.SetVisible(true);
  } else {
    v_jet = ".JET DEFINITIONEN GL_NA_Fenster";
    gl_hintergrund.SetVisible(false);
  }
  return 0;
}

// The menu keeps its designed size whatever v_zoom says; the other programs read it.
KV_PROCEDURE(hauptmenue_zoom) { return 0; }

// Without the picture the control keeps what it shows.
KV_PROCEDURE(eingangsbild_laden) {
  const Str picture(Cat(v_aliaslokal, "INTRO.BMP"));
  if (kvlib::FileExists(picture)) hauptmenue.intro_grafik.Order(Cat("LadeDatei ", picture.Get()));
  return 0;
}

// Paradox tables stay open across the change of program; an SQL server's were closed.
KV_PROCEDURE(hm_opendatabase) {
  const std::string database = kvlib::TextOf(v_database);
  if (database.compare(0, 5, "NOSQL") == 0) return 0;
  SQL_Selektdatei.SetBoolProperty("active", false);
  if (!PROTAB_Datei.BoolProperty("active")) PROTAB_Datei.SetBoolProperty("active", true);
  return 0;
}

// The background form's procedure: the window only stands behind the programs.
KV_START(gl_hintergrund) { return 0; }
