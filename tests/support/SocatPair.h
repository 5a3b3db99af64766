// Two pseudo-terminals joined by socat, as links in a directory: what is written to one is
// read from the other, as over a null-modem cable. The program's end of the pair is opened
// by the serial port under test; the test talks through the peer, opened raw here.
#pragma once

#include "support/AwaitFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;

namespace kvtest {

class SocatPair {
public:
  // Links dir/<port> (for the program) and dir/<peer>.
  SocatPair(const std::string& dir, const std::string& port = "com1", const std::string& peer = "peer")
      : m_port(dir + "/" + port), m_peer(dir + "/" + peer) {
    const std::string a = "pty,raw,echo=0,link=" + m_port;
    const std::string b = "pty,raw,echo=0,link=" + m_peer;
    const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
    if (posix_spawnp(&m_pid, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      throw std::runtime_error("socat cannot be started");
    const bool up = AwaitInFolder(dir, [&] {
      return std::filesystem::exists(m_port) && std::filesystem::exists(m_peer);
    }, std::chrono::seconds(20));
    if (!up) throw std::runtime_error("socat made no pseudo-terminals");
    m_fd = ::open(m_peer.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) throw std::runtime_error("peer cannot be opened");
    termios raw{};
    ::tcgetattr(m_fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_fd, TCSANOW, &raw);
  }
  ~SocatPair() { Stop(); }
  SocatPair(const SocatPair&) = delete;
  SocatPair& operator=(const SocatPair&) = delete;

  const std::string& Port() const { return m_port; }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
      if (n <= 0) throw std::runtime_error("peer write failed");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Reads until count bytes arrived or the limit passed.
  std::string Read(std::size_t count, int limitMs = 10000) {
    std::string out;
    while (out.size() < count) {
      pollfd ready{m_fd, POLLIN, 0};
      if (::poll(&ready, 1, limitMs) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::read(m_fd, buffer, std::min(sizeof buffer, count - out.size()));
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Ends socat: the program's end of the pair goes away.
  void Stop() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      m_pid = 0;
    }
  }

private:
  std::string m_port, m_peer;
  pid_t m_pid = 0;
  int m_fd = -1;
};

}  // namespace kvtest
