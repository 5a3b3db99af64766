// One document made out of another over its profile: positions copied under a new number and
// a document moved onto another one and cancelled. Each runs in one transaction on the tables'
// aliases, so that a failure leaves both documents as they were. The checks, questions and
// messages are the calling program's; no dialog opens inside.
#pragma once

#include <optional>
#include <string>

#include "library/document/Header.h"
#include "library/document/Profile.h"

namespace kvmod::document {

// Positions 1 … count of source written as new rows of target, numbered from firstTarget on;
// each keeps every field of its row but key, number and document number. dropPurchaseText
// empties the purchase-order designation (settings letter 17), nullWeek leaves the week
// empty. The rows are read through the profile's position record, which holds the last one
// afterwards.
struct PositionCopy {
  long long source = 0;
  long long target = 0;
  int count = 0;
  int firstTarget = 1;
  bool dropPurchaseText = false;
  bool nullWeek = false;
};
void CopyPositions(const Profile& profile, const PositionCopy& copy, const std::string& mark);

// A document moved onto a collective one: its positions appended to target's from
// targetCount + 1 on, its header and positions marked cancelled (kind 17, group 5) with the
// short content shortContent, its stock movements carried by the target, and, when given,
// the addressee's turnover and budget moved back by what the cancelled document counted.
// Rows that stand as positions 1 … count under their own keys and numbers are written by one
// statement, each field as the record's write would leave it; the position record is then
// left as it was.
struct CollectiveMove {
  PositionCopy positions;  // source, target, count and firstTarget = targetCount + 1
  std::string shortContent;
  std::string stockTable;      // the stock movements' table
  std::string stockFile;       // its data file, whose alias it lives on
  std::optional<AddresseeUpdate> addressee;
};
void MoveOntoCollective(const Profile& profile, const CollectiveMove& move, const std::string& mark);

// The short content "SR#" + target + " " + the source's, cut to the field's 50 places.
inline constexpr std::size_t kShortContentLength = 50;
std::string CollectiveShortContent(long long target, const std::string& shortContent);

}  // namespace kvmod::document
