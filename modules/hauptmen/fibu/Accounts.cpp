// The debtor and creditor export of the main menu: every customer (supplier) as one line of
// DEBITOR.TXT (Kreditor.TXT) in the local directory, its accounting account or its number and
// nine texts in quotation marks. Any user may export: the entries ask no right.
#include <array>
#include <string>
#include <vector>

#include "Frame.h"
#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace hauptmen::fibu;

namespace hauptmen::fibu::accounts {

// Two menu entries share one export routine and differ only in the texts, table, query and field
// prefix they pass in. Once the question is confirmed, the rows are read through the shared
// SQL_Datei, collected as lines in memory and saved in one go after the last row. Each value read
// is also left in a global variable, which holds the last row's value afterwards.
struct Export {
  const char* question;
  const char* wait;
  const DataFile* table;
  const char* select;
  const char* prefix;  // "KU_D_"
  const char* file;
  const char* shownFile;  // the closing message's spelling
  const char* doneStart;
};

// Joined to the prefix these give the column names, such as KU_D_PLZ. Run fills an array of nine
// from this list, so a change in its length must be made there too, and the order decides the
// order in the line.
constexpr const char* kTexts[] = {"NAME", "ABTEILUNG", "STRASSE", "PLZ", "ORT", "EMAIL", "HOMEPAGE", "TELEFON", "TELEFAX"};

// The field's value, also left in the named variable of the same name (lower case).
std::string TextOf(const DataFile& rows, const std::string& field) {
  rows.SetProperty("field", field.c_str());
  const std::string text = Text(rows.Property("fieldtext"));
  std::string variable = field;
  // Only A to Z are changed, independent of the locale: KU_D_PLZ becomes ku_d_plz.
  for (char& c : variable) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  SetCharField(variable.c_str(), text.c_str());
  return text;
}

long long NumberOf(const DataFile& rows, const std::string& field) {
  rows.SetProperty("field", field.c_str());
  // The cast cuts decimals towards zero, and the variable below receives the cut value, not the
  // stored one.
  const long long value = static_cast<long long>(rows.FloatProperty("fieldvalue"));
  std::string variable = field;
  for (char& c : variable) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  SetFloatField(variable.c_str(), static_cast<double>(value));
  return value;
}

void Run(const Export& e) {
  const std::string quote = Text(kvlib::GL_T_Gaensefuesschen.Caption());
  // Asked before anything is opened or shown, so a refusal leaves the database and the wait window
  // untouched.
  if (!kvlib::Confirmed(e.question)) return;
  Call(gl_opendatabase);
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(e.wait);
  Call(gl_na_fenster_zeigen);
  const DataFile& rows = kvlib::SQL_Datei;
  rows.SetBoolProperty("active", false);
  // The query takes its database name from the exported table, so both name the same one.
  rows.SetProperty("databasename", e.table->Property("databasename"));
  rows.SetProperty("sqlselect", e.select);
  std::vector<std::string> lines;
  const std::string prefix = e.prefix;
  rows.Order("erster");
  while (!rows.BoolProperty("eof")) {
    const long long number = NumberOf(rows, prefix + "NUMMER");
    const long long account = NumberOf(rows, prefix + "FIBUKONTO");
    std::array<std::string, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = TextOf(rows, prefix + kTexts[i]);
    lines.push_back(AccountLine(account, number, texts, quote));
    // Without this step eof would not be reached and the loop would add the same row without end.
    rows.Order("n\xE4" "chster");
  }
  rows.SetBoolProperty("active", false);
  const std::string local = Var("v_aliaslokal");
  SaveLines(lines, local + e.file);
  // Shown after SaveLines has returned; the wait window is hidden only after this call.
  Refused((e.doneStart + local + e.shownFile + " \xFC" "bergeben...").c_str());
  kvlib::GL_NA_Fenster.SetVisible(false);
  hauptmenue.gauge1.SetVisible(false);
}

}  // namespace hauptmen::fibu::accounts

KV_ON(hauptmenue, haupt_ml_debitorenexport, Klick) {
  accounts::Run({"M\xF6" "chten Sie die Debitorendaten als Textdatei f\xFCr Ihre FIBU exportieren ?",
                 " Erstelle Debitorenliste, bitte warten.... ", &kvlib::Kunden_Datei, "Select * from KU_DATEI", "KU_D_",
                 "DEBITOR.TXT", "DEBITOR.TXT", "Debitorendaten im ASCII-Format in "});
  return 0;
}

KV_ON(hauptmenue, haupt_ml_kreditorenexport, Klick) {
  // The values follow the order of Export's members. Seven of the eight are plain strings, so two
  // swapped ones would still compile.
  accounts::Run({"M\xF6" "chten Sie die Kreditorendaten als Textdatei f\xFCr Ihre FIBU exportieren ?",
                 " Erstelle Kreditorenliste, bitte warten.... ", &kvlib::Lieferanten_Datei, "Select * from LI_DATEI",
                 "LI_D_", "Kreditor.TXT", "KREDITOR.TXT", "Kreditorendaten im ASCII-Format in "});
  return 0;
}
