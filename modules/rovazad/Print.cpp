// The print question and the report models of the shown document's kind: the print status
// of the header row, the dunning letter of the dunning kinds, the pick-up copy of a sample or
// replacement delivery note, and the card's print and preview commands.
#include "Print.h"

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/docprint/DocPrintRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace printing {

void Caption(const char* control, const std::string& text) {
  SetProperty("caption", GetCompPointer(control), text.c_str());
}

void AskAfterSave() {
  Haupt_Dialog1.SetCaption(kAfterSave);
  Call(fa_vorgangdrucken);
}

// Whether the header row of the shown document is stored (the status is written only there).
bool HeaderRowFound() {
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Order("FindePassenden Rovazad_Satz");
  Rovazad_Datei.SetProperty("field", "FA_D_NUMMER");
  return static_cast<long long>(Rovazad_Datei.FloatProperty("fieldvalue")) == Rovazad_Satz["fa_d_nummer"].Int();
}

void RunModel(const std::string& model) {
  v_modellname = model.c_str();
  Call(gl_reportmodell);
}

}  // namespace printing

KV_PROCEDURE(fa_vorgangdrucken) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return 0;
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  for (int silent : {5, 13, 14, 15, 16, 17, 19})
    if (kind == silent) return 0;
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.Order("StarteDialog");
  if (rovazad::Text(Haupt_Dialog1.Property("messagereturn")) != "daJa") return 0;
  fa_kartei.fa_akbrowser1.SetProperty("datafilename", "");
  Call(fa_reportdrucken);
  return 0;
}

// The status "N" only once a print has run: a preview, or a print that failed, leaves the
// document waiting to be printed.
KV_PROCEDURE(fa_reportdrucken) {
  const bool stored = printing::HeaderRowFound();
  const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
  const kvmod::docprint::KindPrint print = kvmod::docprint::PrintOfKind(kind);
  if (print.dunning) Call(fa_druckmahnung);
  for (const std::string& model : print.models) printing::RunModel(model);
  if (kvmod::docprint::PrintsPickUpCopy(kind, rovazad::Text(Rovazad_Satz["fa_d_statusvorgang"].Text()),
                                        rovazad::Letter(42))) {
    v_druckzaehler = kvmod::docprint::kPickUpCopy;
    printing::RunModel("FA_DruckLieferschein");
  }
  if (rovazad::NoSql()) RovazadPOS_Datei.SetProperty("range", "");
  if (stored && rovazad::Text(v_ausgabe.Get()) == "Drucken" && printing::HeaderRowFound()) {
    Rovazad_Datei.SetProperty("field", "FA_D_AUSDRUCKSTATUS");
    Rovazad_Datei.SetProperty("fieldtext", "N");
  }
  return 0;
}

namespace printing {

void PrintCommand(bool preview) {
  Haupt_Dialog1.SetCaption(preview ? kAgainPreview : kAgain);
  if (preview) v_ausgabe = "Vorschau";
  Call(fa_vorgangdrucken);
  if (preview) v_ausgabe = "Drucken";
  Call(fa_neuesblatt);
}

}  // namespace printing

KV_ON(fa_kartei, fa_ml_druck_vorgang, Klick) {
  printing::PrintCommand(false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_druckvorschau, Klick) {
  printing::PrintCommand(true);
  return 0;
}
