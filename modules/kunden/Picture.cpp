// The customer's picture on the card: cleared to the empty picture, fitted into the picture
// box by its size and the card's zoom factor, imported from and exported to a file, deleted,
// and captured by the outside capture program through the files of the hand-off directory.
// Saving the file with the customer is in Writing.cpp, loading it on a read in Display.cpp.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/CapturedPicture.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kBoxSide = 400;
// The hand-off name of a card not numbered yet.
constexpr const char* kUnnumbered = "999999";

// The name the last capture was started under: a number typed while the capture program runs
// does not lose its picture, and the card's number stays as it is.
std::string g_captureName;

// The smaller of the screen's ratios to the card's design size; 1 without zoom.
double ZoomFactor() {
  if (!v_zoom) return 1;
  const double fy = kvsystem.IntProperty("screenheight") / 556.0;
  const double fx = kvsystem.IntProperty("screenwidth") / 789.0;
  return fy == fx ? 1 : std::min(fx, fy);
}

const Control& Picture() { return ku_kartei.kunden_grafik; }

std::string EmptyPicture() { return kvlib::TextOf(v_alias.Get()) + "LEER.BMP"; }

// The file the dialogs propose: the search code's name, else the number's.
std::string ProposedFile() {
  const std::string code = kunden::Text("ku_d_suchkode");
  return kvlib::TextOf(v_bitmappfad.Get()) + (code.empty() ? kunden::NumberText() : code) + ".BMP";
}

// The picture file dialog of kind "ÖffnenDialog" or "SpeichernUnterDialog": the chosen path,
// empty when the user cancelled.
std::string ChosenFile(const char* kind) {
  kvsystem.Order("Lade GL_BMPspeichern");
  const Component& dialog = kvlib::GL_BMPspeichern.gl_dialogbmp;
  dialog.SetProperty("dialogkind", kind);
  dialog.SetProperty("dialogfilename", ProposedFile().c_str());
  dialog.Order("StarteDialog");
  std::string chosen;
  if (SameText(dialog.Property("messagereturn"), "daOK")) chosen = kvlib::TextOf(dialog.Property("dialogfilename"));
  kvsystem.Order("L\xF6sche GL_BMPspeichern");
  return chosen;
}

std::string CaptureBase() { return kvlib::TextOf(v_bitmappfad.Get()) + g_captureName; }
bool CaptureReady() { return !g_captureName.empty() && kvlib::CaptureReady(CaptureBase()); }

}  // namespace

std::string kunden::PictureFile() { return kvlib::TextOf(v_alias.Get()) + "KU-BILD\\" + NumberText() + ".BMP"; }

// Without LEER.BMP the control keeps what it shows; with the mark empty it is not saved.
KV_PROCEDURE(ku_loeschebild) {
  Kassen_Satz["ka_d_belegtyp"].SetText("");
  const std::string empty = EmptyPicture();
  if (kvlib::FileExists(empty)) Picture().Order(("LadeDatei " + empty).c_str());
  return 0;
}

KV_PROCEDURE(bild_einpassen) {
  const kvlib::address::PictureBox box = kvlib::address::FitPicture(
      Kunden_Satz["ku_d_bildbreite"].Int(), Kunden_Satz["ku_d_bildhoehe"].Int(), ZoomFactor());
  Picture().SetIntProperty("width", box.width);
  Picture().SetIntProperty("height", box.height);
  Picture().SetIntProperty("left", box.left);
  return 0;
}

// A capture counts once its ready marker is there.
KV_PROCEDURE(ku_bildholen) {
  if (!CaptureReady()) return 0;
  const kvlib::CapturedSize size = kvlib::TakeCapture(Picture(), CaptureBase());
  Kunden_Satz["ku_d_bildbreite"].SetInt(size.width);
  Kunden_Satz["ku_d_bildhoehe"].SetInt(size.height);
  Call(bild_einpassen);
  Kassen_Satz["ka_d_belegtyp"].SetText("J");
  ku_kartei.bild_scan_timer.SetEnabled(false);
  g_captureName.clear();
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

// The timer is off while a tick works: a hand-off whose picture cannot be loaded shows the
// run-time's message once, not on every tick. Without a ready marker it polls on.
KV_ON(ku_kartei, bild_scan_timer, Takt) {
  ku_kartei.bild_scan_timer.SetEnabled(false);
  if (!CaptureReady()) {
    ku_kartei.bild_scan_timer.SetEnabled(true);
    return 0;
  }
  Call(ku_bildholen);
  return 0;
}

// The size fields and the fitting stay as they were until the height is left or the customer
// is read again.
KV_ON(ku_kartei, ku_b_grafikimport, Klick) {
  v_alpha1 = ChosenFile("\xD6" "ffnenDialog").c_str();
  if (!SameText(v_alpha1, "")) {
    Picture().Order(Cat("LadeDatei ", v_alpha1.Get()));
    Kassen_Satz["ka_d_belegtyp"].SetText("J");
  }
  v_alpha1 = "";
  return 0;
}

KV_ON(ku_kartei, ku_b_grafikexport, Klick) {
  v_alpha1 = ChosenFile("SpeichernUnterDialog").c_str();
  if (!SameText(v_alpha1, "")) Picture().Order(Cat("SichereDatei ", v_alpha1.Get()));
  v_alpha1 = "";
  return 0;
}

// The stored file goes at once, whether the customer is saved afterwards or not.
KV_ON(ku_kartei, ku_b_grafikloeschen, Klick) {
  if (!kvlib::Confirmed("Soll die Grafik tats\xE4" "chlich gel\xF6scht werden ?")) return 0;
  DateiManager.SetProperty("filespec", kunden::PictureFile().c_str());
  if (DateiManager.BoolProperty("exists")) DateiManager.SetBoolProperty("exists", false);
  Kunden_Satz["ku_d_bildbreite"].SetInt(kBoxSide);
  Kunden_Satz["ku_d_bildhoehe"].SetInt(kBoxSide);
  Kassen_Satz["ka_d_belegtyp"].SetText("N");
  Picture().Order(("LadeDatei " + EmptyPicture()).c_str());
  kvlib::Message("Das Bild wurde aus dem Kundenstamm entfernt....");
  return 0;
}

// The capture program runs on its own; the timer collects what it leaves.
KV_ON(ku_kartei, ku_b_scannen, Klick) {
  g_captureName = kunden::Number() == 0 ? kUnnumbered : kunden::NumberText();
  if (SameText(v_bitmappfad, "")) v_bitmappfad = "C:\\";
  v_alpha1 = Cat(v_alias.Get(), "FOTOFANG.EXE", " ", v_bitmappfad.Get(), g_captureName.c_str());
  ku_kartei.bild_scan_timer.SetEnabled(true);
  KVStart(v_alpha1.Get());
  return 0;
}

KV_ON(ku_kartei, ku_d_bildhoehe, Verlassen) {
  Call(bild_einpassen);
  return 0;
}
