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
// The short message to the address the caller put into the short-message forms.
KV_EXTERN_PROCEDURE(gl_kurznachricht);
// The calendar dialog (the date in v_systemdatum) and the wait of v_zahltext seconds.
KV_EXTERN_PROCEDURE(gl_kalender);
KV_EXTERN_PROCEDURE(gl_warteschleife);

// The program stack (library/Chain.h chains over it).
KV_EXTERN_PROCEDURE(gl_programmstackbelegen);
KV_EXTERN_PROCEDURE(gl_programmstackentfernen);
KV_EXTERN_PROCEDURE(gl_programmstackpruefen);
// Calls by name.
KV_EXTERN_PROCEDURE(gl_reportmodell);
KV_EXTERN_PROCEDURE(gl_kundenprogramm_aufrufen);
// Text, number and date helpers over v_zahltext, v_rundung, v_alpha1/v_alpha2 and
// v_universal_alpha.
KV_EXTERN_PROCEDURE(gl_reinezahl);
KV_EXTERN_PROCEDURE(gl_filtere_grossbuchstaben);
KV_EXTERN_PROCEDURE(gl_filtere_kleinbuchstaben);
KV_EXTERN_PROCEDURE(gl_filtere_sonderzeichen);
KV_EXTERN_PROCEDURE(gl_filtere_zahlen);
KV_EXTERN_PROCEDURE(gl_zahlrunden);
KV_EXTERN_PROCEDURE(gl_zahltext);
KV_EXTERN_PROCEDURE(gl_zahltext1);
KV_EXTERN_PROCEDURE(gl_gleitkommazahl);
KV_EXTERN_PROCEDURE(gl_punktinkomma);
KV_EXTERN_PROCEDURE(gl_nurzahl);
KV_EXTERN_PROCEDURE(gl_sqlzahl);
KV_EXTERN_PROCEDURE(gl_nurbuchstaben);
KV_EXTERN_PROCEDURE(gl_reinebuchstaben);
KV_EXTERN_PROCEDURE(gl_nurascii);
KV_EXTERN_PROCEDURE(gl_ohne_leerzeichen);
KV_EXTERN_PROCEDURE(gl_entferne_leerzeichen);
KV_EXTERN_PROCEDURE(gl_datum_pruefen);
KV_EXTERN_PROCEDURE(gl_suche_datum_in_string);
// Rights, currency factors, last-used entries, the article index key.
KV_EXTERN_PROCEDURE(gl_berechtigung);
KV_EXTERN_PROCEDURE(gl_waehrungsfaktor);
KV_EXTERN_PROCEDURE(gl_letztedaten);
KV_EXTERN_PROCEDURE(gl_artikelindexgross);
// Users, memo fields and rows of the system table, print rows, the info line.
KV_EXTERN_PROCEDURE(gl_lese_system_satz);
KV_EXTERN_PROCEDURE(gl_originaluser_lesen);
KV_EXTERN_PROCEDURE(gl_sucheuser_ueberkurzzeichen);
KV_EXTERN_PROCEDURE(gl_user_kurzzeichenliste);
KV_EXTERN_PROCEDURE(gl_user_naechtelagerbuchungsnummer);
KV_EXTERN_PROCEDURE(gl_protabmemo_aendern);
KV_EXTERN_PROCEDURE(gl_dateimemoeingabe_start);
KV_EXTERN_PROCEDURE(gl_memozeilen_splitten);
KV_EXTERN_PROCEDURE(gl_infoueberschrift);
// Dialling, mail, web addresses and caller ID (Outside.cpp, CallerId.cpp).
KV_EXTERN_PROCEDURE(gl_start_tapi);
KV_EXTERN_PROCEDURE(gl_start_email);
KV_EXTERN_PROCEDURE(gl_start_internet);
KV_EXTERN_PROCEDURE(gl_callerid_datei_suchen);
KV_EXTERN_PROCEDURE(gl_callerid_suchen);
// The settings form GL_Systemtabelle (the caller loads and deletes the model).
KV_EXTERN_PROCEDURE(gl_systemtabelle_start);
// The system start and the data files (SystemStart.cpp, DataFiles.cpp).
KV_EXTERN_PROCEDURE(gl_ladesysteminidatei);
KV_EXTERN_PROCEDURE(gl_trimmen);
KV_EXTERN_PROCEDURE(gl_datendateityp);
KV_EXTERN_PROCEDURE(gl_opendatabase);
KV_EXTERN_PROCEDURE(gl_closedatabase);

