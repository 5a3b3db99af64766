// What the thin-client server decides from bytes alone: the client's AUTH line, the request
// limits, the character tables of CharSet, and the event lines of receivemodel taken apart.
// No controls and no sockets here (JKVServer.h, ReceiveModel.cpp).
//
// Event lines, recognised by their start in this order (0x01 separates the fields):
//   SETFOCUS 0x01 name [0x01 caret]      focus, the caret optional
//   CLOSEWINDOW..., TALKING...           for the program; receivemodel passes them over
//   CARET 0x01 x 0x01 y                  a click in the container
//   DBLCLICK_x_y 0x01 name               a double click in the control
//   SCROLL<words> 0x01 name              "_HOR_" for the horizontal bar; INC, DEC, PAGERIGHT,
//                                        PAGELEFT, TOP, BOTTOM each tested on its own
//   ...KEY_code 0x01 modifier            anywhere in the line; "Shift" exactly
//   name 0x01 value                      any other line
// Numbers are decimal with an optional minus; a line whose number is not one is skipped, and
// so is an empty line and a line naming nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/InputMessages.h"
#include "vcl/Strings.h"

namespace kv::thinclient {

inline constexpr char kFieldSeparator = '\x01';
inline constexpr char kItemSeparator = '\x02';
inline constexpr char kIndexMarker = '\x03';
// A request is refused (its connection closed) beyond these.
inline constexpr std::size_t kMaxRequestBytes = 1024 * 1024;
inline constexpr std::size_t kMaxRequestLines = 10000;
// A token shorter than this is no token.
inline constexpr std::size_t kMinTokenLength = 16;

// Whether the line is "AUTH" 0x01 token; compared in time that does not depend on where the
// texts differ.
[[nodiscard]] bool IsAuthLine(std::string_view line, std::string_view token);

// Index = character code; 0 = no replacement.
struct CharTables {
  std::array<std::uint8_t, 256> outgoing{};
  std::array<std::uint8_t, 256> incoming{};
};
// Reads CharSet lines into the tables: per line not empty and not starting with "|", the
// first character, one skipped, then the trimmed decimal code. Raises base::ConvertError at
// the first code that is no number or lies outside 0..255; the lines before it stay read.
void ReadCharSet(const vcl::TStrings& lines, CharTables& tables);
std::string MapText(const std::array<std::uint8_t, 256>& table, std::string text);

// A decimal number with an optional minus that fits 32 bits, and nothing else.
[[nodiscard]] std::optional<std::int32_t> ParseWireNumber(std::string_view text);

enum class EventKind { Skip, SetFocus, Ignored, Caret, DoubleClick, Scroll, Key, Value };

struct EventLine {
  EventKind kind = EventKind::Skip;
  std::string name;                 // the control named (SetFocus, DoubleClick, Scroll, Value)
  std::string value;                // Value: the new value, as it came
  std::optional<std::int32_t> caret;  // SetFocus
  std::int32_t x = 0, y = 0;        // Caret, DoubleClick
  bool horizontal = false;          // Scroll
  // Scroll, in the fixed order of the words; scBottom stands for BOTTOM on either bar.
  std::vector<vcl::TScrollCode> scrolls;
  std::uint16_t key = 0;            // Key: the virtual-key code (10 and 17 already mapped)
  bool shifted = false;             // Key: the modifier was "Shift"
};

[[nodiscard]] EventLine ParseEventLine(std::string_view line);

}  // namespace kv::thinclient
