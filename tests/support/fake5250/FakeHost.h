// The fake AS/400 of the 5250 tests: a telnet server on 127.0.0.1 (an ephemeral port) that
// takes one connection, negotiates as an AS/400 does (NEW-ENVIRON, TERMINAL-TYPE, then
// END-OF-RECORD and BINARY both ways) and plays a script, one command a line:
//   send [op=N] [flags=HHHH] <hex bytes or "text" (as EBCDIC)>...   a record to the terminal
//                                          (flags: the two flag bytes in their order on the wire)
//   expect [op=N] [flags=HHHH] <hex bytes, .. for any byte>... [*]  the next record's data (* any rest)
//   expect-aid <AID> <row>,<col> [sba <r>,<c> "text"]...            the next record: an AID reply
//   raw <hex bytes>                                                 bytes as they stand
//   repeat <n> send ...                                             the same record n times
//   hold                                                            waits for the test's Release()
//   close                                                           ends the connection
// Lines starting with # are comments. Everything received goes into the transcript, one
// line per telnet command, subnegotiation or record (records without their telnet escapes),
// as hex. Every wait is bounded; a mismatch ends the script and is kept in Failure().
// It knows nothing of the terminal's code: its framing and its EBCDIC table are its own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

class FakeHost {
public:
  explicit FakeHost(std::string script, int waitMs = 10000) : m_script(std::move(script)), m_waitMs(waitMs) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 1);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~FakeHost() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_gate.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_conn >= 0) ::close(m_conn);
    if (m_listen >= 0) ::close(m_listen);
  }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  std::uint16_t Port() const { return m_port; }
  bool Done() const { return m_done; }
  std::string Failure() const {
    std::lock_guard lock(m_mutex);
    return m_failure;
  }
  std::string Transcript() const {
    std::lock_guard lock(m_mutex);
    return m_transcript;
  }
  // The records received so far (without their header), for checks of single replies.
  std::vector<std::string> Records() const {
    std::lock_guard lock(m_mutex);
    return m_records;
  }

  // Lets the script go on past its next "hold" (or the one it waits at): the host answers
  // only when the test has seen what it wanted to see first.
  void Release() {
    {
      std::lock_guard lock(m_mutex);
      ++m_releases;
    }
    m_gate.notify_all();
  }

  // The host's own code page 297 table, for the letters, digits and marks of the scripts.
  static unsigned char ToEbcdic(unsigned char c) {
    static const std::string ascii =
        " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.<(+!&*);-/,%_>?:'=\"";
    static const unsigned char ebcdic[] = {
        0x40, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,
        0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
        0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
        0xA8, 0xA9, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
        0x50, 0x5C, 0x5D, 0x5E, 0x60, 0x61, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x7A, 0x7D, 0x7E, 0x7F};
    static_assert(sizeof ebcdic == 83);
    const std::size_t i = ascii.find(static_cast<char>(c));
    return i == std::string::npos ? 0x6F : ebcdic[i];  // '?' for what the scripts do not use
  }

  static std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
      std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
      out += buf;
    }
    return out;
  }

