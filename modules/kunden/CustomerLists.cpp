// The helpers of the customer card's lists (CustomerLists.h).
#include "CustomerLists.h"

#include <cmath>
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

void HideNotice() { kvlib::GL_NA_Fenster.SetVisible(false); }

// The value goes in through v_rundung and the text comes back in v_zahltext, so each call
// overwrites both globals.
std::string Rounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return kvlib::TextOf(v_zahltext.Get());
}

// Cuts the fraction off towards zero and does not round: 12.9 gives "12" and -12.9 gives "-12".
// The value must fit a long long.
std::string Whole(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

bool SelectCustomers(const char* caption, const char* extra, const char* sortField) {
  kvlib::GL_SQLSelektion.SetCaption(caption);
  v_zusatzselekt = extra;
  v_suchdatei = "Kunden_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption(sortField);
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  const std::string outcome = kvlib::TextOf(v_ergebniss.Get());
  // Any outcome other than these two exact words counts as a selection, an empty one too.
  return outcome != "ABBRUCH" && outcome != "LEER";
}

void InfoLine(const Control& label) {
  Call(gl_infoueberschrift);
  label.SetCaption(v_listeninhalt.Get());
}

void RunListModel(int right, const char* index, const char* output, const char* model, bool detach) {
  // A refusal returns before the first global is set, so v_kuindex, v_drucker and v_modellname
  // keep their values.
  if (right != 0 && !kvlib::Permitted(right)) return;
  // Without an index the model runs with whatever v_kuindex already holds.
  if (index != nullptr) v_kuindex = index;
  v_drucker = output;
  v_modellname = model;
  if (detach) Kunden_Satz.Order("BedienelementeAbschalten");
  Call(gl_reportmodell);
  if (detach) Kunden_Satz.Order("BedienelementeAnschalten");
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The file has one current field: it is named first and then read, and it stays set after the
// call.
std::string Column(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

double ColumnValue(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return file.FloatProperty("fieldvalue");
}

}  // namespace kulists
