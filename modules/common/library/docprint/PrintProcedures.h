// The procedures of the address, sticker and label area (library/labels/) and of the document
// print area (library/docprint/), for module code that calls them.
#pragma once

#include "startup/Procedure.h"

// Heads of documents and letters.
KV_EXTERN_PROCEDURE(gl_stand_adresse);
KV_EXTERN_PROCEDURE(gl_hoehe_seitenfuss);
// Parcel stickers, envelopes, labels and the reports of address lists and record cards.
KV_EXTERN_PROCEDURE(gl_stand_paketadresse);
KV_EXTERN_PROCEDURE(gl_stand_adressequer);
KV_EXTERN_PROCEDURE(gl_stand_etikettadresse);
KV_EXTERN_PROCEDURE(gl_aufklebergrafik_jn);
KV_EXTERN_PROCEDURE(gl_paket_fremdsichtbar);
KV_EXTERN_PROCEDURE(gl_paket_fremdunsichtbar);
KV_EXTERN_PROCEDURE(gl_reset_adressliste);
KV_EXTERN_PROCEDURE(gl_reset_karteiblatt);
// The address blocks of an order document and the person-first address.
KV_EXTERN_PROCEDURE(fa_adresse_strasse);
KV_EXTERN_PROCEDURE(fa_adresse_postfach);
KV_EXTERN_PROCEDURE(fa_adresse_versand);
KV_EXTERN_PROCEDURE(fa_adresse_lieferanschrift);
KV_EXTERN_PROCEDURE(fa_adresse_serien_co);
KV_EXTERN_PROCEDURE(fa_adresse_versand_co);
// The invoice's payment and shipping lines.
KV_EXTERN_PROCEDURE(fa_zahlungsbedingung);
// The signature only on faxes (v_wahl), from the local settings file.
KV_EXTERN_PROCEDURE(gl_sign_jn);
