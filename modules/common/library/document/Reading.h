// Finding and reading a stored document over its profile: the header of one number read into
// the header record, and the from-clauses of the document lists (all documents, one
// addressee's, one group's or one kind's), newest first. The lists' columns, captions and the
// card that shows the header are the calling program's.
#pragma once

#include <string>

#include "library/document/Profile.h"

namespace kvmod::document {

// The header row of exactly that number into the profile's header record, through the header
// data file positioned on it; false when no row has that number (the nearest row never
// counts): the record is untouched then but for its number field, which holds document.
bool ReadHeader(const Profile& profile, long long document);

// The number of the row the data file stands on (its number field), 0 on none.
long long NumberOfRow(const Profile& profile, const char* dataFile);

// The from-clause line of a document list: every document (customer 0), or one addressee's,
// restricted by codeField = code when codeField is given ("FORMULARGRUPPE", "FORMULARNR"),
// newest first: " from FA_DATEI where FA_D_KUNDENNUMMER = 4711 and FA_D_FORMULARGRUPPE= 2
// order by FA_D_DATUM desc".
std::string DocumentListFrom(const Profile& profile, long long customer, const char* codeField = nullptr,
                             long long code = 0);

}  // namespace kvmod::document
