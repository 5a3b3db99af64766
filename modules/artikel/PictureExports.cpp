// The card's three picture buttons: the picture and text export of selected articles for
// internet pages (Artikel.TXT of ten "~" fields a line, the pictures listed in PR_STATI.db,
// then the export program TOVPCSQL.EXE on the export directory), the export of the card's
// picture alone, and the removal of the card's picture. The export program is started by the
// program table and not waited for; a "~" inside a text stays, the file format has no quoting.
#include <iterator>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string CardPictureName() { return kvlib::article::PictureName(kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text())); }

bool PictureExists(const std::string& name) {
  DateiManager.SetProperty("filespec", kvlib::article::PictureFile(name).c_str());
  return DateiManager.BoolProperty("exists");
}

std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string SelectedText(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Selektdatei.Property("fieldtext"));
}

std::string MemoLine(const Control& memo, int line) {
  memo.SetIntProperty("itemindex", line);
  return kvlib::TextOf(memo.Property("item"));
}

// The texts after "MAT:", "SYN:" and "KAT:" of the info lines; a later line wins. Lower-case
// keywords are no keywords.
struct InfoTexts {
  std::string material, synonyms, category;
};

InfoTexts InfoTextsOfCard() {
  InfoTexts texts;
  const Control& info = ak_kartei.ak_d_info;
  const int lines = info.IntProperty("itemcount");
  for (int i = 0; i < lines; ++i) {
    v_schleifenzaehler = i;
    const std::string line = MemoLine(info, i);
    const std::string key = line.substr(0, 4), rest = line.size() > 4 ? line.substr(4) : std::string();
    if (key == "KAT:") texts.category = rest;
    if (key == "SYN:") texts.synonyms = rest;
    if (key == "MAT:") texts.material = rest;
  }
  return texts;
}

std::string ExportLine(const std::string& pictureName) {
  const InfoTexts info = InfoTextsOfCard();
  const std::string fields[] = {
      kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()),
      kvlib::TextOf(Artikel_Satz["ak_d_artikelbezeichnung"].Text()),
      MemoLine(ak_kartei.ak_d_ebezeichnung, 0),
      WithoutLineBreaks(SelectedText("AK_D_BEZEICHNUNG")),
      WithoutLineBreaks(SelectedText("AK_D_EBEZEICHNUNG")),
      info.material,
      info.synonyms,
      info.category,
      kvlib::TextOf(FloatToStr(Artikel_Satz["ak_d_vkpreis1"].Float())),
      pictureName,
  };
  std::string line = fields[0];
  for (std::size_t i = 1; i < std::size(fields); ++i) line += "~" + fields[i];
  return line;
}

void ListPicture(const std::string& name) {
  Statistik_Satz["st_d_alpha1"].SetText(name.c_str());
  Statistik_Datei.Order("SchreibeNeuAus Statistik_Satz");
}

// BMP_DIR, or the local directory when it is empty.
std::string ExportDirectory() {
  if (kvlib::TextOf(v_bitmappfad.Get()).empty()) v_bitmappfad = v_aliaslokal.Get();
  return kvlib::TextOf(v_bitmappfad.Get());
}

void StartExportProgram(const std::string& directory) {
  v_alpha1 = (artikel::CommandArgument(kvlib::TextOf(v_alias.Get()) + "TOVPCSQL.EXE") + " " + artikel::CommandArgument(directory) + " JPG").c_str();
  KVStart(v_alpha1.Get());
}

void ExportForInternet() {
  const auto& dialog = kvlib::GL_SQLSelektion;
  dialog.SetCaption("Selektion f\xFCr Artikel-Bild und Textexport f\xFCr Internetseiten");
  v_zusatzselekt = "";
  v_suchdatei = "Artikel_Datei";
  dialog.TV_Sortfeld1.SetCaption("AK_D_NUMMER");
  dialog.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return;
  Statistik_Datei.DeleteAll();
  V_Textliste.Order("Leeren");
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    SQL_Selektdatei.Order("LeseIn Artikel_Satz");
    Statistik_Datei.SetIndexName("ST_D_Alpha1");
    const std::string name = CardPictureName();
    v_zahltext = name.c_str();
    if (PictureExists(name)) {
      V_Textliste.SetProperty("newitem", ExportLine(name).c_str());
      ListPicture(name);
    }
    v_alpha1 = "";
  }
  ak_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  const std::string directory = ExportDirectory();
  V_Textliste.Order(("SichereDatei " + directory + "Artikel.TXT").c_str());
  Call(ak_neuesblatt);
  StartExportProgram(directory);
}

void ExportCardPicture() {
  const std::string name = CardPictureName();
  if (!PictureExists(name)) return artikel::Hint(" Keine Grafik zum Export vorhanden......");
  Statistik_Datei.DeleteAll();
  Statistik_Datei.SetIndexName("ST_D_Alpha1");
  ListPicture(name);
  StartExportProgram(ExportDirectory());
}

// The file goes only when no other article's number makes the same picture name ("AB1" and
// "AB-1" share AB1.BMP).
void RemoveCardPicture() {
  const std::string number = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  if (!kvlib::Confirmed("Soll die Grafik vom Artikel Nr. " + number + " tats\xE4" "chlich gel\xF6scht werden ?")) return;
  const std::string name = CardPictureName();
  if (PictureExists(name)) {
    Call(gl_artikelindexgross);
    if (kvlib::article::PictureSharedWithAnother(name))
      kvlib::Message("Das Bild wird noch von einem anderen Artikel verwendet und bleibt erhalten.");
    else
      DateiManager.SetBoolProperty("exists", false);
  }
  Artikel_Satz["ak_d_bildbreite"].SetInt(400);
  Artikel_Satz["ak_d_bildhoehe"].SetInt(400);
  Kassen_Satz["ka_d_belegtyp"].SetText("N");
  const std::string empty = kvlib::TextOf(v_alias.Get()) + "LEER.BMP";
  if (kvlib::FileExists(empty)) ak_kartei.artikel_grafik.Order(("LadeDatei " + empty).c_str());
  kvlib::Message("Das Bild wurde aus dem Artikelstamm entfernt....");
}

}  // namespace

KV_ON(ak_kartei, ak_b_grafikexport_internet, Klick) {
  ExportForInternet();
  return 0;
}

KV_ON(ak_kartei, ak_b_grafikexport, Klick) {
  ExportCardPicture();
  return 0;
}

KV_ON(ak_kartei, ak_b_grafik_loeschen, Klick) {
  RemoveCardPicture();
  return 0;
}
