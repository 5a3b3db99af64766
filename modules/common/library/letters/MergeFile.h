// The word processor's mail-merge data files of letters and faxes (Brief.STD, Fax.STD in the
// local directory): the header line of the seventeen merge fields, one line per address, the
// columns joined by ";", every line ending in CR LF; and the word processor started on a
// template. Serial letters and the other cards' letters write through the same file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kvlib::letters {

// The merge fields, in the order of every address line.
inline constexpr const char* kMergeHeader =
    "Name;Abteilung;zuHänden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Telefon-Nummer;Datum;Kundennummer;"
    "Sachbearbeiter;Sachbearbeiter e-mail;Geburtstag;Umsatz;Feld1;Feld2";
using MergeRow = std::array<std::string, 17>;
// The birthday letters' fifteen fields: without Telefon-Nummer and Sachbearbeiter e-mail.
inline constexpr const char* kBirthdayHeader =
    "Name;Abteilung;zuHänden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Datum;Kundennummer;Sachbearbeiter;"
    "Geburtstag;Umsatz;Feld1;Feld2";
using BirthdayRow = std::array<std::string, 15>;

// The values as stored between ";" (a ";" inside a value is kept: the templates read it so).
template <std::size_t N>
std::string MergeLine(const std::array<std::string, N>& row) {
  std::string line;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) line += ';';
    line += row[i];
  }
  return line;
}

// The file written anew (through the text list, whose save writes each line and CR LF): the
// header, then the rows.
void WriteMergeFile(const std::string& file, const std::vector<MergeRow>& rows);
void WriteBirthdayFile(const std::string& file, const std::vector<BirthdayRow>& rows);

// The word processor of v_winwordpfad started on the document; a path with a blank goes in
// quotes, so that it stays one argument.
void OpenInWordProcessor(const std::string& document);

}  // namespace kvlib::letters
