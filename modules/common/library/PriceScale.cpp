// gl_staffelinfo: an article's eight sales and purchase prices and the quantities of its
// price-scale group (the system-table row of ak_d_staffelgruppe), in a window that runs its
// own message loop on v_ende until the Ende button. The window's close box only hides it; the
// loop shows it again.
#include <string>

#include "library/DialogRules.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

constexpr int kPriceScaleSteps = 8;

std::string ScaleName(const char* stem, int n) { return stem + std::to_string(n); }

void SetScaleLabel(const std::string& control, const char* text) {
  SetProperty("caption", GetCompPointer(("gl_staffelinfo___" + control).c_str()), text);
}

// A price through gl_zahlrunden, as every amount is shown.
void ShowPrice(const char* label, const char* field, int n) {
  SetFloatField("v_rundung", GetFloatField(ScaleName(field, n).c_str()));
  Call(gl_zahlrunden);
  SetScaleLabel(ScaleName(label, n), GetCharField("v_zahltext"));
}

// Without the group's row the labels are emptied: the model keeps what it showed last, the
// quantities of another article.
void ShowScaleQuantities() {
  kvlib::ProtabVisit visit;
  const bool found = visit.Position(GetIntField("ak_d_staffelgruppe"));
  for (int n = 1; n <= kPriceScaleSteps; ++n)
    SetScaleLabel(ScaleName("gl_t_staffel_stueck", n),
                  found ? FloatToStr(visit.Value(ScaleName("PROTAB_ZAHL", n).c_str())) : "");
}

}  // namespace

KV_START(GL_Staffelinfo) {
  const std::string caption = dialogs::PriceScaleCaption(kvlib::TextOf(GetCharField("ak_d_nummer")));
  SetProperty("caption", kvlib::GL_Staffelinfo.GL_T_Staffelinfo, caption.c_str());
  for (int n = 1; n <= kPriceScaleSteps; ++n) {
    ShowPrice("gl_t_staffel_vk", "ak_d_vkpreis", n);
    ShowPrice("gl_t_staffel_ek", "ak_d_ekpreis", n);
  }
  ShowScaleQuantities();
  SetBoolProperty("visible", kvlib::GL_Staffelinfo, 1);
  SetBoolField("v_ende", 0);
  while (GetBoolField("v_ende") != 1) {
    HandleMessages();
    SetBoolProperty("visible", kvlib::GL_Staffelinfo, 1);
  }
  SetBoolField("v_ende", 0);
  SetBoolProperty("visible", kvlib::GL_Staffelinfo, 0);
  return 0;
}

KV_ON(GL_Staffelinfo, GL_B_Staffelinfo_Ende, Klick) {
  SetBoolField("v_ende", 1);
  return 0;
}
