// What the repair program's source files share: its named variables (Speicher1) and helpers.
#pragma once

#include <string>

#include "kvjet/sanierer.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

namespace repair {

inline constexpr kvmod::CharVar var_Alias{"var_Alias"};
inline constexpr kvmod::CharVar var_Datei{"var_Datei"};
inline constexpr kvmod::CharVar var_pfad{"var_pfad"};
inline constexpr kvmod::CharVar var_compl_pfad{"var_compl_pfad"};
inline constexpr kvmod::IntVar Fehlerindex{"Fehlerindex"};
inline constexpr kvmod::IntVar Speicher_index{"Speicher_index"};
inline constexpr kvmod::CharVar BDE_Pfad{"BDE_Pfad"};
inline constexpr kvmod::BoolVar Ende{"Ende"};

// A ring text copied at once; null is the empty text.
std::string Text(const char* ringText);

}  // namespace repair

KV_EXTERN_PROCEDURE(fu_cfg_laden);
