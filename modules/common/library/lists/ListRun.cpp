// The shared steps of the list runs (ListRun.h).
#include "library/lists/ListRun.h"

#include <string>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::lists {

// Takes the same path through the selection dialog as SelectDocuments, but also hands over a sort
// order and locks both sort controls, so the user cannot change the order the list is built in.
bool Select(const Selection& s) {
  GL_SQLSelektion.SetCaption(s.title);
  SetCharField("v_zusatzselekt", s.extra);
  SetCharField("v_suchdatei", s.dataFile);
  SetCharField("v_sortorder", s.sortOrder);
  GL_SQLSelektion.TV_Sortfeld1.SetCaption(s.sortField);
  GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
  GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  Call(gl_start_selektion);
  const std::string outcome = TextOf(GetCharField("v_ergebniss"));
  return outcome != "ABBRUCH" && outcome != "LEER";
}

// Empties the whole print table, so creating another one discards the rows built before.
PrintTable::PrintTable() {
  EnsureActive(DruckFeld_Datei);
  DruckFeld_Datei.DeleteAll();
  EnsureActive(DruckFeld_Datei);
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  // Rows take only the fields a list sets; nothing of an earlier list rides along.
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
}

// Numbers the rows in the order of the calls. Nothing is emptied here, so a field set for one row
// has to be set or cleared by the caller before the next.
void PrintTable::Append() {
  SetIntField("pr_feldindex", ++m_rows);
  DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
}

// The transaction is opened on the print file's own database, so the steps should write their rows
// there.
void InPrintRows(const std::function<void()>& steps) {
  InTransaction(TextOf(DruckFeld_Datei.Property("databasename")), steps);
}

void Print(kv4::Component* report, const Record& record) {
  record.Order("BedienelementeAbschalten");
  const std::string device = TextOf(GetCharField("v_druckkanal_listen"));
  SetBoolProperty("displayprintdialog", report, device.empty() ? 1 : 0);
  if (!device.empty()) SetProperty("device", report, device.c_str());
  // Setting the state runs the report; the controls stay detached until it returns.
  SetProperty("state", report, GetCharField("v_drucker"));
  record.Order("BedienelementeAnschalten");
  GL_NA_Fenster.SetVisible(false);
}

// The last key is kept in v_num1, so a list using this must not use that variable for anything
// else. Only a direct repeat is refused.
bool NewRequest(double key) {
  if (GetFloatField("v_num1") == key) return false;
  SetFloatField("v_num1", key);
  return true;
}

}  // namespace kvlib::lists
