// The progress of the long stock runs: the card's gauge and the notice window.
#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"

using namespace kvmod;

namespace artikel {

void StartProgress(int max) {
  ak_kartei.gauge1.SetIntProperty("maxvalue", max);
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  ak_kartei.gauge1.SetVisible(true);
}

void AdvanceProgress() { ak_kartei.gauge1.SetIntProperty("progress", ak_kartei.gauge1.IntProperty("progress") + 1); }

void HideProgress() {
  ak_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
}

}  // namespace artikel
