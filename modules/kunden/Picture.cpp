// The customer's picture on the card: cleared to the empty picture, and fitted into the
// picture box by its size and the card's zoom factor.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// The smaller of the screen's ratios to the card's design size; 1 without zoom.
double ZoomFactor() {
  if (!v_zoom) return 1;
  const double fy = kvsystem.IntProperty("screenheight") / 556.0;
  const double fx = kvsystem.IntProperty("screenwidth") / 789.0;
  return fy == fx ? 1 : std::min(fx, fy);
}

}  // namespace

// Without LEER.BMP the control keeps what it shows; with the mark empty it is not saved.
KV_PROCEDURE(ku_loeschebild) {
  Kassen_Satz["ka_d_belegtyp"].SetText("");
  const std::string empty = kvlib::TextOf(v_alias.Get()) + "LEER.BMP";
  if (kvlib::FileExists(empty)) ku_kartei.kunden_grafik.Order(("LadeDatei " + empty).c_str());
  return 0;
}

KV_PROCEDURE(bild_einpassen) {
  const kvlib::address::PictureBox box = kvlib::address::FitPicture(
      Kunden_Satz["ku_d_bildbreite"].Int(), Kunden_Satz["ku_d_bildhoehe"].Int(), ZoomFactor());
  ku_kartei.kunden_grafik.SetIntProperty("width", box.width);
  ku_kartei.kunden_grafik.SetIntProperty("height", box.height);
  ku_kartei.kunden_grafik.SetIntProperty("left", box.left);
  return 0;
}
