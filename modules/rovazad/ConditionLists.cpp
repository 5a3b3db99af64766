// The card's field helpers: the shipping and payment condition lists edited per language, the
// imprint-group articles taken into the position, and the artwork-return lines of the order
// information. The cash-book button is CashBooking.cpp's.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace conditionlists {

struct ListFile {
  const char* file;
  const char* suffix;
};
// By the language the choice returns: German, English, French, Dutch.
constexpr ListFile kShipping[] = {
    {"FA-VER-D.TAB", ""}, {"FA-VER-E.TAB", " (Englisch)"}, {"FA-VER-F.TAB", " (Französisch)"}, {"FA-VER-N.TAB", " (Niederlande)"}};
constexpr ListFile kPayment[] = {
    {"FA-ZAL-D.TAB", ""}, {"FA-ZAL-E.TAB", " (Englisch)"}, {"FA-ZAL-F.TAB", " (Französisch)"}, {"FA-ZAL-N.TAB", " (Niederlande)"}};

// The list only takes the editor's lines when they were saved; the document's own condition
// is selected, or added when the list lacks it.
void Edit(const ListFile (&files)[4], const char* caption, const Control& combo, const char* field) {
  kvlib::ShowLibraryModel("GL_Sprachenauswahl", "gl_sprachenauswahl");
  const int language = v_zahl1;
  if (language < 0 || language > 3) return;
  // A list that does not exist yet is an empty one: the editor opens on an empty file.
  const std::string path = Text(v_alias.Get()) + files[language].file;
  if (!kvlib::FileExists(path)) {
    V_Memo2.Order("leeren");
    V_Memo2.Order(("SichereDatei " + path).c_str());
  }
  kvsystem.Order("Lade GL_Memo_Tabelle");
  v_alpha1 = files[language].file;
  kvlib::GL_Memo_Tabelle.SetCaption((std::string(caption) + files[language].suffix).c_str());
  kvlib::GL_Memo_Tabelle.Order("ExklusivAnzeigen");
  if (v_wahl) combo.Order("LeseAus MemoText von GL_TabellenMemo");
  kvsystem.Order("Lösche GL_Memo_Tabelle");
  rovazad::SelectOrAdd(combo, Text(Rovazad_Satz[field].Text()));
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The article that stands for the imprint of the position's article, into the position.
void ImprintGroup(const char* group, const char* missing) {
  if (Text(RovazadPOS_Satz["fa_d_posartikelnummer"].Text()).empty()) {
    rovazad::Hint(" Keine Artikelnummer eingegeben....");
    return;
  }
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  const std::string imprint = Text(Artikel_Satz[group].Text());
  Artikel_Satz["ak_d_nummer"].SetText(imprint.c_str());
  Call(gl_artikelindexgross);
  if (rovazad::Letter(30)) Call(fa_positionspeichern);
  v_alpha5 = imprint.c_str();
  // Again: saving the position may have read another article.
  Artikel_Satz["ak_d_nummer"].SetText(imprint.c_str());
  Call(gl_artikelindexgross);
  const ReadResult read = Artikel_Datei.Read(Artikel_Satz);
  if (!imprint.empty() && read.gefunden() && read.eindeutig()) {
    rovazad::Hint(" Druckgruppe eingelesen...");
    Call(fa_ak_nacheinlesen);
    rovazad::Focus("FA_D_POSSTUECKZAHL");
    return;
  }
  rovazad::Hint(" Die Druckgruppe dieses Artikels (" + Text(v_alpha5.Get()) + missing);
  v_weiterlesen = false;
}

}  // namespace conditionlists

KV_ON(fa_kartei, fa_ml_versandbedingung, Klick) {
  conditionlists::Edit(conditionlists::kShipping, " Versandbedingungen des Auftragswesens",
                       fa_kartei.fa_cb_versandbedingungen, "fa_d_versandbedingungen");
  return 0;
}

KV_ON(fa_kartei, fa_ml_zahlungsbedingungen, Klick) {
  conditionlists::Edit(conditionlists::kPayment, " Zahlungsbedingungen des Auftragswesens",
                       fa_kartei.fa_cb_zahlungsbedingungen, "fa_d_zahlungsbedingungen");
  return 0;
}

KV_ON(fa_kartei, fa_b_druckgruppe1, Klick) {
  conditionlists::ImprintGroup("ak_d_druckgruppe1", ") exsitiert nicht(mehr)...");
  return 0;
}

KV_ON(fa_kartei, fa_b_druckgruppe2, Klick) {
  conditionlists::ImprintGroup("ak_d_druckgruppe2", ") exsitiert nicht (mehr)....");
  return 0;
}

// Two lines for the user to complete.
KV_ON(fa_kartei, fa_b_druckunterlagen, Klick) {
  fa_kartei.fa_d_auftragsinfo.SetProperty("newitem", "Druckunterlagen zurückgeschickt am : ");
  fa_kartei.fa_d_auftragsinfo.SetProperty("newitem", "mit Paketnummer / Paketdienst         : ");
  return 0;
}
