// The reference thin client of the tests: a plain blocking TCP client on loopback that reads
// the server's CR LF lines, sends lines, and tells when the server closed; and the receiver of
// the bitmap push (a listener on loopback that takes one connection and reads the 4-byte
// little-endian length and the bytes). Every wait is bounded; nothing here knows the server.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

inline constexpr int kThinClientWaitMs = 20000;

class ThinClient {
public:
  ThinClient() = default;
  ~ThinClient() { Close(); }
  ThinClient(const ThinClient&) = delete;
  ThinClient& operator=(const ThinClient&) = delete;

  // To the port on loopback, or on the given IPv4 address (network order bytes).
  bool Connect(std::uint16_t port, std::uint32_t address = htonl(INADDR_LOOPBACK)) {
    Close();
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = address;
    return ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_closed = false;
  }

  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool SendLine(const std::string& line) { return Send(line + "\r\n"); }
  bool Auth(const std::string& token) { return SendLine("AUTH\x01" + token); }

  // The next line the server sent, without its CR LF; none when the server closed or nothing
  // came in time.
  std::optional<std::string> ReadLine(int waitMs = kThinClientWaitMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true) {
      if (const std::size_t end = m_buffer.find("\r\n"); end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 2);
        return line;
      }
      if (!Fill(giveUp)) return std::nullopt;
    }
  }
  // Lines up to and without the one equal to the marker; none when it did not come.
  std::optional<std::vector<std::string>> ReadUntil(const std::string& marker) {
    std::vector<std::string> lines;
    while (auto line = ReadLine()) {
      if (*line == marker) return lines;
      lines.push_back(std::move(*line));
    }
    return std::nullopt;
  }
  // Whether the server closed the connection within the wait (what it sent first is read).
  bool ClosedByServer(int waitMs = kThinClientWaitMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!m_closed)
      if (!Fill(giveUp)) break;
    return m_closed;
  }
  const std::string& Unread() const { return m_buffer; }

private:
  bool Fill(std::chrono::steady_clock::time_point giveUp) {
    if (m_fd < 0 || m_closed) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{m_fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
      m_closed = true;
      return false;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  int m_fd = -1;
  std::string m_buffer;
  bool m_closed = false;
};

// Receives one pushed bitmap: the listener is open from construction on.
class PushReceiver {
public:
  PushReceiver() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 4) != 0) return;
    socklen_t size = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &size);
    m_port = ntohs(addr.sin_port);
  }
  ~PushReceiver() {
    if (m_fd >= 0) ::close(m_fd);
  }
  PushReceiver(const PushReceiver&) = delete;
  PushReceiver& operator=(const PushReceiver&) = delete;

  std::uint16_t Port() const { return m_port; }

  // The bytes after the length of the next connection; none when it did not come whole in
  // time. lengthOut receives the length as sent.
  std::optional<std::vector<std::uint8_t>> ReceiveOne(std::uint32_t& lengthOut, int waitMs = kThinClientWaitMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    if (!Wait(m_fd, giveUp)) return std::nullopt;
    const int c = ::accept(m_fd, nullptr, nullptr);
    if (c < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::optional<std::vector<std::uint8_t>> result;
    std::uint32_t length = 0;
    while (Wait(c, giveUp)) {
      std::uint8_t chunk[65536];
      const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
      if (bytes.size() < 4) continue;
      length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
      if (bytes.size() - 4 >= length) {
        result.emplace(bytes.begin() + 4, bytes.end());
        break;
      }
    }
    ::close(c);
    lengthOut = length;
    return result;
  }

private:
  static bool Wait(int fd, std::chrono::steady_clock::time_point giveUp) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, static_cast<int>(left.count())) > 0;
  }

  int m_fd = -1;
  std::uint16_t m_port = 0;
};

}  // namespace kvtest
