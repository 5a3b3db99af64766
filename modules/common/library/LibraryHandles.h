// The components the shared library's procedures name, bound once for every module that
// links the library (LibraryHandles.cpp declares them, in this order). Library code reaches
// them here; a program's own code may use its generated header's typed handles of the same
// components, which are the same data exports.
//
//   SetBoolProperty("visible", kvlib::gl_na_fenster, 1);
//
// Read a handle where it is used: "Lade"/"Lösche" of a form model rebinds every one of them.
#pragma once

#include <string>

#include "startup/Components.h"

namespace kvlib {

// The main form's dialog component: every message and question.
KV_EXTERN_COMPONENT(haupt_dialog1, "haupt_dialog1");

// The notice form, kept across chains, with its text and the ten last-used labels.
KV_EXTERN_COMPONENT(gl_na_fenster, "gl_na_fenster");
KV_EXTERN_COMPONENT(gl_na_text, "gl_na_text");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_kunde, "gl_na_fenster___tv_ltz_kunde");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_artikel, "gl_na_fenster___tv_ltz_artikel");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_rovazad, "gl_na_fenster___tv_ltz_rovazad");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_angebot, "gl_na_fenster___tv_ltz_angebot");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_konzept, "gl_na_fenster___tv_ltz_konzept");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_lieferant, "gl_na_fenster___tv_ltz_lieferant");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_bestellung, "gl_na_fenster___tv_ltz_bestellung");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_interessent, "gl_na_fenster___tv_ltz_interessent");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_eingangsrechnung, "gl_na_fenster___tv_ltz_eingangsrechnung");
KV_EXTERN_COMPONENT(gl_na_fenster_tv_ltz_fa_speicherung, "gl_na_fenster___tv_ltz_fa_speicherung");

// The memo form model "GL_Memo_Fenster": null except between its "Lade" and "Lösche".
KV_EXTERN_COMPONENT(gl_memo_fenster, "gl_memo_fenster");
KV_EXTERN_COMPONENT(v_fenstermemo, "v_fenstermemo");
KV_EXTERN_COMPONENT(gl_b_memo_fenster, "gl_b_memo_fenster");
KV_EXTERN_COMPONENT(gl_b_memo_fenster_drucken, "gl_b_memo_fenster_drucken");

// Lists and managers of the definitions form.
KV_EXTERN_COMPONENT(v_memo, "v_memo");
KV_EXTERN_COMPONENT(v_memo2, "v_memo2");
KV_EXTERN_COMPONENT(textmanager, "textmanager");
KV_EXTERN_COMPONENT(dateimanager, "dateimanager");

// The start form's gauge and status label.
KV_EXTERN_COMPONENT(gauge1, "gauge1");
KV_EXTERN_COMPONENT(hauptmenue_text1, "hauptmenue_text1");

// The data files the start opens, in its order, then the seven work files.
KV_EXTERN_COMPONENT(kunden_datei, "kunden_datei");
KV_EXTERN_COMPONENT(lieferanten_datei, "lieferanten_datei");
KV_EXTERN_COMPONENT(protab_datei, "protab_datei");
KV_EXTERN_COMPONENT(plz_datei, "plz_datei");
KV_EXTERN_COMPONENT(artikel_datei, "artikel_datei");
KV_EXTERN_COMPONENT(rovazad_datei, "rovazad_datei");
KV_EXTERN_COMPONENT(rovazadpos_datei, "rovazadpos_datei");
KV_EXTERN_COMPONENT(bestell_datei, "bestell_datei");
KV_EXTERN_COMPONENT(bestellpos_datei, "bestellpos_datei");
KV_EXTERN_COMPONENT(druckfeld_datei, "druckfeld_datei");
KV_EXTERN_COMPONENT(statistik_datei, "statistik_datei");
KV_EXTERN_COMPONENT(lager_datei, "lager_datei");
KV_EXTERN_COMPONENT(serien_datei, "serien_datei");
KV_EXTERN_COMPONENT(anfrage_datei, "anfrage_datei");
KV_EXTERN_COMPONENT(anfragepos_datei, "anfragepos_datei");
KV_EXTERN_COMPONENT(rabatt_datei, "rabatt_datei");
KV_EXTERN_COMPONENT(fibu_datei, "fibu_datei");
KV_EXTERN_COMPONENT(partner_datei, "partner_datei");
KV_EXTERN_COMPONENT(callerid_datei, "callerid_datei");
KV_EXTERN_COMPONENT(notiz_datei, "notiz_datei");
KV_EXTERN_COMPONENT(sql_datei, "sql_datei");
KV_EXTERN_COMPONENT(sql_updatedatei, "sql_updatedatei");
KV_EXTERN_COMPONENT(sql_selektdatei, "sql_selektdatei");
KV_EXTERN_COMPONENT(sql_suchdatei, "sql_suchdatei");
KV_EXTERN_COMPONENT(sql_callerid_datei, "sql_callerid_datei");

// The System component, bound by the name "__kvsystem".
KV_EXTERN_COMPONENT(kvsystem, "__kvsystem");

// Records and the query of the system table and print table (user and memo helpers).
KV_EXTERN_COMPONENT(protab_satz, "protab_satz");
KV_EXTERN_COMPONENT(druckfeld_satz, "druckfeld_satz");
KV_EXTERN_COMPONENT(sql_query, "sql_query");
// Controls of the program's own forms that the user and memo helpers fill or read.
KV_EXTERN_COMPONENT(gl_cb_kurzzeichen, "gl_cb_kurzzeichen");
KV_EXTERN_COMPONENT(kb_memo1, "kb_memo1");
// The memo form model and the info-line form: null except between "Lade" and "Lösche".
KV_EXTERN_COMPONENT(gl_dateimemoeingabe, "gl_dateimemoeingabe");
KV_EXTERN_COMPONENT(gl_infozeile, "gl_infozeile");

// Whether a file exists (a Windows path), asked of the file manager, which leaves it in its
// FileSpec.
inline bool FileExists(const char* file) {
  kvmod::SetProperty("filespec", dateimanager, file);
  return kvmod::GetBoolProperty("exists", dateimanager) == 1;
}
inline bool FileExists(const std::string& file) { return FileExists(file.c_str()); }

}  // namespace kvlib
