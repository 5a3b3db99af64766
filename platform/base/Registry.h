// The registry of the Windows programs we replace, kept as a settings file of the
// installation, one per user: <installation root>/registry/<user>.reg. Roots and key paths
// are the registry's own ("HKEY_CURRENT_USER", "Software\TOV\Pfade"), so a program reads and
// writes the names it always used. Only string values exist here.
//
// The file is Windows-1252 text, one section per key and one line per value:
//   [HKEY_CURRENT_USER\Software\TOV\Pfade]
//   Daten=C:\TOV\DATEN
// Keys and value names compare without regard to case, as the registry's do; in names a
// backslash, "=", CR and LF are written "\\", "\=", "\r", "\n", in values "\\", "\r", "\n".
// A write replaces the whole file through a new file and a rename, so a reader never sees
// half of it; the file and its directory are the user's alone (0600, 0700).
#pragma once

#include <string>
#include <string_view>

namespace base {

enum class RegRoot { CurrentUser, ClassesRoot, LocalMachine, Users, CurrentConfig };

// "HKEY_CURRENT_USER" ... ; any other text (compared in upper case) is the current user.
RegRoot RegRootOfName(std::string_view name);
std::string_view RegRootName(RegRoot root);

// The file of the running user; SetRegistryFile puts it elsewhere (empty: back to the default).
std::string RegistryFile();
void SetRegistryFile(std::string path);

// Raises IoError "Registrierungsschlüssel "<root>\<path>" existiert nicht" or
// "Registrierungswert "<name>" existiert nicht" when the key or value is missing.
std::string ReadRegString(RegRoot root, std::string_view keyPath, std::string_view name);
// Creates the key when missing. Raises IoError when the file cannot be written.
void WriteRegString(RegRoot root, std::string_view keyPath, std::string_view name, std::string_view value);

}  // namespace base
