// The field search gl_sqlfeldsuche (model GL_SQLFeldsuche, loaded by the caller): one column
// of the data file v_suchdatei chosen by its title, one value, and the condition it gives in
// pr_alpha_lang1. The dialog is not modal: it runs the message loop until v_ende.
#include <optional>
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/search/ColumnDefinitions.h"
#include "library/search/ConditionRules.h"
#include "library/search/SearchServices.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::search;

namespace {

// What the dialog keeps while it is open: the delimiter and the chosen column.
struct OpenFieldSearch {
  char delimiter = '"';
  // field and typeName change together, through ShowColumn; "!" in both means that no column is
  // chosen.
  std::string field;
  std::string typeName;
};
OpenFieldSearch g_search;

// Empty text counts as no column just like the "!" mark, so a data file that gives no type for its
// field leaves the controls in their basic state.
bool Chosen(const std::string& text) { return !text.empty() && text != "!"; }

void ShowColumn(const std::string& field, const std::string& typeName) {
  g_search.field = field;
  g_search.typeName = typeName;
  SetProperty("caption", kvlib::GL_SQLFeldsuche.TV_Feldname, field.c_str());
  SetProperty("caption", kvlib::GL_SQLFeldsuche.TV_Feldtyp, typeName.c_str());
}

void LoadFieldList() {
  SetCharField("v_suchfeld", "");
  SetProperty("order", kvlib::GL_SQLFeldsuche.GL_CB_SQLFeldsuche, "leeren");
  SetProperty("order", kvlib::V_SBFMemo, "leeren");
  const std::string dataFile = TextField("v_suchdatei");
  // The memo keeps the definitions after loading: the click handler reads them again to turn a
  // title back into its field.
  SetProperty("order", kvlib::V_SBFMemo, ("LeseAus SichtbareFelder von " + dataFile).c_str());
  for (const std::string& title : OfferedTitles(ListLines(kvlib::V_SBFMemo), g_search.delimiter))
    SetProperty("newitem", kvlib::GL_SQLFeldsuche.GL_CB_SQLFeldsuche, title.c_str());
}

void ShowOperator(int item, bool enabled) {
  kv4::Component* group = kvlib::GL_SQLFeldsuche.GL_RG_SQLFeldsuche;
  SetIntProperty("itemindex", group, item);
  SetBoolProperty("enabled", group, enabled ? 1 : 0);
}

// Each call first restores the basic state, since a Wahrheit column chosen before has hidden the
// operator group and the value field; only then does the type of the chosen column change it.
void FitControls() {
  kv4::Component* group = kvlib::GL_SQLFeldsuche.GL_RG_SQLFeldsuche;
  SetBoolProperty("enabled", group, 1);
  SetBoolProperty("visible", group, 1);
  SetBoolProperty("visible", kvlib::GL_SQLFeldsuche.GL_RG2_SQLFeldsuche, 0);
  SetBoolProperty("visible", kvlib::GL_SQLFeldsuche.V_Suchfeld, 1);
  if (!Chosen(g_search.field) || !Chosen(g_search.typeName)) return;
  switch (KindOf(g_search.typeName)) {
    case FieldKind::Alpha:
    case FieldKind::Memo: ShowOperator(1, true); break;
    case FieldKind::Zahl:
    case FieldKind::Dezimal:
    case FieldKind::Datum: ShowOperator(0, false); break;
    // A truth value needs no typed value: the second group takes the place of the operator group
    // and of V_Suchfeld.
    case FieldKind::Wahrheit:
      SetBoolProperty("visible", group, 0);
      SetBoolProperty("visible", kvlib::GL_SQLFeldsuche.GL_RG2_SQLFeldsuche, 1);
      SetBoolProperty("visible", kvlib::GL_SQLFeldsuche.V_Suchfeld, 0);
      break;
    case FieldKind::Other: break;
  }
}

// v_ende ends the message loop of gl_sqlfeldsuche, so the condition is stored before it.
void EndFieldSearch(const std::string& condition) {
  SetCharField("pr_alpha_lang1", condition.c_str());
  SetBoolField("v_ende", 1);
}

}  // namespace

