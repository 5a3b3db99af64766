// The helper test program "helfer" (kvhelfer) with the system table and the print table.
#pragma once

#include <string>

#include "modules/common/ProgramOnAlias.h"

namespace helpertest {

using commontest::FileText;

inline std::string CallStep(const std::string& procedure) { return commontest::CallStep("helfer_main", procedure); }

class HelperProgram : public commontest::ProgramOnAlias {
protected:
  HelperProgram() : ProgramOnAlias(KV_HELFER, "kvhelfer-", {"PROTAB_DATEI", "DRUCKFELD_DATEI", "RABATT_DATEI"}) {}
};

}  // namespace helpertest