private:
  static constexpr unsigned char IAC = 255, SB = 250, SE = 240, EOR = 239;

  void Serve() {
    if (!Accept()) return Fail("keine Verbindung");
    Negotiate();
    std::istringstream lines(m_script);
    std::string line;
    while (m_failure.empty() && std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      Run(line);
    }
    if (m_conn >= 0) ::shutdown(m_conn, SHUT_RDWR);
    m_done = true;
  }

  bool Accept() {
    pollfd p{m_listen, POLLIN, 0};
    for (int waited = 0; waited < m_waitMs && !m_stop; waited += 50)
      if (::poll(&p, 1, 50) > 0) {
        m_conn = ::accept(m_listen, nullptr, nullptr);
        return m_conn >= 0;
      }
    return false;
  }

  void Negotiate() {
    auto cmd = [](unsigned char verb, unsigned char option) {
      return std::string{static_cast<char>(IAC), static_cast<char>(verb), static_cast<char>(option)};
    };
    const std::string se{static_cast<char>(IAC), static_cast<char>(SE)};
    Send(cmd(253, 39));
    Units(1);
    Send(std::string{static_cast<char>(IAC), static_cast<char>(SB), 39, 1, 0, 3} + se);
    Units(1);
    Send(cmd(253, 24));
    Units(1);
    Send(std::string{static_cast<char>(IAC), static_cast<char>(SB), 24, 1} + se);
    Units(1);
    Send(cmd(253, 25) + cmd(251, 25) + cmd(253, 0) + cmd(251, 0));
    Units(4);
  }

  void Run(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in, rest);
    if (verb == "send") return Send(Record(rest));
    if (verb == "repeat") {
      std::istringstream r(rest);
      int count = 0;
      std::string inner;
      r >> count >> inner;
      std::string sendRest;
      std::getline(r, sendRest);
      if (inner != "send") return Fail("repeat nur mit send: " + line);
      const std::string wire = Record(sendRest);
      for (int i = 0; i < count && m_failure.empty(); ++i) Send(wire);
      return;
    }
    if (verb == "expect") return ExpectRecord(rest);
    if (verb == "expect-aid") return ExpectAid(rest);
    if (verb == "raw") return Send(Bytes(rest, nullptr));
    if (verb == "hold") return Hold();
    if (verb == "close") {
      ::shutdown(m_conn, SHUT_RDWR);
      return;
    }
    Fail("unbekannte Zeile: " + line);
  }

  // Tokens of a line: hex bytes, "text" as EBCDIC, op=N, flags=HHHH; ".." as any byte
  // (marked in wildcards when given).
  std::string Bytes(const std::string& text, std::vector<bool>* wildcards, int* op = nullptr, int* flags = nullptr) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ' || text[i] == '\t') {
        ++i;
        continue;
      }
      if (text[i] == '"') {
        const std::size_t end = text.find('"', i + 1);
        for (std::size_t k = i + 1; k < end && k < text.size(); ++k) {
          out += static_cast<char>(ToEbcdic(static_cast<unsigned char>(text[k])));
          if (wildcards) wildcards->push_back(false);
        }
        i = end == std::string::npos ? text.size() : end + 1;
        continue;
      }
      std::size_t end = text.find_first_of(" \t", i);
      if (end == std::string::npos) end = text.size();
      const std::string token = text.substr(i, end - i);
      i = end;
      if (token.rfind("op=", 0) == 0 && op) {
        *op = std::stoi(token.substr(3));
      } else if (token.rfind("flags=", 0) == 0 && flags) {
        *flags = std::stoi(token.substr(6), nullptr, 16);
      } else if (token == "*" && wildcards) {
        m_anyRest = true;
      } else if (token == ".." && wildcards) {
        out += '\0';
        wildcards->push_back(true);
      } else {
        out += static_cast<char>(std::stoi(token, nullptr, 16));
        if (wildcards) wildcards->push_back(false);
      }
    }
    return out;
  }

  std::string Record(const std::string& rest) {
    int op = 3, flags = 0;
    const std::string data = Bytes(rest, nullptr, &op, &flags);
    const std::size_t length = data.size() + 10;
    std::string record{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), 0x12, static_cast<char>(0xA0),
                       0, 0, 4, static_cast<char>(flags >> 8), static_cast<char>(flags & 0xFF), static_cast<char>(op)};
    record += data;
    std::string wire;
    for (char c : record) {
      wire += c;
      if (static_cast<unsigned char>(c) == IAC) wire += c;
    }
    wire += static_cast<char>(IAC);
    wire += static_cast<char>(EOR);
    return wire;
  }

  void ExpectRecord(const std::string& rest) {
    std::vector<bool> wild;
    int op = -1, flags = -1;
    m_anyRest = false;
    const std::string want = Bytes(rest, &wild, &op, &flags);
    std::string record;
    if (!NextRecord(record)) return;
    const std::string data = record.substr(10);
    bool same = m_anyRest ? data.size() >= want.size() : data.size() == want.size();
    for (std::size_t i = 0; same && i < want.size(); ++i) same = wild[i] || data[i] == want[i];
    if (op >= 0) same = same && static_cast<unsigned char>(record[9]) == op;
    if (flags >= 0) same = same && ((static_cast<unsigned char>(record[7]) << 8) | static_cast<unsigned char>(record[8])) == flags;
    if (!same) Fail("erwartet " + rest + ", erhalten " + Hex(record));
  }

  void ExpectAid(const std::string& rest) {
    std::istringstream in(rest);
    std::string aid, pos;
    in >> aid >> pos;
    auto address = [](const std::string& rc) {
      const std::size_t comma = rc.find(',');
      return std::string{static_cast<char>(std::stoi(rc.substr(0, comma))), static_cast<char>(std::stoi(rc.substr(comma + 1)))};
    };
    std::string want = address(pos) + static_cast<char>(std::stoi(aid, nullptr, 16));
    std::string tail;
    std::getline(in, tail);
    std::size_t i = 0;
    while ((i = tail.find("sba", i)) != std::string::npos) {
      std::istringstream part(tail.substr(i + 3));
      std::string rc;
      part >> rc;
      want += '\x11' + address(rc);
      const std::size_t open = tail.find('"', i), close = tail.find('"', open + 1);
      for (std::size_t k = open + 1; k < close; ++k) want += static_cast<char>(ToEbcdic(static_cast<unsigned char>(tail[k])));
      i = close + 1;
    }
    std::string record;
    if (!NextRecord(record)) return;
    if (record.substr(10) != want || record[9] != 3) Fail("erwartet AID " + rest + ", erhalten " + Hex(record));
  }

  void Hold() {
    bool released = false;
    {
      std::unique_lock lock(m_mutex);
      released = m_gate.wait_for(lock, std::chrono::milliseconds(m_waitMs), [this] { return m_releases > m_holds || m_stop; }) &&
                 !m_stop;
      ++m_holds;
    }
    if (!released) Fail("Zeitüberschreitung");
  }

  void Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(m_conn, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return Fail("senden fehlgeschlagen");
      sent += static_cast<std::size_t>(n);
    }
  }

  // Reads until n telnet units (commands, subnegotiations or records) have come.
  void Units(int n) {
    const int want = m_units + n;
    while (m_failure.empty() && m_units < want && Receive()) {
    }
  }

  bool NextRecord(std::string& record) {
    while (m_failure.empty()) {
      bool got = false;
      {
        std::lock_guard lock(m_mutex);
        if (m_next < m_rawRecords.size()) {
          record = m_rawRecords[m_next++];
          got = true;
        }
      }
      if (got && record.size() >= 10) return true;
      if (got) {
        Fail("Datensatz kürzer als sein Kopf: " + Hex(record));
        return false;
      }
      if (!Receive()) return false;
    }
    return false;
  }

  // One receive, bounded; the bytes go through the unit parser.
  bool Receive() {
    pollfd p{m_conn, POLLIN, 0};
    int waited = 0;
    while (::poll(&p, 1, 50) == 0) {
      waited += 50;
      if (waited >= m_waitMs || m_stop) {
        Fail("Zeitüberschreitung");
        return false;
      }
    }
    char buf[4096];
    const ssize_t n = ::recv(m_conn, buf, sizeof buf, 0);
    if (n <= 0) {
      Fail("Verbindung vom Terminal beendet");
      return false;
    }
    for (ssize_t i = 0; i < n; ++i) Parse(static_cast<unsigned char>(buf[i]));
    return true;
  }

  void Parse(unsigned char b) {
    m_unit += static_cast<char>(b);
    switch (m_state) {
      case 0:
        if (b == IAC) m_state = 1;
        break;
      case 1:
        if (b == IAC) {
          m_state = 0;
          m_unit.pop_back();
        } else if (b == EOR) {
          m_unit.resize(m_unit.size() - 2);
          Unit(true);
        } else if (b == SB) {
          m_state = 3;
        } else if (b >= 251) {
          m_state = 2;
        } else {
          Unit(false);
        }
        break;
      case 2: Unit(false); break;
      case 3:
        if (b == IAC) m_state = 4;
        break;
      case 4: m_state = b == SE ? (Unit(false), 0) : 3; break;
    }
  }

  void Unit(bool record) {
    std::lock_guard lock(m_mutex);
    m_transcript += (record ? "record " : "telnet ") + Hex(m_unit) + "\n";
    if (record) {
      m_rawRecords.push_back(m_unit);
      if (m_unit.size() >= 10) m_records.push_back(m_unit.substr(10));
    }
    m_unit.clear();
    m_state = 0;
    ++m_units;
  }

  void Fail(const std::string& why) {
    std::lock_guard lock(m_mutex);
    if (m_failure.empty()) m_failure = why;
    m_done = true;
  }

  std::string m_script;
  int m_waitMs;
  int m_listen = -1, m_conn = -1;
  std::uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false}, m_done{false};
  mutable std::mutex m_mutex;
  std::condition_variable m_gate;
  int m_holds = 0, m_releases = 0;
  std::string m_transcript, m_failure, m_unit;
  std::vector<std::string> m_records, m_rawRecords;
  std::size_t m_next = 0;
  int m_state = 0;
  int m_units = 0;
  bool m_anyRest = false;
};

}  // namespace kvtest
