// Reading column definition lines (field;"title";"mask";"format";width) as the selection
// dialog and the field search do: the titles they offer and the field behind a title or the
// title behind a field. The delimiter is the caption of the dialog's quote label, the double
// quote, since the data file hands its lines back with double quotes. Texts are
// Windows-1252; titles and fields compare without regard to case.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::search {

// The text between a line's first and second delimiter; empty when it has no second one.
std::string TitleOf(std::string_view line, char delimiter);

// The titles a dialog offers, in the lines' order: those of two or more characters that are
// not all blanks (one-character titles head flag columns, a blank one hides a field).
std::vector<std::string> OfferedTitles(std::span<const std::string> lines, char delimiter);

// The field of the first line that holds the title between delimiters: the characters before
// the quoted title, less the semicolon; empty when no line holds it or the name is shorter
// than two characters.
std::string FieldOfTitle(std::span<const std::string> lines, std::string_view title, char delimiter);

// The title of the first line that holds the field name (a preset sort column): the text
// after the line's first ";<delimiter>" up to the next "<delimiter>;<delimiter>", looked for
// within 100 characters; empty when no line holds the field.
std::string TitleOfField(std::span<const std::string> lines, std::string_view field, char delimiter);

// Windows-1252 letters in capitals (umlauts included), as the string manager writes them.
std::string UpperCp1252(std::string_view text);

}  // namespace kvlib::search
