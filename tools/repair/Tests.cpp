// Around the repair: the read test, the table test, the log with its print file and the help
// form. Each sub-form is shown beside the main form and waits in a message loop of its own
// until it is closed, so the events of the main form nest inside it.
#include <string>

#include "RepairProgram.h"
#include "RepairRules.h"
#include "library/structure/Structure.h"
#include "sdk/Sql.h"

using namespace kvmod;
using namespace repair;

namespace repair {

std::string DateTime() { return Text(System.Property("datetime")); }

void Log(const std::string& line) { LOG_Modell.LOG_Memo.SetProperty("newitem", line.c_str()); }

std::string ExceptionMessage() { return Text(System.Property("exceptionmessage")); }
void ClearException() { System.SetProperty("exceptionmessage", ""); }
void ProcessMessages() { System.Order("NachrichtenAbarbeiten"); }

void LogFailure(const std::string& line, const std::string& message, int record) {
  Log(line);
  repaneu_modell.Datei2.SetProperty("buffer", ErrorFileLine(message, record).c_str());
  repaneu_modell.Datei2.Order("Schreibe");
}

}  // namespace repair

namespace {

// The done flags of the sub-forms: false while a start procedure waits.
bool g_logDone = true;
bool g_readTestDone = true;
bool g_helpDone = true;

void WaitUntil(const bool& done) {
  while (!done) HandleMessages();
}

// Every row of the data file once. A move that fails under the capture would fail again at
// the same row: the walk stops there instead of going round for ever.
void WalkTable(const kvmod::DataFile& file) {
  file.Order("erster");
  while (!file.BoolProperty("eof")) {
    ClearException();
    file.Order("N\xE4" "chster");
    if (!ExceptionMessage().empty()) break;
  }
}

void OpenOn(const kvmod::DataFile& file, const char* table) {
  file.SetBoolProperty("active", false);
  file.SetProperty("tablename", table);
  file.SetBoolProperty("active", true);
}

}  // namespace

KV_START(Lesetest_Modell) {
  g_readTestDone = false;
  Lesetest_Modell.SetVisible(true);
  OpenOn(rep_Datei, var_Datei.Get());
  WalkTable(rep_Datei);
  WaitUntil(g_readTestDone);
  Lesetest_Modell.SetVisible(false);
  return 0;
}

KV_ON(Lesetest_Modell, Lesetest_Modell, Schliessen) {
  g_readTestDone = true;
  return 0;
}

KV_ON(Lesetest_Modell, BtnEnde, Klick) {
  g_readTestDone = true;
  return 0;
}

KV_ON(repaneu_modell, MenZusatz_Lesetest, Klick) {
  if (Speicher_index.Get() == 1) {
    OpenOn(sicher_Datei, var_Datei.Get());
    WalkTable(sicher_Datei);
    return 0;
  }
  Call(KV_FORM_PROCEDURE(Lesetest_Modell));
  return 0;
}

KV_ON(repaneu_modell, MenZusatz_Tabelletesten, Klick) {
  var_Test_index = 1;
  const auto& question = repaneu_modell.Meldungs_Dialog;
  question.SetProperty("buttons", "mbOK");
  if (Text(var_Datei).empty()) {
    question.SetProperty("caption", "Sie haben keine Datei ausgew\xE4hlt");
    question.Order("StarteDialog");
    if (Text(question.Property("messagereturn")) == "daOK")
      Log("Sie haben f\xFCr den Tabellentest keine Datei ausgew\xE4hlt  " + DateTime());
    return 0;
  }
  Rep_SQL_Datei.SetBoolProperty("active", false);
  Rep_SQL_Datei.SetProperty("databasename", var_Alias.Get());
  System.SetBoolProperty("handleexceptions", false);
  sicher_Datei.SetBoolProperty("active", false);
  sicher_Datei.SetProperty("databasename", var_Alias.Get());
  OpenOn(sicher_Datei, var_Datei.Get());
  repaneu_modell.Anzeige_DB.SetProperty("datafilename", "Sicher_Datei");
  Rep_Satz.Order("StrukturVon sicher_Datei");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", var_Alias.Get());
  const std::string table = sql::QuoteName(kvlib::structure::TableWithoutExtension(Text(var_Datei)));
  SQL_Datei.SetProperty("sqlselect", CountStatement(table).c_str());
  SQL_Datei.SetProperty("field", "anzahl");
  const auto& gauge = repaneu_modell.Tab_Gauge;
  gauge.SetProperty("maxvalue", SQL_Datei.Property("fieldtext"));
  ProcessMessages();
  repaneu_modell.Datei2.SetBoolProperty("active", true);
  System.SetBoolProperty("handleexceptions", true);
  sicher_Datei.Order("erster");
  for (int n = 1; !sicher_Datei.BoolProperty("eof"); ++n) {
    sicher_Datei.Order("Lesein Rep_Satz");
    gauge.SetIntProperty("progress", n);
    if (const std::string failure = ExceptionMessage(); !failure.empty())
      LogFailure(TableTestLine(failure, n, DateTime()), failure, n);
    ClearException();
    sicher_Datei.Order("N\xE4" "chster");
    // A move that fails would fail at this row again: logged once, and the test ends.
    if (const std::string failure = ExceptionMessage(); !failure.empty()) {
      LogFailure(TableTestLine(failure, n, DateTime()), failure, n);
      break;
    }
  }
  repaneu_modell.Datei2.SetBoolProperty("active", false);
  gauge.SetIntProperty("maxvalue", 0);
  return 0;
}

KV_START(LOG_Modell) {
  g_logDone = false;
  LOG_Modell.SetVisible(true);
  WaitUntil(g_logDone);
  LOG_Modell.SetVisible(false);
  return 0;
}

KV_ON(LOG_Modell, LOG_Modell, Schliessen) {
  g_logDone = true;
  return 0;
}

KV_ON(LOG_Modell, BtnEnde, Klick) {
  g_logDone = true;
  return 0;
}

KV_ON(repaneu_modell, MenEintrag_LOG, Klick) {
  Call(KV_FORM_PROCEDURE(LOG_Modell));
  return 0;
}

// The log lines into DR_KV.txt in the Windows directory, then the print dialog for the form.
KV_ON(LOG_Modell, LOG_Druck_Btn, Klick) {
  const auto& file = LOG_Modell.Dr_Datei;
  file.SetBoolProperty("active", false);
  file.SetProperty("kvfilename", (Text(System.Property("windir")) + "\\DR_KV.txt").c_str());
  file.SetBoolProperty("active", true);
  const auto& log = LOG_Modell.LOG_Memo;
  const int count = log.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    log.SetIntProperty("itemindex", i);
    file.SetProperty("buffer", (Text(log.Property("item")) + "\r\n").c_str());
    file.Order("Schreibe");
  }
  file.SetBoolProperty("active", false);
  KVPrint();
  return 0;
}

// Shown by nothing in the program.
KV_START(Hilfemodell) {
  g_helpDone = false;
  Hilfemodell.SetVisible(true);
  WaitUntil(g_helpDone);
  Hilfemodell.SetVisible(false);
  return 0;
}

KV_ON(Hilfemodell, Hilfemodell, Schliessen) {
  g_helpDone = true;
  return 0;
}

KV_ON(Hilfemodell, BtnEnde, Klick) {
  g_helpDone = true;
  return 0;
}
