// The card's sales representatives: the name of a typed representative in the hint line (the
// first one's standard percent taken over), the position percent following the document's
// and the list of the first representative's documents.
#include <climits>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/document/HeadRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace representatives {

const Record& Doc = Rovazad_Satz;

// The number typed into a representative field; letters, signs and numbers beyond an int are
// no representative (0).
int TypedNumber(const Control& field) {
  const long long n = document::TypedWholeNumber(Text(field.Property("edittext")));
  return n > 0 && n <= INT_MAX ? static_cast<int>(n) : 0;
}

// The representative's name behind the lead in the hint line; a row without a name or no row
// leaves it empty. PROTAB stands on its row again afterwards.
void ShowRepresentative(const Control& field, const std::string& lead, bool takesPercent) {
  rovazad::Hint("");
  const int n = TypedNumber(field);
  std::string hint;
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(n)) {
      hint = lead + visit.Text("PROTAB_VERTRETERNAME");
      const double percent = visit.Value("PROTAB_VERTRETER_PROZENTE");
      if (takesPercent && percent > 0) Doc["fa_d_vertreterprozente"].SetFloat(percent);
    }
  }
  rovazad::Hint(hint == lead ? "" : hint);
}

void ShowFirst() { ShowRepresentative(fa_kartei.fa_d_vertreternr, " Vertreter:  ", true); }
void ShowSecond() { ShowRepresentative(fa_kartei.fa_d_vertreternr2, " Vertreter 2:  ", false); }

// The documents of the first representative in the document's own group: up to the follow-up
// date, else of the calendar week, else all of them by date.
void ListDocuments() {
  const long long n = Doc["fa_d_vertreternr"].Int();
  if (n == 0) return rovazad::Hint(" Keine Vertreternummer vorhanden....");
  const long long group = Doc["fa_d_formulargruppe"].Int();
  const std::string start = "> " + Text(Doc["fa_d_formulartyp"].Text()) + "< - Liste des Vertreters Nr.:  " +
                            rovazad::Number(n);
  const std::string followUp = Text(Doc["fa_d_wiedervorlage"].Text());
  const long long week = Doc["fa_d_kw"].Int();
  sql::Statement tail(" from FA_DATEI where FA_D_VERTRETERNR = ");
  tail.Value(static_cast<std::int64_t>(n)).Sql(" and FA_D_FORMULARGRUPPE = ").Value(static_cast<std::int64_t>(group));
  std::string caption = start;
  if (!followUp.empty()) {
    v_alpha1 = followUp.c_str();
    caption += " bis Wiedervorlagedatum " + followUp;
    tail.Sql(" and FA_D_WIEDERVORLAGE between '01.01.1960' and ").Value(followUp).Sql(" order by FA_D_WIEDERVORLAGE desc");
  } else if (week > 0) {
    caption += " f\xFCr die " + rovazad::Number(week) + ". Kalenderwoche";
    tail.Sql(" and FA_D_KW = ").Value(static_cast<std::int64_t>(week)).Sql(" order by FA_D_KW desc");
  } else {
    tail.Sql(" order by FA_D_DATUM");
  }
  kvlib::GL_SQLSuche.SetCaption(caption.c_str());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  v_breite = 791;
  Call(gl_sqlfelder_fa_suchen);
  V_Memo.SetProperty("newitem", tail.c_str());
  Call(gl_sqlsuche_start);
  if (v_auswahl) Call(fa_sql_einlesen);
}

}  // namespace representatives

KV_ON(fa_kartei, fa_d_vertreternr, Hineingehen) {
  representatives::ShowFirst();
  return 0;
}

KV_ON(fa_kartei, fa_d_vertreternr, Verlassen) {
  representatives::ShowFirst();
  return 0;
}

KV_ON(fa_kartei, fa_d_vertreternr2, Hineingehen) {
  representatives::ShowSecond();
  return 0;
}

KV_ON(fa_kartei, fa_d_vertreternr2, Verlassen) {
  representatives::ShowSecond();
  return 0;
}

// The percent as typed: the field's value follows only when it is left.
KV_ON(fa_kartei, fa_d_vertreterprozente, aenderung) {
  SetFloatField("fa_d_posprovisionprozente",
                document::TypedNumber(Text(fa_kartei.fa_d_vertreterprozente.Property("edittext"))));
  return 0;
}

KV_ON(fa_kartei, fa_b_vertreter, Klick) {
  representatives::ListDocuments();
  return 0;
}
