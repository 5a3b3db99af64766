// The stock procedures every module that links the library exports, for the report models of
// the stock journals and stock cards.
#pragma once

#include <cstdint>
#include <vector>

#include "startup/Procedure.h"

// The opening stock of la_d_artikelnummer before v_datum2 into v_zahl3 (0 without a date).
KV_EXTERN_PROCEDURE(la_anfangsbestand_ermitteln);

// The ordered stock AK_D_BESTELLBESTAND of every article of purchase order be_d_nummer and of
// every article number listed in v_artnr_memo, recomputed from the open purchase-order
// positions (stock/OrderedStock.cpp).
KV_EXTERN_PROCEDURE(be_bestellbestand);

namespace kvlib::stock {
// be_bestellbestand for the articles of all these purchase orders at once, with its notice.
void RecountOrderedStock(const std::vector<std::int64_t>& orders);
}  // namespace kvlib::stock
