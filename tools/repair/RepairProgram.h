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
inline constexpr kvmod::CharVar var_typ{"var_typ"};
inline constexpr kvmod::IntVar var_Key{"var_Key"};
inline constexpr kvmod::IntVar var_Satzvergleich1{"var_Satzvergleich1"};
inline constexpr kvmod::IntVar var_Test_index{"var_Test_index"};
inline constexpr kvmod::IntVar Fehlerindex{"Fehlerindex"};
inline constexpr kvmod::IntVar Speicher_index{"Speicher_index"};
inline constexpr kvmod::CharVar BDE_Pfad{"BDE_Pfad"};
inline constexpr kvmod::BoolVar Ende{"Ende"};

// A ring text copied at once; null is the empty text.
std::string Text(const char* ringText);

// The System's date and time as the log lines carry it.
std::string DateTime();
// A line of the log: a new item of LOG_Memo on the log form.
void Log(const std::string& line);
// A log line of a failed record, and its line in the error file Datei2.
void LogFailure(const std::string& line, const std::string& message, int record);
// The capture's message, its emptying, and one round of the run-time's messages.
std::string ExceptionMessage();
void ClearException();
void ProcessMessages();

}  // namespace repair

KV_EXTERN_PROCEDURE(fu_cfg_laden);
KV_EXTERN_PROCEDURE(fu_feldtyp);
KV_EXTERN_PROCEDURE(fu_table_erstellung);
KV_EXTERN_PROCEDURE(fu_speichern);
KV_EXTERN_PROCEDURE(fu_table_loeschen);
