// The telnet side of a 5250 connection, without sockets or widgets: the receiver that cuts
// the host's bytes into 5250 records at IAC EOR and answers the option negotiation, and the
// framing of the records sent back. Everything here is outside input: every length is
// bounded and a malformed command ends the connection with a text naming it.
//
// Receiver states (state: byte -> action):
//   Data       IAC -> Command; other -> appended to the record (at most kMaxRecord bytes)
//   Command    EOR -> record done; IAC -> one 255 in the record; SB -> Sub; WILL/WONT/DO/DONT
//              -> the option state; SE, NOP, GA and the other commands -> Data (ignored);
//              a byte below 240 -> "<!> IAC #"
//   Do/Will    a known option -> WILL/DO, else WONT/DONT (refused, the session goes on)
//   Dont/Wont  WONT/DONT when the option was on, else nothing
//   Sub        IAC -> SubIac; other -> collected (at most kMaxSubnegotiation bytes)
//   SubIac     SE -> the subnegotiation ends; IAC -> one 255 collected; other -> both kept
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kv::tn5250 {

inline constexpr unsigned char kIAC = 255, kDONT = 254, kDO = 253, kWONT = 252, kWILL = 251, kSB = 250,
                               kSE = 240, kEOR = 239;
inline constexpr std::size_t kMaxRecord = 65535;
inline constexpr std::size_t kMaxSubnegotiation = 1024;
inline constexpr std::size_t kRecordHeader = 10;
inline constexpr const char* kTerminalType = "IBM-3477-FC";

// The telnet 5250 record of a reply: length (header included), type 0x12A0, reserved 0,
// header length 4, flags, opcode, data; every 0xFF doubled, then IAC EOR. The flags are the
// 16-bit value the screen keeps, its low byte first on the wire (0x0040: first flag byte
// 0x40, attention), as the screen read them from the host's records.
std::string FrameRecord(std::uint16_t flags, std::uint8_t opcode, std::string_view data);
// Every 0xFF doubled.
std::string EscapeIac(std::string_view bytes);

class TelnetReceiver {
public:
  using RecordHandler = std::function<void(std::string record)>;

  // The device name sent for DEVNAME.
  void SetDeviceName(std::string name) { m_deviceName = std::move(name); }
  // Runs the bytes through the state machine: whole records go to the handler in order,
  // negotiation answers are appended to reply. Returns the protocol error text, empty when
  // there was none; after an error the rest of the bytes is dropped.
  [[nodiscard]] std::string Feed(std::string_view bytes, std::string& reply, const RecordHandler& onRecord);
  // A new connection starts in the data state with nothing collected.
  void Reset();

private:
  enum class State { Data, Command, Do, Will, Dont, Wont, Sub, SubIac };
  std::string EndSubnegotiation(std::string& reply);

  State m_state = State::Data;
  std::string m_record;
  std::string m_sub;
  std::string m_deviceName;
  std::bitset<256> m_willOn, m_doOn;  // options we agreed to
};

}  // namespace kv::tn5250
