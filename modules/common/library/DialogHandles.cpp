// The small dialogs' handles (DialogHandles.h), bound in this order at every _Init, after
// those of LibraryHandles.cpp's list.
#include "library/DialogHandles.h"

namespace kvlib {

// The string is the name a component is bound by, so it must agree with the entry in
// DialogHandles.h.
KV_COMPONENT_AS(gl_systeminfo, "gl_systeminfo");
KV_COMPONENT_AS(gl_uebersystem, "gl_uebersystem");
// Three underscores in a bound name separate the form from its control: this is ta_kunde on
// gl_uebersystem. The variable uses a single one.
KV_COMPONENT_AS(gl_uebersystem_ta_kunde, "gl_uebersystem___ta_kunde");
KV_COMPONENT_AS(gl_uebersystem_sys_t_version, "gl_uebersystem___sys_t_version");
KV_COMPONENT_AS(gl_sprachenauswahl, "gl_sprachenauswahl");
KV_COMPONENT_AS(gl_rg_sprachenauswahl, "gl_sprachenauswahl___gl_rg_sprachenauswahl");
KV_COMPONENT_AS(gl_ku_info, "gl_ku_info");
KV_COMPONENT_AS(gl_ku_info_ku_d_info, "gl_ku_info___ku_d_info");
KV_COMPONENT_AS(kunden_satz, "kunden_satz");
KV_COMPONENT_AS(gl_memo_tabelle, "gl_memo_tabelle");
// Here the variable drops the form's name, but the bound name must keep it.
KV_COMPONENT_AS(gl_tabellenmemo, "gl_memo_tabelle___gl_tabellenmemo");
KV_COMPONENT_AS(gl_zahleneingabe, "gl_zahleneingabe");
KV_COMPONENT_AS(gl_zahleneingabe2, "gl_zahleneingabe2");
KV_COMPONENT_AS(gl_staffelinfo, "gl_staffelinfo");
KV_COMPONENT_AS(gl_t_staffelinfo, "gl_staffelinfo___gl_t_staffelinfo");

}  // namespace kvlib
