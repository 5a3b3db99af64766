// The customer program's procedures and helpers that its source files share.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "library/address/Profile.h"
#include "sdk/Handles.h"
#include "startup/Procedure.h"

// Data files, the new sheet, the PROTAB row and the card's zoom (NewSheet.cpp).
KV_EXTERN_PROCEDURE(ku_opendatabase);
KV_EXTERN_PROCEDURE(ku_neuesblatt);
KV_EXTERN_PROCEDURE(ku_protab_lesen);
KV_EXTERN_PROCEDURE(ku_bedingungen);
KV_EXTERN_PROCEDURE(ku_kartei_zoom);
// Writing (Writing.cpp).
KV_EXTERN_PROCEDURE(ku_protab_schreiben);
KV_EXTERN_PROCEDURE(ku_vorschreiben);
KV_EXTERN_PROCEDURE(ku_einfuegen);
KV_EXTERN_PROCEDURE(ku_aendern);
KV_EXTERN_PROCEDURE(ku_loeschen);
// Reading and the searches (Reading.cpp), the card filled from the record (Display.cpp).
KV_EXTERN_PROCEDURE(ku_lesen);
KV_EXTERN_PROCEDURE(ku_suchen);
KV_EXTERN_PROCEDURE(ku_sql_kundenlesen);
KV_EXTERN_PROCEDURE(ku_nacheinlesen);
// The picture (Picture.cpp).
KV_EXTERN_PROCEDURE(ku_loeschebild);
KV_EXTERN_PROCEDURE(bild_einpassen);
KV_EXTERN_PROCEDURE(ku_bildholen);
// The navigator filter removed (AddressEvents.cpp).
KV_EXTERN_PROCEDURE(ku_reset_kunden);
// Contact persons (Contacts.cpp).
KV_EXTERN_PROCEDURE(ku_partner_neuesblatt);
KV_EXTERN_PROCEDURE(ku_partnerliste_einlesen);
KV_EXTERN_PROCEDURE(ku_partner_naechstenr);
KV_EXTERN_PROCEDURE(ku_partner_speichern);
KV_EXTERN_PROCEDURE(ku_partner_loeschen);
KV_EXTERN_PROCEDURE(ku_partner_browserlesen);
KV_EXTERN_PROCEDURE(ku_partner_daten);
// The short message to the card's customer and its address block (ShortMessage.cpp).
KV_EXTERN_PROCEDURE(ku_kurzbrief);
KV_EXTERN_PROCEDURE(ku_adresse_strasse);
KV_EXTERN_PROCEDURE(ku_partner_telefon_update);
// The number swap (NumberSwap.cpp).
KV_EXTERN_PROCEDURE(ku_nummerntausch_ausfuehren_sql);
KV_EXTERN_PROCEDURE(ku_nummerntausch_ausfuehren_nosql);

namespace kunden {

// The customers' row of PROTAB: counter, numbering and settings flags.
inline constexpr int kSettingsRow = 1;

const kvlib::address::Profile& Profile();
// Settings flag p (1-based) of protab_einstellungen as ku_protab_lesen left it: on for "J".
bool Flag(int p);
// Numbers come from the counter (protab_hauptnummerierung "J").
bool AutomaticNumbering();
// The card's hint line, and its font colour by name ("faRot", "faHellblau").
void Hint(const std::string& text);
void HintColour(const char* colour);
// The card in front, on its address page, with the focus on a control.
void FocusCard(const char* control);
// The card brought to the front, waiting messages handled.
void CardToFront();
// The customer's picture file: KU-BILD\<number>.BMP in the shared directory.
std::string PictureFile();
// The customer number of the record, and as text.
int Number();
std::string NumberText();
// A record field of the customer as text.
std::string Text(const char* field);
bool Empty(const char* field);
// The combo box's entry for a value (or a field's value): selected when there is one; with add,
// a value the list does not have is added and selected.
void ShowValueInCombo(const kvmod::Control& combo, const std::string& value, bool add);
void ShowInCombo(const kvmod::Control& combo, const char* field, bool add);
// A button pressed while the number or search-code field still has the focus works with what
// is typed there.
void TakeTypedKey();
// The customer of the contact chosen in SQL_Datei's list read into the card, with the contact
// as letter head and its salutation; nothing when the customer is gone.
void ReadCustomerOfChosenContact();
// gl_entferne_leerzeichen through v_zahltext.
std::string WithoutBlanks(const std::string& text);
// The same for several texts in order (v_zahltext left with the last), its settings row read once.
std::vector<std::string> WithoutBlanks(std::initializer_list<std::string> texts);
// The salutation of a contact without one of its own.
inline constexpr const char* kNeutralSalutation = "Sehr geehrte Damen und Herren,";

}  // namespace kunden
