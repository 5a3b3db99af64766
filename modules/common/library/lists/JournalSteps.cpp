// The shared steps of the document journals (JournalSteps.h).
#include "library/lists/JournalSteps.h"

#include <cstdint>
#include <string>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "library/Procedures.h"
#include "library/lists/JournalRules.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::lists {
namespace {

std::string StepText(const char* name) { return TextOf(GetCharField(name)); }

// Without a report, the caller's return value alone carries the refusal.
void Refuse(kv4::Component* report) {
  if (report != nullptr) SetBoolProperty("accept", report, 0);
}

}  // namespace

// The buffer is emptied first because WriteUserRow then sets the key in it; the other way round
// the key would be lost.
void EmptyUserRow() {
  EnsureActive(DruckFeld_Datei);
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  WriteUserRow();
}

void WriteUserRow() {
  EnsureActive(DruckFeld_Datei);
  // A replace by key runs on the primary index: a journal's report leaves the file there
  // (PrintJournal), so the row of every document is written without two index switches.
  if (!TextOf(DruckFeld_Datei.IndexName()).empty()) DruckFeld_Datei.SetIndexName("PR_Feldindex");
  // The key is set on every write, so callers need not keep pr_feldindex intact in the buffer.
  SetIntField("pr_feldindex", GetIntField("v_usernummer"));
  KVWrite(DruckFeld_Datei, DruckFeld_Satz, " ");
}

// The dialog takes its input from captions and named variables, so all of them are set before the
// call. The outcome comes back in v_ergebniss, where any text other than the two tested counts as
// a usable selection.
bool SelectDocuments(const DocumentSelection& s) {
  GL_SQLSelektion.SetCaption(s.title);
  SetCharField("v_zusatzselekt", s.extra);
  SetCharField("v_suchdatei", s.dataFile);
  GL_SQLSelektion.TV_Sortfeld1.SetCaption(s.sortField);
  GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  const std::string outcome = StepText("v_ergebniss");
  return outcome != "ABBRUCH" && outcome != "LEER";
}

void AskGrossOrNet() {
  // Has to come before the answer is stored, since pr_alpha1 lies in the same buffer.
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBest\xE4tigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption("W\xFCnschen Sie das Journal mit JA= Bruttobetr\xE4gen oder NEIN= Nettobetr\xE4gen ?");
  Haupt_Dialog1.Order("StarteDialog");
  // Any answer other than yes counts as net.
  const bool gross = TextOf(Haupt_Dialog1.Property("messagereturn")) == "daJa";
  SetCharField("pr_alpha1", gross ? "Bruttobetr\xE4ge" : "Nettobetr\xE4ge");
}

// Reads the answer back from the print buffer, so emptying the buffer during a run would turn a
// gross journal into a net one.
bool GrossAmounts() { return StepText("pr_alpha1") == "Bruttobetr\xE4ge"; }

void PrintJournal(kv4::Component* report, std::initializer_list<const Record*> records) {
  const std::string device = StepText("v_druckkanal_listen");
  SetBoolProperty("displayprintdialog", report, device.empty() ? 1 : 0);
  if (!device.empty()) SetProperty("device", report, device.c_str());
  for (const Record* record : records) record->Order("BedienelementeAbschalten");
  EnsureActive(DruckFeld_Datei);
  // The empty name selects the primary index, on which WriteUserRow can write during the report
  // without switching. PR_Feldindex is put back on both ways out, as later code expects it.
  DruckFeld_Datei.SetIndexName("");
  try {
    // Setting the state runs the report, so device, dialog and index have to be settled before
    // this line.
    SetProperty("state", report, GetCharField("v_drucker"));
  } catch (...) {
    DruckFeld_Datei.SetIndexName("PR_Feldindex");
    throw;
  }
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  for (const Record* record : records) record->Order("BedienelementeAnschalten");
}

// 0 stands for no document yet, so a first document numbered 0 would be taken for a repeat.
void JournalRun::Reset() {
  Remember(0);
  m_rows = 0;
}

// Where a variable is named it takes precedence over the member, so a change made to it elsewhere
// takes effect here.
double JournalRun::Last() const { return m_variable != nullptr ? GetFloatField(m_variable) : m_last; }

void JournalRun::Remember(double number) {
  m_last = number;
  if (m_variable != nullptr) SetFloatField(m_variable, number);
}

// Compares with the last number only: 5, 5, 6, 5 gives true, false, true, true.
bool JournalRun::Takes(double number) {
  if (number == Last()) return false;
  Remember(number);
  return true;
}

// The row is counted even when there is no label to show it on.
void JournalRun::Count(kv4::Component* label, const char* suffix) {
  ++m_rows;
  if (label != nullptr) SetProperty("caption", label, (std::to_string(m_rows) + suffix).c_str());
}

bool TakeInvoiceRow(JournalRun& run, kv4::Component* report) {
  while (SteppedOverInInvoiceJournals(GetIntField("fa_d_formularnr"))) {
    // Remembering the skipped document is what refuses it at the end of the data. If the last row
    // is delivery note 101, the loop breaks with 101 still current, and TakeRow sees 101 as
    // already handled.
    run.Remember(GetFloatField("fa_d_nummer"));
    if (SQL_Selektdatei.BoolProperty("eof")) break;
    if (!SQL_Selektdatei.ReadNext(Rovazad_Satz).gefunden()) break;
  }
  return TakeRow(run, report);
}

bool TakeRow(JournalRun& run, kv4::Component* report) {
  if (run.Takes(GetFloatField("fa_d_nummer"))) return true;
  Refuse(report);
  return false;
}

// gl_zahlrunden's rule without its two variables: a journal rounds eight amounts a row, and
// the calls through v_rundung and v_zahltext cost five times the rounding.
double Rounded(double value, std::string* text) {
  double rounded = kvmod::text::RundeBetrag(value, [](double x) { return Round(x); });
  const std::string figures = kvmod::text::ZahlText(TextOf(FloatToStr(rounded)));
  // Where the rule asks for it, the number is read back from its text, so that value and shown
  // figures agree.
  if (kvmod::text::BetragAusText(rounded)) rounded = StrToFloat(figures.c_str());
  if (text != nullptr) *text = figures;
  return rounded;
}

std::string RoundedText(double value) {
  std::string text;
  Rounded(value, &text);
  return text;
}

// Adding up the returned value rather than the raw one keeps a total equal to the sum of the
// printed figures.
double ShowAmount(kv4::Component* label, double value) {
  std::string text;
  const double rounded = Rounded(value, &text);
  if (label != nullptr) SetProperty("caption", label, text.c_str());
  return rounded;
}

}  // namespace kvlib::lists
