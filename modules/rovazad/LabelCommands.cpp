// The card's address labels and parcel stickers: of the shown document (main or shipping
// address, the copies asked, the contact first, the post-office box, a foreign sender) or over
// a selection of documents by postcode. The rows, the dialogs and the print are the labels
// runner's (library/labels/StickerRun.h); the contact moved first is the card's only for the
// print: the record is given back afterwards, so that a save does not store it.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/LabelRules.h"
#include "library/labels/StickerRun.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace label_commands {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }

kvmod::labels::AddressLines MainLines() {
  return {HeadText("fa_d_name"), HeadText("fa_d_abteilung"), HeadText("fa_d_zuhaenden"), HeadText("fa_d_strasse"),
          HeadText("fa_d_plz") + " " + HeadText("fa_d_ort")};
}

kvmod::labels::AddressLines ShippingLines() {
  return {HeadText("fa_d_versandname"), HeadText("fa_d_versandabteilung"), HeadText("fa_d_versandzuhaenden"),
          HeadText("fa_d_versandstrasse"), HeadText("fa_d_versandplz") + " " + HeadText("fa_d_versandort")};
}

int Copies() { return kvmod::labels::PrintCount(Head["fa_d_etikettanzahl"].Int()); }

// The lines of the shown document, with the contact first when v_wahl1 asks for it; the
// record as it was afterwards.
kvmod::labels::AddressLines LinesOfTheCard(bool shipping) {
  if (!v_wahl1) return shipping ? ShippingLines() : MainLines();
  Head.Order("SchreibeStack");
  Call(shipping ? fa_adresse_versand_co : fa_adresse_serien_co);
  const kvmod::labels::AddressLines lines = shipping ? ShippingLines() : MainLines();
  Head.Order("LeseStack");
  return lines;
}

void SingleLabels() {
  if (HeadText("fa_d_name").empty() && HeadText("fa_d_ort").empty()) {
    rovazad::Hint(kvlib::labels::NoAddressNotice(kvlib::labels::StickerKind::Label));
    return;
  }
  kvlib::labels::AskCount(Copies(), false, false);
  v_zahl2 = 0;
  v_zahl1 = 0;
  kvlib::labels::WriteRows(LinesOfTheCard(false));
  kvlib::labels::PrintLabels();
}

// The sender proposed from the card's main address when none is entered yet.
void PresetSender() {
  if (!v_wahl3 || !Text(v_abs_name.Get()).empty()) return;
  v_abs_name = Head["fa_d_name"].Text();
  v_abs_strasse = Head["fa_d_strasse"].Text();
  v_abs_plz_ort = (HeadText("fa_d_plz") + " " + HeadText("fa_d_ort")).c_str();
}

void SingleStickers(bool shipping) {
  const bool empty = shipping ? HeadText("fa_d_versandname").empty() && HeadText("fa_d_versandort").empty()
                              : HeadText("fa_d_name").empty() && HeadText("fa_d_ort").empty();
  if (empty) {
    rovazad::Hint(kvlib::labels::NoAddressNotice(kvlib::labels::StickerKind::Parcel));
    return;
  }
  kvlib::labels::BeginSticker();
  const bool poBox = !shipping && !HeadText("fa_d_plzpostfach").empty() && !HeadText("fa_d_postfachnr").empty();
  kvlib::labels::AskCount(Copies(), poBox, false);
  if (shipping) PresetSender();
  kvlib::labels::AskForeignSender();
  fa_kartei.SetEnabled(true);
  v_zahl2 = 0;
  v_zahl1 = 0;
  kvmod::labels::AddressLines lines = LinesOfTheCard(shipping);
  if (!shipping && v_wahl2) {
    lines.street = kvmod::labels::PoBoxStreet(HeadText("fa_d_postfachnr"), HeadText("fa_d_sprache"));
    lines.town = HeadText("fa_d_plzpostfach") + " " + HeadText("fa_d_ort");
  }
  kvlib::labels::WriteRows(lines);
  kvlib::labels::FinishSticker();
}

bool SelectByPostcode(const char* caption) {
  kvlib::GL_SQLSelektion.SetCaption(caption);
  v_suchdatei = "Rovazad_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_PLZ");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss, "ABBRUCH") && !SameText(v_ergebniss, "LEER");
}

// Labels never move the contact first; stickers do when v_wahl1 was chosen last.
void SelectionRun(bool stickers) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  if (!SelectByPostcode(stickers ? "Adress-Selektion für Paketaufkleber DIN-C6" : "Adress-Selektion für Etikettendruck"))
    return;
  if (stickers) {
    kvlib::labels::BeginSticker();
    PresetSender();
    kvlib::labels::AskForeignSender();
  }
  kvlib::labels::ClearRows();
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Einen Moment bitte, erstelle Druckdatei.... ");
  Call(gl_na_fenster_zeigen);
  Head.Order("BedienelementeAbschalten");
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    SQL_Selektdatei.Order("LeseIn Rovazad_Satz");
    fa_kartei.gauge1.SetIntProperty("progress", fa_kartei.gauge1.IntProperty("progress") + 1);
    if (stickers && v_wahl1) Call(fa_adresse_serien_co);
    kvlib::labels::AppendRows(MainLines(), HeadText("fa_d_plz"), Copies());
    SQL_Selektdatei.Order("Nächster");
  }
  Head.Order("LöscheFeldInhalte");
  Head.Order("BedienelementeAnschalten");
  kvlib::GL_NA_Fenster.SetVisible(false);
  DruckFeld_Datei.SetIndexName("PR_FeldIndex");
  if (stickers)
    kvlib::labels::FinishSticker();
  else
    kvlib::labels::PrintLabels();
  Call(fa_neuesblatt);
}

}  // namespace label_commands

using namespace label_commands;

KV_ON(fa_kartei, fa_ml_etikettendruck, Klick) {
  SingleLabels();
  return 0;
}
KV_ON(fa_kartei, fa_ml_etikettenseriendruck, Klick) {
  SelectionRun(false);
  return 0;
}
KV_ON(fa_kartei, fa_ml_paketaufkleber, Klick) {
  SingleStickers(false);
  return 0;
}
KV_ON(fa_kartei, fa_b_paketaufkleber, Klick) {
  SingleStickers(false);
  return 0;
}
KV_ON(fa_kartei, fa_b_paketaufkleberversand, Klick) {
  SingleStickers(true);
  return 0;
}
KV_ON(fa_kartei, fa_ml_paketaufkleber_serien, Klick) {
  SelectionRun(true);
  return 0;
}
