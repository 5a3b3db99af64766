// The small-dialog test program "dialoge" (kvdialoge) with the system table and the customer
// table, and a scratch directory that stands in for the shared directory v_alias.
#pragma once

#include <string>

#include "modules/common/ProgramOnAlias.h"

namespace dialogtest {

using commontest::FileText;
using commontest::WriteFile;

inline std::string CallStep(const std::string& procedure) { return commontest::CallStep("dialoge_main", procedure); }

// The steps that show one dialog model as its callers do (load, show modally, delete); the
// steps after them run while it is open.
inline std::string ShowStep(const std::string& model) {
  return "set text dialoge_main___e_modell " + model + "\nclick dialoge_main___b_zeigen\n";
}

class DialogProgram : public commontest::ProgramOnAlias {
protected:
  DialogProgram() : ProgramOnAlias(KV_DIALOGE, "kvdialoge-", {"PROTAB_DATEI", "KUNDEN_DATEI"}) {}

  // The shared directory as v_alias names it, with its closing slash.
  std::string Shared() const { return dir + "/"; }

  std::string ScriptStart() const override { return ProgramOnAlias::ScriptStart() + "set var v_alias " + Shared() + "\n"; }
};

}  // namespace dialogtest
