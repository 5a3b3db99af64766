// The main menu's procedures and helpers that its other source files call.
#pragma once

#include "startup/Procedure.h"

// The login and the preparation of the workstation; v_ende true afterwards when it failed.
KV_EXTERN_PROCEDURE(systemstart);
// Closes every data file behind a notice; its callers end the program.
KV_EXTERN_PROCEDURE(programmende);
// The steps of the start (StartSteps.cpp).
KV_EXTERN_PROCEDURE(datumsformat);
KV_EXTERN_PROCEDURE(hauptmenue_hintergrund);
KV_EXTERN_PROCEDURE(hauptmenue_zoom);
KV_EXTERN_PROCEDURE(eingangsbild_laden);
KV_EXTERN_PROCEDURE(hm_opendatabase);
// The settings, the version marker and the local tables' check (LocalTables.cpp).
KV_EXTERN_PROCEDURE(pruefe_lokale_dateien);
KV_EXTERN_PROCEDURE(check_database);
KV_EXTERN_PROCEDURE(sql_feldereinfuegen);
KV_EXTERN_PROCEDURE(sql_felderloeschen);
KV_EXTERN_PROCEDURE(sql_datei_neuerstellen);
// The reminders after the login (Reminders.cpp).
KV_EXTERN_PROCEDURE(termintest);
KV_EXTERN_PROCEDURE(fix_termintest);
KV_EXTERN_PROCEDURE(geburtstagstest);
// The accounting transfer to the interface chosen in PROTAB row 3 (fibu/Choice.cpp).
KV_EXTERN_PROCEDURE(zs_fibu_uebernahme);
// The customer programs' menu entries captioned from TOVKUPRO.MEN (CustomerPrograms.cpp).
KV_EXTERN_PROCEDURE(sys_kundenprogramme);

namespace hauptmen {

// The settings form with the alias boxes opened for the main menu.
void OpenSystemSettings();
// The system information and the about box, shown modally and freed again.
void ShowSystemInfo();
void ShowAboutBox();

}  // namespace hauptmen
