// The writes of a document's positions over its profile, each in one transaction on the
// position table's alias, so that a failure leaves the positions as they were: storing the
// position in the record buffer under its key, deleting one with the renumbering of those
// after it, and inserting the buffer's (empty) position with the renumbering of those from its
// place on. The header's position count goes into the same transaction. The checks, messages
// and the record buffer's contents are the calling program's.
#pragma once

#include <optional>
#include <string>

#include "library/document/Profile.h"

namespace kvmod::document {

// The first position from..to of the document that its table lacks under its key; none when
// all are there. A renumbering over a gap would move the wrong rows, so it asks this first.
std::optional<int> MissingPosition(const Profile& profile, long long document, int from, int to,
                                   const std::string& mark);

// The buffer's position replaces the row under key, or is added; the header's count becomes
// count. byTable: the row is found and overwritten through the data file (the tables of a
// "NOSQL" installation), else deleted by a statement and written anew.
void StorePosition(const Profile& profile, const std::string& key, long long document, int count, bool byTable);

// Position p of count deleted, the rows after it renumbered down; the header's count becomes
// count - 1.
void DeletePosition(const Profile& profile, long long document, int p, int count, const std::string& mark);

// The rows from position p of count renumbered up, then the buffer's position written as p;
// the header's count becomes count + 1.
void InsertPosition(const Profile& profile, long long document, int p, int count, const std::string& mark);

}  // namespace kvmod::document
