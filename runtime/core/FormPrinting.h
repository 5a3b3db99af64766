// KVPrint: the print dialog and the printing of a form's image, both of the printer layer
// (UpperLayers::ConfirmPrintDialog, PrintFormImage); until it is plugged, KVPrint raises
// "Drucken ist nicht möglich: es ist kein Drucker eingerichtet".
#pragma once

#include <functional>

namespace vcl {
class TCustomForm;
}

namespace kv {

// The service: the print dialog, then the image of the form that owns the active window;
// nothing when no form owns it. Catches nothing.
int KVPrintService();

}  // namespace kv
