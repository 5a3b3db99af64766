// One text written into one of the nine free fields KU_D_FELD1..9 of every selected customer
// (not blocked ones), the field picked by the name this installation gives it (PROTAB row 1,
// protab_text1..9), in the form KU_Felder_belegen. A row is written only where the number
// read is exactly the selected one.
#include <string>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace field_assignment {

// The free fields hold ten characters; a longer text is cut to the field.
constexpr std::size_t kFreeFieldLength = 10;

bool EmptyingConfirmed() {
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  kvlib::Haupt_Dialog1.SetProperty("messagedialogtype", "mdWarnung");
  kvlib::Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  kvlib::Haupt_Dialog1.SetProperty(
      "caption", "Sie haben keinen Feld-Text eingegeben, damit wird das ausgew\xE4hlte Feld aller von Ihnen "
                 "selektierten Kundenkarten geleert, m\xF6" "chten Sie fortfahren ?");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  return SameText(kvlib::Haupt_Dialog1.Property("messagereturn"), "daJa");
}

int SelectedNumber() {
  SQL_Selektdatei.SetProperty("field", "KU_D_NUMMER");
  return static_cast<int>(SQL_Selektdatei.FloatProperty("fieldvalue"));
}

// The customer's row found by its number; false when it is gone.
bool PositionedOn(int number) {
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  return !Kunden_Datei.BoolProperty("eof") && static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue")) == number;
}

void AssignField(const std::string& field, const std::string& text) {
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    const int number = SelectedNumber();
    kunden::ShowNotice((" Einen Moment bitte, belege Feld des Kunden: " + std::to_string(number)).c_str());
    ku_kartei.gauge1.SetIntProperty("progress", ku_kartei.gauge1.IntProperty("progress") + 1);
    if (PositionedOn(number)) {
      Kunden_Datei.SetProperty("field", field.c_str());
      Kunden_Datei.SetProperty("fieldtext", text.c_str());  // posts the row
    }
    SQL_Selektdatei.Order("N\xE4" "chster");
  }
}

}  // namespace field_assignment

KV_ON(ku_kartei, ku_ml_feld1bis9belegen, Klick) {
  if (!kunden::SelectCustomers("Adress-Selektion zur Belegung der Felder 1 bis 9", "(KU_D_GESPERRT <> 'J')", true))
    return 0;
  kvsystem.Order("Lade KU_Felder_belegen");
  v_alpha5 = "";
  V_Memo.Order("Leeren");
  for (int i = 1; i <= 9; ++i)
    V_Memo.SetProperty("newitem", Protab_Satz[("protab_text" + std::to_string(i)).c_str()].Text());
  KU_Felder_belegen.ku_rg_feldauswahl.Order("LeseAus MemoText von V_Memo");
  KU_Felder_belegen.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche KU_Felder_belegen");
  Call(ku_neuesblatt);
  return 0;
}

KV_START(KU_Felder_belegen) { return 0; }

// Without a chosen field nothing is written (there is no KU_D_FELD0).
KV_ON(KU_Felder_belegen, ku_b_feldbelegen_ok, Klick) {
  const int item = KU_Felder_belegen.ku_rg_feldauswahl.IntProperty("itemindex");
  if (item < 0) {
    kvlib::Message("Bitte w\xE4hlen Sie zuerst ein Feld aus.");
    return 0;
  }
  const std::string text = kvlib::TextOf(v_alpha5.Get()).substr(0, field_assignment::kFreeFieldLength);
  if (text.empty() && !field_assignment::EmptyingConfirmed()) return 0;
  const std::string field = "KU_D_FELD" + std::to_string(item + 1);
  v_alpha1 = field.c_str();
  KU_Felder_belegen.SetVisible(false);
  field_assignment::AssignField(field, text);
  kvlib::GL_NA_Fenster.SetVisible(false);
  ku_kartei.gauge1.SetVisible(false);
  KU_Felder_belegen.Order("Schliessen");
  return 0;
}

KV_ON(KU_Felder_belegen, ku_b_feldbelegen_abbruch, Klick) {
  KU_Felder_belegen.Order("Schliessen");
  return 0;
}

KV_ON(KU_Felder_belegen, KU_Felder_belegen, Schliessen) {
  KU_Felder_belegen.Order("Schliessen");
  return 0;
}
