// The search list gl_sqlsuche: gl_sqlsuche_start runs the statement of v_memo in SQL_Datei
// and shows its rows for a choice, the list's handlers re-sort by a column title, choose and
// cancel; the six column sets of the document searches prepare a statement's first lines.
#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/SearchRules.h"
#include "library/search/SearchServices.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

constexpr const char* kSelecting = " Selektiere Daten, bitte warten.... ";

void RunSearchStatement() {
  SetProperty("order", kvlib::V_Memo, "SchreibeIn SQL von SQL_Datei");
  RunStatement(kvlib::SQL_Datei);
}

void CloseList(bool chosen) {
  SetBoolField("v_auswahl", chosen ? 1 : 0);
  SetProperty("order", kvlib::GL_SQLSuche, "Schliessen");
}

}  // namespace

KV_PROCEDURE(gl_sqlsuche_start) {
  const int width = GetIntField("v_breite");
  SetBoolProperty("visible", kvlib::GL_SQLSuche.TX_Breite, 1);
  SetProperty("position", kvlib::GL_SQLSuche, "poBildschirmMitte");
  SetIntProperty("width", kvlib::GL_SQLSuche, width);
  SetIntProperty("left", kvlib::GL_SQLSuche.GL_B_SuchenOK, width - 230);
  SetIntProperty("left", kvlib::GL_SQLSuche.GL_B_SuchenEnde, width - 120);
  const bool silent = SameText(GetCharField("v_zahltext"), "Stille");
  if (silent) {
    HideNotice();
  } else {
    SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text, kSelecting);
  }
  Call(gl_na_fenster_zeigen);
  RunSearchStatement();
  if (GetBoolProperty("eof", kvlib::SQL_Datei) != 0) {
    SetBoolField("v_auswahl", 0);
    HideNotice();
    if (!silent) Message("Es wurden keine Daten gefunden....");
    return 0;
  }
  SetProperty("datafilename", kvlib::GL_SQLSuche.GL_BR_SQLSuche, "SQL_Datei");
  SetProperty("activecontrol", kvlib::GL_SQLSuche, "GL_BR_SQLsuche");
  SetBoolField("v_auswahl", 0);
  HideNotice();
  {
    const MailTimerPause pause;
    SetProperty("order", kvlib::GL_SQLSuche, "ExklusivAnzeigen");
  }
  SetProperty("datafilename", kvlib::GL_SQLSuche.GL_BR_SQLSuche, "");
  return 0;
}

KV_START(GL_SQLSuche) { return 0; }

// A click on a column title sorts by it, first descending, then each time the other way.
KV_ON(GL_SQLSuche, GL_BR_SQLSuche, TitelBtnKlick) {
  const std::string field = TextProperty("cellname", kvlib::GL_SQLSuche.GL_BR_SQLSuche);
  const std::string direction = NextDirection(TextField("v_temp_alpha"), field, TextField("v_universal_alpha"));
  const std::string statement = ResortedStatement(TextField("v_memo"), field, direction);
  if (statement.empty()) return 0;
  SetCharField("v_universal_alpha", direction.c_str());
  SetCharField("v_temp_alpha", field.c_str());
  SetCharField("v_memo", statement.c_str());
  ShowNotice(kSelecting);
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  RunSearchStatement();
  HideNotice();
  return 0;
}

KV_ON(GL_SQLSuche, GL_BR_SQLSuche, DoppelKlick) {
  CloseList(true);
  return 0;
}

KV_ON(GL_SQLSuche, GL_B_SuchenOK, Klick) {
  CloseList(true);
  return 0;
}

KV_ON(GL_SQLSuche, GL_B_SuchenEnde, Klick) {
  CloseList(false);
  return 0;
}

// The window's close box: v_auswahl stays as the start left it, false.
KV_ON(GL_SQLSuche, GL_SQLSuche, Schliessen) {
  SetProperty("order", kvlib::GL_SQLSuche, "Schliessen");
  Cursor("crStandard");
  return 0;
}

KV_ON(GL_SQLSuche, TX_Breite, Klick) {
  const std::string width = std::to_string(GetIntProperty("width", kvlib::GL_SQLSuche));
  SetProperty("caption", kvlib::GL_SQLSuche.TX_Breite, ("aktuelle Breite: " + width).c_str());
  return 0;
}

namespace {

// "Select " and the columns of a document search into v_memo; the column memo into SQL_Datei.
void PrepareDocumentSearch(kv4::Component* columnMemo, DocumentSearch search) {
  SetProperty("order", columnMemo, "schreibeIn SichtbareFelder von SQL_Datei");
  SetProperty("order", kvlib::V_Memo, "leeren");
  SetProperty("newitem", kvlib::V_Memo, "Select ");
  for (const std::string& line : DocumentSearchColumnLines(search)) SetProperty("newitem", kvlib::V_Memo, line.c_str());
}

}  // namespace

KV_PROCEDURE(gl_sqlfelder_fa_suchen) {
  Call(gl_sbf_fa_suchen);
  PrepareDocumentSearch(kvlib::V_SBFMemo, DocumentSearch::FaSuchen);
  return 0;
}

KV_PROCEDURE(gl_sqlfelder_fa_kw) {
  Call(gl_sbf_fa_kw);
  PrepareDocumentSearch(kvlib::V_SBFMemo, DocumentSearch::FaKw);
  return 0;
}

KV_PROCEDURE(gl_sqlfelder_an_suchen) {
  PrepareDocumentSearch(kvlib::AN_MSBF_SUCHEN, DocumentSearch::AnSuchen);
  return 0;
}

KV_PROCEDURE(gl_sqlfelder_an_kw) {
  PrepareDocumentSearch(kvlib::AN_MSBF_KW, DocumentSearch::AnKw);
  return 0;
}

KV_PROCEDURE(gl_sqlfelder_be_suchen) {
  PrepareDocumentSearch(kvlib::BE_MSBF_SUCHEN, DocumentSearch::BeSuchen);
  return 0;
}

KV_PROCEDURE(gl_sqlfelder_be_kw) {
  PrepareDocumentSearch(kvlib::BE_MSBF_KW, DocumentSearch::BeKw);
  return 0;
}
