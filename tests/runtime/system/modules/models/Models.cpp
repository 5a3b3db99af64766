// Handles into the form model "bericht" and its copy "kopie": bound at every _Init, so a
// swap-out leaves them null and a swap-in sets them again. "b_text" bare finds the first form
// that has a control of that name; "andere" is a form that no swap touches.
#include "startup/Components.h"

KV_COMPONENT(bericht);
KV_COMPONENT_AS(bericht_text, "bericht___b_text");
KV_COMPONENT(kopie);
KV_COMPONENT(b_text);
KV_COMPONENT(andere);
