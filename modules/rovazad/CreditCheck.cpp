// fa_bonitaet: the save's credit check of the document, through the shared library's entry;
// its progress stands on the card's hint line.
#include "library/credit/CreditCheck.h"
#include "startup/Procedure.h"

KV_PROCEDURE(fa_bonitaet) {
  kvlib::credit::CheckOrderDocument("FA_PHinweis");
  return 0;
}
