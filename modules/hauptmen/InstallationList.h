// The machine's list of installations, TOVPFAD.INI in the Windows directory, rebuilt for the
// installation that starts: its own section first, then the old "[TOV-SYSTEME]" section with
// this installation's entry replaced, or appended when the section had none. Plain text rules
// without service calls, so that they are tested as a table.
#pragma once

#include <string>
#include <vector>

namespace hauptmen {

struct InstallationStart {
  std::string alias;       // v_alias, shared directory ending with "\"
  std::string aliasLocal;  // v_aliaslokal
  std::string name;        // the entry's name in capitals: v_mandant, else v_alias_s_name
};

// The entry's name before capitals: the client name, else the shared alias's name.
std::string InstallationName(const std::string& mandant, const std::string& sharedAliasName);

// oldLines: the file's lines, already in capitals (the string manager's), none when it is
// missing. Lines before the first "[TOV-SYSTEME]" are dropped; every later line is kept, and
// each one that begins with name + ";" becomes this installation's entry.
std::vector<std::string> RebuildInstallationList(const std::vector<std::string>& oldLines,
                                                 const InstallationStart& start);

}  // namespace hauptmen
