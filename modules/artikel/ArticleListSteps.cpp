// The shared steps of the card's article lists (ArticleListSteps.h).
#include "ArticleListSteps.h"

#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace artikel::lists {

bool SelectArticles(const char* title, const char* extra) {
  const auto& dialog = kvlib::GL_SQLSelektion;
  dialog.SetCaption(title);
  v_zusatzselekt = extra;
  v_suchdatei = "Artikel_Datei";
  dialog.TV_Sortfeld1.SetCaption("AK_D_NUMMER");
  dialog.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss, "ABBRUCH") && !SameText(v_ergebniss, "LEER");
}

std::string Rounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return kvlib::TextOf(v_zahltext.Get());
}

std::string FieldText(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

double FieldValue(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return file.FloatProperty("fieldvalue");
}

void ScaleQuantities(int group) {
  Protab_Satz["protab_nummer"].SetInt(group);
  PROTAB_Datei.Order("Auffrischen");
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  for (int n = 1; n <= 8; ++n) {
    const std::string number = std::to_string(n);
    Protab_Satz[("protab_zahl" + number).c_str()].SetFloat(FieldValue(PROTAB_Datei, ("PROTAB_ZAHL" + number).c_str()));
  }
}

void ScaleQuantitiesOfRun::Show(int group) {
  if (m_shown == group) return;
  m_shown = group;
  const auto known = m_groups.find(group);
  if (known == m_groups.end()) {
    ScaleQuantities(group);
    std::array<double, 8>& quantities = m_groups[group];
    for (int n = 1; n <= 8; ++n) quantities[n - 1] = Protab_Satz[("protab_zahl" + std::to_string(n)).c_str()].Float();
    return;
  }
  Protab_Satz["protab_nummer"].SetInt(group);
  for (int n = 1; n <= 8; ++n) Protab_Satz[("protab_zahl" + std::to_string(n)).c_str()].SetFloat(known->second[n - 1]);
}

void ScaleQuantitiesOfRun::Clear() {
  m_groups.clear();
  m_shown.reset();
}

}  // namespace artikel::lists

namespace artikel {

// A word of the command line quoted when it holds a blank, so that it stays one argument;
// backslashes before the closing quote doubled, as the command line's rules read them.
std::string CommandArgument(const std::string& word) {
  if (word.find(' ') == std::string::npos) return word;
  std::string trailing;
  std::string body = word;
  while (!body.empty() && body.back() == '\\') {
    trailing += "\\\\";
    body.pop_back();
  }
  return "\"" + body + trailing + "\"";
}

}  // namespace artikel

namespace artikel::lists {

bool RunListModel(const ListEntry& entry) {
  if (entry.right != 0 && !kvlib::Permitted(entry.right)) return false;
  v_drucker = entry.preview ? "Vorschau" : v_ausgabe.Get();
  if (entry.articleIndex) v_akindex = "AK_D_NUMMER";
  v_modellname = entry.model;
  Artikel_Satz.Order("BedienelementeAbschalten");
  Call(gl_reportmodell);
  Artikel_Satz.Order("BedienelementeAnschalten");
  if (entry.newSheet) Call(ak_neuesblatt);
  artikel::ActivateCard();
  return true;
}

}  // namespace artikel::lists
