// The handles of the small shared dialogs: the form models, null except between their "Lade"
// and "Lösche", the controls their handlers fill or read, and the customer record. Numbered
// labels (the price scale's, the system information's) are looked up by name where they are
// filled, as their names come from a table.
#pragma once

#include "startup/Components.h"

namespace kvlib {

KV_EXTERN_COMPONENT(gl_systeminfo, "gl_systeminfo");
KV_EXTERN_COMPONENT(gl_uebersystem, "gl_uebersystem");
KV_EXTERN_COMPONENT(gl_uebersystem_ta_kunde, "gl_uebersystem___ta_kunde");
KV_EXTERN_COMPONENT(gl_uebersystem_sys_t_version, "gl_uebersystem___sys_t_version");
KV_EXTERN_COMPONENT(gl_sprachenauswahl, "gl_sprachenauswahl");
KV_EXTERN_COMPONENT(gl_rg_sprachenauswahl, "gl_sprachenauswahl___gl_rg_sprachenauswahl");
KV_EXTERN_COMPONENT(gl_ku_info, "gl_ku_info");
KV_EXTERN_COMPONENT(gl_ku_info_ku_d_info, "gl_ku_info___ku_d_info");
KV_EXTERN_COMPONENT(kunden_satz, "kunden_satz");
KV_EXTERN_COMPONENT(gl_memo_tabelle, "gl_memo_tabelle");
KV_EXTERN_COMPONENT(gl_tabellenmemo, "gl_memo_tabelle___gl_tabellenmemo");
KV_EXTERN_COMPONENT(gl_zahleneingabe, "gl_zahleneingabe");
KV_EXTERN_COMPONENT(gl_zahleneingabe2, "gl_zahleneingabe2");
KV_EXTERN_COMPONENT(gl_staffelinfo, "gl_staffelinfo");
KV_EXTERN_COMPONENT(gl_t_staffelinfo, "gl_staffelinfo___gl_t_staffelinfo");

}  // namespace kvlib
