// A run of parcel stickers, landscape envelopes or address labels for one address, as the
// card forms start them: the count asked (with the P.O. box choice of a sticker), the foreign
// sender of a sticker when v_wahl3 asks for one, one print-field row per sticker or label, the
// layout, and the print or preview (v_ausgabe) on the channel of the settings file.
#pragma once

#include <string>

#include "library/labels/LabelRules.h"

namespace kvlib::labels {

struct RecipientAddress {
  kvmod::labels::AddressLines lines;  // town line: postcode, one blank, town
  std::string town;                   // the town alone, for the P.O. box line
  std::string poBoxNumber;
  std::string poBoxPostcode;
  std::string language;  // "Englisch", "Französisch", "Niederlande" write "P.O. Box "
  int count = 1;         // the record's label count (outside 1 to 99: 1)
};

enum class StickerKind { Parcel, Envelope, Label };

// The notice on the card when the address has neither name nor town.
const char* NoAddressNotice(StickerKind kind);

// False, nothing printed, when the address has neither a name nor a town.
bool PrintStickers(StickerKind kind, const RecipientAddress& address);

// The steps of a sticker run, for cards whose run differs (a contact's private address):
// "Lade GL_Paket" and the picture question;
void BeginSticker();
// the count dialog (v_druckzaehler from the preset count), its P.O. box choice shown only
// with offerPoBox, its person-first choice hidden with hidePersonFirst;
void AskCount(int preset, bool offerPoBox, bool hidePersonFirst);
// the foreign sender when v_wahl3 asks for one;
void AskForeignSender();
// v_druckzaehler print-field rows of the five lines;
void WriteRows(const kvmod::labels::AddressLines& lines);
// the layout, the print on the stickers' channel and "Lösche GL_Paket".
void FinishSticker();

// Runs over many addresses: the print-field table and record emptied (index "PR_Feldindex",
// v_zahl2 0);
void ClearRows();
// `copies` rows of the lines numbered on from the run's last (v_zahl2), the postcode in
// PR_AlphaIndex; the record's other fields stay as ClearRows left them;
void AppendRows(const kvmod::labels::AddressLines& lines, const std::string& postcode, int copies);
// "Lade GL_Etikett", its layout, the print on the labels' channel, "Lösche GL_Etikett".
void PrintLabels();

// While it lives, the record requests of the label and sticker sheets set the address lines
// of the controls taken at its start, instead of finding the five by name for every label;
// only around a print of the loaded sheet, which cannot be unloaded while it prints.
class PrintingSheet {
public:
  PrintingSheet();
  ~PrintingSheet();
  PrintingSheet(const PrintingSheet&) = delete;
  PrintingSheet& operator=(const PrintingSheet&) = delete;
};

}  // namespace kvlib::labels
