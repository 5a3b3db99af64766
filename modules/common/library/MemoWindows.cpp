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
  const int lines = GetIntProperty("itemcount", kvlib::v_memo);
  SetIntField("v_zahl1", lines);
  return lines;
}

bool OnlyBlankLine() {
  SetIntProperty("itemindex", kvlib::v_memo, 0);
  const char* line = GetProperty("item", kvlib::v_memo);
  return kvmod::SameText(line, " ") || kvmod::SameText(line, "  ");
}

void LoadMemoForm() {
  MemoSystemOrder("Lade GL_Memo_Fenster");
  SetProperty("order", kvlib::v_memo, "SchreibeIn MemoText von V_FensterMemo");
}

void AddToInt(const char* property, kv4::Component* component, int by) {
  SetIntProperty(property, component, GetIntProperty(property, component) + by);
}

void GrowMemoForm(int by) {
  AddToInt("top", kvlib::gl_b_memo_fenster, by);
  AddToInt("top", kvlib::gl_b_memo_fenster_drucken, by);
  AddToInt("height", kvlib::gl_memo_fenster, by);
  AddToInt("height", kvlib::v_fenstermemo, by);
}

void ShowEnlargedMemo(const char* caption, bool printButton) {
  if (MemoLineCount() == 0) return;
  LoadMemoForm();
  SetProperty("caption", kvlib::gl_memo_fenster, caption);
  if (printButton) SetBoolProperty("visible", kvlib::gl_b_memo_fenster_drucken, 1);
  GrowMemoForm(kMemoGrowth);
  SetProperty("order", kvlib::gl_memo_fenster, "ExklusivAnzeigen");
  GrowMemoForm(-kMemoGrowth);
  if (printButton) SetBoolProperty("visible", kvlib::gl_b_memo_fenster_drucken, 0);
  SetProperty("caption", kvlib::gl_memo_fenster, "Informationen");
  MemoSystemOrder("L\xF6sche GL_Memo_Fenster");
}

void CloseMemoForm() { SetProperty("order", kvlib::gl_memo_fenster, "Schliessen"); }

}  // namespace

// No window for a single line of one or two blanks (what an empty information memo leaves).
KV_PROCEDURE(gl_memofenstertest) {
  const int lines = MemoLineCount();
  if (lines == 1 && OnlyBlankLine()) return 0;
  if (lines > 0) {
    LoadMemoForm();
    SetProperty("order", kvlib::gl_memo_fenster, "ExklusivAnzeigen");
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

KV_PROCEDURE_AS(gl_memo_fenster_start, "gl_memo_fenster") { return 0; }

KV_HANDLER(gl_memo_fenster_schliessen_klick, "gl_memo_fenster___gl_b_memo_fensterklick") {
  CloseMemoForm();
  return 0;
}

KV_HANDLER(gl_memo_fenster_beim_schliessen, "gl_memo_fenster___gl_memo_fensterschliessen") {
  CloseMemoForm();
  return 0;
}

// The lines go to the word processor as a text file of the local directory.
KV_HANDLER(gl_memo_fenster_drucken_klick, "gl_memo_fenster___gl_b_memo_fenster_druckenklick") {
  kvmod::Str file(kvmod::Cat(GetCharField("v_aliaslokal"), "TEMP.TXT"));
  SetProperty("order", kvlib::v_memo, kvmod::Cat("SichereDatei ", file.Get()));
  KVStart(kvmod::Cat(GetCharField("v_winwordpfad"), " ", file.Get()));
  CloseMemoForm();
  return 0;
}
