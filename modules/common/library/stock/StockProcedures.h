// The stock procedures every module that links the library exports, for the report models of
// the stock journals and stock cards.
#pragma once

#include "startup/Procedure.h"

// The opening stock of la_d_artikelnummer before v_datum2 into v_zahl3 (0 without a date).
KV_EXTERN_PROCEDURE(la_anfangsbestand_ermitteln);
