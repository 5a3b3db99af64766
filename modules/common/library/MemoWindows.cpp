// The memo windows: the lines of v_memo in the form model GL_Memo_Fenster, shown modally,
// and the model's handlers. The model is loaded for each show and deleted afterwards, so
// its handles are read only in between.
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The enlarged variants move the buttons down and make form and memo higher by so much.
constexpr int kMemoGrowth = 200;

void MemoSystemOrder(const char* command) { SetProperty("order", kvlib::kvsystem, command); }

// The lines to show, also left in v_zahl1.
int MemoLineCount() {
  const int lines = GetIntProperty("itemcount", kvlib::V_Memo);
  SetIntField("v_zahl1", lines);
  return lines;
}

bool OnlyBlankLine() {
  SetIntProperty("itemindex", kvlib::V_Memo, 0);
  const char* line = GetProperty("item", kvlib::V_Memo);
  return kvmod::SameText(line, " ") || kvmod::SameText(line, "  ");
}

void LoadMemoForm() {
  MemoSystemOrder("Lade GL_Memo_Fenster");
  SetProperty("order", kvlib::V_Memo, "SchreibeIn MemoText von V_FensterMemo");
}

void AddToInt(const char* property, kv4::Component* component, int by) {
  SetIntProperty(property, component, GetIntProperty(property, component) + by);
}

void GrowMemoForm(int by) {
  AddToInt("top", kvlib::GL_Memo_Fenster.GL_B_Memo_Fenster, by);
  AddToInt("top", kvlib::GL_Memo_Fenster.GL_B_Memo_Fenster_Drucken, by);
  AddToInt("height", kvlib::GL_Memo_Fenster, by);
  AddToInt("height", kvlib::GL_Memo_Fenster.V_FensterMemo, by);
}

void ShowEnlargedMemo(const char* caption, bool printButton) {
  if (MemoLineCount() == 0) return;
  LoadMemoForm();
  SetProperty("caption", kvlib::GL_Memo_Fenster, caption);
  if (printButton) SetBoolProperty("visible", kvlib::GL_Memo_Fenster.GL_B_Memo_Fenster_Drucken, 1);
  GrowMemoForm(kMemoGrowth);
  SetProperty("order", kvlib::GL_Memo_Fenster, "ExklusivAnzeigen");
  GrowMemoForm(-kMemoGrowth);
  if (printButton) SetBoolProperty("visible", kvlib::GL_Memo_Fenster.GL_B_Memo_Fenster_Drucken, 0);
  SetProperty("caption", kvlib::GL_Memo_Fenster, "Informationen");
  MemoSystemOrder("L\xF6sche GL_Memo_Fenster");
}

void CloseMemoForm() { SetProperty("order", kvlib::GL_Memo_Fenster, "Schliessen"); }

}  // namespace

// No window for a single line of one or two blanks (what an empty information memo leaves).
KV_PROCEDURE(gl_memofenstertest) {
  const int lines = MemoLineCount();
  if (lines == 1 && OnlyBlankLine()) return 0;
  if (lines > 0) {
    LoadMemoForm();
    SetProperty("order", kvlib::GL_Memo_Fenster, "ExklusivAnzeigen");
    MemoSystemOrder("L\xF6sche GL_Memo_Fenster");
    MemoSystemOrder("NachrichtenAbarbeiten");
  }
  return 0;
}

KV_PROCEDURE(gl_memofensternews) {
  ShowEnlargedMemo("Update - News", true);
  return 0;
}

KV_PROCEDURE(gl_memofensterhilfe) {
  ShowEnlargedMemo("Hilfetafel", true);
  return 0;
}

KV_PROCEDURE(gl_memofensterinfo) {
  ShowEnlargedMemo("Info", false);
  return 0;
}

KV_START(GL_Memo_Fenster) { return 0; }

KV_ON(GL_Memo_Fenster, GL_B_Memo_Fenster, Klick) {
  CloseMemoForm();
  return 0;
}

KV_ON(GL_Memo_Fenster, GL_Memo_Fenster, Schliessen) {
  CloseMemoForm();
  return 0;
}

// The lines go to the word processor as a text file of the local directory.
KV_ON(GL_Memo_Fenster, GL_B_Memo_Fenster_Drucken, Klick) {
  kvmod::Str file(kvmod::Cat(GetCharField("v_aliaslokal"), "TEMP.TXT"));
  SetProperty("order", kvlib::V_Memo, kvmod::Cat("SichereDatei ", file.Get()));
  KVStart(kvmod::Cat(GetCharField("v_winwordpfad"), " ", file.Get()));
  CloseMemoForm();
  return 0;
}
