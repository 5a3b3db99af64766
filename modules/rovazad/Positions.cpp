// The positions of the shown document: a new position prepared in the position area, the
// position checked and stored under its key, its sum, and deleting and inserting with the
// renumbering of the rows after them. The writes themselves are the document core's, each in
// one transaction; a renumbering that would meet a gap stops before it changes anything.
#include <cmath>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/TextRules.h"
#include "library/document/DocumentRules.h"
#include "library/document/Positions.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "sdk/Shared.h"

using namespace kvmod;
using rovazad::Text;

namespace {

const Record& H = Rovazad_Satz;
const Record& P = RovazadPOS_Satz;

std::string Mark() { return Text(v_poszeichen.Get()); }
long long Document() { return H["fa_d_nummer"].Int(); }
int Count() { return H["fa_d_maxpositionen"].Int(); }
std::string PosText(const char* field) { return Text(P[field].Text()); }

// The position fields a new position takes from the header.
struct Copy {
  const char* position;
  const char* header;
};
// Taken again when a new position is stored.
constexpr Copy kDocumentCopies[] = {{"fa_d_poskundennummer", "fa_d_kundennummer"},
                                    {"fa_d_posauftragsnummer", "fa_d_nummer"},
                                    {"fa_d_posdatum", "fa_d_datum"},
                                    {"fa_d_posformularnr", "fa_d_formularnr"},
                                    {"fa_d_posformulargruppe", "fa_d_formulargruppe"}};
constexpr Copy kHeaderCopies[] = {
    {"fa_d_posvertreternr", "fa_d_vertreternr"},   {"fa_d_posprovisionprozente", "fa_d_vertreterprozente"},
    {"fa_d_posvertreternr2", "fa_d_vertreternr2"}, {"fa_d_posprovisionprozent2", "fa_d_vertreterprozente2"},
    {"fa_d_poskw", "fa_d_kw"},                     {"fa_d_posbranche", "fa_d_branche"}};
// What an inserted position does not take.
constexpr Copy kLaterCopies[] = {{"fa_d_posintliefertermin", "fa_d_internerliefertermin"},
                                 {"fa_d_poserfasstam", "fa_d_erfasstam"},
                                 {"fa_d_possuchkode", "fa_d_suchkode"},
                                 {"fa_d_poswaehrungskurs", "fa_d_waehrungskurs"},
                                 {"fa_d_posvertretungsproz", "fa_d_vertretungsprozente"}};

void CopyFromHeader(const Copy& copy) { P[copy.position].SetText(H[copy.header].Text()); }

// The defaults of a new position; an inserted one leaves out the later copies.
void PositionDefaults(bool inserted) {
  P["fa_d_posnummer"].SetInt(inserted ? P["fa_d_posnummer"].Int() : Count() + 1);
  P["fa_d_posmwst"].SetInt(SameText(H["fa_d_mwstjn"].Text(), "N") ? 0 : 1);
  P["fa_d_pospreisgruppe"].SetText("E");
  for (const char* yes : {"fa_d_poslieferschein", "fa_d_posprovision", "fa_d_posskonto"}) P[yes].SetText("J");
  P["fa_d_posamlager"].SetText("-");
  for (const Copy& copy : kHeaderCopies) CopyFromHeader(copy);
  for (const Copy& copy : kDocumentCopies) CopyFromHeader(copy);
  if (!inserted)
    for (const Copy& copy : kLaterCopies) CopyFromHeader(copy);
  for (const char* zero : {"fa_d_posrabatt", "fa_d_posrabatt2", "fa_d_posrabatt3", "fa_d_pospreis", "fa_d_possumme",
                           "fa_d_posekpreis", "fa_d_posekpreis2"})
    P[zero].SetFloat(0);
  if (H["fa_d_rabatt"].Float() > 0) P["fa_d_posrabatt"].SetFloat(H["fa_d_rabatt"].Float());
}

// The key of a position of this document; refused with a message, never cut, when it would
// not fit the key field.
bool SetKey(int position) {
  const auto key = document::PositionKey(Document(), position, Mark());
  if (!key) {
    kvlib::Message("Der Positionsschlüssel von Vorgang " + rovazad::Number(Document()) + ", Position " +
                     rovazad::Number(position) + " wäre länger als 15 Zeichen, die Position wird nicht gespeichert.");
    return false;
  }
  P["fa_d_posschluessel"].SetText(key->c_str());
  return true;
}

// Paid documents marked "GESPERRT" (letter 22) and open ones of another month (letter 26)
// stay as they are.
bool ChangeRefused() {
  const int group = H["fa_d_formulargruppe"].Int();
  if (rovazad::Letter(22) && group == 3 && SameText(H["fa_d_intsuchkode"].Text(), "GESPERRT")) {
    kvlib::Message("Ausgetragene Vorgänge können nicht geändert werden....");
    return true;
  }
  const std::string dated = Text(H["fa_d_datum"].Text());
  const std::string today = Text(v_systemdatum.Get());
  if (rovazad::Letter(26) && group == 2 && v_formulargruppe_bisher == 2 && H["fa_d_formularnr"].Int() != 9 &&
      dated.substr(std::min<std::size_t>(3, dated.size()), 2) != today.substr(std::min<std::size_t>(3, today.size()), 2)) {
    kvlib::Message("offene Rechnungen nur innerhalb des gleichen Monates wie das Rechnungsdatum änderbar....");
    return true;
  }
  return false;
}

// The browser on the first row at or above position p (from position 2 on).
void BrowseTo(int p) {
  if (p < 2) return;
  kv4::Component* file = GetCompPointer(v_datendatei.Get());
  if (file == nullptr) return;
  SetProperty("order", file, "erster");
  SetProperty("field", file, "FA_D_POSNUMMER");
  while (GetBoolProperty("eof", file) != 1 && GetFloatProperty("fieldvalue", file) < p)
    SetProperty("order", file, "nächster");
}

void PositionsChanged() {
  v_fa_statuspositionen = "GEÄNDERT";
  v_fa_statusvorgang = "GEÄNDERT";
  fa_kartei.fa_d_nummer.SetEnabled(false);
}

// A renumbering over every position from `from` on needs each of them under its key.
bool Contiguous(int from, int to) {
  const auto missing = document::MissingPosition(document::kOrders, Document(), from, to, Mark());
  if (!missing) return true;
  kvlib::Message("Die Position Nr. " + rovazad::Number(*missing) +
                   " fehlt in diesem Vorgang, die Positionen wurden nicht umnummeriert.");
  return false;
}

// A stored position in the area, not the prepared new one: what delete and insert work on.
bool StoredPositionInArea(const char* none, const char* fresh) {
  if (Count() == 0) {
    rovazad::Hint(none);
    return false;
  }
  if (P["fa_d_posnummer"].Int() == Count() + 1) {
    rovazad::Hint(fresh);
    return false;
  }
  return true;
}

bool EmptyPosition() {
  v_universal_alpha = (text::SubStrPadded(PosText("fa_d_posbezeichnung"), 1, 20) +
                       text::SubStrPadded(PosText("fa_d_posbebezeichnung"), 1, 20))
                          .c_str();
  Call(gl_trimmen);
  return P["fa_d_posstueckzahl"].Int() == 0 && PosText("fa_d_posartikelnummer").empty() &&
         SameText(v_universal_alpha, "") && P["fa_d_pospreis"].Float() == 0 && P["fa_d_posekpreis"].Float() == 0 &&
         P["fa_d_posekpreis2"].Float() == 0;
}

// The checks that correct a mark and go on.
void CorrectMarks() {
  struct Mark {
    const char* field;
    const char* hint;
  };
  constexpr Mark kMarks[] = {
      {"fa_d_poslieferschein", " Falscher Lieferscheinstatus in Postion, habe ihn auf J gesetzt.... "},
      {"fa_d_posprovision", " Falscher Provisionsstatus in Postion, habe ihn auf J gesetzt.... "}};
  for (const Mark& mark : kMarks) {
    const std::string value = PosText(mark.field);
    if (value == "J" || value == "N") continue;
    P[mark.field].SetText("J");
    rovazad::Hint(mark.hint);
  }
  const int vat = P["fa_d_posmwst"].Int();
  if (vat < 0 || vat > 3) {
    P["fa_d_posmwst"].SetInt(1);
    rovazad::Hint(" Falscher Mwst-Schlüssel in Postion, habe ihn auf 1 gesetzt.... ");
  }
}

// Steps 1 to 8 of storing: false when the position is not to be stored.
bool PositionAccepted() {
  const double cost = P["fa_d_posekpreis"].Float() + P["fa_d_posekpreis2"].Float();
  if (cost != 0 && cost > P["fa_d_pospreis"].Float())
    kvlib::Message("Der EK-Preis ist größer als der VK-Preis, bitte überprüfen und gegebenenfalls korrigieren.");
  if (ChangeRefused()) return false;
  const std::string unit = PosText("fa_d_pospreisgruppe");
  if (unit != "E" && unit != "H" && unit != "T") {
    P["fa_d_pospreisgruppe"].SetText("E");
    rovazad::Hint(" Als Preisgruppe kommt nur E, H oder T in Frage.... ");
    rovazad::Focus("FA_D_POSPREISGRUPPE");
    return false;
  }
  CorrectMarks();
  const int supplier = P["fa_d_poslieferant"].Int();
  if (supplier > 0 && supplier == P["fa_d_posveredler"].Int()) {
    P["fa_d_posveredler"].SetInt(0);
    kvlib::Message(
        "Veredler und Lieferant müssen unterschiedlich sein, veredelt der Lieferant der Ware selbst dann ist nur der "
        "Lieferanteneintrag notwendig.");
  }
  if (EmptyPosition()) {
    rovazad::Hint(" Diese Artikelposition ist komplett leer, Speicherung nicht durchgeführt.... ");
    return false;
  }
  if (supplier > 0) v_ltztlieferantennr = static_cast<double>(supplier);
  if (P["fa_d_posveredler"].Int() > 0) v_ltztveredlernr = P["fa_d_posveredler"].Int();
  return true;
}

// The first line of the position text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

KV_PROCEDURE(fa_neueposition) {
  fa_kartei.t_rabatthinweis.SetCaption("");
  P.Order("BedienelementeAbschalten");
  fa_kartei.fa_b_positionkopieren.SetVisible(false);
  P.Order("LöscheFeldInhalte");
  PositionDefaults(false);
  const auto key = document::PositionKey(Document(), P["fa_d_posnummer"].Int(), Mark());
  P["fa_d_posschluessel"].SetText(key ? key->c_str() : "");
  if (Count() > 0) v_weiterlesen = false;
  fa_kartei.fa_akbrowser1.SetVisible(false);
  if (rovazad::Sql()) {
    // The browser shows a query of its own: the position file is switched off and on at once,
    // which lets the data layer keep its table open instead of opening it anew.
    RovazadPOS_Datei.SetBoolProperty("active", false);
    RovazadPOS_Datei.SetBoolProperty("active", true);
    Call(fa_database_posbereich);
  } else {
    // Opened again once the document's range is noted, while the browser is hidden: opened at
    // once, it would read the rows of the last range first and then those of the new one.
    RovazadPOS_Datei.SetBoolProperty("active", false);
    Call(fa_database_posbereich);
    RovazadPOS_Datei.SetBoolProperty("active", true);
  }
  fa_kartei.fa_akbrowser1.SetVisible(true);
  P.Order("BedienelementeAnschalten");
  fa_kartei.fa_b_druckgruppe1.SetVisible(false);
  fa_kartei.fa_b_druckgruppe2.SetVisible(false);
  if (Count() == 0) fa_kartei.fa_akbrowser1.SetVisible(false);
  fa_kartei.fa_b_artikel_auftragsbestand.SetVisible(false);
  fa_kartei.fa_b_subventionspreis.SetVisible(false);
  if (SameText(fa_kartei.fa_t_posbezeichnung.Caption(), "Lieferanten-Artikelbezeichnung")) {
    fa_kartei.fa_t_posbezeichnung.SetCaption("Kunden-Artikelbezeichnung");
    fa_kartei.fa_d_posbezeichnung.SetVisible(true);
    fa_kartei.fa_d_posbebezeichnung.SetVisible(false);
  }
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

KV_PROCEDURE(fa_possumme) {
  double discounts[3] = {P["fa_d_posrabatt"].Float(), P["fa_d_posrabatt2"].Float(), P["fa_d_posrabatt3"].Float()};
  document::ShiftDiscounts(discounts, rovazad::Cents);
  P["fa_d_posrabatt"].SetFloat(discounts[0]);
  P["fa_d_posrabatt2"].SetFloat(discounts[1]);
  P["fa_d_posrabatt3"].SetFloat(discounts[2]);
  const double sum = document::PositionSumUnrounded(P["fa_d_posstueckzahl"].Int(), PosText("fa_d_pospreisgruppe"),
                                                    P["fa_d_pospreis"].Float(), discounts);
  P["fa_d_possumme"].SetFloat(rovazad::Cents(sum));
  return 0;
}

KV_PROCEDURE(fa_positionspeichern) {
  if (!PositionAccepted()) return 0;
  if (Count() == 0 && SameText(v_fa_statusvorgang, "NEU")) {
    // The number the header takes may be longer than the one on the sheet: its key is asked again.
    if (!document::PositionKey(Document(), 1, Mark()) && !SetKey(1)) return 0;
    Call(fa_neuanlage);
    if (!SameText(v_fa_statusvorgang, "ERSTANLAGE")) return 0;
  }
  P["fa_d_poswaehrungskurs"].SetFloat(H["fa_d_waehrungskurs"].Float());
  const int position = P["fa_d_posnummer"].Int();
  const bool added = position == Count() + 1;
  if (added) {
    if (!SetKey(position)) return 0;
    for (const Copy& copy : kDocumentCopies) CopyFromHeader(copy);
  }
  const int count = added ? Count() + 1 : Count();
  Call(fa_possumme);
  if (Text(H["fa_d_kurzinhalt"].Text()).empty())
    H["fa_d_kurzinhalt"].SetText(FirstLine(PosText("fa_d_posbezeichnung")).c_str());
  if (P["fa_d_posstueckzahl"].Int() == 0) kvsystem.Order("NULL FA_D_POSSTUECKZAHL");
  if (P["fa_d_poslieferant"].Int() == 0) kvsystem.Order("NULL FA_D_POSLIEFERANT");
  if (P["fa_d_posveredler"].Int() == 0) kvsystem.Order("NULL FA_D_POSVEREDLER");
  P.Order("BedienelementeAbschalten");
  document::StorePosition(document::kOrders, PosText("fa_d_posschluessel"), Document(), count, rovazad::NoSql());
  H["fa_d_maxpositionen"].SetInt(count);
  PositionsChanged();
  P.Order("BedienelementeAnschalten");
  rovazad::Hint(" Ihre Auftragsposition wurde gespeichert");
  if (rovazad::Letter(37) && (P["fa_d_posstueckzahl"].Int() == 0 || P["fa_d_pospreis"].Float() == 0))
    kvlib::Message(
        "Diese Position enthält entweder keinen Preis oder keine Stückzahl, bitte überprüfen und gegebenenfalls "
        "korrigieren.");
  Call(fa_neueposition);
  rovazad::Focus("FA_D_POSSTUECKZAHL");
  BrowseTo(position);
  return 0;
}

// Without checks: the delivered positions' removal calls it for each.
KV_PROCEDURE(fa_position_entfernen) {
  const int p = P["fa_d_posnummer"].Int();
  if (!Contiguous(p, Count())) return 0;
  document::DeletePosition(document::kOrders, Document(), p, Count(), Mark());
  H["fa_d_maxpositionen"].SetInt(Count() - 1);
  rovazad::Hint(" Die gewünschte Auftragsposition wurde gelöscht...");
  return 0;
}

KV_PROCEDURE(fa_positionloeschen) {
  if (ChangeRefused()) return 0;
  if (!StoredPositionInArea(" Dieser Auftrag hat keine Positionen, welche soll ich da löschen ?",
                            " zum Löschen von Positionen holen Sie sich die entsprechende Position bitte zuerst in das "
                            "Bearbeitungsfeld..."))
    return 0;
  const int p = P["fa_d_posnummer"].Int();
  if (!kvlib::Confirmed("Sind Sie sicher, daß die Position Nr. " + rovazad::Number(p) + " wirklich gelöscht werden soll ? "))
    return 0;
  const int before = Count();
  Call(fa_position_entfernen);
  if (Count() == before) return 0;
  rovazad::Hint(" Die gewünschte Auftragsposition wurde gelöscht...");
  Call(fa_database_posbereich);
  PositionsChanged();
  Call(fa_neueposition);
  rovazad::Focus("FA_D_POSSTUECKZAHL");
  BrowseTo(p);
  return 0;
}

KV_PROCEDURE(fa_positioneinfuegen) {
  if (ChangeRefused()) return 0;
  if (!StoredPositionInArea(" Dieser Auftrag hat keine Positionen, wo soll ich da zwischeneinfügen ?",
                            " zum Einfügen von Positionen holen Sie sich die Position an deren Stelle eingefügt werden "
                            "soll zuerst in das Bearbeitungsfeld..."))
    return 0;
  const int p = P["fa_d_posnummer"].Int();
  if (!kvlib::Confirmed("Sind Sie sicher, daß eine neue Position Nr. " + rovazad::Number(p) + " eingefügt werden soll ? "))
    return 0;
  if (!document::PositionKey(Document(), Count() + 1, Mark())) {
    SetKey(Count() + 1);
    return 0;
  }
  if (!Contiguous(p, Count())) return 0;
  P.Order("LöscheFeldinhalte");
  P["fa_d_posnummer"].SetInt(p);
  PositionDefaults(true);
  SetKey(p);
  document::InsertPosition(document::kOrders, Document(), p, Count(), Mark());
  H["fa_d_maxpositionen"].SetInt(Count() + 1);
  rovazad::Hint(" Es wurde eine leere Auftragsposition eingefügt, die Sie jetz bearbeiten können...");
  Call(fa_database_posbereich);
  PositionsChanged();
  P.Order("BedienelementeAnschalten");
  rovazad::Focus("FA_D_POSSTUECKZAHL");
  BrowseTo(p);
  return 0;
}

// The partial delivery marks a position's text when it was delivered in full.
KV_PROCEDURE(fa_posausgeliefert_entfernen) {
  if (ChangeRefused()) return 0;
  if (Count() == 0) {
    rovazad::Hint(" Dieser Auftrag hat keine Positionen, welche soll ich da löschen ?");
    return 0;
  }
  if (!kvlib::Confirmed("Sind Sie sicher, daß die ausgelieferten Positionen wirklich entfernt werden sollen ? "))
    return 0;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" entferne ausgelieferte Positionen, bitte warten.... ");
  Call(gl_na_fenster_zeigen);
  constexpr std::string_view kDelivered = "komplett erledigt mit Vorgang";
  for (int i = 1; i <= Count();) {
    const auto key = document::PositionKey(Document(), i, Mark());
    SQL_Suchdatei.SetBoolProperty("active", false);
    SQL_Suchdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
    sql::Statement select("Select FA_D_POSBEZEICHNUNG from FA_POS Where FA_D_POSSCHLUESSEL = ");
    select.Value(key ? *key : std::string());
    SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
    SQL_Suchdatei.SetProperty("field", "FA_D_POSBEZEICHNUNG");
    const std::string text = SQL_Suchdatei.BoolProperty("eof") ? "" : Text(SQL_Suchdatei.Property("fieldtext"));
    SQL_Suchdatei.SetBoolProperty("active", false);
    if (text.compare(0, kDelivered.size(), kDelivered) != 0) {
      ++i;
      continue;
    }
    P["fa_d_posnummer"].SetInt(i);
    const int before = Count();
    Call(fa_position_entfernen);
    if (Count() == before) break;  // a gap: nothing more is removed
  }
  Call(fa_database_posbereich);
  PositionsChanged();
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(fa_neueposition);
  return 0;
}

// Exported for the article program's batch runs; it has nothing to do here.
KV_PROCEDURE(fa_artikel_stapelverarbeitung) { return 0; }
