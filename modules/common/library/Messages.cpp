// The information message with one OK button and the notice window.
#include "library/LibraryHandles.h"
#include "library/Procedures.h"

using namespace kvmod;

// The text is whatever the caller last set as the dialog's caption.
KV_PROCEDURE(gl_okmeldung) {
  SetProperty("dialogkind", kvlib::Haupt_Dialog1, "Meldungsdialog");
  SetProperty("messagedialogtype", kvlib::Haupt_Dialog1, "mdInformation");
  SetProperty("buttons", kvlib::Haupt_Dialog1, "mbOK");
  SetProperty("order", kvlib::Haupt_Dialog1, "StarteDialog");
  return 0;
}

// Shown until a caller hides it; the window paints at once.
KV_PROCEDURE_AS(gl_na_fenster_zeigen, "gl_na_fenster") {
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 1);
  SetProperty("order", kvlib::kvsystem, "NachrichtenAbarbeiten");
  return 0;
}

namespace {

void ShowNoticeText(const char* text) {
  SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text, text);
  Call(gl_na_fenster_zeigen);
}

}  // namespace

KV_PROCEDURE(gl_wait) {
  ShowNoticeText(" Einen Moment bitte, starte Verarbeitung.... ");
  return 0;
}

KV_PROCEDURE(gl_loading) {
  ShowNoticeText(" Programm wird geladen, einen Moment.... ");
  return 0;
}

KV_PROCEDURE(gl_working) {
  ShowNoticeText(" Einen Moment bitte, f\xFChre Ihre Anweisung aus.... ");
  return 0;
}

KV_PROCEDURE(gl_selekting) {
  ShowNoticeText(" Einen Moment bitte, selektiere Daten.... ");
  return 0;
}
