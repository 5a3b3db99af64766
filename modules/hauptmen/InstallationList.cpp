// TOVPFAD.INI's rebuild (InstallationList.h).
#include "InstallationList.h"

#include <string_view>

namespace hauptmen {
namespace {

// Builds the new list in memory: a fixed head of five lines, then the old section's lines in their
// order. Matching is case-sensitive, so a name not in capitals would miss its old entry and be
// appended beside it.
constexpr std::string_view kSystemsSection = "[TOV-SYSTEME]";

bool StartsWithText(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

}  // namespace

std::string InstallationName(const std::string& mandant, const std::string& sharedAliasName) {
  return mandant.empty() ? sharedAliasName : mandant;
}

std::vector<std::string> RebuildInstallationList(const std::vector<std::string>& oldLines,
                                                 const InstallationStart& start) {
  const std::string entry = start.name + ";" + start.alias;
  std::vector<std::string> lines = {"[korvane TOV]", "SERVER=" + start.alias, "LOKAL=" + start.aliasLocal, "",
                                    std::string(kSystemsSection)};
  // Set at the end of a pass, so the first old header is not copied; the head already holds one.
  bool reading = false;
  bool present = false;
  for (const std::string& line : oldLines) {
    if (reading) {
      // The semicolon closes the name: TOV does not match an old line TOV2;X.
      if (StartsWithText(line, start.name + ";")) {
        lines.push_back(entry);
        present = true;
      } else {
        lines.push_back(line);
      }
    }
    // A repeated header is a line of the section like any other.
    if (StartsWithText(line, kSystemsSection)) reading = true;
  }
  if (!present) lines.push_back(entry);
  return lines;
}

}  // namespace hauptmen
