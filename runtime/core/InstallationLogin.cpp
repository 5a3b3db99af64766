// The installation's login file (InstallationLogin.h).
#include "core/InstallationLogin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

#include "base/AnsiCase.h"
#include "base/WinPath.h"

namespace kv {
namespace {

// The whole file, or nothing when it is not the owner's alone. Checked on the open file,
// so the file read is the file checked.
bool ReadOwnersFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st{};
  const bool own = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                   (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  // A login file is a few lines; a larger one is not one.
  constexpr off_t kMaxSize = 64 * 1024;
  bool ok = own && st.st_size <= kMaxSize;
  if (ok) {
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
      if (n < 0) {
        ok = false;
        break;
      }
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return ok;
}

std::string TrimmedLoginValue(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
  return std::string(v);
}

}  // namespace

InstallationLogin ReadInstallationLogin(const std::string& nativePath) {
  InstallationLogin login;
  std::string text;
  if (!ReadOwnersFile(nativePath, text)) return login;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = base::AnsiUpperCase(TrimmedLoginValue(line.substr(0, eq)));
    const std::string value = TrimmedLoginValue(line.substr(eq + 1));
    if (key == "DEFAULT_USER") {
      int n = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      login.defaultUser = ec == std::errc{} && ptr == value.data() + value.size() && n > 0 ? n : 0;
    } else if (key == "SQL_USER") {
      login.sqlUser = value;
    } else if (key == "SQL_PASSWORD") {
      login.sqlPassword = value;
    }
  }
  return login;
}

InstallationLogin ReadInstallationLogin() {
  return ReadInstallationLogin(base::CurrentWinPathSettings()->installRoot + "/tovlogin.cfg");
}

void CompleteLogin(std::string& user, std::string& password) {
  if (!user.empty() && !password.empty()) return;
  const InstallationLogin login = ReadInstallationLogin();
  if (user.empty()) user = login.sqlUser;
  if (password.empty() && !user.empty() && base::AnsiUpperCase(user) == base::AnsiUpperCase(login.sqlUser))
    password = login.sqlPassword;
}

}  // namespace kv
