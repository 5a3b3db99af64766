// The module of the library's test program "glib": the start does what every program's does
// (the system start in the first program of a run, then gl_opendatabase), then the start
// form shows itself and runs its message loop; its button calls the procedure whose name
// stands in the edit through GetFuncPointer, as a program calls the library by name; the
// other shows v_alpha1 as a message; one loads a file into v_memo, one hands v_memo to a data
// file as its column definitions, one opens the marking of customers
// and one the filter dialog as their card does; one saves the pages a report prepared last;
// the procedure glib_bonitaet is the order program's credit check of its document, glib_aufkleber
// a card's sticker, envelope or label run, glib_etikettenreihe a serial label run. Its mail
// timer, on but never due within a run, is every card's.
#include <string>

#include "kvjet/glib.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/credit/CreditCheck.h"
#include "library/labels/StickerRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

// A program reached by a chain finds v_ende still true from the one before.
KV_START(hauptmenue) {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  hauptmenue.Order("show");
  v_ende = false;
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(hauptmenue, b_aufruf, Klick) {
  const char* text = hauptmenue.e_aufruf.Text();
  const std::string name = text != nullptr ? text : "";
  if (kv4::Procedure procedure = GetFuncPointer(name.c_str())) Call(procedure);
  return 0;
}

// A message as module code shows one: the text as the dialog's caption, then gl_okmeldung.
KV_ON(hauptmenue, b_meldung, Klick) {
  Haupt_Dialog1.SetProperty("caption", v_alpha1);
  Call(gl_okmeldung);
  return 0;
}

// The lines of the file v_alpha2 into v_memo, as callers fill it before a memo window.
KV_ON(hauptmenue, b_laden, Klick) {
  V_Memo.Order(Cat("LadeDatei ", v_alpha2.Get()));
  return 0;
}

// The lines of v_memo as the column definitions of the data file v_alpha1, as a card hands
// its column memo to its data file before a dialog.
KV_ON(hauptmenue, b_spalten, Klick) {
  V_Memo.Order(Cat("schreibeIn SichtbareFelder von ", v_alpha1.Get()));
  return 0;
}

// The customer card's marking as it calls it: the first row, the model, its three columns
// and the browser on the customers.
KV_ON(hauptmenue, b_markieren, Klick) {
  Kunden_Datei.Order("Erster");
  System.Order("Lade GL_Markieren");
  V_SBFMemo.Order("leeren");
  for (const char* line : {"KU_D_NAME;'Name';'';'';34", "KU_D_ORT;'Ort';'';'';25", "KU_D_MARKIERT;'Markiert J/N';'';'';1"})
    V_SBFMemo.SetProperty("newitem", line);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von Kunden_Datei");
  kvmod::SetProperty("datafilename", kvlib::GL_Markieren.GL_BR_Markierungen, "Kunden_Datei");
  kvmod::SetProperty("order", kvlib::GL_Markieren, "ExklusivAnzeigen");
  System.Order("L\xF6sche GL_Markieren");
  return 0;
}

// A card's filter button on the data file v_alpha1.
KV_ON(hauptmenue, b_filter, Klick) {
  Haupt_Dialog1.SetProperty("datafilename", v_alpha1.Get());
  Call(gl_filterdateitest);
  Haupt_Dialog1.SetProperty("caption", "Filter");
  Haupt_Dialog1.SetProperty("dialogkind", "FilterDialog");
  Haupt_Dialog1.Order("FilterAnwenden");
  Haupt_Dialog1.Order("StarteDialog");
  return 0;
}

// The pages last prepared by a report as the PDF file v_alpha1.
KV_ON(hauptmenue, b_sichern, Klick) {
  System.Order("Lade GM_FAKU_UListe");
  kvmod::SetProperty("state", kvlib::GM_FAKU_UListe.GM_FAKU_UListe_Report, Cat("Sichern ", v_alpha1.Get()));
  System.Order("L\xF6sche GM_FAKU_UListe");
  return 0;
}

// The card's mail timer, as every card's: an urgent message opens the personal card.
KV_ON(hauptmenue, mail_timer, Takt) {
  Call(gl_mail_nachricht_suchen);
  return 0;
}

// The order program's credit check of its document, as its fa_bonitaet calls it.
KV_PROCEDURE(glib_bonitaet) {
  kvlib::credit::CheckOrderDocument("FA_PHinweis");
  return 0;
}

// The report model's procedure: says that it ran while the model was loaded.
KV_PROCEDURE_AS(glib_modell_drucken, "glib_modell") {
  v_alpha3 = Cat("gelaufen: ", glib_modell.Caption());
  return 0;
}

// A card's run of stickers (v_alpha1 "Paket"), envelopes ("Umschlag") or labels (else) for the
// address in v_alpha_1_1 (name), v_alpha_1_2 (department), v_alpha_2_1 (contact), v_alpha_2_2
// (street), v_alpha_3_1 (postcode), v_alpha_3_2 (town), v_alpha_4_1 and v_alpha_4_2 (P.O. box
// and its postcode), v_alpha5 (language) and v_zahl1 (count); the card's notice into v_alpha3.
KV_PROCEDURE(glib_aufkleber) {
  using kvlib::labels::StickerKind;
  const auto text = [](const CharVar& v) { return std::string(v.Get() != nullptr ? v.Get() : ""); };
  const std::string kindText = text(v_alpha1);
  const StickerKind kind = kindText == "Paket" ? StickerKind::Parcel
                           : kindText == "Umschlag" ? StickerKind::Envelope
                                                    : StickerKind::Label;
  kvlib::labels::RecipientAddress address;
  address.lines = {text(v_alpha_1_1), text(v_alpha_1_2), text(v_alpha_2_1), text(v_alpha_2_2),
                   text(v_alpha_3_1) + " " + text(v_alpha_3_2)};
  address.town = text(v_alpha_3_2);
  address.poBoxNumber = text(v_alpha_4_1);
  address.poBoxPostcode = text(v_alpha_4_2);
  address.language = text(v_alpha5);
  address.count = v_zahl1;
  v_alpha3 = kvlib::labels::PrintStickers(kind, address) ? "" : kvlib::labels::NoAddressNotice(kind);
  return 0;
}

// A serial run of labels, one each, as the cards' selections make them: addresses 1 to 4 of
// name v_alpha_N_1 and contact v_alpha_N_2, the department v_alpha5, street "Weg N" and town
// "1000N Ort"; the copies dialog is not asked.
KV_PROCEDURE(glib_etikettenreihe) {
  const auto text = [](const CharVar& v) { return std::string(v.Get() != nullptr ? v.Get() : ""); };
  const CharVar* const names[][2] = {
      {&v_alpha_1_1, &v_alpha_1_2}, {&v_alpha_2_1, &v_alpha_2_2}, {&v_alpha_3_1, &v_alpha_3_2}, {&v_alpha_4_1, &v_alpha_4_2}};
  kvlib::labels::ClearRows();
  for (int n = 1; n <= 4; ++n) {
    const std::string number = std::to_string(n);
    kvlib::labels::AppendRows({text(*names[n - 1][0]), text(v_alpha5), text(*names[n - 1][1]), "Weg " + number,
                               "1000" + number + " Ort"},
                              "1000" + number, 1);
  }
  kvlib::labels::PrintLabels();
  return 0;
}
