// The card's lists of order and quotation documents by group or form number, of the card's
// customer or of all customers, newest first in the shared search list; a chosen document's
// positions in the position display KU_Positionsanzeige (its customer read into the card when
// the card had none).
#include <string>
#include <vector>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

// Each kind has its row in ListKindOf. A new one needs a row there and a look at the tests for
// OrderGroup and QuotationGroup below, which choose the columns, field list, database and position
// table.
enum class DocumentKind { OrderGroup, OrderForm, QuotationGroup };

// The rows are filled by position, so the order of the members must match the initialisers in
// ListKindOf. The texts are plain pointers and have to outlive the row, as literals do.
struct DocumentListKind {
  const char* condition;      // the field compared with v_zahl5
  const char* prefix;         // FA_D_ or AN_D_
  const char* table;
  const char* allCaption;
  const char* customerCaption;  // "Aufträge von " + name + this
  int widthAll;
  int widthCustomer;
  bool allGroups;  // 99 lists every group
};

// The rows are static, made on the first call and kept until the program ends, so callers may hold
// on to the reference.
const DocumentListKind& ListKindOf(DocumentKind kind) {
  static const DocumentListKind orderGroup{"FA_D_FORMULARGRUPPE", "FA_D_", "FA_DATEI",
                                           "Aufträge eines Typs aller Kunden aus Auftragswesen auflisten",
                                           " aus Auftragswesen auflisten", 791, 794, true};
  static const DocumentListKind orderForm{"FA_D_FORMULARNR", "FA_D_", "FA_DATEI",
                                          "Aufträge eines Typs aller Kunden aus Auftragswesen suchen",
                                          " aus Auftragswesen suchen", 791, 776, false};
  static const DocumentListKind quotationGroup{"AN_D_FORMULARGRUPPE", "AN_D_", "AN_DATEI",
                                               "Aufträge eines Typs aller Kunden aus Angebotswesen auflisten",
                                               " aus Angebotswesen auflisten", 757, 776, true};
  switch (kind) {
    case DocumentKind::OrderGroup: return orderGroup;
    case DocumentKind::OrderForm: return orderForm;
    // Leaves the switch for the return below, which also serves a value without a case, so the
    // function returns a row on each path.
    case DocumentKind::QuotationGroup: break;
  }
  return quotationGroup;
}

// The columns of a customer's list: the order groups show the gross sum too and a narrower
// short text.
std::vector<std::string> CustomerColumns(DocumentKind kind) {
  const std::string p = ListKindOf(kind).prefix;
  const bool gross = kind == DocumentKind::OrderGroup;
  // A line holds the field, its quoted title, two more quoted parts and the width. For order
  // groups the widths add up to 129, for the other kinds to 126: the extra gross column of 10 is
  // nearly made up for by the short text (45 for 50) and the net sum (10 for 12).
  std::vector<std::string> columns = {p + "NUMMER;'Nummer';'';'';6", p + "FORMULARTYP;'Formulartyp';'';'';20",
                                      p + "DATUM;'Datum';'';'';10",
                                      p + (gross ? "KURZINHALT;'Kurzinhalt';'';'';45" : "KURZINHALT;'Kurzinhalt';'';'';50"),
                                      p + (gross ? "SUMME;'VK-Netto';'';'0,.00';10" : "SUMME;'VK-Netto';'';'0,.00';12")};
  // Added at this point so that the gross sum stands directly after the net sum; the columns after
  // it are the same for all kinds.
  if (gross) columns.push_back(p + "BRUTTOSUMME;'VK-Brutto';'';'0,.00';10");
  for (const char* rest : {"VERTRETERNR;'Vertr.Nr';'';'';3", "KW;'KW';'';'00 KW';5", "FIXTERMIN;'Fixtermin';'';'';10",
                           "WIEDERVORLAGE;'Wiedervorlage';'';'';10"})
    columns.push_back(p + rest);
  return columns;
}

// The statement's last line.
std::string LastLine(const DocumentListKind& list, int value, int customer) {
  // Form number 9 for customer 4711 gives " from FA_DATEI where FA_D_KUNDENNUMMER = 4711 and
  // FA_D_FORMULARNR= 9 order by FA_D_DATUM desc". The leading space keeps it apart from the field
  // list before it.
  const std::string p = list.prefix;
  std::string where;
  if (customer != 0) where = p + "KUNDENNUMMER = " + std::to_string(customer);
  // For the group lists a value from 90 up drops the group condition. With 99 and no customer
  // nothing is left to filter by, and the "where" goes too. OrderForm has allGroups false, so its
  // value is compared whatever its size.
  if (!(list.allGroups && value >= 90)) {
    if (!where.empty()) where += " and ";
    where += std::string(list.condition) + "= " + std::to_string(value);
  }
  return std::string(" from ") + list.table + (where.empty() ? "" : " where " + where) + " order by " + p + "DATUM desc";
}

