// The stored row of a document as the head fields of a card read and write it between saves:
// one field of the header row of a number, the base discount and the delivery week carried
// into the positions together with the header, a field of a locked invoice corrected, the
// document removed with its positions, and the next booking number. Every write of more than
// one row is one transaction on the position table's alias (the header table shares it): a failure leaves
// header and positions as they were and goes on to the caller's error box. Values are quoted
// by kvmod::sql; the questions and hints are the calling program's.
#pragma once

#include <optional>
#include <string>

#include "library/document/Profile.h"

namespace kvmod::document {

// The field of the header row of exactly that number, through the header data file positioned
// on it; none when there is no such row.
std::optional<double> StoredNumber(const Profile& profile, long long document, const char* field);
std::optional<std::string> StoredText(const Profile& profile, long long document, const char* field);

// The base discount into the header row (when it has one) and into the document's positions:
// all of them, or only those without a first discount.
void TransferDiscount(const Profile& profile, long long document, double discount, bool allPositions);
// The delivery week into the header row (when it has one) and into every position.
void TransferWeek(const Profile& profile, long long document, long long week);

// A field of the header row of exactly that number written at once through the data file (the
// correction of a locked invoice); nothing without such a row.
void CorrectStored(const Profile& profile, long long document, const char* field, const std::string& text);
void CorrectStored(const Profile& profile, long long document, const char* field, double number);

// The header row and every position of the document.
void DeleteDocument(const Profile& profile, long long document);

// The highest booking number above 1 plus 1; 1 on none.
long long NextBookingNumber(const Profile& profile);

}  // namespace kvmod::document
