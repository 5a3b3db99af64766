// The accounting posting of an order document in FI_DATEI (fa_fibu_schreiben) and its
// cash-book records in KA_DATEI (fa_kasse_schreiben, for a cash invoice the card marked "wird
// gebucht"), exported by every module that links the library.
//
// Both decide, and show their messages, when they are called; what they write waits while a
// save holds it and is written by the save inside the transaction of its header, so that a
// posting never stands for a header that was not written. Called while nothing holds them
// (the direct-debit run), they write at once in a transaction of their own. Receipt numbers
// of the cash book are drawn when decided (PROTAB row 18's counter, never another row's);
// a key that KA_DATEI holds already refuses the records before anything is drawn.
//
//   kvlib::postings::HeldPostings postings;
//   Call(fa_fibu_schreiben);
//   document::WriteHeader(…, [&](const std::string& alias) { postings.Write(alias); });
#pragma once

#include <string>
#include <vector>

namespace kvlib::postings {

class HeldPostings {
public:
  HeldPostings();
  ~HeldPostings();
  HeldPostings(const HeldPostings&) = delete;
  HeldPostings& operator=(const HeldPostings&) = delete;

  // What the procedures decided meanwhile, inside the transaction that stands open on
  // openAlias (a table on another alias gets a transaction of its own around it).
  void Write(const std::string& openAlias);

private:
  bool m_own;
};

// A run posting many documents one after another: the posting notice, once shown, stands
// until the run ends instead of being hidden and shown again (a repaint of every window) at
// each document.
class PostingRun {
public:
  PostingRun();
  ~PostingRun();
  PostingRun(const PostingRun&) = delete;
  PostingRun& operator=(const PostingRun&) = delete;

  // The stored postings of these documents, to be posted as form number formNumber, read up
  // front, a statement for hundreds of them, so that each document's posting asks none of its
  // own whether accounting has it already. Only the key of that kind is read: a posting that
  // asks another key asks it itself.
  void Expect(const std::vector<long long>& documents, int formNumber) const;

private:
  bool m_own;
};

}  // namespace kvlib::postings