void FillMemo(const Control& memo, const std::vector<std::string>& lines) {
  // Emptied first, since each "newitem" adds a line and an earlier list's columns would otherwise
  // stay in front.
  memo.Order("leeren");
  for (const std::string& line : lines) memo.SetProperty("newitem", line.c_str());
}

void SelectList(DocumentKind kind) {
  // Both order kinds use the same field list; they differ only in the condition LastLine adds.
  if (kind == DocumentKind::QuotationGroup) Call(gl_sqlfelder_an_suchen);
  else Call(gl_sqlfelder_fa_suchen);
}

// The chosen document's positions in the position display.
void ShowPositions(DocumentKind kind, const DocumentListKind& list) {
  // Relies on SQL_Datei still standing on the chosen row, and on Kunden_Satz holding the customer
  // whose name goes into the caption.
  const bool quotation = kind == DocumentKind::QuotationGroup;
  const std::string p = list.prefix;
  // The number is read as a double and cut to a whole one, so that it can stand in the select
  // below without decimals.
  const std::string number = Whole(ColumnValue(SQL_Datei, (p + "NUMMER").c_str()));
  const std::string type = Column(SQL_Datei, (p + "FORMULARTYP").c_str());
  const std::string date = Column(SQL_Datei, (p + "DATUM").c_str());
  const Record& head = quotation ? Anfrage_Satz : Rovazad_Satz;
  head[quotation ? "an_d_nummer" : "fa_d_nummer"].SetText(number.c_str());
  head[quotation ? "an_d_formulartyp" : "fa_d_formulartyp"].SetText(type.c_str());
  head[quotation ? "an_d_datum" : "fa_d_datum"].SetText(date.c_str());
  // Carries the caption to the window: its Aktivierung handler reads this field, so it must be
  // filled before the window is shown.
  DruckFeld_Satz["pr_alpha_lang1"].SetText((kunden::Text("ku_d_name") + ":  Vorgang-Nr. " + number + "  ( " + type +
                                            " )  vom " + date)
                                               .c_str());
  if (quotation) Call(gl_sbf_ap_normal_1);
  else Call(gl_sbf_fp_normal_1);
  const DataFile& positions = SQL_POSDATEI;
  // Closed before its database and select change. ContactsShown asks the same file for the card's
  // contacts, so their rows are gone after this.
  positions.SetBoolProperty("active", false);
  positions.SetProperty("databasename",
                        (quotation ? AnfragePOS_Datei : fakturapos_datei).Property("databasename"));
  positions.SetProperty("sqlselect", (quotation ? "Select * from AN_POS Where AN_D_POSAUFTRAGSNUMMER= " + number +
                                                      " order by AN_D_POSNUMMER ASC"
                                                : "Select * from FA_POS Where FA_D_POSAUFTRAGSNUMMER= " + number +
                                                      " order by FA_D_POSNUMMER ASC")
                                         .c_str());
  // Has to wait until the select is set, as the visible fields are applied to the file that select
  // describes.
  V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
  // The window exists for this one showing: loaded, tied to the file, shown, then deleted. The
  // file is closed only after the window is gone.
  kvsystem.Order("Lade KU_Positionsanzeige");
  KU_Positionsanzeige.positions_browser.SetProperty("datafilename", "SQL_POSDATEI");
  KU_Positionsanzeige.Order("ExklusivAnzeigen");
  kvsystem.Order("Lösche KU_Positionsanzeige");
  positions.SetBoolProperty("active", false);
}

void ReadChosenCustomer(const DocumentListKind& list) {
  const double customer = ColumnValue(SQL_Datei, (std::string(list.prefix) + "KUNDENNUMMER").c_str());
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  // The number in the buffer is the search key for the next order, matched over the index chosen
  // above.
  Kunden_Satz["ku_d_nummer"].SetFloat(customer);
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  // The row found is checked against the wanted number. With no row or a different one the card is
  // not filled, and the positions are shown all the same.
  if (Kunden_Datei.BoolProperty("eof") || ColumnValue(Kunden_Datei, "KU_D_NUMMER") != customer) return;
  // The whole record must be in the buffer before ku_nacheinlesen, which fills the card from it.
  Kunden_Datei.Order("Lesein Kunden_Satz");
  Call(ku_nacheinlesen);
}

