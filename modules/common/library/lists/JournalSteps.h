// The steps the document journals share, over the document data files of the calling program
// (Rovazad_Satz, SQL_Selektdatei): the user's totals row of PR_Feld.db emptied and written
// back, the selection through the shared selection dialog with the sort the user may still
// choose, the gross-or-net question, the list output, the stepping over delivery notes and
// internal invoices, the repeat guard with its row counter, and the rounded amount texts.
// ListRun.h holds the steps of the lists that build their rows in PR_Feld.db first.
//
//   kvlib::lists::EmptyUserRow();
//   if (!kvlib::lists::SelectDocuments({"Selektion für …", "(FA_D_FORMULARGRUPPE= 2)", "FA_D_NUMMER"})) return 0;
//   kvlib::lists::AskGrossOrNet();
//   g_run.Reset();
//   kvlib::lists::PrintJournal(report, {&Rovazad_Satz});
#pragma once

#include <initializer_list>
#include <string>

#include "kv4/ModuleInterface.h"
#include "sdk/Handles.h"

namespace kvlib::lists {

// The user's row (PR_Feldindex = v_usernummer) with every field empty or 0.
void EmptyUserRow();
// The record buffer's values written to the user's row (insert, or update by its key).
void WriteUserRow();

struct DocumentSelection {
  const char* title;                       // caption of the selection dialog
  const char* extra = "";                  // v_zusatzselekt
  const char* sortField = "FA_D_NUMMER";   // the sort box's preset field
  const char* dataFile = "Rovazad_Datei";  // v_suchdatei
};
// False when the selection was cancelled or found nothing (the dialog has said so). The sort
// boxes stay as the caller set them.
bool SelectDocuments(const DocumentSelection& selection);

// The question for gross or net amounts; its answer in pr_alpha1. The record buffer of the
// print fields is emptied first, so its running totals start at 0.
void AskGrossOrNet();
bool GrossAmounts();

// The report on v_drucker: the list printer without asking when the settings name one, else
// the print dialog; the records' controls stop following them while the report runs.
void PrintJournal(kv4::Component* report, std::initializer_list<const kvmod::Record*> records);

// The per-run state of a journal: the document handled last (kept in a named variable where
// the journal has one) and the row counter.
class JournalRun {
public:
  explicit JournalRun(const char* lastVariable = nullptr) : m_variable(lastVariable) {}
  void Reset();
  double Last() const;
  void Remember(double number);
  // True for a new document (remembered now); false for the one handled just before.
  bool Takes(double number);
  // The row counter up by one, shown on the label as "<n>" + suffix.
  void Count(kv4::Component* label, const char* suffix = " Vorg\xE4nge");
  int Rows() const { return m_rows; }

private:
  const char* m_variable;
  double m_last = 0;
  int m_rows = 0;
};

// The record request of an invoice journal: any run of delivery notes and internal invoices
// is stepped over (SQL_Selektdatei's next rows read into Rovazad_Satz), then the repeat
// guard. False when the row must not print: the stepping ended at the data's end or the
// document was handled already; the report is told so through Accept.
bool TakeInvoiceRow(JournalRun& run, kv4::Component* report);
// The repeat guard alone, with the same answer to the report.
bool TakeRow(JournalRun& run, kv4::Component* report);

// An amount rounded to cents as the lists show it; its text ("1234,50") in text when given.
double Rounded(double value, std::string* text = nullptr);
std::string RoundedText(double value);
// The label shows the rounded amount; the rounded value is returned for a running total.
double ShowAmount(kv4::Component* label, double value);

}  // namespace kvlib::lists