// Column sets into v_sbfmemo or v_feldnamen_memo (search/ColumnSetProcedures.cpp).
KV_EXTERN_PROCEDURE(gl_sbf_fa_kw);
KV_EXTERN_PROCEDURE(gl_sbf_fa_suchen);
KV_EXTERN_PROCEDURE(gl_sbf_fp_normal);
KV_EXTERN_PROCEDURE(gl_sbf_fp_normal_1);
KV_EXTERN_PROCEDURE(gl_sbf_fp_normal_2);
KV_EXTERN_PROCEDURE(gl_sbf_fp_normal_3);
KV_EXTERN_PROCEDURE(gl_sbf_fp_normal_4);
KV_EXTERN_PROCEDURE(gl_sbf_fp_abartikel);
KV_EXTERN_PROCEDURE(gl_sbf_bp_normal);
KV_EXTERN_PROCEDURE(gl_sbf_bp_normal_2);
KV_EXTERN_PROCEDURE(gl_sbf_bp_beartikel);
KV_EXTERN_PROCEDURE(gl_sbf_ap_normal_1);
KV_EXTERN_PROCEDURE(gl_sbf_ap_normal_2);
KV_EXTERN_PROCEDURE(gl_sbf_ap_normal_3);
KV_EXTERN_PROCEDURE(gl_sbf_ap_normal_4);
KV_EXTERN_PROCEDURE(gl_sbf_rb_warengruppe);
KV_EXTERN_PROCEDURE(gl_sbf_rb_artikelrabatt);
KV_EXTERN_PROCEDURE(gl_sbf_ko_normal);
KV_EXTERN_PROCEDURE(gl_sbf_ko_suchen);
KV_EXTERN_PROCEDURE(gl_sbf_er_normal);
KV_EXTERN_PROCEDURE(gl_sbf_er_suchen);
KV_EXTERN_PROCEDURE(gl_sbf_gu_normal);
KV_EXTERN_PROCEDURE(gl_sbf_gu_suchen);
KV_EXTERN_PROCEDURE(gl_sbf_pa_normal);
KV_EXTERN_PROCEDURE(gl_sbf_nz_wiedervorlage);
// The search list over SQL_Datei, the address searches and the document searches' columns
// (search/SearchList.cpp, search/AddressSearch.cpp).
KV_EXTERN_PROCEDURE(gl_sqlsuche_start);
KV_EXTERN_PROCEDURE(gl_suche_kunden);
KV_EXTERN_PROCEDURE(gl_suche_lieferanten);
KV_EXTERN_PROCEDURE(gl_suche_interessenten);
KV_EXTERN_PROCEDURE(gl_sqlfelder_fa_suchen);
KV_EXTERN_PROCEDURE(gl_sqlfelder_fa_kw);
KV_EXTERN_PROCEDURE(gl_sqlfelder_an_suchen);
KV_EXTERN_PROCEDURE(gl_sqlfelder_an_kw);
KV_EXTERN_PROCEDURE(gl_sqlfelder_be_suchen);
KV_EXTERN_PROCEDURE(gl_sqlfelder_be_kw);
// The field search (model GL_SQLFeldsuche; search/FieldSearch.cpp).
KV_EXTERN_PROCEDURE(gl_sqlfeldsuche);
KV_EXTERN_PROCEDURE(gl_sqlfeldsuche_feldliste_laden);
KV_EXTERN_PROCEDURE(gl_sqlfeldsuche_maske_anpassen);
// The selection dialog gl_sqlselektion and its row procedures on row v_reihe
// (search/SelectionDialog.cpp, search/SelectionRowProcedures.cpp).
KV_EXTERN_PROCEDURE(gl_start_selektion);
KV_EXTERN_PROCEDURE(gl_sqlselektion_feldliste_laden);
KV_EXTERN_PROCEDURE(gl_sqlselektion_sortierfeld);
KV_EXTERN_PROCEDURE(gl_sqlselektion_fuelle_sortierbox);
KV_EXTERN_PROCEDURE(gl_sqlselektion_feld_bestimmen);
KV_EXTERN_PROCEDURE(gl_selektfehler_doppelt);
KV_EXTERN_PROCEDURE(gl_sqlselektion_loeschen);
KV_EXTERN_PROCEDURE(gl_sqlselektion_bereichwechseln);
KV_EXTERN_PROCEDURE(gl_sqlselektion_alpha);
KV_EXTERN_PROCEDURE(gl_sqlselektion_num);
KV_EXTERN_PROCEDURE(gl_sqlselektion_eingabecheck);
KV_EXTERN_PROCEDURE(gl_sqlselektion_sqlzeile_fertigen);
KV_EXTERN_PROCEDURE(beispiel_der_selektion);
// The postcode lookup and the filter reset (search/Marking.cpp).
KV_EXTERN_PROCEDURE(gl_plz_lesen);
KV_EXTERN_PROCEDURE(gl_filterdateitest);
// The customer turnover lists, started by gl_reportmodell (lists/TurnoverLists.cpp).
KV_EXTERN_PROCEDURE(gm_faku_uliste);
KV_EXTERN_PROCEDURE(gm_faku_uhrliste);
KV_EXTERN_PROCEDURE(gm_faku_uliste_kundenlesen);
// Internal mail and note cards (mail/), the credit check (credit/CreditCheck.cpp).
KV_EXTERN_PROCEDURE(gl_tovmail_senden);
KV_EXTERN_PROCEDURE(gl_mail_eingabe_starten);
KV_EXTERN_PROCEDURE(gl_mail_abholen_starten);
KV_EXTERN_PROCEDURE(gl_mail_senden_starten);
KV_EXTERN_PROCEDURE(gl_mail_nachricht_suchen);
KV_EXTERN_PROCEDURE(gl_nz_neuesblatt);
KV_EXTERN_PROCEDURE(gm_bonitaet);
// An order document's totals from its stored positions (totals/Totals.cpp).
KV_EXTERN_PROCEDURE(gm_fa_summe);
KV_EXTERN_PROCEDURE(gm_fa_positionssummierung);
// Quotation and purchase-order totals from their stored position sums (totals/OfferTotals.cpp).
KV_EXTERN_PROCEDURE(gm_an_summe);
KV_EXTERN_PROCEDURE(gm_an_positionssummierung);
KV_EXTERN_PROCEDURE(gm_be_summe);
KV_EXTERN_PROCEDURE(gm_be_positionssummierung);
// The bill-of-materials and subsidy rows of the order journals (lists/DocumentJournals.cpp).
KV_EXTERN_PROCEDURE(fa_stueckliste_lesen);
KV_EXTERN_PROCEDURE(fa_subventionsposition);
// The stock step of a document save (stock/DocumentBooking.cpp).
KV_EXTERN_PROCEDURE(fa_la_abbuchen);
KV_EXTERN_PROCEDURE(fa_la_buchen);
KV_EXTERN_PROCEDURE(fa_la_artikelpruefen);
KV_EXTERN_PROCEDURE(fa_la_bebuchen);
KV_EXTERN_PROCEDURE(fa_la_summe_stueckliste);
KV_EXTERN_PROCEDURE(fa_la_buchungausfuehren);
KV_EXTERN_PROCEDURE(fa_la_stornieren);
KV_EXTERN_PROCEDURE(fa_la_buchungenpruefen);
KV_EXTERN_PROCEDURE(fa_la_rueckbuchen);
// The accounting posting and the cash-book records of an order document (postings/Postings.cpp).
KV_EXTERN_PROCEDURE(fa_fibu_schreiben);
KV_EXTERN_PROCEDURE(fa_kasse_schreiben);
