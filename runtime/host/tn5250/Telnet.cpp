// The telnet receiver and the record framing (Telnet.h).
#include "host/tn5250/Telnet.h"

#include <algorithm>

namespace kv::tn5250 {
namespace {

// Translates between the host's telnet byte stream and 5250 records. TelnetReceiver::Feed walks
// the bytes through a state machine, hands finished records to the handler and collects
// negotiation answers in reply for the caller to send. State, partial record and partial
// subnegotiation live in members, so a sequence may be split between two calls at any byte; Reset
// drops them for a new connection. FrameRecord and EscapeIac serve the other direction and use
// none of that state.
constexpr unsigned char kTerminalTypeOption = 24, kNewEnviron = 39;
// kSend and kValue share the number 1 without conflict: one is a subnegotiation command, the other
// marks a value inside the environment data.
constexpr unsigned char kIs = 0, kSend = 1, kUserVar = 3, kValue = 1;

// Options this side agrees to perform when the host says DO. 24 and 39 belong here because
// EndSubnegotiation can answer them.
bool KnownDo(unsigned char option) {
  return option == 0 || option == 6 || option == 24 || option == 25 || option == 39;
}
// Options the host may perform itself. The set differs from KnownDo: 1 and 3 are accepted here,
// while 24 is refused.
bool KnownWill(unsigned char option) {
  return option == 0 || option == 1 || option == 3 || option == 6 || option == 25 || option == 39;
}

std::string Command(unsigned char verb, unsigned char option) {
  return std::string{static_cast<char>(kIAC), static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace

std::string EscapeIac(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    out += c;
    if (static_cast<unsigned char>(c) == kIAC) out += c;
  }
  return out;
}

std::string FrameRecord(std::uint16_t flags, std::uint8_t opcode, std::string_view data) {
  // The length counts the ten header bytes but not the later doubling: 3 data bytes give 13, sent
  // as 0 and 13. It is capped at 65535, so data beyond 65525 bytes is cut off below.
  const std::size_t length = std::min<std::size_t>(data.size() + kRecordHeader, 0xFFFF);
  std::string record;
  record.reserve(length);
  record += static_cast<char>(length >> 8);
  record += static_cast<char>(length & 0xFF);
  record += "\x12\xA0";
  // The explicit count is needed because the literal starts with zero bytes; as a plain C string
  // it would append nothing.
  record += std::string("\0\0\x04", 3);
  record += static_cast<char>(flags & 0xFF);
  record += static_cast<char>(flags >> 8);
  record += static_cast<char>(opcode);
  record += data.substr(0, length - kRecordHeader);
  // The header is escaped too, since a length byte can be 0xFF. IAC EOR follows afterwards,
  // because doubling its IAC would turn the end mark into data.
  std::string out = EscapeIac(record);
  out += static_cast<char>(kIAC);
  out += static_cast<char>(kEOR);
  return out;
}

void TelnetReceiver::Reset() {
  m_state = State::Data;
  m_record.clear();
  m_sub.clear();
  m_willOn.reset();
  m_doOn.reset();
}

std::string TelnetReceiver::Feed(std::string_view bytes, std::string& reply, const RecordHandler& onRecord) {
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (m_state) {
      case State::Data:
        if (b == kIAC) {
          m_state = State::Command;
        } else {
          if (m_record.size() >= kMaxRecord) return "<!> Datensatz länger als 65535 Bytes";
          m_record += ch;
        }
        break;
      case State::Command:
        // Data is the default successor; the branches below override it where an option byte or a
        // subnegotiation follows.
        m_state = State::Data;
        if (b == kEOR) {
          std::string record;
          // The swap empties m_record before the handler runs, so the next record starts from
          // nothing.
          record.swap(m_record);
          onRecord(std::move(record));
        } else if (b == kIAC) {
          if (m_record.size() >= kMaxRecord) return "<!> Datensatz länger als 65535 Bytes";
          m_record += ch;
        } else if (b == kSB) {
          m_state = State::Sub;
          m_sub.clear();
        } else if (b == kWILL) {
          m_state = State::Will;
        } else if (b == kDO) {
          m_state = State::Do;
        } else if (b == kWONT) {
          m_state = State::Wont;
        } else if (b == kDONT) {
          m_state = State::Dont;
        } else if (b < kSE) {
          return "<!> IAC #" + std::to_string(b);
        }  // SE out of place, NOP, GA and the other commands mean nothing here
        break;
      case State::Do:
        m_state = State::Data;
        if (KnownDo(b)) {
          m_willOn.set(b);
          reply += Command(kWILL, b);
        } else {
          reply += Command(kWONT, b);
        }
        break;
      case State::Will:
        m_state = State::Data;
        if (KnownWill(b)) {
          m_doOn.set(b);
          reply += Command(kDO, b);
        } else {
          reply += Command(kDONT, b);
        }
        break;
      case State::Dont:
        m_state = State::Data;
        // Tested before the bit is cleared, so a repeated DONT gets no second answer and the two
        // sides cannot go on acknowledging each other.
        if (m_willOn.test(b)) reply += Command(kWONT, b);
        m_willOn.reset(b);
        break;
      case State::Wont:
        m_state = State::Data;
        if (m_doOn.test(b)) reply += Command(kDONT, b);
        m_doOn.reset(b);
        break;
      case State::Sub:
        if (b == kIAC) {
          m_state = State::SubIac;
          break;
        }
        if (m_sub.size() >= kMaxSubnegotiation) return "<!> SubNegoce länger als 1024 Bytes";
        m_sub += ch;
        break;
      case State::SubIac:
        if (b == kSE) {
          m_state = State::Data;
          if (std::string error = EndSubnegotiation(reply); !error.empty()) return error;
          break;
        }
        m_state = State::Sub;
        // Up to two bytes are added here, so room for both is required: 1022 collected bytes pass,
        // 1023 do not, even when a doubled IAC would add one.
        if (m_sub.size() + 2 > kMaxSubnegotiation) return "<!> SubNegoce länger als 1024 Bytes";
        if (b != kIAC) m_sub += static_cast<char>(kIAC);
        m_sub += ch;
        break;
    }
  }
  return {};
}

std::string TelnetReceiver::EndSubnegotiation(std::string& reply) {
  const std::string iacSe{static_cast<char>(kIAC), static_cast<char>(kSE)};
  if (m_sub.size() == 2 && static_cast<unsigned char>(m_sub[0]) == kTerminalTypeOption &&
      static_cast<unsigned char>(m_sub[1]) == kSend) {
    reply += std::string{static_cast<char>(kIAC), static_cast<char>(kSB), static_cast<char>(kTerminalTypeOption),
                         static_cast<char>(kIs)};
    reply += kTerminalType;
    reply += iacSe;
    return {};
  }
  // The first byte decides; what the host asks for after it is not examined, and the answer is the
  // device name in each case.
  if (!m_sub.empty() && static_cast<unsigned char>(m_sub[0]) == kNewEnviron) {
    // The host reads the device name as a user variable.
    reply += std::string{static_cast<char>(kIAC), static_cast<char>(kSB), static_cast<char>(kNewEnviron),
                         static_cast<char>(kIs), static_cast<char>(kUserVar)};
    reply += "DEVNAME";
    reply += static_cast<char>(kValue);
    reply += EscapeIac(m_deviceName);
    reply += iacSe;
    return {};
  }
  const int first = m_sub.empty() ? 0 : static_cast<unsigned char>(m_sub[0]);
  return "<!> SubNegoce #" + std::to_string(first) + " " + m_sub;
}

}  // namespace kv::tn5250
