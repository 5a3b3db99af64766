// The shared library's handles (LibraryHandles.h), bound in this order at every _Init.
#include "library/LibraryHandles.h"

namespace kvlib {

// The variable is for the code, the string is the name the component is bound by; renaming one
// does not rename the other.
KV_COMPONENT_AS(haupt_dialog1, "haupt_dialog1");
KV_COMPONENT_AS(gl_na_fenster, "gl_na_fenster");
// Bound without the form's prefix, unlike the gl_na_fenster___ labels that follow.
KV_COMPONENT_AS(gl_na_text, "gl_na_text");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_kunde, "gl_na_fenster___tv_ltz_kunde");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_artikel, "gl_na_fenster___tv_ltz_artikel");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_rovazad, "gl_na_fenster___tv_ltz_rovazad");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_angebot, "gl_na_fenster___tv_ltz_angebot");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_konzept, "gl_na_fenster___tv_ltz_konzept");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_lieferant, "gl_na_fenster___tv_ltz_lieferant");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_bestellung, "gl_na_fenster___tv_ltz_bestellung");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_interessent, "gl_na_fenster___tv_ltz_interessent");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_eingangsrechnung, "gl_na_fenster___tv_ltz_eingangsrechnung");
KV_COMPONENT_AS(gl_na_fenster_tv_ltz_fa_speicherung, "gl_na_fenster___tv_ltz_fa_speicherung");
KV_COMPONENT_AS(gl_memo_fenster, "gl_memo_fenster");
KV_COMPONENT_AS(v_fenstermemo, "v_fenstermemo");
KV_COMPONENT_AS(gl_b_memo_fenster, "gl_b_memo_fenster");
KV_COMPONENT_AS(gl_b_memo_fenster_drucken, "gl_b_memo_fenster_drucken");
// A shared scratch memo: TakeCapture and gl_kundenprogramm_aufrufen both load files into it, so
// its lines do not outlast a call to either.
KV_COMPONENT_AS(v_memo, "v_memo");
// Also shared: gl_datendateityp reads the override lines from it, and gl_ku_info's save carries
// the edited text through it.
KV_COMPONENT_AS(v_memo2, "v_memo2");
// Holds one text at a time: set text, give the order, read text back before anyone else uses it.
KV_COMPONENT_AS(textmanager, "textmanager");
KV_COMPONENT_AS(dateimanager, "dateimanager");
KV_COMPONENT_AS(gauge1, "gauge1");
KV_COMPONENT_AS(hauptmenue_text1, "hauptmenue_text1");
// The tables of DataFiles.cpp keep the addresses of the file handles rather than copies, so they
// follow a new binding.
KV_COMPONENT_AS(kunden_datei, "kunden_datei");
KV_COMPONENT_AS(lieferanten_datei, "lieferanten_datei");
KV_COMPONENT_AS(protab_datei, "protab_datei");
KV_COMPONENT_AS(plz_datei, "plz_datei");
KV_COMPONENT_AS(artikel_datei, "artikel_datei");
KV_COMPONENT_AS(rovazad_datei, "rovazad_datei");
KV_COMPONENT_AS(rovazadpos_datei, "rovazadpos_datei");
KV_COMPONENT_AS(bestell_datei, "bestell_datei");
KV_COMPONENT_AS(bestellpos_datei, "bestellpos_datei");
// This file and statistik_datei are the two opened through the local alias, and gl_closedatabase
// leaves them open.
KV_COMPONENT_AS(druckfeld_datei, "druckfeld_datei");
KV_COMPONENT_AS(statistik_datei, "statistik_datei");
KV_COMPONENT_AS(lager_datei, "lager_datei");
KV_COMPONENT_AS(serien_datei, "serien_datei");
KV_COMPONENT_AS(anfrage_datei, "anfrage_datei");
KV_COMPONENT_AS(anfragepos_datei, "anfragepos_datei");
KV_COMPONENT_AS(rabatt_datei, "rabatt_datei");
KV_COMPONENT_AS(fibu_datei, "fibu_datei");
KV_COMPONENT_AS(partner_datei, "partner_datei");
// From here on come the work files, which the start leaves closed; gl_opendatabase resets three of
// the SQL ones.
KV_COMPONENT_AS(callerid_datei, "callerid_datei");
KV_COMPONENT_AS(notiz_datei, "notiz_datei");
KV_COMPONENT_AS(sql_datei, "sql_datei");
KV_COMPONENT_AS(sql_updatedatei, "sql_updatedatei");
KV_COMPONENT_AS(sql_selektdatei, "sql_selektdatei");
KV_COMPONENT_AS(sql_suchdatei, "sql_suchdatei");
KV_COMPONENT_AS(sql_callerid_datei, "sql_callerid_datei");
// The bound name has two leading underscores that the variable lacks. Screen size, default user
// and active form are reached through this handle.
KV_COMPONENT_AS(kvsystem, "__kvsystem");

}  // namespace kvlib
