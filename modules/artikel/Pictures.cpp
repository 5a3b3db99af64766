// The article's picture on the card: the placeholder of an article without one, the picture
// fitted into its box, loaded on a read or on request (its natural size measured and stored
// once), captured by the outside capture program through the hand-off files of the hand-off
// directory, and the hints on pictures. Saving and deleting the file are in Writing.cpp.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/CapturedPicture.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kBoxSide = 400;
constexpr const char* kLoadingNotice = " Einen Moment, Artikelbild wird eingelesen.... ";

const Control& Picture() { return ak_kartei.artikel_grafik; }

std::string PictureName() { return kvlib::article::PictureName(kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text())); }
std::string HandOffName() { return kvlib::article::HandOffName(PictureName()); }
std::string HandOff(const std::string& name, const char* extension) {
  return kvlib::TextOf(v_bitmappfad.Get()) + name + extension;
}

void Load(const std::string& file) { Picture().Order(("LadeDatei " + file).c_str()); }

void DeleteFile(const std::string& file) {
  DateiManager.SetProperty("filespec", file.c_str());
  DateiManager.SetBoolProperty("exists", false);
}

// 400 by 400, like 0 by 0, is a size nobody measured yet.
bool Unmeasured() {
  const int width = Artikel_Satz["ak_d_bildbreite"].Int(), height = Artikel_Satz["ak_d_bildhoehe"].Int();
  return (width == kBoxSide && height == kBoxSide) || (width == 0 && height == 0);
}

// The picture's natural size into the card and straight into the article's row.
void StoreNaturalSize() {
  const int width = Picture().IntProperty("width"), height = Picture().IntProperty("height");
  Artikel_Satz["ak_d_bildbreite"].SetInt(width);
  Artikel_Satz["ak_d_bildhoehe"].SetInt(height);
  Artikel_Datei.SetProperty("field", "AK_D_BILDBREITE");
  Artikel_Datei.SetFloatProperty("fieldvalue", width);
  Artikel_Datei.SetProperty("field", "AK_D_BILDHOEHE");
  Artikel_Datei.SetFloatProperty("fieldvalue", height);
  Picture().SetIntProperty("width", kBoxSide);
  Picture().SetIntProperty("height", kBoxSide);
  Picture().SetVisible(true);
}

// The file into the control, measured first when its size is not stored yet.
void LoadMeasured(const std::string& file) {
  const bool measure = Unmeasured();
  if (measure) {
    Picture().SetBoolProperty("autosize", true);
    Picture().SetVisible(false);
  }
  Load(file);
  if (!measure) return;
  Picture().SetBoolProperty("autosize", false);
  StoreNaturalSize();
}

void EnablePictureButtons(bool on) {
  for (const Control* button : {&ak_kartei.ak_b_blatt_ep, &ak_kartei.ak_b_blatt_sp, &ak_kartei.ak_b_logoinfo,
                                &ak_kartei.ak_b_scannen, &ak_kartei.ak_b_grafikexport, &ak_kartei.ak_b_grafik_loeschen})
    button->SetEnabled(on);
}

void LoadSizeLines(const std::string& sizeFile) {
  V_Memo.Order("leeren");
  V_Memo.Order(("LadeDatei " + sizeFile).c_str());
}

// Width and height from the size file's first two lines; a line that is no whole number
// stops here with the run-time's message.
void TakeSizeLines() {
  V_Memo.SetIntProperty("itemindex", 0);
  const int width = StrToInt(V_Memo.Property("item"));
  V_Memo.SetIntProperty("itemindex", 1);
  const int height = StrToInt(V_Memo.Property("item"));
  Artikel_Satz["ak_d_bildbreite"].SetInt(width);
  Artikel_Satz["ak_d_bildhoehe"].SetInt(height);
}

void DeleteHandOff(const std::string& name) {
  for (const char* extension : {".RDY", ".SIZ", ".BMP"}) DeleteFile(HandOff(name, extension));
}

}  // namespace

