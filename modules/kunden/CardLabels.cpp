// Labels, parcel stickers and the envelope of the customer card: the card address (the person
// of the letter head first when the copies dialog asks for it), the dispatch address, and the
// serial runs over selected customers with their first or every contact person. The person-first
// arrangement is made on the printed lines only: the card keeps its record and letter head.
#include <string>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/lists/ListRun.h"
#include "library/labels/StickerRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(ku_mailingjn);

namespace kunden {

kvmod::labels::AddressLines CardLines(const std::string& contact) {
  return {Text("ku_d_name"), Text("ku_d_abteilung"), contact, Text("ku_d_strasse"),
          Text("ku_d_plz") + " " + Text("ku_d_ort")};
}

}  // namespace kunden

namespace card_labels {

using kunden::Text;
using kvmod::labels::AddressLines;
using kvmod::labels::PersonFirst;

std::string LetterHead() { return kvlib::TextOf(ku_kartei.ku_cb_briefkopf.Text()); }
AddressLines AsChosen(const AddressLines& lines) { return v_wahl1 ? PersonFirst(lines) : lines; }
int Copies() { return GetIntField("v_druckzaehler"); }

AddressLines DispatchLines() {
  return {Text("ku_d_versandname"), Text("ku_d_versandabteilung"), Text("ku_d_versandzuhaenden"),
          Text("ku_d_versandstrasse"), Text("ku_d_versandplz") + " " + Text("ku_d_versandort")};
}

// The sender not entered yet is the card's own address.
void PresetSender() {
  if (!v_wahl3 || !kvlib::TextOf(v_abs_name.Get()).empty()) return;
  v_abs_name = Text("ku_d_name").c_str();
  v_abs_strasse = Text("ku_d_strasse").c_str();
  v_abs_plz_ort = (Text("ku_d_plz") + " " + Text("ku_d_ort")).c_str();
}

void CardLabels() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", " Keine Adresse angezeigt, Etikettendruck abgebrochen....")) return;
  kvlib::labels::AskCount(1, false, false);
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(AsChosen(kunden::CardLines(LetterHead())), "", Copies());
  kvlib::labels::PrintLabels();
}

// The P.O. box is offered only when the customer has both its number and its postcode.
void CardSticker() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", " Keine Adresse angezeigt, Paketaufkleberdruck abgebrochen...."))
    return;
  kvlib::labels::BeginSticker();
  const bool poBox = !kunden::Empty("ku_d_plzpostfach") && !kunden::Empty("ku_d_postfachnr");
  kvlib::labels::AskCount(1, poBox, false);
  kvlib::labels::AskForeignSender();
  AddressLines lines = AsChosen(kunden::CardLines(LetterHead()));
  if (v_wahl2) {
    lines.street = kvmod::labels::PoBoxStreet(Text("ku_d_postfachnr"), Text("ku_d_sprache"));
    lines.town = Text("ku_d_plzpostfach") + " " + Text("ku_d_ort");
  }
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(lines, "", Copies());
  kvlib::labels::FinishSticker();
}

void DispatchSticker() {
  if (kunden::NoAddress("ku_d_versandname", "ku_d_versandort",
                        " Keine Versand-Adresse vorhanden, Paketaufkleberdruck abgebrochen...."))
    return;
  kvlib::labels::BeginSticker();
  kvlib::labels::AskCount(1, false, true);
  PresetSender();
  kvlib::labels::AskForeignSender();
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(DispatchLines(), "", Copies());
  kvlib::labels::FinishSticker();
}

// Always the street address; the person first as the copies dialog last chose.
void Envelope() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", kvlib::labels::NoAddressNotice(kvlib::labels::StickerKind::Envelope))) return;
  kvlib::labels::RecipientAddress address;
  address.lines = AsChosen(kunden::CardLines(LetterHead()));
  address.town = Text("ku_d_ort");
  address.town = address.town.empty() ? " " : address.town;  // checked above on the record
  kvlib::labels::PrintStickers(kvlib::labels::StickerKind::Envelope, address);
}

enum class Output { Labels, Stickers };
enum class Contacts { First, Every };

// What a serial run asks once: the copies and the person-first choice of the copies dialog.
struct SerialChoice {
  int copies;
  bool personFirst;
};

SerialChoice AskedOnce() { return {Copies(), v_wahl1}; }

void Append(const SerialChoice& choice, const AddressLines& lines, const std::string& postcode) {
  kvlib::labels::AppendRows(choice.personFirst ? PersonFirst(lines) : lines, postcode, choice.copies);
}

