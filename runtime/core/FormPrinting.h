// What KVPrint needs of the print layer: the print dialog and the printing of a form's
// image. The printer layer plugs both; until it does, KVPrint raises "Drucken ist nicht
// möglich: es ist kein Drucker eingerichtet".
#pragma once

#include <functional>

namespace vcl {
class TCustomForm;
}

namespace kv {

struct FormPrinter {
  std::function<bool()> confirmPrintDialog;  // shows the print dialog; true when the user confirms
  std::function<void(vcl::TCustomForm& form)> printFormImage;
};

void SetFormPrinter(FormPrinter printer);
const FormPrinter& TheFormPrinter();

// The service: the print dialog, then the image of the form that owns the active window;
// nothing when no form owns it. Catches nothing.
int KVPrintService();

}  // namespace kv
