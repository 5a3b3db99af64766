// The steps of an article label run that the cards share: the skip dialog for a partly used
// sheet with the calling card disabled while it is asked, and the print of a label sheet on
// the labels' channel (LPT_AUSZEICHNUNG=), or through the print dialog when none is set.
#pragma once

#include "kv4/ModuleInterface.h"

namespace kvlib::labels {

// "Lade GL_Etikettensprung", the dialog asked, "Lösche GL_Etikettensprung"; singleLabels
// names the count "Etiketten überspringen" while it is asked (else the dialog's "Reihen
// überspringen"). The count entered (v_druckanzahl), 0 when below.
int AskLabelSkip(kv4::Component* card, bool singleLabels);

// The report's DisplayPrintDialog, device and State ("Vorschau" or the output mode).
void PrintLabelSheet(const char* report, const char* state);

}  // namespace kvlib::labels
