// The order program's printing of documents: the print question, the report models of a kind,
// the four report procedures with their languages, and the sending to the fax and mail devices.
#pragma once

#include <string>

#include "sdk/Handles.h"
#include "startup/Procedure.h"

// The print question and the models of the shown document's kind (Print.cpp).
KV_EXTERN_PROCEDURE(fa_vorgangdrucken);
KV_EXTERN_PROCEDURE(fa_reportdrucken);
// The captions of the invoice and the order confirmation in the other languages
// (PrintLanguages.cpp).
KV_EXTERN_PROCEDURE(fa_rechnung_englisch);
KV_EXTERN_PROCEDURE(fa_rechnung_franzoesisch);
KV_EXTERN_PROCEDURE(fa_rechnung_niederlande);
KV_EXTERN_PROCEDURE(fa_auftragsbestaetigung_englisch);
KV_EXTERN_PROCEDURE(fa_auftragsbestaetigung_franzoesisch);
KV_EXTERN_PROCEDURE(fa_auftragsbestaetigung_niederlande);
// The sending prints (PrintSending.cpp).
KV_EXTERN_PROCEDURE(fa_ab_faxen);
KV_EXTERN_PROCEDURE(fa_ab_mailen);
KV_EXTERN_PROCEDURE(fa_angebot_faxen);
KV_EXTERN_PROCEDURE(fa_angebot_mailen);
KV_EXTERN_PROCEDURE(fa_lieferschein_faxen);
KV_EXTERN_PROCEDURE(fa_lieferschein_mailen);

namespace printing {

// The question before the print and preview commands.
inline constexpr const char* kAgain = "Möchten Sie den angezeigten Vorgang nocheinmal ausgedruckt haben ?";
inline constexpr const char* kAgainPreview = "Möchten Sie den angezeigten Vorgang nocheinmal ausgedruckt haben (Vorschau) ?";
inline constexpr const char* kAfterSave = "Sie haben gerade einen Vorgang gespeichert, wollen Sie ihn jetzt ausdrucken ?";

// The save's question (the save calls it unless it only saves).
void AskAfterSave();

// A caption of the loaded report form by its bare name.
void Caption(const char* control, const std::string& text);

}  // namespace printing