KV_PROCEDURE(gl_sqlfeldsuche) {
  SwitchMailTimer(false);
  const std::string quote = TextProperty("caption", kvlib::GL_SQLFeldsuche.GL_T_Gaensefuesschen);
  g_search.delimiter = quote.empty() ? '"' : quote[0];
  // The column of an earlier opening would otherwise still be in g_search when the mask is fitted
  // below.
  ShowColumn("!", "!");
  SetIntProperty("itemindex", kvlib::GL_SQLFeldsuche.GL_CB_SQLFeldsuche, -1);
  Call(gl_sqlfeldsuche_feldliste_laden);
  Call(gl_sqlfeldsuche_maske_anpassen);
  SetBoolProperty("visible", kvlib::GL_SQLFeldsuche, 1);
  SystemOrder("NachrichtenAbarbeiten");
  SetProperty("activeform", kvlib::kvsystem, "GL_SQLFeldsuche");
  // A v_ende left at 1 would end the loop before its first round.
  SetBoolField("v_ende", 0);
  while (GetBoolField("v_ende") == 0) HandleMessages();
  // The calling program's own loop goes on.
  SetBoolField("v_ende", 0);
  if (kvlib::GL_SQLFeldsuche != nullptr) SetBoolProperty("visible", kvlib::GL_SQLFeldsuche, 0);
  // gl_start_selektion compares this field with v_suchdatei, but its own lists are not loaded
  // here; that is why it checks g_listsOf as well.
  SetCharField("v_datendatei", GetCharField("v_suchdatei"));
  SwitchMailTimer(true);
  return 0;
}

KV_PROCEDURE(gl_sqlfeldsuche_feldliste_laden) {
  LoadFieldList();
  return 0;
}

KV_PROCEDURE(gl_sqlfeldsuche_maske_anpassen) {
  FitControls();
  return 0;
}

KV_ON(GL_SQLFeldsuche, GL_CB_SQLFeldsuche, Klick) {
  SetCharField("v_suchfeld", "");
  const std::string title = TextProperty("item", kvlib::GL_SQLFeldsuche.GL_CB_SQLFeldsuche);
  const std::string field = FieldOfTitle(ListLines(kvlib::V_SBFMemo), title, g_search.delimiter);
  kv4::Component* dataFile = kvlib::ProgramComponent(GetCharField("v_suchdatei"));
  if (field.empty() || dataFile == nullptr) {
    ShowColumn("!", "!");
  } else {
    // fieldtype answers for the field the data file is set to, so the field comes first.
    SetProperty("field", dataFile, field.c_str());
    ShowColumn(field, TextProperty("fieldtype", dataFile));
  }
  FitControls();
  // For a Wahrheit column FitControls has just hidden V_Suchfeld, so it does not get the focus.
  if (KindOf(g_search.typeName) != FieldKind::Wahrheit)
    SetProperty("activecontrol", kvlib::GL_SQLFeldsuche, "V_Suchfeld");
  return 0;
}

KV_ON(GL_SQLFeldsuche, GL_B_SQLFeldsuche_OK, Klick) {
  const int operatorItem = GetIntProperty("itemindex", kvlib::GL_SQLFeldsuche.GL_RG_SQLFeldsuche);
  // Item 1 alone means false; item 0 and -1, nothing chosen, both count as true.
  const bool trueItem = GetIntProperty("itemindex", kvlib::GL_SQLFeldsuche.GL_RG2_SQLFeldsuche) != 1;
  const std::optional<std::string> condition =
      FieldSearchCondition(g_search.field, g_search.typeName, operatorItem, trueItem, TextField("v_suchfeld"));
  // Without a condition the dialog stays open and pr_alpha_lang1 keeps its text; an empty text, by
  // contrast, is what a cancel gives.
  if (condition) EndFieldSearch(*condition);
  return 0;
}

KV_ON(GL_SQLFeldsuche, GL_B_SQLFeldsuche_Abbruch, Klick) {
  EndFieldSearch("");
  return 0;
}

KV_ON(GL_SQLFeldsuche, GL_SQLFeldsuche, Schliessen) {
  EndFieldSearch("");
  return 0;
}
