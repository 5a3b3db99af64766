// The frame the five accounting transfer forms share: the form's start and wait loop, the
// entry checks, the selection of the untransferred postings, the postings read by their exact
// key, the rounding of the amounts, the settlement number, the transfer mark and the files
// saved through a list control. The lines themselves are Lines.h's.
//
// Order of a transfer: the checks; the key list, complete before the first read; the loop,
// which only builds lines; the file saved; the marks, in one transaction that takes only
// postings still "N"; then the hand-over and the interface row. A failing save leaves every
// posting "N"; a posting another workstation passed meanwhile rolls the marks back and nothing
// is handed over.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Handles.h"

namespace hauptmen::fibu {

struct Slot {
  double amount = 0;    // rounded to two decimals
  double discount = 0;  // rounded to two decimals
  long long account = 0;
  long long costCentre = 0;
};

struct Posting {
  std::string key, date, kind, side, text, ident, searchCode, name1, name2, street, postcode, town, creditorDebtor;
  long long account = 0, bank = 0, document = 0;
  std::array<Slot, 4> slots;
};

// Hint text naming the target ("Finanzbuchhaltung der Firma DATEV").
std::string HintText(const char* target);
// The form shown in place of the main menu.
void ShowTransferForm(const kvmod::Form& form, const kvmod::Control& hint, const char* target);
// The form's loop until v_ende; the main menu again, v_ende false for its own loop.
void WaitUntilClosed();

// A message in the information box; false, so a check reads `return Refused("…")`.
bool Refused(const char* message);
// The first and the last date of the range: a wrong one is emptied and reported.
bool DatesChecked();
// The target in protab_text2 is not empty.
bool TargetChecked();

// The keys of the untransferred postings of the range; "Keine Buchungsdaten vorhanden..."
// when there is none.
std::optional<std::vector<std::string>> UntransferredKeys();
// The posting of that key exactly, its amounts rounded (gl_zahlrunden); none when it vanished.
std::optional<Posting> ReadPosting(const std::string& key);

// FloatToStr and IntToStr as the run-time writes them.
std::string FloatText(double value);
std::string IntText(long long value);
// Running number FloatToStr(protab_zahl3) and the year code of FloatToStr(protab_zahl4).
std::string SettlementNumberNow();
// protab_zahl4 := the year of v_systemdatum.
void TakeYearOfWorkingDate();
// Exactly "A:\" or "B:\".
bool IsDisketteRoot(const std::string& target);

// Marks the postings "J" with the settlement number, all or none: false (and the message)
// when one of them is no longer "N".
bool MarkTransferred(const std::vector<std::string>& keys, const std::string& number);

// The line in the OEM code page when the setting is "ASCII" (the string manager's AnsiInOem).
std::string InCodePage(const std::string& line, const std::string& codePage);
// The lines through the text list into the file (each followed by CR LF, replaced). Not
// through the memo: it writes its whole text into its variable at every line it is given.
void SaveLines(const std::vector<std::string>& lines, const std::string& file);

// Fields of interface row n into the variables of the same names (texts through FieldText,
// numbers through FieldValue); a missing row reads them empty.
void ReadRowFields(int n, const std::vector<std::string>& texts, const std::vector<std::string>& numbers);
// The record's fields of these names written to row n, which is made first when missing.
void StoreRowFields(int n, const std::vector<std::string>& fields);

std::string Text(const char* ring);
std::string Var(const char* name);

}  // namespace hauptmen::fibu
