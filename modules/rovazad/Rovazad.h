// The order program's procedures and helpers that its source files share.
#pragma once

#include <optional>
#include <string>

#include "library/document/Header.h"
#include "library/pricing/PositionPricing.h"
#include "sdk/Handles.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

// The new sheet and what it uses (NewSheet.cpp).
KV_EXTERN_PROCEDURE(fa_neuesblatt);
// The letters of the shown document (Letters.cpp).
KV_EXTERN_PROCEDURE(fa_druckmahnung);
KV_EXTERN_PROCEDURE(fa_druckfreigabe);
KV_EXTERN_PROCEDURE(fa_skontoanmahnungsdruck);
KV_EXTERN_PROCEDURE(fa_nachfassbriefdruck);
KV_EXTERN_PROCEDURE(fa_versandavisierungsbriefdruck);
KV_EXTERN_PROCEDURE(fa_protab_lesen);
KV_EXTERN_PROCEDURE(fa_test_ltz_speicherung);
KV_EXTERN_PROCEDURE(fa_erlaubt);
KV_EXTERN_PROCEDURE(fa_bedingungen);
KV_EXTERN_PROCEDURE(fa_kartei_zoom);
KV_EXTERN_PROCEDURE(fa_posbrowser_datei);
KV_EXTERN_PROCEDURE(fa_database_posbereich);
KV_EXTERN_PROCEDURE(fa_database_vorwaertslesen);
KV_EXTERN_PROCEDURE(fa_test_lieferdatum);
// The kind and the output channel (Kinds.cpp).
KV_EXTERN_PROCEDURE(fa_formulartypkodieren);
KV_EXTERN_PROCEDURE(fa_druckartkodieren);
KV_EXTERN_PROCEDURE(fa_f1_hilfe);
// The number and the first header (Numbering.cpp).
KV_EXTERN_PROCEDURE(fa_protab_schreiben);
KV_EXTERN_PROCEDURE(fa_neuanlage);
KV_EXTERN_PROCEDURE(fa_test_vorhanden);
// Positions (Positions.cpp).
KV_EXTERN_PROCEDURE(fa_neueposition);
KV_EXTERN_PROCEDURE(fa_positionspeichern);
KV_EXTERN_PROCEDURE(fa_possumme);
KV_EXTERN_PROCEDURE(fa_positionloeschen);
KV_EXTERN_PROCEDURE(fa_position_entfernen);
KV_EXTERN_PROCEDURE(fa_positioneinfuegen);
KV_EXTERN_PROCEDURE(fa_posausgeliefert_entfernen);
// Saving (Save.cpp).
KV_EXTERN_PROCEDURE(fa_speichern);
KV_EXTERN_PROCEDURE(fa_vorschreiben);
KV_EXTERN_PROCEDURE(fa_summe);
KV_EXTERN_PROCEDURE(fa_waehrung);
KV_EXTERN_PROCEDURE(fa_ku_update);
// Conversions inside the order tables (Conversions.cpp).
KV_EXTERN_PROCEDURE(fa_teillieferung_abschliessen);
// Purchase orders from a saved order (PurchaseOrders.cpp).
KV_EXTERN_PROCEDURE(fa_bestellungen);
// The customer into the document (Customer.cpp).
KV_EXTERN_PROCEDURE(fa_ku_lesen);
KV_EXTERN_PROCEDURE(fa_ku_suchen);
KV_EXTERN_PROCEDURE(fa_ku_nacheinlesen);
KV_EXTERN_PROCEDURE(ku_partner_daten_lesen);
KV_EXTERN_PROCEDURE(fa_kusqlsuchen);
KV_EXTERN_PROCEDURE(ku_sql_suchliste);
KV_EXTERN_PROCEDURE(fa_sql_kundenlesen);
KV_EXTERN_PROCEDURE(ku_partner_erneut_lesen);
KV_EXTERN_PROCEDURE(fa_ku_versand_nacheinlesen);
// The cash-booking button (CashBooking.cpp).
KV_EXTERN_PROCEDURE(fa_kassenbuchung);
// The article of a position and its price (ArticleSearch.cpp, ArticleData.cpp).
KV_EXTERN_PROCEDURE(fa_ak_lesen);
KV_EXTERN_PROCEDURE(fa_ak_lesen_lieferanten_artikelnummer);
KV_EXTERN_PROCEDURE(fa_ak_suchen);
KV_EXTERN_PROCEDURE(fa_aksqlsuchen);
KV_EXTERN_PROCEDURE(fa_aksql_suchliste);
KV_EXTERN_PROCEDURE(fa_ak_nacheinlesen);
KV_EXTERN_PROCEDURE(fa_li_sprache_artikeltext_ermitteln);
KV_EXTERN_PROCEDURE(fa_lagerdaten_ausgeben);
// The representatives' commissions (Commission.cpp).
KV_EXTERN_PROCEDURE(fa_vertreterprozente_ermitteln);
// The credit check (CreditCheck.cpp).
KV_EXTERN_PROCEDURE(fa_bonitaet);
// Reading and finding documents (Reading.cpp).
KV_EXTERN_PROCEDURE(fa_lesen);
KV_EXTERN_PROCEDURE(fa_suchen);
KV_EXTERN_PROCEDURE(fa_suchen_gruppe);
KV_EXTERN_PROCEDURE(fa_suchen_nr);
KV_EXTERN_PROCEDURE(fa_sql_suchliste);
KV_EXTERN_PROCEDURE(fa_sql_einlesen);
KV_EXTERN_PROCEDURE(fa_nacheinlesen);
KV_EXTERN_PROCEDURE(fa_nachrueckkehr);

