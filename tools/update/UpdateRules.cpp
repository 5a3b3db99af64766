// The update's start rules; see UpdateRules.h.
#include "UpdateRules.h"

namespace tovupd {

bool TwoDigitYear(std::string_view dateTime) { return dateTime.size() >= 9 && dateTime[8] == ' '; }

}  // namespace tovupd
