// The shared notices and questions of the cards (Notices.h).
#include "library/Notices.h"

#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib {

// Goes through Message, so the notice replaces the caption of the shared dialog.
void NotYetAvailable() { Message("Dieser Programmteil ist in dieser Version noch nicht verf\xFC" "gbar."); }

// v_druckzaehler carries the question and the answer: the right goes in, gl_berechtigung runs, and
// a negative value afterwards means refused. Zero counts as permitted. Whatever the caller kept in
// that field is lost.
bool Permitted(int right) {
  SetIntField("v_druckzaehler", right);
  Call(gl_berechtigung);
  return GetIntField("v_druckzaehler") >= 0;
}

// The caption has to be set before the call, because gl_okmeldung sets kind, type and buttons but
// shows whatever caption it finds.
void Message(const std::string& text) {
  SetProperty("caption", Haupt_Dialog1, text.c_str());
  Call(gl_okmeldung);
}

// Haupt_Dialog1 is shared with gl_okmeldung, which leaves its own type and single button behind,
// so every property is set again before the start.
bool Confirmed(const std::string& text) {
  SetProperty("dialogkind", Haupt_Dialog1, "Meldungsdialog");
  SetProperty("messagedialogtype", Haupt_Dialog1, "mdWarnung");
  SetProperty("buttons", Haupt_Dialog1, "mbJa mbNein");
  SetProperty("caption", Haupt_Dialog1, text.c_str());
  SetProperty("order", Haupt_Dialog1, "StarteDialog");
  // Read only after StarteDialog. Any answer other than the two spellings of yes counts as no.
  const std::string answer = TextOf(GetProperty("messagereturn", Haupt_Dialog1));
  return answer == "daJa" || answer == "mrYes";
}

}  // namespace kvlib

namespace kvlib {

void ShowLibraryModel(const char* model, const char* form) {
  kv4::Component* system = GetCompPointer("__kvsystem");
  SetProperty("order", system, (std::string("Lade ") + model).c_str());
  // The form is looked up after "Lade", since its handle is null while the model is not loaded.
  SetProperty("order", GetCompPointer(form), "ExklusivAnzeigen");
  SetProperty("order", system, (std::string("Lösche ") + model).c_str());
}

void ShowPictureAdvice(const std::string& picture) {
  const std::string lines[] = {
      "",
      "",
      " Das von Ihnen eingelesene " + picture + " (*.BMP) sollte entweder eine quadratische Form aufweisen,",
      " da es sonst verzerrt dagestellt wird, oder Sie übertragen aus Ihrem Bildverarbeitungsprogramm",
      " die Bild-Pixelgröße in die vorgesehenen Felder. Dadurch erhalten Sie auf unseren Ausdrucken eine",
      " proportionale Darstellung.",
      "",
      " Ein gespeichertes Bild wird jedoch immer in der Originalgröße wieder exportiert, sodaß ein ",
      " verzerrt ausehendes Bild nach dem Export immer in seinen urspünglichen korrekten Proportionen ",
      " vorhanden ist. ",
      "",
      " Bitte reduzieren Sie das Bild nach, oder während des Scannens auf 256 Farben, da sonst die Bilder ",
      " enorm groß werden. Eine Bildgröße von ca. 4 MegaByte sollten Sie nicht überschreiten.",
      "",
      " Erfahrungsgemäß reicht auch eine Auflösung von ca. 150 dpi vollkommen aus",
      " Hierzu bitte einmal ein Bild in ca. 150 dpi einscannen und danach über unser System ausdrucken."};
  // V_Memo is shared, so its previous lines are dropped here. The window procedure shows what the
  // memo holds and leaves the line count in v_zahl1.
  SetProperty("order", V_Memo, "leeren");
  for (const std::string& line : lines) SetProperty("newitem", V_Memo, line.c_str());
  Call(gl_memofensternews);
}

}  // namespace kvlib
