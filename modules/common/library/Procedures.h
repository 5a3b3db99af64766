// The shared library's procedures, for module code that calls them (kvmod::Call or
// kvmod::Shared). Each is an export _<name>_exec$0 of every module that links the library.
#pragma once

#include "startup/Procedure.h"

// Messages and notices.
KV_EXTERN_PROCEDURE(gl_okmeldung);
// The notice form's start procedure: shows gl_na_fenster with the text its label holds.
KV_EXTERN_HANDLER(gl_na_fenster_zeigen, "gl_na_fenster_exec");
// The four fixed notices.
KV_EXTERN_PROCEDURE(gl_wait);
KV_EXTERN_PROCEDURE(gl_loading);
KV_EXTERN_PROCEDURE(gl_working);
KV_EXTERN_PROCEDURE(gl_selekting);
// Memo windows over the lines of v_memo.
KV_EXTERN_PROCEDURE(gl_memofenstertest);
KV_EXTERN_PROCEDURE(gl_memofensternews);
KV_EXTERN_PROCEDURE(gl_memofensterhilfe);
KV_EXTERN_PROCEDURE(gl_memofensterinfo);
// The calendar dialog (the date in v_systemdatum) and the wait of v_zahltext seconds.
KV_EXTERN_PROCEDURE(gl_kalender);
KV_EXTERN_PROCEDURE(gl_warteschleife);

// Procedures of the library that stand in other sources; weak, so that a module without
// them still loads and the callers skip them.
#define KV_LIBRARY_WEAK_PROCEDURE(name) extern "C" int name() __asm__("_" #name "_exec$0") __attribute__((weak))
KV_LIBRARY_WEAK_PROCEDURE(gl_reinezahl);
KV_LIBRARY_WEAK_PROCEDURE(gl_closedatabase);
// The program stack (library/Chain.h chains over it).
KV_EXTERN_PROCEDURE(gl_programmstackbelegen);
KV_EXTERN_PROCEDURE(gl_programmstackentfernen);
KV_EXTERN_PROCEDURE(gl_programmstackpruefen);
// The system start and the data files (SystemStart.cpp, DataFiles.cpp).
KV_EXTERN_PROCEDURE(gl_ladesysteminidatei);
KV_EXTERN_PROCEDURE(gl_trimmen);
KV_EXTERN_PROCEDURE(gl_datendateityp);
KV_EXTERN_PROCEDURE(gl_opendatabase);
