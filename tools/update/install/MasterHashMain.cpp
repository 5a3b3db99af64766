// tovmasterhash: prints the MASTER_HASH line of tovlogin.cfg for a master password.
//   tovmasterhash            asks twice on the terminal, without echo
//   ... | tovmasterhash      reads the two lines from standard input when it is no terminal
// It hashes at the password cost of tovlogin.cfg in the working directory (the installation's),
// as the login would.
// The password goes nowhere but into the hash: not onto the command line, the screen or a file.
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "base/Cp1252.h"
#include "install/MasterHash.h"

namespace {

// One line of standard input without its line end; false at its end before any character.
bool ReadSecretLine(std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// Echo stays off while it lives, and comes back however the program leaves the scope.
class EchoOff {
public:
  EchoOff() : m_active(tcgetattr(STDIN_FILENO, &m_saved) == 0) {
    if (!m_active) return;
    termios quiet = m_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (m_active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  bool Active() const { return m_active; }

private:
  termios m_saved{};
  bool m_active;
};

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::cerr << "Aufruf: tovmasterhash (das Passwort wird zweimal abgefragt, ohne Anzeige; "
                 "ohne Terminal zwei Zeilen der Standardeingabe)\n";
    return 2;
  }
  std::setvbuf(stdin, nullptr, _IONBF, 0);  // no copy of the password in a buffer of stdio
  const bool terminal = isatty(STDIN_FILENO) == 1;
  std::string first;
  first.reserve(4096);  // grown in place, no copies left behind in freed memory
  std::string second;
  second.reserve(4096);
  bool read = false;
  {
    EchoOff echo;
    if (terminal && !echo.Active()) {
      std::cerr << base::Cp1252ToUtf8("tovmasterhash: die Anzeige des Terminals lässt sich nicht abschalten.\n");
      return 1;
    }
    if (terminal) std::cerr << "Master-Passwort: " << std::flush;
    read = ReadSecretLine(first);
    if (read && terminal) std::cerr << "Master-Passwort wiederholen: " << std::flush;
    read = read && ReadSecretLine(second);
  }
  std::string notice;
  const kvmod::PasswordCost cost = kv::install::InstallationCostHere(notice);
  if (!notice.empty()) std::cerr << base::Cp1252ToUtf8("tovmasterhash: " + notice + "\n");
  const kv::install::MasterHashResult result =
      read ? kv::install::MakeMasterHashLine(first, second, cost)
           : kv::install::MasterHashResult{{}, "Das Passwort muss zweimal eingegeben werden."};
  sodium_memzero(first.data(), first.size());
  sodium_memzero(second.data(), second.size());
  if (result.line.empty()) {
    std::cerr << base::Cp1252ToUtf8("tovmasterhash: " + result.error + "\n");  // texts here are Windows-1252
    return 1;
  }
  std::cout << result.line << "\n";
  return std::cout.good() ? 0 : 1;
}