namespace artikel {

// The picture of the article just read: loaded unless the settings load pictures on request.
void ShowArticlePicture() {
  const std::string file = kvlib::article::PictureFile(PictureName());
  if (kvlib::FileExists(file)) {
    if (!Flag(2)) {
      artikel::Notice(kLoadingNotice);
      LoadMeasured(file);
      Kassen_Satz["ka_d_belegtyp"].SetText("J");
    } else {
      ak_kartei.ak_b_bildanforderung.SetVisible(true);
      EnablePictureButtons(false);
    }
  }
  Call(bild_einpassen);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

}  // namespace artikel

// Without a placeholder file the control keeps what it shows.
KV_PROCEDURE(ak_loeschebild) {
  artikel::ChangeText(Kassen_Satz["ka_d_belegtyp"], "");
  const std::string placeholder = kvlib::TextOf(v_alias.Get()) + "LEER.BMP";
  if (kvlib::FileExists(placeholder)) Load(placeholder);
  return 0;
}

KV_PROCEDURE(bild_einpassen) {
  const double factor = kvlib::article::PictureFactor(v_zoom, kvsystem.IntProperty("screenwidth"),
                                                      kvsystem.IntProperty("screenheight"));
  for (const char* side : {"ak_d_bildbreite", "ak_d_bildhoehe"})
    if (Artikel_Satz[side].Int() == 0) Artikel_Satz[side].SetInt(kBoxSide);
  const kvlib::article::PictureBox box =
      kvlib::article::FitPicture(Artikel_Satz["ak_d_bildbreite"].Int(), Artikel_Satz["ak_d_bildhoehe"].Int(), factor);
  Picture().SetIntProperty("width", box.width);
  Picture().SetIntProperty("height", box.height);
  Picture().SetIntProperty("left", box.left);
  return 0;
}

// A capture counts once its ready marker is there.
KV_PROCEDURE(ak_bildholen) {
  const std::string base = HandOff(HandOffName(), "");
  if (!kvlib::CaptureReady(base)) return 0;
  const kvlib::CapturedSize size = kvlib::TakeCapture(Picture(), base);
  Artikel_Satz["ak_d_bildbreite"].SetInt(size.width);
  Artikel_Satz["ak_d_bildhoehe"].SetInt(size.height);
  Call(bild_einpassen);
  Kassen_Satz["ka_d_belegtyp"].SetText("J");
  ak_kartei.bild_scan_timer.SetEnabled(false);
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(ak_kartei, bild_scan_timer, Takt) {
  Call(ak_bildholen);
  return 0;
}

KV_ON(ak_kartei, bild_akt_timer, Takt) {
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// A picture loaded from the picture directory is not written back: the flag stays empty.
KV_ON(ak_kartei, ak_b_bildanforderung, Klick) {
  artikel::Notice(kLoadingNotice);
  Call(ak_loeschebild);
  const std::string file = kvlib::article::PictureFile(PictureName());
  if (kvlib::FileExists(file)) LoadMeasured(file);
  ak_kartei.ak_b_bildanforderung.SetVisible(false);
  EnablePictureButtons(true);
  Call(bild_einpassen);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

// The capture program runs on its own; the timer collects what it leaves.
KV_ON(ak_kartei, ak_b_scannen, Klick) {
  const std::string name = HandOffName();
  if (SameText(v_bitmappfad, "")) v_bitmappfad = "C:\\";
  v_alpha1 = Cat(v_alias.Get(), "FOTOFANG.EXE", " ", v_bitmappfad.Get(), name.c_str());
  ak_kartei.bild_scan_timer.SetEnabled(true);
  KVStart(v_alpha1.Get());
  return 0;
}

// For a capture whose ready marker did not come: the files are taken as they are.
KV_ON(ak_kartei, ak_t_bildhoehe, DoppelKlick) {
  const std::string name = HandOffName();
  artikel::Hint(" Suche Bilddaten von  " + name + ".BMP");
  kvsystem.Order("NachrichtenAbarbeiten");
  if (!kvlib::FileExists(HandOff(name, ".BMP"))) return 0;
  artikel::Hint(" Suche Bildinformationsdatei");
  if (!kvlib::FileExists(HandOff(name, ".SIZ"))) return 0;
  artikel::Hint(" Lese Bilddaten ein....");
  Load(HandOff(name, ".BMP"));
  LoadSizeLines(HandOff(name, ".SIZ"));
  TakeSizeLines();
  Call(bild_einpassen);
  DeleteHandOff(name);
  Kassen_Satz["ka_d_belegtyp"].SetText("J");
  ak_kartei.bild_scan_timer.SetEnabled(false);
  artikel::Hint(" Bilddaten eingelesen....");
  return 0;
}

KV_ON(ak_kartei, ak_d_bildhoehe, Verlassen) {
  Call(bild_einpassen);
  return 0;
}

KV_ON(ak_kartei, ak_b_logoinfo, Klick) {
  kvlib::ShowPictureAdvice("Artikelbild");
  kvsystem.SetProperty("activeform", "AK_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}
