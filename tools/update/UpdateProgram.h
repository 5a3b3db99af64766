// What the update's source files share: its named variables, its procedures and the line
// list helpers. The procedures follow the program's own names (_update_pruefen_exec@0 ...).
#pragma once

#include <string>
#include <vector>

#include "kvjet/tovupddb.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

namespace tovupd {

inline constexpr kvmod::CharVar v_alias{"v_alias"};
inline constexpr kvmod::CharVar v_aliaslokal{"v_aliaslokal"};
inline constexpr kvmod::CharVar v_mandant{"v_mandant"};
inline constexpr kvmod::CharVar v_alias_s_name{"v_alias_s_name"};
inline constexpr kvmod::CharVar v_alias_l_name{"v_alias_l_name"};
inline constexpr kvmod::CharVar v_alias_metafile{"v_alias_metafile"};
inline constexpr kvmod::CharVar v_database{"v_database"};
inline constexpr kvmod::CharVar v_alpha1{"v_alpha1"};
inline constexpr kvmod::CharVar v_alpha2{"v_alpha2"};
inline constexpr kvmod::IntVar v_zahl1{"v_zahl1"};
inline constexpr kvmod::CharVar v_datendatei{"v_datendatei"};
inline constexpr kvmod::CharVar v_karteiname{"v_karteiname"};
inline constexpr kvmod::BoolVar v_updatenoetig{"v_updatenoetig"};

// A ring text copied at once; null is the empty text.
std::string Text(const char* ringText);

// The lines of a line list, and a list filled anew with lines.
std::vector<std::string> LinesOf(const kvmod::Control& list);
void FillList(const kvmod::Control& list, const std::vector<std::string>& lines);

// The database kind: descriptions and statements for Paradox ("NOSQL...") or InterBase
// ("SQL..."); neither for any other kind.
enum class DatabaseKind { Paradox, InterBase, Unknown };
DatabaseKind KindOfDatabase();

// The lines of V_SQLMemo run as one statement through SQL_Query in the shared-data alias.
void ExecuteStatement(const std::vector<std::string>& lines);

// A message of the update through Haupt_Dialog1 and _gl_okmeldung_exec@0; a notice still
// up goes first.
void Report(const std::string& text);
// The notice window with a text. It stays up from one table's check to the next: taken down
// and put up again it is painted whole each time.
void Notice(const char* text);
// The same for a step too short to wait on: its text is set and the window up, but the
// messages are worked off only when the last round is a while ago.
void PassingNotice(const char* text);
void HideNotice();

}  // namespace tovupd

KV_EXTERN_PROCEDURE(datenverzeichniss);
KV_EXTERN_PROCEDURE(update_pruefen);
KV_EXTERN_PROCEDURE(gl_okmeldung);
KV_EXTERN_PROCEDURE(gl_na_fenster2);
KV_EXTERN_PROCEDURE(check_database);
KV_EXTERN_PROCEDURE(sql_feldereinfuegen);
KV_EXTERN_PROCEDURE(sql_felderloeschen);
KV_EXTERN_PROCEDURE(sql_datei_neuerstellen);
KV_EXTERN_PROCEDURE(sql_datei_neuerstellen_pdx);
KV_EXTERN_PROCEDURE(sql_datei_neuerstellen_ib);
