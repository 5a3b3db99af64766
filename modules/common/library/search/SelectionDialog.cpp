// The selection dialog gl_sqlselektion: gl_start_selektion shows it over the columns of the
// data file v_suchdatei; up to six rows give conditions, the sort box a sort column, and OK
// builds the statement into v_sqlmemo and runs it in SQL_SelektDatei (ConditionRules.h).
// The row procedures are in SelectionRowProcedures.cpp.
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/ColumnDefinitions.h"
#include "library/search/ConditionRules.h"
#include "library/search/SearchServices.h"
#include "library/search/SelectionRows.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

// The data file whose titles the dialog's lists hold. v_datendatei alone cannot tell: the
// field search sets it for its own lists.
std::string g_listsOf;
// Set by OK and the end button before they close the form, so that only the close box counts
// as a cancel.
bool g_closedByButton = false;

char Delimiter() {
  const std::string quote = TextProperty("caption", kvlib::GL_SQLSelektion.GL_TSQL_Gaensefuesschen);
  return quote.empty() ? '"' : quote[0];
}

// The column definitions of the data file, read anew: other procedures write v_sbfmemo too.
std::vector<std::string> ReadColumnDefinitions() {
  SetProperty("order", kvlib::V_SBFMemo, "leeren");
  SetProperty("order", kvlib::V_SBFMemo, ("LeseAus SichtbareFelder von " + TextField("v_suchdatei")).c_str());
  return ListLines(kvlib::V_SBFMemo);
}

kv4::Component* SearchedDataFile() { return kvlib::ProgramComponent(GetCharField("v_suchdatei")); }

// The field behind a title, and the searched data file set to it so its type can be read.
std::string FieldOf(const std::string& title) {
  const std::string field = FieldOfTitle(ListLines(kvlib::V_SBFMemo), title, Delimiter());
  kv4::Component* dataFile = SearchedDataFile();
  if (!field.empty() && dataFile != nullptr) SetProperty("field", dataFile, field.c_str());
  return field;
}

void CloseDialog() {
  g_closedByButton = true;
  SetProperty("order", kvlib::GL_SQLSelektion, "Schliessen");
}

void ChooseFirstSortTitle() {
  SetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Sortierung, 0);
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1,
              TextProperty("item", kvlib::GL_SQLSelektion.GL_CB1_Sortierung).c_str());
  Call(gl_sqlselektion_sortierfeld);
}

// The selection's statement: the rows' conditions, the caller's, the order.
Selection BuildSelection(kv4::Component* dataFile) {
  Selection selection;
  selection.table = TextProperty("tablename", dataFile);
  for (int row = 1; row <= kSelectionRows; ++row) {
    SetIntField("v_reihe", row);
    Call(gl_sqlselektion_sqlzeile_fertigen);
    selection.conditions.push_back(TextField("pr_alpha_lang1"));
  }
  selection.additional = TextField("v_zusatzselekt");
  selection.sortOrder = TextField("v_sortorder");
  selection.sortField = TextProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1);
  selection.descending = GetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge) == 1;
  return selection;
}

// An engine error ends the OK handler with the form open and v_ergebniss empty.
void RunSelection() {
  Call(gl_selekting);
  SetProperty("order", kvlib::V_SQLMemo, "SchreibeIn SQL von SQL_SelektDatei");
  SetProperty("order", kvlib::GL_SQLSelektion.V_TestMemo, "LeseAus SQL von SQL_SelektDatei");
  SetBoolProperty("visible", kvlib::GL_SQLSelektion.V_TestMemo, 0);
  RunStatement(kvlib::SQL_Selektdatei);
  HideNotice();
  SetCharField("v_ergebniss", "GEFUNDEN");
  if (GetBoolProperty("eof", kvlib::SQL_Selektdatei) != 0) {
    SetCharField("v_ergebniss", "LEER");
    Message("Ihre Selektionseingaben erbrachten kein Ergebniss, es wurden keine Datens\xE4tze gefunden....");
  }
}

void SizeTestMemo(int width, int height) {
  SetIntProperty("width", kvlib::GL_SQLSelektion.V_TestMemo, width);
  SetIntProperty("height", kvlib::GL_SQLSelektion.V_TestMemo, height);
}

void EnableSortBoxes() {
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Sortierung, 1);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 1);
}

}  // namespace

KV_PROCEDURE(gl_start_selektion) {
  SwitchMailTimer(false);
  SetCharField("v_ergebniss", "");
  g_closedByButton = false;
  const std::string dataFile = TextField("v_suchdatei");
  if (dataFile != TextField("v_datendatei") || dataFile != g_listsOf ||
      GetIntProperty("itemcount", kvlib::GL_SQLSelektion.GL_CB1_Sortierung) == 0) {
    Call(gl_sqlselektion_feldliste_laden);
  } else {
    ReadColumnDefinitions();
  }
  if (!TextProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1).empty()) Call(gl_sqlselektion_fuelle_sortierbox);
  SetProperty("activecontrol", kvlib::GL_SQLSelektion, "GL_Bok_Selektion");
  SizeTestMemo(0, 0);
  SetProperty("order", kvlib::GL_SQLSelektion, "ExklusivAnzeigen");
  SizeTestMemo(0, 0);
  SetProperty("caption", kvlib::GL_SQLSelektion, "Datei-Selektion");
  SetCharField("v_zusatzselekt", "");
  SetCharField("v_sortorder", "");
  SetCharField("v_zahltext", "");
  EnableSortBoxes();
  SetBoolProperty("visible", kvlib::GL_SQLSelektion, 0);
  SetCharField("v_datendatei", dataFile.c_str());
  SwitchMailTimer(true);
  return 0;
}