void DocumentList(DocumentKind kind) {
  // Taken into a local at once, so the tests after the search use the value the menu entry set
  // even if a called procedure changes the global. 0 means nothing was asked for.
  const int value = v_zahl5;
  if (value == 0) return;
  const DocumentListKind& list = ListKindOf(kind);
  const bool quotation = kind == DocumentKind::QuotationGroup;
  // Customer number 0 means the card is empty and turns the list into one over all customers.
  const int customer = static_cast<int>(Kunden_Satz["ku_d_nummer"].Float());
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", (quotation ? Anfrage_Datei : Rovazad_Datei).Property("databasename"));
  if (customer == 0) {
    kvlib::GL_SQLSuche.SetCaption(list.allCaption);
    v_breite = list.widthAll;
    SelectList(kind);
  } else {
    kvlib::GL_SQLSuche.SetCaption(("Aufträge von " + kunden::Text("ku_d_name") + list.customerCaption).c_str());
    v_breite = list.widthCustomer;
    // Only a customer's list sets its own columns. They wait in V_Memo2 until the statement is
    // complete and are then handed to SQL_Datei.
    FillMemo(V_Memo2, CustomerColumns(kind));
    SelectList(kind);
  }
  // Must follow SelectList: the line begins with "from" and completes the field list in V_Memo.
  V_Memo.SetProperty("newitem", LastLine(list, value, customer).c_str());
  if (customer != 0) V_Memo2.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // Nothing was chosen in the search list, so there is no row to show positions for.
  if (!v_auswahl) return;
  // A single quotation group lists only.
  if (quotation && value < 90) return;
  // Goes before ShowPositions, which takes the customer's name from the buffer. With a customer
  // already on the card, the list held only that customer's documents and nothing needs reading.
  if (customer == 0) ReadChosenCustomer(list);
  ShowPositions(kind, list);
}

}  // namespace kulists

// Takes its group from v_zahl5, which the caller sets beforehand; the other two list procedures
// work the same way.
KV_PROCEDURE(ku_suchen_fa_gruppe) {
  kulists::DocumentList(kulists::DocumentKind::OrderGroup);
  return 0;
}

KV_PROCEDURE(ku_suchen_fa_nr) {
  kulists::DocumentList(kulists::DocumentKind::OrderForm);
  return 0;
}

KV_PROCEDURE(ku_suchen_an_gruppe) {
  kulists::DocumentList(kulists::DocumentKind::QuotationGroup);
  return 0;
}

// Does nothing on its own, since ShowPositions loads, shows and deletes the window.
KV_START(KU_Positionsanzeige) { return 0; }

// Picks up the text ShowPositions left in the print record.
KV_ON(KU_Positionsanzeige, KU_Positionsanzeige, Aktivierung) {
  KU_Positionsanzeige.SetCaption(DruckFeld_Satz["pr_alpha_lang1"].Text());
  return 0;
}

KV_ON(KU_Positionsanzeige, posanzeige_ok, Klick) {
  KU_Positionsanzeige.Order("Schliessen");
  return 0;
}

KV_ON(KU_Positionsanzeige, KU_Positionsanzeige, Schliessen) {
  KU_Positionsanzeige.Order("Schliessen");
  return 0;
}

// The procedures take no parameters, so the value is put into v_zahl5 before the call. The entry
// ku_ml_lieferscheine sets 5 and so lists the rows with AN_D_FORMULARGRUPPE= 5.
#define KU_DOCUMENT_LIST(control, procedure, value) \
  KV_ON(ku_kartei, control, Klick) {                \
    v_zahl5 = value;                                \
    Call(procedure);                                \
    return 0;                                       \
  }

// A value means something only together with its procedure: 5 is compared with AN_D_FORMULARGRUPPE
// in one and FA_D_FORMULARGRUPPE in the other, while 9, 19 and 20 are form numbers. 99 belongs
// with the group procedures alone; ku_suchen_fa_nr would look for a form numbered 99.
KU_DOCUMENT_LIST(ku_ml_laufendekundenanfragen, ku_suchen_an_gruppe, 1)
KU_DOCUMENT_LIST(ku_ml_lfd_angeboteangebotswesen, ku_suchen_an_gruppe, 2)
KU_DOCUMENT_LIST(ku_ml_lieferscheine, ku_suchen_an_gruppe, 5)
KU_DOCUMENT_LIST(ku_ml_besuchsberichte, ku_suchen_an_gruppe, 6)
KU_DOCUMENT_LIST(ku_ml_an_allevorgangstypenauflistenangebotswesen, ku_suchen_an_gruppe, 99)
KU_DOCUMENT_LIST(ku_ml_auftragsbestaetigungen, ku_suchen_fa_gruppe, 1)
KU_DOCUMENT_LIST(ku_ml_offenerechnungenmahnungengutschriften, ku_suchen_fa_gruppe, 2)
KU_DOCUMENT_LIST(ku_ml_bezahlterechnungen, ku_suchen_fa_gruppe, 3)
KU_DOCUMENT_LIST(ku_ml_lfd_angeboteauftragswesen, ku_suchen_fa_gruppe, 4)
KU_DOCUMENT_LIST(ku_ml_stornierungen, ku_suchen_fa_gruppe, 5)
KU_DOCUMENT_LIST(ku_ml_allevorgangstypeauflistenauftragswesen, ku_suchen_fa_gruppe, 99)
KU_DOCUMENT_LIST(ku_ml_nurlieferscheine, ku_suchen_fa_nr, 9)
KU_DOCUMENT_LIST(ku_ml_internerechnung, ku_suchen_fa_nr, 19)
KU_DOCUMENT_LIST(ku_ml_fullservicelf, ku_suchen_fa_nr, 20)

#undef KU_DOCUMENT_LIST
