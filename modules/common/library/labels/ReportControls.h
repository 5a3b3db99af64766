// The controls of the report form that is loaded, reached by their bare names (only one
// document, letter, sticker or label form is loaded at a time), and the system row's layout
// values that place them.
#pragma once

#include <string>

#include "library/labels/LabelRules.h"

namespace kvlib::labels {

void SetCaption(const char* control, const std::string& text);
std::string Caption(const char* control);
void SetTop(const char* control, int top);
void SetLeft(const char* control, int left);
void SetVisible(const char* control, bool visible);
void SetControlInt(const char* control, const char* property, int value);
void SetControlBool(const char* control, const char* property, bool value);
// The five address controls of a block, top to bottom, under their prefix ("ta_", "tv_").
void ShowBlock(const char* prefix, const kvmod::labels::Block& block);
// The lines packed to the bottom of the block, or to its top with letter 9 of the system row.
void ShowPackedBlock(const char* prefix, const kvmod::labels::AddressLines& lines);
// A picture of the shared directory into a picture control ("Leer.BMP", "Paket.BMP").
void LoadSharedPicture(const char* control, const char* file);

// PROTAB row 5's layout values (ZAHL1 to 11, 18 to 20, 37, 38), read once; a missing row
// reads zeros and empty texts. The caller's PROTAB row is found again afterwards.
struct SystemRow {
  double zahl[41] = {};
  std::string text7, text9, settings;
  bool Letter(int p) const {
    return p >= 1 && static_cast<std::size_t>(p) <= settings.size() && settings[static_cast<std::size_t>(p) - 1] == 'J';
  }
  int Whole(int n) const { return static_cast<int>(zahl[n]); }
};
SystemRow ReadSystemRow();

}  // namespace kvlib::labels
