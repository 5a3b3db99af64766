/*
 * Builds the texts of a repair from plain values and keeps no state, so the same arguments give
 * the same text. The statements create, index and count tables, and the other functions word the
 * log, the error file and the question to the user. Names go into the SQL exactly as they are
 * passed in.
 */
#include "RepairRules.h"

#include "library/structure/Structure.h"

namespace repair {

std::optional<std::string> ColumnType(std::string_view typeWord, int fieldSize) {
  // Decided before the shared map is asked, so that map's own answer for this word has no effect
  // here.
  if (typeWord == "W\xE4hrung") return "Money";
  return kvlib::structure::LiveColumnType(typeWord, fieldSize);
}

bool IsTempTable(std::string_view listedName) {
  // Upper case and the dropped extension turn "Xxxx$$.db" into "XXXX$$", which matches.
  return kvlib::structure::Upper(kvlib::structure::TableWithoutExtension(listedName)) == kTempTable;
}

std::vector<std::string> CreateStatement(std::string_view tempTable, const std::vector<Column>& columns, int keyCount) {
  std::string columnList;
  for (const Column& c : columns) columnList += "," + c.name + " " + c.type;
  if (!columnList.empty()) columnList.erase(0, 1);
  std::vector<std::string> lines{"create table " + std::string(tempTable) + " (" + columnList};
  if (keyCount <= 0) {
    lines.emplace_back(")");
    return lines;
  }
  std::string keyList;
  // With columns a INT and b INT and a keyCount of 1, the lines become "create table XXXX$$ (a
  // INT,b INT", ",primary Key (a" and "))". A keyCount beyond the last column takes all columns.
  for (int i = 0; i < keyCount && i < static_cast<int>(columns.size()); ++i)
    keyList += ", " + columns[static_cast<std::size_t>(i)].name;
  if (!keyList.empty()) keyList.erase(0, 2);
  lines.push_back(",primary Key (" + keyList);
  lines.emplace_back("))");
  return lines;
}

std::string IndexStatement(std::string_view tempTable, std::string_view quotedField) {
  return "create Index " + std::string(quotedField) + " on " + std::string(tempTable) + " (" + std::string(quotedField) +
         ")";
}

std::string CountStatement(std::string_view quotedTable) {
  // CountRows reads the number from the field anzahl, so the name must stay the same in both
  // places.
  return "select count  (*) as anzahl from " + std::string(quotedTable);
}

std::string StartedLine(std::string_view dateTime) { return "Reparatur wurde gestartet  " + std::string(dateTime); }

std::string ReadErrorLine(int record, std::string_view message, std::string_view dateTime) {
  return "Lesefehler:     - Satz Nr: " + std::to_string(record) + "  " + std::string(message) + "   " +
         std::string(dateTime);
}

std::string WriteErrorLine(int record, std::string_view message, std::string_view dateTime) {
  return "Schreibefehler: - Satz Nr: " + std::to_string(record) + "  " + std::string(message) + "   " +
         std::string(dateTime);
}

std::string InterruptedLine(std::string_view message, std::string_view dateTime) {
  return "Reparatur wurde durch Fehler: " + std::string(message) + " unterbrochen " + std::string(dateTime);
}

std::string FinishedLine(std::string_view dateTime) {
  return "Reparatur wurde beendet " + std::string(dateTime) + " Bitte Testen Sie die Datei und die Keys!";
}

std::string TableTestLine(std::string_view message, int record, std::string_view dateTime) {
  return std::string(message) + " im Satz : " + std::to_string(record) + "   " + std::string(dateTime);
}

std::string ErrorFileLine(std::string_view message, int record) {
  return std::string(message) + " " + std::to_string(record) + "\r\n";
}

// The answer decides which table survives: yes goes on to drop the old table and rename XXXX$$, no
// drops XXXX$$ and leaves the old table in place.
std::string CountQuestion(int oldCount, int copied) {
  return "Bei der Reparatur trat ein Fehler auf. 'Satzzahl stimmt nicht mit der Ursprungsdatei \xFC" "berein!' von den " +
         std::to_string(oldCount) + " S\xE4tzen wurden nur " + std::to_string(copied) +
         " \xFC" "bernommen. Wenn Sie mit 'JA' best\xE4tigen, wird das Programm weiterlaufen. Wenn Sie mit 'Nein' "
         "best\xE4tigen, wird das Programm beendet!";
}

}  // namespace repair
