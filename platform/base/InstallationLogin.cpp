// Reader of the installation's login file; the format and the refusals are in
// InstallationLogin.h. The file is opened once and checked on the open descriptor, so that
// what is checked is what is read.
#include "base/InstallationLogin.h"

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/Errors.h"
#include "base/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace base {
namespace {

// A login file is a handful of lines.
constexpr off_t kMaxLoginFileBytes = 64 * 1024;

class LoginFd {
public:
  explicit LoginFd(int fd) : m_fd(fd) {}
  ~LoginFd() {
    if (m_fd >= 0) close(m_fd);
  }
  LoginFd(const LoginFd&) = delete;
  LoginFd& operator=(const LoginFd&) = delete;
  int Get() const { return m_fd; }

private:
  int m_fd;
};

[[noreturn]] void Refuse(const std::string& file, const std::string& why) {
  throw IoError("Die Anmeldedatei \"" + NativeToCp1252(file) + "\" " + why);
}

std::string LoginValue(std::string_view utf8) {
  std::string out;
  if (TryUtf8ToCp1252(utf8, out)) return out;
  return std::string(utf8);
}

std::string_view LoginKey(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

MasterIdentity IdentityOf(const std::string& value) {
  MasterIdentity identity;
  std::string* parts[] = {&identity.name, &identity.telephone, &identity.telefax, &identity.mark};
  std::size_t from = 0;
  for (std::size_t i = 0; i < 4 && from <= value.size(); ++i) {
    const std::size_t semicolon = i < 3 ? value.find(';', from) : std::string::npos;
    const std::size_t end = semicolon == std::string::npos ? value.size() : semicolon;
    *parts[i] = value.substr(from, end - from);
    from = end + 1;
  }
  return identity;
}

// The bounds of the modules' password function (library/Password.h), which checks what it is
// given once more: libsodium's least cost up to what a stored string may name.
constexpr unsigned long kLeastPasswordPasses = 1;
constexpr unsigned long kMostPasswordPasses = 16;
constexpr unsigned long kLeastPasswordKiB = 8;
constexpr unsigned long kMostPasswordKiB = 1024 * 1024;

// An empty value keeps the default; false for anything but a number within the bounds.
bool ReadPasswordCost(std::string_view text, unsigned long least, unsigned long most, unsigned long& value) {
  text = LoginKey(text);
  if (text.empty()) return true;
  unsigned long n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || ptr != text.data() + text.size() || n < least || n > most) return false;
  value = n;
  return true;
}

std::string ReadLoginBytes(const std::string& file, int fd, off_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(file, std::string("kann nicht gelesen werden: ") + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

PasswordCostSetting PasswordCostOf(std::string_view passes, std::string_view memoryKiB) {
  PasswordCostSetting setting;
  if (ReadPasswordCost(passes, kLeastPasswordPasses, kMostPasswordPasses, setting.passes) &&
      ReadPasswordCost(memoryKiB, kLeastPasswordKiB, kMostPasswordKiB, setting.memoryKiB))
    return setting;
  const PasswordCostSetting byDefault;
  setting = byDefault;
  setting.message = std::string(kInstallationLoginFileName) + ": PASSWORD_PASSES (" +
                    std::to_string(kLeastPasswordPasses) + " bis " + std::to_string(kMostPasswordPasses) +
                    ") oder PASSWORD_MEMORY (" + std::to_string(kLeastPasswordKiB) + " bis " +
                    std::to_string(kMostPasswordKiB) + " KiB) ist unzulässig; die Passwörter gelten mit der Vorgabe von " +
                    std::to_string(byDefault.passes) + " Durchgängen über " + std::to_string(byDefault.memoryKiB) + " KiB.";
  return setting;
}

std::optional<InstallationLogin> ReadInstallationLogin(const std::string& file) {
  LoginFd fd(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) Refuse(file, "ist ein symbolischer Verweis und wird nicht gelesen.");
    Refuse(file, std::string("kann nicht geöffnet werden: ") + std::strerror(errno));
  }
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) Refuse(file, std::string("kann nicht geprüft werden: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Refuse(file, "ist keine gewöhnliche Datei und wird nicht gelesen.");
  if (st.st_uid != geteuid()) Refuse(file, "gehört nicht diesem Benutzer und wird nicht gelesen.");
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    Refuse(file, std::string("ist für Gruppe oder andere zugänglich (Modus ") + mode +
                     ") und wird nicht gelesen; erlaubt ist höchstens 0600.");
  }
  if (st.st_size > kMaxLoginFileBytes) Refuse(file, "ist zu groß für eine Anmeldedatei.");
  const std::string text = ReadLoginBytes(file, fd.Get(), st.st_size);

  InstallationLogin login;
  std::string identity;
  const struct {
    const char* key;
    std::string* value;
  } keys[] = {{"DEFAULT_USER", &login.defaultUser}, {"SQL_USER", &login.sqlUser},
              {"SQL_PASSWORD", &login.sqlPassword}, {"MASTER_LOGIN", &login.masterLogin},
              {"MASTER_HASH", &login.masterHash},   {"MASTER_IDENTITY", &identity},
              {"JOB_TOKEN", &login.jobToken},
              {"THINCLIENT_TOKEN", &login.thinClientToken}, {"PASSWORD_PASSES", &login.passwordPasses},
              {"PASSWORD_MEMORY", &login.passwordMemory}};
  std::size_t from = 0;
  int line = 0;
  while (from < text.size()) {
    std::size_t end = std::min(text.find('\n', from), text.size());
    std::string_view row(text.data() + from, end - from);
    from = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (LoginKey(row).empty() || LoginKey(row).front() == '#') continue;
    const std::size_t equals = row.find('=');
    if (equals == std::string_view::npos)
      throw IoError("Die Anmeldedatei \"" + NativeToCp1252(file) + "\", Zeile " + std::to_string(line) +
                    ": kein \"=\" in der Zeile.");
    const std::string key = AnsiUpperCase(LoginKey(row.substr(0, equals)));
    for (const auto& k : keys)
      if (key == k.key) *k.value = LoginValue(row.substr(equals + 1));
  }
  login.masterIdentity = IdentityOf(identity);
  return login;
}

}  // namespace base
