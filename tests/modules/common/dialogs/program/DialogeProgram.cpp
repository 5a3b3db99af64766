// The module of the small-dialog test program "dialoge": b_aufruf calls the library procedure
// named in e_aufruf through GetFuncPointer; b_zeigen loads the model named in e_modell, shows
// it modally and deletes it, as the dialogs' callers do; b_schliessen closes the form named
// in e_modell as its close box does; b_staffel loads GL_Staffelinfo, runs its start procedure
// and deletes it; b_tabelle lets the user choose a language and edits the shipping
// conditions of that language (v_alias + "FA-VER-<letter>.TAB"), whose lines then fill
// cb_tabelle. With KV_TEST_PASSWORD set the start procedure logs in to TOVDATEN as
// KV_TEST_USER.
#include <cstdlib>
#include <string>

#include "kvjet/dialoge.h"
#include "library/DialogRules.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

std::string EditText(const char* text) { return text != nullptr ? text : ""; }

void ShowModel(const std::string& model) {
  System.Order(("Lade " + model).c_str());
  SetProperty("order", GetCompPointer(model.c_str()), "ExklusivAnzeigen");
  System.Order(("L\xf6sche " + model).c_str());
}

const char* const kLanguageNames[] = {"Deutsch", "Englisch", "Franz\xf6sisch", "Niederl\xe4ndisch"};

}  // namespace

KV_START(dialoge_main) {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password != nullptr && user != nullptr)
    System.Order((std::string("login TOVDATEN ") + user + " " + password).c_str());
  dialoge_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(dialoge_main, b_aufruf, Klick) {
  const std::string name = EditText(dialoge_main.e_aufruf.Text());
  if (kv4::Procedure procedure = GetFuncPointer(name.c_str())) Call(procedure);
  return 0;
}

KV_ON(dialoge_main, b_zeigen, Klick) {
  ShowModel(EditText(dialoge_main.e_modell.Text()));
  return 0;
}

KV_ON(dialoge_main, b_schliessen, Klick) {
  SetProperty("order", GetCompPointer(EditText(dialoge_main.e_modell.Text()).c_str()), "Schliessen");
  return 0;
}

KV_ON(dialoge_main, b_staffel, Klick) {
  System.Order("Lade GL_Staffelinfo");
  if (kv4::Procedure procedure = GetFuncPointer("GL_Staffelinfo")) Call(procedure);
  System.Order("L\xf6sche GL_Staffelinfo");
  return 0;
}

KV_ON(dialoge_main, b_tabelle, Klick) {
  ShowModel("GL_Sprachenauswahl");
  const int language = GetIntField("v_zahl1");
  const char letter = dialogs::LanguageLetter(language);
  if (letter == '\0') return 0;
  System.Order("Lade GL_Memo_Tabelle");
  SetCharField("v_alpha1", (std::string("FA-VER-") + letter + ".TAB").c_str());
  kv4::Component* const editor = GetCompPointer("GL_Memo_Tabelle");
  SetProperty("caption", editor,
              (std::string(" Versandbedingungen des Auftragswesens (") + kLanguageNames[language] + ")").c_str());
  SetProperty("order", editor, "ExklusivAnzeigen");
  if (GetBoolField("v_wahl") == 1) dialoge_main.cb_tabelle.SetProperty("order", "LeseAus MemoText von GL_TabellenMemo");
  System.Order("L\xf6sche GL_Memo_Tabelle");
  return 0;
}
