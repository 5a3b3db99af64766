// The steps every list run over the report engine shares: the selection through the shared
// selection dialog with a fixed sort (steps 1 to 4 and 6 of the list start sequence), the
// print table PR_Feld.db emptied and its rows numbered 1, 2, 3 … in the order written, the
// print steps (record controls off, print dialog or the list printer, State := v_drucker,
// controls on, notice gone) and the guard against a repeated record request for one row.
//
//   if (!kvlib::lists::Select({"Selektion für …", "", "LagER_DATEI", "LA_D_ARTIKELNUMMER asc", "LA_D_ARTIKELNUMMER"})) return;
//   kvlib::lists::PrintTable table;   // emptied, index PR_Feldindex
//   …; table.Append();                // pr_feldindex := 1, 2, 3 …, then SchreibeNeuAus
//   kvlib::lists::Print(report, kvlib::LagER_Satz);
#pragma once

#include <functional>

#include "kv4/ModuleInterface.h"
#include "sdk/Handles.h"

namespace kvlib::lists {

struct Selection {
  const char* title;      // caption of the selection dialog
  const char* extra;      // v_zusatzselekt
  const char* dataFile;   // v_suchdatei
  const char* sortOrder;  // v_sortorder
  const char* sortField;  // the sort box's label; both sort boxes are disabled
};
// False when the selection was cancelled or found nothing (the dialog has said so).
bool Select(const Selection& selection);

class PrintTable {
public:
  PrintTable();
  // The row of DruckFeld_Satz's values as they stand, numbered next.
  void Append();
  int Rows() const { return m_rows; }

private:
  int m_rows = 0;
};

// The print table's rows of a run written in one transaction of its alias: one commit instead
// of one per row; a failed run's rows are rolled back. No dialog may open inside.
void InPrintRows(const std::function<void()>& steps);

void Print(kv4::Component* report, const kvmod::Record& record);

// A record request for a row not handled yet (its key differs from v_num1, which takes it).
bool NewRequest(double key);

}  // namespace kvlib::lists
