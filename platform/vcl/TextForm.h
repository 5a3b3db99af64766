// The standard text form format and its conversion to and from binary component streams,
// value by value, without creating components:
//
//   object Form1: TForm1
//     Caption = 'Kunden'#13#10'Übersicht'
//     Font.Style = [fsBold]
//     Items.Strings = (
//       'eins'
//       'zwei')
//     OnClick = CompClick
//     Picture.Data = {
//       0A54426974}
//     Columns = <
//       item
//         Width = 10
//       end>
//     object Button1: TButton
//     end
//   end
//
// Texts are Windows-1252 bytes in both directions (the caller converts a UTF-8 file at
// its edge). Printable characters, those of 0x80 and above included, stand in quotes;
// control characters are written #nn. Lines end with LF; the reader takes CR LF as well.
// Floats are written with a decimal point and at most 18 significant digits; "s", "c" and
// "d" mark single, currency and date values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Raises EReadError for a damaged stream (as the reader does).
std::string ObjectBinaryToText(std::span<const std::uint8_t> stream);
// Raises EParserError with the line: "Bezeichner erwartet in Zeile 3".
std::vector<std::uint8_t> ObjectTextToBinary(std::string_view text);

}  // namespace vcl
