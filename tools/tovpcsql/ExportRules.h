// What tovpcsql decides from texts alone: its command line and the shared directory named by
// the installation's TOV.INI.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovpcsql {

struct Call {
  std::string pictures;   // --bilder <dir>: the pictures' directory; empty: AK-BILD of the shared one
  std::string exportDir;  // as given (a Windows or a native path)
  std::string format;     // "JPG"
};
// Nothing when the words are no call: "[--bilder <dir>] <export directory> JPG".
std::optional<Call> ReadCall(const std::vector<std::string>& words);

// The value of SHARE_DIR= in the text of TOV.INI (key without regard to case, CR LF or LF
// lines, blanks around the value dropped); empty when there is none.
std::string ShareDirectory(std::string_view iniText);

// The exported file's name: the picture name and ".JPG".
std::string ExportedName(std::string_view pictureName);

}  // namespace tovpcsql
