// The system pictures: the parcel sticker and the fax page of the document programs, with a
// sample address placed by the sticker's offsets of the system row (PROTAB row 5), as the
// sticker print places the recipient. The form only shows.
#include <cmath>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kSystemRow = 5;
constexpr int kBlockLeft = 130;
constexpr int kBlockTop = 105;

struct AddressLine {
  const Control& label;
  const char* text;
  int below;  // the sticker's line offset under the firm line
};

// The horizontal and vertical offsets, whole numbers towards zero; 0 without the system row.
void StickerOffsets(int& h, int& v) {
  kvlib::ProtabVisit visit;
  h = v = 0;
  if (!visit.Position(kSystemRow)) return;
  h = static_cast<int>(std::trunc(visit.Value("PROTAB_ZAHL5")));
  v = static_cast<int>(std::trunc(visit.Value("PROTAB_ZAHL6")));
}

void ShowSystemPictures() {
  const AddressLine lines[] = {{SYS_GrafikKartei.ta_name, "Muster Handels GmbH", 0},
                               {SYS_GrafikKartei.ta_abteilung, "Abteilung Einkauf", 22},
                               {SYS_GrafikKartei.ta_partner, "Frau Erika Beispiel", 44},
                               {SYS_GrafikKartei.ta_strasse, "Lindenweg 12", 66},
                               {SYS_GrafikKartei.ta_ort, "70173 Stuttgart", 100}};
  int h = 0;
  int v = 0;
  StickerOffsets(h, v);
  for (const AddressLine& line : lines) {
    line.label.SetCaption(line.text);
    line.label.SetIntProperty("left", kBlockLeft + h);
    line.label.SetIntProperty("top", line.below + v + kBlockTop);
  }
  SYS_GrafikKartei.paket_grafik.Order(Cat("LadeDatei ", v_alias.Get(), "Paket.BMP"));
  SYS_GrafikKartei.fax_grafik.Order(Cat("LadeDatei ", v_alias.Get(), "Fax.BMP"));
  SYS_GrafikKartei.Order("ExklusivAnzeigen");
}

}  // namespace

// A picture that cannot be loaded ends the entry in the error box without the form; the
// model goes all the same, so that the entry can be chosen again.
KV_ON(hauptmenue, haupt_ml_systemgrafiken, Klick) {
  kvsystem.Order("Lade SYS_GrafikKartei");
  try {
    ShowSystemPictures();
  } catch (...) {
    kvsystem.Order("L\xF6sche SYS_GrafikKartei");
    throw;
  }
  kvsystem.Order("L\xF6sche SYS_GrafikKartei");
  return 0;
}

// The form is prepared by its menu entry.
KV_START(SYS_GrafikKartei) { return 0; }

KV_ON(SYS_GrafikKartei, sys_b_verlassen, Klick) {
  SYS_GrafikKartei.Order("Schliessen");
  return 0;
}

KV_ON(SYS_GrafikKartei, SYS_GrafikKartei, Schliessen) {
  SYS_GrafikKartei.Order("Schliessen");
  return 0;
}
