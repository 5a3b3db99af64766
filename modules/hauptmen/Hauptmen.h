// The main menu's procedures that its other source files call.
#pragma once

#include "startup/Procedure.h"

// The login and the preparation of the workstation; v_ende true afterwards when it failed.
KV_EXTERN_PROCEDURE(systemstart);
// Closes every data file behind a notice; its callers end the program.
KV_EXTERN_PROCEDURE(programmende);
