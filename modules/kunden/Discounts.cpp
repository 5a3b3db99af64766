// The discount rows of the customer on the card, saved by the save buttons of the discount
// dialogs by commodity group and by article.
#include "Kunden.h"
#include "library/pricing/CustomerDiscounts.h"

using kvlib::pricing::CustomerDiscountKind;

// FIXME: the dialogs ku_wg_rabatte and ku_ak_rabatte, whose delete button a save disables, are
// not built yet; their entries on the card still say so.
KV_PROCEDURE(ku_b_wgrabatt_speichernklick_fu) {
  kvlib::pricing::SaveCustomerDiscount(CustomerDiscountKind::Group, kunden::Number());
  return 0;
}

KV_PROCEDURE(ku_b_akrabatt_speichernklick_fu) {
  kvlib::pricing::SaveCustomerDiscount(CustomerDiscountKind::Article, kunden::Number());
  return 0;
}
