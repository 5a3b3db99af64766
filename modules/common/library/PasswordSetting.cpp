// The installation's password cost as module code sees it (Password.h): the run-time reads it
// from the installation's login file and has already said in the run log when it fell back.
#include "library/LibraryHandles.h"
#include "library/Password.h"
#include "library/ProtabRow.h"

namespace kvmod {

PasswordCost InstallationPasswordCost() {
  return ParsePasswordCost(kvlib::TextOf(GetProperty("passwordcost", kvlib::kvsystem))).value_or(kDefaultPasswordCost);
}

}  // namespace kvmod