// The lines come from the selection's row, not from the card's buffer: copying every field of
// a customer costs more than its labels.
void SerialCustomer(Contacts which, const std::string& mark, const SerialChoice& choice) {
  using kunden::SelectedText;
  const int number = kunden::SelectedNumber();
  const std::string postcode = SelectedText("KU_D_PLZ");
  AddressLines lines{SelectedText("KU_D_NAME"), SelectedText("KU_D_ABTEILUNG"), "", SelectedText("KU_D_STRASSE"),
                     postcode + " " + SelectedText("KU_D_ORT")};
  if (which == Contacts::First) {
    lines.contact = kunden::FirstContactName(number);
    Append(choice, lines, postcode);
    return;
  }
  const std::vector<kunden::ContactRow> contacts = kunden::AllContacts(number);
  if (contacts.empty()) Append(choice, lines, postcode);
  for (const kunden::ContactRow& row : contacts) {
    if (!mark.empty() && mark != row.mailing) continue;
    lines.contact = row.name;
    Append(choice, lines, postcode);
  }
}

bool SelectForSerial(Output output, Contacts which) {
  constexpr const char* kNotBlocked = "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')";
  if (output == Output::Stickers) return kunden::SelectCustomers("Adress-Selektion f\xFCr Paketaufkleber DIN-C6", kNotBlocked);
  return kunden::SelectCustomers(which == Contacts::First
                                     ? "Adress-Selektion f\xFCr Etikettendruck (1.Partner)"
                                     : "Adress-Selektion f\xFCr Etikettendruck  (alle Ansprechpartner)",
                                 kNotBlocked);
}

void SerialRun(Output output, Contacts which) {
  if (!SelectForSerial(output, which)) return;
  std::string mark;
  if (which == Contacts::Every) {
    Call(ku_mailingjn);
    mark = kvlib::TextOf(v_alpha5.Get());
  }
  if (output == Output::Stickers) kvlib::labels::BeginSticker();
  kvlib::labels::AskCount(1, false, false);
  if (output == Output::Stickers) {
    PresetSender();
    kvlib::labels::AskForeignSender();
  }
  kunden::ShowNotice(" Einen Moment bitte, erstelle Druckdatei.... ");
  const SerialChoice choice = AskedOnce();
  kvlib::lists::InPrintRows([&] {
    kvlib::labels::ClearRows();
    kunden::ForEachSelectedRow([&] { SerialCustomer(which, mark, choice); });
  });
  Kunden_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (output == Output::Labels)
    kvlib::labels::PrintLabels();
  else
    kvlib::labels::FinishSticker();
  Call(ku_neuesblatt);
}

// Labels of the dispatch addresses of selected customers with one.
void ShippingLabels() {
  if (!kunden::SelectCustomers("Adress-Selektion f\xFCr Etikettendruck - Versandadresse",
                               "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_VERSANDNAME <> '')"))
    return;
  kvlib::labels::AskCount(1, false, false);
  kunden::ShowNotice(" Einen Moment bitte, erstelle Druckdatei.... ");
  const SerialChoice choice = AskedOnce();
  kvlib::lists::InPrintRows([&] {
    kvlib::labels::ClearRows();
    kunden::ForEachSelectedRow([&] {
      using kunden::SelectedText;
      const std::string postcode = SelectedText("KU_D_VERSANDPLZ");
      Append(choice,
             {SelectedText("KU_D_VERSANDNAME"), SelectedText("KU_D_VERSANDABTEILUNG"),
              SelectedText("KU_D_VERSANDZUHAENDEN"), SelectedText("KU_D_VERSANDSTRASSE"),
              postcode + " " + SelectedText("KU_D_VERSANDORT")},
             postcode);
    });
  });
  Kunden_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::GL_NA_Fenster.SetVisible(false);
  kvlib::labels::PrintLabels();
  Call(ku_neuesblatt);
}

}  // namespace card_labels

KV_ON(ku_kartei, ku_ml_etikettendruck, Klick) {
  card_labels::CardLabels();
  return 0;
}

KV_ON(ku_kartei, ku_b_paket, Klick) {
  card_labels::CardSticker();
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber, Klick) {
  card_labels::CardSticker();
  return 0;
}

KV_ON(ku_kartei, ku_b_versandpaketaufkleber, Klick) {
  card_labels::DispatchSticker();
  return 0;
}

KV_ON(ku_kartei, ku_ml_briefadresse_quer, Klick) {
  card_labels::Envelope();
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettenseriendruck, Klick) {
  card_labels::SerialRun(card_labels::Output::Labels, card_labels::Contacts::First);
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettenseriendruck_alle, Klick) {
  card_labels::SerialRun(card_labels::Output::Labels, card_labels::Contacts::Every);
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber_serien, Klick) {
  card_labels::SerialRun(card_labels::Output::Stickers, card_labels::Contacts::First);
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber_serien_alle, Klick) {
  card_labels::SerialRun(card_labels::Output::Stickers, card_labels::Contacts::Every);
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettendruck_versand, Klick) {
  card_labels::ShippingLabels();
  return 0;
}
