// The bytes of our DDE stand-in: the messages a client conversation and a server exchange
// over a local socket, and the paste-link data a server puts on the clipboard. Both
// readers distrust every length. The sockets themselves are qt/QtDde.cpp.
//
// A message:
//   off 0  4  length of what follows (type and fields), at most kDdeMaxMessage
//   off 4  1  type (DdeMessageType)
//   off 5     fields, each a 4-byte length and that many bytes (Windows-1252 text)
// Fields by type: Initiate service, topic; Request, Advise, Unadvise item; Data item, text;
// Poke item, text; Execute macro; Ack, Nack, Terminate none.
//
// Paste link (clipboard format kDdeLinkFormat): service, topic and item, each ended by a
// zero byte, nothing after the third; each text at most kDdeMaxName bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vcl {

inline constexpr std::size_t kDdeMaxMessage = 1 << 20;
inline constexpr std::size_t kDdeMaxName = 255;
inline constexpr const char* kDdeLinkFormat = "application/x-kv4-dde-link";

enum class DdeMessageType : std::uint8_t {
  Initiate = 1, Request, Advise, Unadvise, Data, Poke, Execute, Ack, Nack, Terminate,
};

struct DdeMessage {
  DdeMessageType type = DdeMessageType::Ack;
  std::vector<std::string> fields;
  friend bool operator==(const DdeMessage&, const DdeMessage&) = default;
};

// How many fields each type carries.
std::size_t DdeFieldCount(DdeMessageType type);

// Throws base::FormatError for fields that do not fit the type or a message too large.
std::vector<std::uint8_t> EncodeDdeMessage(const DdeMessage& message);

// The first message of bytes, with consumed set to its size; none while it is not complete.
// Throws base::FormatError ("DDE-Nachricht: ...") for a bad type, a field count or length
// that does not fit, or a message above the limit: the connection is then dropped.
std::optional<DdeMessage> DecodeDdeMessage(std::span<const std::uint8_t> bytes, std::size_t& consumed);

struct DdeLink {
  std::string service, topic, item;
  friend bool operator==(const DdeLink&, const DdeLink&) = default;
};
std::vector<std::uint8_t> EncodeDdeLink(const DdeLink& link);
// None for data of another shape (missing zeros, trailing bytes, a text too long).
std::optional<DdeLink> DecodeDdeLink(std::span<const std::uint8_t> bytes);

}  // namespace vcl