KV_PROCEDURE(gl_sqlselektion_feldliste_laden) {
  SetBoolField("v_wahldialog1", 0);
  SetCharField("v_suchfeld", "");
  const char delimiter = Delimiter();
  std::vector<kv4::Component*> boxes;
  for (int row = 1; row <= kSelectionRows; ++row) boxes.push_back(RowControls(row).combo);
  boxes.push_back(kvlib::GL_SQLSelektion.GL_CB1_Sortierung);
  for (kv4::Component* box : boxes) SetProperty("order", box, "leeren");
  for (const std::string& title : OfferedTitles(ReadColumnDefinitions(), delimiter))
    for (kv4::Component* box : boxes) SetProperty("newitem", box, title.c_str());
  g_listsOf = TextField("v_suchdatei");
  if (TextProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1).empty()) ChooseFirstSortTitle();
  for (int row = 1; row <= kSelectionRows; ++row) {
    SetIntField("v_reihe", row);
    Call(gl_sqlselektion_loeschen);
  }
  return 0;
}

// The sort column's title in tv_sortfeld1 becomes its field name; none: empty.
KV_PROCEDURE(gl_sqlselektion_sortierfeld) {
  const std::string field = FieldOf(TextProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1));
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1, field.c_str());
  return 0;
}

// A preset sort field (tv_sortfeld1) chosen in the sort box by its title; a field that is
// not among the titles gives the first title.
KV_PROCEDURE(gl_sqlselektion_fuelle_sortierbox) {
  kv4::Component* box = kvlib::GL_SQLSelektion.GL_CB1_Sortierung;
  const std::string field = TextProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1);
  const std::string title = TitleOfField(ListLines(kvlib::V_SBFMemo), field, Delimiter());
  SetIntProperty("itemindex", box, -1);
  if (!title.empty()) SetProperty("item", box, title.c_str());
  if (GetIntProperty("itemindex", box) < 0) ChooseFirstSortTitle();
  return 0;
}

KV_START(GL_SQLSelektion) { return 0; }

KV_ON(GL_SQLSelektion, GL_CB1_Sortierung, Klick) {
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1,
              ChosenTitle(kvlib::GL_SQLSelektion.GL_CB1_Sortierung).c_str());
  Call(gl_sqlselektion_sortierfeld);
  return 0;
}

KV_ON(GL_SQLSelektion, GL_Bok_Selektion, Klick) {
  kv4::Component* dataFile = SearchedDataFile();
  if (dataFile == nullptr) return 0;
  SetBoolProperty("active", kvlib::SQL_Selektdatei, 0);
  SetProperty("databasename", kvlib::SQL_Selektdatei, GetProperty("databasename", dataFile));
  FillList(kvlib::V_SQLMemo, SelectionLines(BuildSelection(dataFile)));
  if (!SameText(GetCharField("v_zahltext"), "ONLY-ORDER")) RunSelection();
  CloseDialog();
  return 0;
}

KV_ON(GL_SQLSelektion, GL_Bende_Selektion, Klick) {
  CloseDialog();
  SetCharField("v_ergebniss", "ABBRUCH");
  return 0;
}

// The close box is a cancel: callers go on with an empty v_ergebniss as if rows were found.
KV_ON(GL_SQLSelektion, GL_SQLSelektion, Schliessen) {
  if (g_closedByButton) return 0;
  SetCharField("v_ergebniss", "ABBRUCH");
  CloseDialog();
  return 0;
}

// The statement as it ran, for a look at it.
KV_ON(GL_SQLSelektion, T_Memoschalter, DoppelKlick) {
  SizeTestMemo(165, 62);
  SetBoolProperty("visible", kvlib::GL_SQLSelektion.V_TestMemo, 1);
  return 0;
}

KV_PROCEDURE(beispiel_der_selektion) {
  SetProperty("caption", kvlib::GL_SQLSelektion, "Selektion f\xFCr Kunden-Lagerkarte mit EK-Preisen");
  SetCharField("v_zusatzselekt", "AK_D_LAGERCODE <> 'KEIN Lager'");
  SetCharField("v_suchdatei", "LagER_DATEI");
  SetCharField("v_sortorder", "LA_D_ARTIKELNUMMER ASC, LA_D_DATUM ASC");
  SetCharField("v_zahltext", "ONLY-ORDER");
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1, "LA_D_KUNDENNUMMER");
  SetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Sortierung, 0);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  Call(gl_start_selektion);
  // A caller goes on unless the selection was cancelled or found nothing; the example ends.
  return 0;
}
