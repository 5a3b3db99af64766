// What the maintenance cards share: the card's row of PROTAB (protab_nummer, a
// nearest row never counts), a text written into it, and the search dialog over PROTAB that
// chooses a row.
#pragma once

namespace kvlib {
class ProtabVisit;
}

namespace hauptmen {

// A PROTAB field and the card variable that shows it.
struct CardField {
  const char* field;
  const char* variable;
};

// The table on row protab_nummer; false (nothing to read or write) for 0 or a missing row.
bool AtCardRow(const kvlib::ProtabVisit& visit);
// Written into the row the table stands on, stored at once, cut to the field's length.
void WriteCardText(const char* field, const char* text);
// The search dialog over every PROTAB row with the columns the caller put in; on OK the row
// chosen becomes protab_nummer.
bool ChooseCardRow(const char* caption);

}  // namespace hauptmen
