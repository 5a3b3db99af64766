// The check boxes of a settings form that edit a flag string (Flags.h), found by their names.
#include <string>

#include "library/document/Flags.h"
#include "library/Procedures.h"

namespace kvmod::document {

void ShowFlagBoxes(const std::string& prefix, int count, std::string_view flags) {
  for (int p = 1; p <= count; ++p) {
    kv4::Component* box = GetCompPointer((prefix + std::to_string(p)).c_str());
    if (box == nullptr) continue;
    SetBoolProperty("checked", box, 0);
    if (FlagOn(flags, static_cast<std::size_t>(p))) SetBoolProperty("checked", box, 1);
  }
}

std::vector<bool> CheckedFlagBoxes(const std::string& prefix, int count) {
  std::vector<bool> checked;
  for (int p = 1; p <= count; ++p) {
    kv4::Component* box = GetCompPointer((prefix + std::to_string(p)).c_str());
    checked.push_back(box != nullptr && GetBoolProperty("checked", box) == 1);
  }
  return checked;
}

}  // namespace kvmod::document
