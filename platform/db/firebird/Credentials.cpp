// The server package's credentials file.
#include "db/firebird/Credentials.h"

#include "db/firebird/Error.h"

#include <fstream>
#include <string_view>

namespace db::fb {

namespace {

std::string_view Unquoted(std::string_view value) {
  while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

Credentials ReadCredentialsFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Error("Zugangsdaten in \"" + path + "\" können nicht gelesen werden");
  Credentials result{"SYSDBA", ""};
  std::string line;
  while (std::getline(in, line)) {
    std::string_view text(line);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (text.starts_with("ISC_USER=")) result.user = Unquoted(text.substr(9));
    if (text.starts_with("ISC_PASSWORD=")) result.password = Unquoted(text.substr(13));
  }
  if (result.password.empty()) throw Error("\"" + path + "\" enthält kein Kennwort");
  return result;
}

}  // namespace db::fb