// The journals and reports of the lists menu (Journals.cpp, ArticleJournals.cpp).
KV_EXTERN_PROCEDURE(fa_iliste);
KV_EXTERN_PROCEDURE(fa_infopliste);
KV_EXTERN_PROCEDURE(fa_ieliste);
KV_EXTERN_PROCEDURE(fa_stuecklistenjournal);
KV_EXTERN_PROCEDURE(fa_subventionsabrechnung);

namespace rovazad {

// A list of the card's menus: its right (0: none) and the card's permission (fa_erlaubt, which
// has told the user otherwise); after the list, the fresh sheet on the active card.
bool MayRun(int right);
void BackToCard();

// The order area's row of PROTAB: settings letters and the document counter.
inline constexpr int kOrderRow = 3;

// A ring text copied at once.
std::string Text(const char* ring);
// The database kind of v_database: "SQL…" a server, "NOSQL…" the tables; a text that begins
// with neither is neither.
bool Sql();
bool NoSql();
// Settings letter p of the order row read last (Protab_Satz): on for "J".
bool Letter(int p);
// The card's hint line.
void Hint(const std::string& text);
// The focus on a control of the card.
void Focus(const char* control);
// An amount rounded to cents by gl_zahlrunden.
double Cents(double value);
// A whole number as the card writes it.
std::string Number(long long value);
// A text upper-cased by the string manager (the locale's rule) and a text trimmed by it.
std::string Upper(const std::string& text);
std::string Trimmed(const std::string& text);

// A customer read by search code (v_kuindex "KU_D_SUCHKODE") or number from two header fields,
// stepping through the customers whose search codes begin with the typed one, one per read;
// take copies the customer read, notFound runs when none is found, afterFirst (may be null)
// after a first read that found one.
struct CustomerRead {
  const char* codeField;
  const char* numberField;
  kv4::Procedure take;
  void (*notFound)();
  void (*afterFirst)() = nullptr;
};
void StepThroughCustomers(const CustomerRead& read);
// The search dialog over the customers by index; true when the user chose one, which is then
// in Kunden_Satz.
bool CustomerFromSearchDialog(const char* index);
// The customer chosen in the search list (SQL_Datei's row) into Kunden_Satz; false, the buffer
// as it was, when it is gone meanwhile.
bool ReadChosenCustomer();
// The message that a customer marked as deleted is not taken (the one in Kunden_Satz).
void TellBlockedCustomer();

// The number under which the shown document was created or read (0 on a new sheet): a save
// under another number is refused.
long long DocumentIdentity();
void SetDocumentIdentity(long long number);
// The number a new sheet proposed, and the number of the card's document: the identity, or on
// a new sheet the proposal (a number typed over it and not found goes back to it).
void SetProposedNumber(long long number);
long long ShownNumber();

// The stored document of exactly that number onto the card (fa_nacheinlesen); none: the card
// keeps its document, its number field shows it again, and the hint says notFound.
bool ReadDocument(long long number, const std::string& notFound);

// The kind's choice boxes: gross output and the neutral delivery note or address exchange.
void ChoiceBoxes();
// The internal delivery date, a Wednesday, from the delivery week 1 to 51 of the working year.
void InternalDeliveryDate();
// The document list of that caption and from-clause (newest first); the chosen document is
// read after fa_erlaubt.
void DocumentList(const std::string& caption, const std::string& from);
// The condition field takes the list's text, which the list then holds and selects.
void TakeCondition(const kvmod::Control& list, const char* field);

// The customer's change that fa_ku_update found, taken by the header write that carries it
// (none when it found no customer).
std::optional<kvmod::document::AddresseeUpdate> TakeCustomerChange();

// The position's fields as the pricing engine names them.
const kvlib::pricing::PositionProfile& OrderPosition();
// The document's positions converted from one rate to another, in one transaction.
void ConvertPositions(long long number, double from, double to);

// The list selects the text; a text the list does not hold is added and selected.
void SelectOrAdd(const kvmod::Control& list, const std::string& text);

}  // namespace rovazad
