// The head's short searches: documents by job number and by short content (the typed text a
// quoted value inside the LIKE pattern), the shown customer's only when the card has one; and
// the table of heading phrases that the reference-line list offers.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/document/HeadRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace headsearches {

const Record& Head = Rovazad_Satz;

// The customer's restriction and the order, after the condition.
std::string Tail(long long customer) {
  sql::Statement tail(" ");
  if (customer != 0) tail.Sql("and FA_D_KUNDENNUMMER = ").Value(static_cast<std::int64_t>(customer)).Sql(" ");
  tail.Sql("order by FA_D_DATUM desc");
  return tail.Text();
}

std::string Caption(long long customer, const char* general) {
  if (customer == 0) return general;
  return "Aufträge von " + Text(Head["fa_d_name"].Text()) + " aus Vorgangsdatei suchen";
}

}  // namespace headsearches

KV_ON(fa_kartei, fa_b_jobnummer, Klick) {
  using headsearches::Head;
  const long long job = document::TypedWholeNumber(Text(fa_kartei.fa_d_jobnummer.Property("edittext")));
  if (job < 0 || job > 2147483647) {
    rovazad::Hint(" Keine Jobnummer eingegeben.....");
    return 0;
  }
  Head["fa_d_jobnummer"].SetInt(static_cast<int>(job));
  if (job == 0) {
    rovazad::Hint(" Keine Jobnummer eingegeben.....");
    return 0;
  }
  const long long customer = Head["fa_d_kundennummer"].Int();
  sql::Statement from(" from FA_DATEI where FA_D_JOBNUMMER = ");
  from.Value(static_cast<std::int64_t>(job));
  rovazad::DocumentList(headsearches::Caption(customer, "Vorgänge über die Jobnummer aus Vorgangsdatei suchen"),
                        from.Text() + headsearches::Tail(customer));
  return 0;
}

KV_ON(fa_kartei, fa_b_kurzinhalt, Klick) {
  const std::string text = Text(fa_kartei.fa_d_kurzinhalt.Property("edittext"));
  if (text.empty()) {
    rovazad::Hint(" Keinen Suchtext eingegeben.....");
    return 0;
  }
  const long long customer = headsearches::Head["fa_d_kundennummer"].Int();
  sql::Statement from(" from FA_DATEI where FA_D_KURZINHALT LIKE ");
  from.Value("%" + text + "%");
  rovazad::DocumentList(headsearches::Caption(customer, "Vorgänge über Kurzinhalt aus Vorgangsdatei suchen"),
                        from.Text() + headsearches::Tail(customer));
  return 0;
}

// The phrases are edited in FA_UEB_D.TAB of the shared directory; the list takes them when saved.
KV_ON(fa_kartei, fa_b_ueberschrift, Klick) {
  kvsystem.Order("Lade GL_Memo_Tabelle");
  v_alpha1 = "FA_UEB_D.TAB";
  kvlib::GL_Memo_Tabelle.SetCaption(" Tabelle der Auftragsüberschriften");
  kvlib::GL_Memo_Tabelle.Order("ExklusivAnzeigen");
  if (v_wahl) fa_kartei.fa_cb_auftragvom.Order("LeseAus MemoText von GL_TabellenMemo");
  kvsystem.Order("Lösche GL_Memo_Tabelle");
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}
