// The flag-string rules of Flags.h; no service is called here (FlagBoxes.cpp holds the form's
// side).
#include "library/document/Flags.h"

namespace kvmod::document {

bool FlagOn(std::string_view flags, std::size_t p) { return p >= 1 && p <= flags.size() && flags[p - 1] == 'J'; }

std::string FlagsWithChoices(std::string_view stored, const std::vector<bool>& choices) {
  std::string field = stored.empty() ? std::string(kFlagFieldLength, 'N') : std::string(stored);
  if (field.size() < choices.size()) field.resize(choices.size(), 'N');
  for (std::size_t p = 0; p < choices.size(); ++p) field[p] = choices[p] ? 'J' : 'N';
  return field;
}

}  // namespace kvmod::document
