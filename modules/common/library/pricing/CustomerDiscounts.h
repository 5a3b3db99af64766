// A customer's discount rows of RB_DATEI: by commodity group (type "KW") and by article (type
// "KA"). The customer program writes them under the key the document programs build to find
// a position's discounts (DiscountRowKey, PriceRules.h). The dialogs that list and delete the
// rows are the customer program's.
#pragma once

namespace kvlib::pricing {

enum class CustomerDiscountKind { Group, Article };

// The row that Rabatt_Satz holds, saved for the customer: its group (or article) must be
// given, else the shared message says so and nothing is written. A row of the same key is
// replaced, in one transaction, so a failed write leaves the old row. The record is emptied
// afterwards, its four numbers 0. True when the row was written.
bool SaveCustomerDiscount(CustomerDiscountKind kind, int customer);

// Rabatt_Satz emptied for the next entry, its four numbers 0.
void ClearDiscountEntry();

}  // namespace kvlib::pricing
