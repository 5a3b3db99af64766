// tovpcsql's rules (ExportRules.h).
#include "ExportRules.h"

#include <algorithm>
#include <cctype>

namespace tovpcsql {

// Works on texts alone and touches no file: the argument words become a checked call, the ini text
// yields one value, and a picture name gets its extension. The caller reads the files and maps the
// paths. A missing result comes back as an empty optional or an empty string, which the caller
// turns into its error line.
std::optional<Call> ReadCall(const std::vector<std::string>& words) {
  Call call;
  std::size_t at = 0;
  if (words.size() >= 2 && words[0] == "--bilder") {
    call.pictures = words[1];
    at = 2;
  }
  // The count must match exactly: two words, or four after "--bilder <dir>".
  if (words.size() != at + 2 || words[at].empty()) return std::nullopt;
  call.exportDir = words[at];
  call.format = words[at + 1];
  // Only a copy is raised to capitals, so "jpg" passes and call.format keeps it as typed.
  std::string upper = call.format;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper != "JPG") return std::nullopt;
  return call;
}

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

}  // namespace

std::string ShareDirectory(std::string_view iniText) {
  while (!iniText.empty()) {
    const std::size_t end = iniText.find('\n');
    const std::string_view line = iniText.substr(0, end);
    // A last line without a line feed leaves the rest empty, which ends the loop.
    iniText = end == std::string_view::npos ? std::string_view() : iniText.substr(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // " share_dir = K:\TOV" with a trailing CR gives "K:\TOV". The first matching line wins, even
    // with an empty value, and the cut at the first '=' leaves later ones in the value.
    if (SameKey(Trimmed(line.substr(0, equals)), "SHARE_DIR")) return std::string(Trimmed(line.substr(equals + 1)));
  }
  return {};
}

std::string ExportedName(std::string_view pictureName) { return std::string(pictureName) + ".JPG"; }

}  // namespace tovpcsql
