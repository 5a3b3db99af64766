// The sum of an order document (gm_fa_summe, Totals.cpp), for a run that sums many documents
// one after another.
#pragma once

#include <vector>

namespace kvmod::totals {

// The positions of these documents read up front, a statement for hundreds of them, so that
// each document's sum takes them from memory instead of a walk of the position file of its
// own (a query or a range and a key search a document). Each document's positions are taken
// once, by its first sum while this stands; nothing may write them meanwhile but that sum. The
// position record's controls stay switched off while it stands. When it ends the position
// file is put where the last walk would have left it.
class PositionsAhead {
public:
  explicit PositionsAhead(const std::vector<long long>& documents);
  ~PositionsAhead();
  PositionsAhead(const PositionsAhead&) = delete;
  PositionsAhead& operator=(const PositionsAhead&) = delete;

private:
  bool m_own;
  int m_exceptions;
};

}  // namespace kvmod::totals
