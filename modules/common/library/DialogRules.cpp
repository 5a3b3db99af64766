// The rules of the small shared dialogs (DialogRules.h).
#include "library/DialogRules.h"

#include <iterator>

namespace kvmod::dialogs {
namespace {

// The line field documents a row and is not used for the lookup, which goes by position.
struct InfoLabel {
  SystemInfoLine line;
  const char* control;
  const char* before;
  const char* after;
};

// The rows must stand in the order of SystemInfoLine; a swapped pair would compile and show the
// wrong label.
constexpr InfoLabel kInfoLabels[] = {
    {SystemInfoLine::WinVersion, "sy_t_winversion", " aktuelle Windowsversion        :  ", " "},
    {SystemInfoLine::Speicherfrei, "sy_t_speicherfrei", " Freier Hauptspeicher           :  ", " Bytes."},
    {SystemInfoLine::Diskfrei, "sy_t_diskfrei", " Freier Plattenspeicher         :  ", " Bytes."},
    {SystemInfoLine::Aufloesung, "sy_t_aufloesung", " aktuelle Monitoraufl\xf6sung      :  ", " Punkte."},
    {SystemInfoLine::TovVersion, "sy_t_tovversion", " installierte Programmversion   :  ", ""},
    {SystemInfoLine::AliasShare, "sy_t_aliasshare", " gemeinsames Datenverzeichniss  :  ", ""},
    {SystemInfoLine::AliasLokal, "sy_t_aliaslokal", " Lokales Datenverzeichniss      :  ", ""},
    {SystemInfoLine::WinwordPfad, "sy_t_winwordpfad", " Textverarbeitungsverzeichniss  :  ", ""},
    {SystemInfoLine::User, "sy_t_user", " Zur Zeit angemeldeter Anwender :  ", ""},
    {SystemInfoLine::Database, "sy_t_database", " verwendete Datenbankeinstellung:  ", ""},
};
// Checks the number of rows only, not their order.
static_assert(std::size(kInfoLabels) == kSystemInfoLines);

// The enumerator's value is the row index: Diskfrei is 2 and takes the third row.
const InfoLabel& LabelOf(SystemInfoLine line) { return kInfoLabels[static_cast<int>(line)]; }

// The position is the language index, so a new letter belongs at the end.
constexpr char kLanguageLetters[] = {'D', 'E', 'F', 'N'};

}  // namespace

const char* SystemInfoLabel(SystemInfoLine line) { return LabelOf(line).control; }

// The value goes in unchanged; for Diskfrei "5000" ends the line with "5000 Bytes.".
std::string SystemInfoText(SystemInfoLine line, std::string_view value) {
  const InfoLabel& label = LabelOf(line);
  return std::string(label.before) + std::string(value) + label.after;
}

std::string Resolution(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Has no upper limit; LanguageLetter answers 4 and above with '\0'.
int LanguageChoice(int itemIndex) { return itemIndex < 0 ? 0 : itemIndex; }

char LanguageLetter(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kLanguageLetters))) return '\0';
  return kLanguageLetters[index];
}

// A text shorter than three characters, such as the empty one of an unread row, counts as switched
// off and gives true. With "NNJ", 5 lines at opening and 5 now give false, 6 now give true; an
// edit that keeps the line count goes unnoticed.
bool LastContactChanges(std::string_view einstellungen, int linesNow, int linesAtOpen) {
  const bool onlyOnNewLines = einstellungen.size() >= 3 && einstellungen[2] == 'J';
  return !onlyOnNewLines || linesNow != linesAtOpen;
}

// Strictly above: 1 does not close, 1.5 does.
bool NumberInputCloses(double number) { return number > 1; }

// The escape \xfc ends at the r because r is no hex digit; before a letter from a to f the literal
// would have to be split.
std::string PriceScaleCaption(std::string_view artikelNummer) {
  return "Preis und Staffelinformation f\xfcr Artikel-Nummer : " + std::string(artikelNummer);
}

}  // namespace kvmod::dialogs
