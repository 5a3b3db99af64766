// The loaded report form's controls by name and the system row's layout values
// (ReportControls.h).
#include "library/labels/ReportControls.h"

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::labels {

namespace {

// Reads and sets the loaded form's controls, and fetches the system values that place them. Each
// helper looks its control up by name on every call and keeps no pointer, so the form has to be
// loaded first. ShowPackedBlock chooses the packing direction and hands the result to ShowBlock,
// which spreads the five lines over the controls of one prefix. ReadSystemRow gathers the numbers
// and texts into a SystemRow for the layout procedures.
kv4::Component* Named(const char* control) { return GetCompPointer(control); }

}  // namespace

void SetCaption(const char* control, const std::string& text) { SetProperty("caption", Named(control), text.c_str()); }

std::string Caption(const char* control) { return TextOf(GetProperty("caption", Named(control))); }

void SetTop(const char* control, int top) { kvmod::SetIntProperty("top", Named(control), top); }

void SetLeft(const char* control, int left) { kvmod::SetIntProperty("left", Named(control), left); }

void SetVisible(const char* control, bool visible) {
  kvmod::SetBoolProperty("visible", Named(control), visible ? 1 : 0);
}

// As text: band heights are fractional, label sizes whole.
void SetControlInt(const char* control, const char* property, int value) {
  SetProperty(property, Named(control), std::to_string(value).c_str());
}

void SetControlBool(const char* control, const char* property, bool value) {
  kvmod::SetBoolProperty(property, Named(control), value ? 1 : 0);
}

void ShowBlock(const char* prefix, const kvmod::labels::Block& block) {
  // The order must match Block: prefix "ta_" with the last suffix gives "ta_ort", which receives
  // block[4].
  static constexpr const char* kLines[] = {"name", "abteilung", "partner", "strasse", "ort"};
  for (std::size_t i = 0; i < block.size(); ++i) SetCaption((std::string(prefix) + kLines[i]).c_str(), block[i]);
}

void ShowPackedBlock(const char* prefix, const kvmod::labels::AddressLines& lines) {
  // The call has to come before the read of v_universal_alpha; the other way round the test would
  // see the field's earlier content.
  Call(gl_lese_system_satz);
  const std::string system = TextOf(GetCharField("v_universal_alpha"));
  // Letter 9 is index 8, and the size test guards that access. A shorter text, or a small j, packs
  // to the bottom.
  const bool toTop = system.size() >= 9 && system[8] == 'J';
  ShowBlock(prefix, kvmod::labels::PackedBlock(lines, toTop));
}

// A picture the shared directory lacks is not loaded: the print goes on without it.
void LoadSharedPicture(const char* control, const char* file) {
  // The two parts are joined without a separator, so v_alias has to end with one.
  const std::string path = TextOf(GetCharField("v_alias")) + file;
  if (FileExists(path)) SetProperty("order", Named(control), ("LadeDatei " + path).c_str());
}

SystemRow ReadSystemRow() {
  SystemRow row;
  ProtabVisit visit;
  // Without the row each Letter() is false and each Whole() is 0, so the envelope layout falls
  // back to 425 and 575.
  if (!visit.Position(5)) return row;
  // The number is also the index into zahl, which ends at 40. A number not listed here stays 0,
  // and Whole() returns that without any sign that it was never read.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 37, 38})
    row.zahl[n] = visit.Value(("PROTAB_ZAHL" + std::to_string(n)).c_str());
  row.text7 = visit.Text("PROTAB_TEXT7");
  row.text9 = visit.Text("PROTAB_TEXT9");
  row.settings = visit.Text("PROTAB_EINSTELLUNGEN");
  return row;
}

}  // namespace kvlib::labels
