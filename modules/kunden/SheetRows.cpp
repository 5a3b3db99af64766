// The print-field rows of the customer sheet from the card's info and directions memos, for
// the sheets that print them; v_zahl1 numbers the rows across customers.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

void AddRow(const std::string& line) {
  v_zahl1 = v_zahl1 + 1;
  DruckFeld_Satz["pr_feldindex"].SetInt(v_zahl1);
  DruckFeld_Satz["pr_alphaindex"].SetText(kunden::NumberText().c_str());
  DruckFeld_Satz["pr_alpha_lang1"].SetText(line.c_str());
  DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
}

void AddMemoRows(const Control& memo) {
  const int lines = memo.IntProperty("itemcount");
  for (int i = 0; i < lines; ++i) {
    memo.SetIntProperty("itemindex", i);
    AddRow(memo.Property("item"));
  }
}

}  // namespace

KV_PROCEDURE(ku_blatt_memozeilen_splitten) {
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  for (const char* line : {"", "Kundeninfo :", ""}) AddRow(line);
  AddMemoRows(ku_kartei.ku_d_info);
  if (ku_kartei.ku_d_anfahrt.IntProperty("itemcount") == 0) return 0;
  for (const char* line : {"", "", "Anfahrtsbeschreibung :", ""}) AddRow(line);
  AddMemoRows(ku_kartei.ku_d_anfahrt);
  return 0;
}
