// The rules of address blocks, parcel stickers and address labels as functions of texts and
// numbers: closing the empty lines of a five-line address (towards the street line, or to the
// top of a document's block), the person-first line of a contact, the P.O. box street line,
// the positions of each block, millimetres into report pixels, the print count and the
// landscape switch of the local settings file. Nothing here calls a service; the procedures
// read the records and controls, call a rule and set the captions.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::labels {

// The five lines of an address as the records hold them, top to bottom.
struct AddressLines {
  std::string name;
  std::string department;
  std::string contact;
  std::string street;
  std::string town;
};

// The five captions of a block, top to bottom (name, department, contact, street, town
// controls).
using Block = std::array<std::string, 5>;

// The record request of stickers and labels, and the first packing of a document's block: an
// empty department or contact line lets the lines above it move down towards the street.
Block PackedToBottom(const AddressLines& lines);
// A document's block with settings letter 9 of the system row "J": the lines move up, the
// empty ones stay at the bottom.
Block PackedToTop(const AddressLines& lines);
Block PackedBlock(const AddressLines& lines, bool toTop);

// The languages that write the P.O. box in English; exactly these texts.
bool PoBoxInEnglish(std::string_view language);
// "Postfach " or "P.O. Box " and the box number.
std::string PoBoxStreet(std::string_view boxNumber, std::string_view language);

// The person-first name line of a contact line ("z. Hd. Herr Meier" → "Herrn Meier"): the
// words "Herr ", "Herrn" and "Frau" looked for without case, each found one overriding the
// one before; "Herr " gives "Herrn " and 40 characters after the word, the others 40
// characters from the word on. Empty when none of them stands in the line.
std::string PersonLine(std::string_view contact);
// The address person first: when the contact line names a person, the person, the firm's
// name, the department; otherwise the lines as they are.
AddressLines PersonFirst(const AddressLines& lines);

// Where the lines of a block lie: a left edge, and each control's top as an offset from the
// block's top.
struct Offsets {
  int sender;  // the sender line above the block (document heads, labels)
  std::array<int, 5> lines;
};
inline constexpr Offsets kHeadOffsets{-14, {17, 34, 51, 68, 90}};
inline constexpr int kHeadFaxLeft = 160;
inline constexpr std::array<int, 4> kDateOffsets{0, 17, 34, 51};  // date, copy, number, page
inline constexpr Offsets kStickerOffsets{0, {0, 22, 44, 66, 100}};
inline constexpr Offsets kLabelOffsets{-17, {0, 16, 32, 48, 70}};
// The landscape envelope's address when the system row gives none (0 or less).
inline constexpr int kEnvelopeLeft = 425;
inline constexpr int kEnvelopeTop = 575;
int EnvelopeEdge(int value, int fallback);

// Millimetres into report pixels at 96 per inch, the fraction dropped (36 mm → 136).
int MillimetresToPixels(double millimetres);

// A print count outside 1 to 99 is 1.
int PrintCount(int count);

// The local settings file's lines: the first whose first 11 characters, upper-cased, are
// "PAKET_QUER=" decides; "WAHR" in characters 12 to 15 prints stickers in landscape.
bool StickerLandscape(const std::vector<std::string>& lines);

}  // namespace kvmod::labels
