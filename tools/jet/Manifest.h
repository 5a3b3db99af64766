// The manifest from which kvjet writes a program file: one part per line, in file order,
// words separated by blanks, a word with blanks in double quotes, "#" starting a comment
// line. Paths are relative to the manifest's directory; texts are Windows-1252 bytes.
//
//   system       <stream>          the system form's "TPF0" stream   (once)
//   swap         <form name>       a form that starts swapped out     (any number)
//   definitions  <stream>          the definitions form               (once)
//   eventviewer  <stream>          the event viewer form              (once)
//   procedure    <name> <text>     a line-code procedure from a text file
//   file         <name> <path>     an embedded file
//   form         [<name>] <stream> a program form, named after its component unless given
//   module       <library>         the module library, written last   (at most once)
//
// Resource records are named after each stream's root component. Raises JetError naming
// the line for a bad manifest and the file for one that cannot be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProjectFile.h"

namespace kv::jet {

ProjectFile ParseManifest(std::string_view text, const std::filesystem::path& baseDir);
ProjectFile ReadManifest(const std::filesystem::path& path);

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace kv::jet
