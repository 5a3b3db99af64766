// Built by ctest, never by the build: a handler of demo_a as KV_PROBE picks it. Only the
// handler for a control and event that the form binds may compile.
#include "kvjet/demo_a.h"

#if KV_PROBE == 1
KV_ON(demo_a, b_weiter, Klick) { return 0; }
#elif KV_PROBE == 2
KV_ON(demo_a, b_fehlt, Klick) { return 0; }  // no such control on the form
#else
KV_ON(demo_a, b_weiter, Takt) { return 0; }  // the button binds no timer event
#endif
