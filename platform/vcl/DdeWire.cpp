// Encoding and checked decoding of DDE messages and paste-link data.
#include "vcl/DdeWire.h"

#include "base/ByteReader.h"
#include "base/Errors.h"

namespace vcl {

namespace {

// The offset counts from the first byte of the message, length prefix included, so the decoder
// adds 4 to its positions in the body.
[[noreturn]] void DdeWireError(const std::string& what, std::size_t offset) {
  throw base::FormatError("DDE-Nachricht: " + what + " bei Byte " + std::to_string(offset));
}

// Shifts out the low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

// Encoder and decoder both take the field count from here, so a new message type needs its case or
// it counts as having no fields.
std::size_t DdeFieldCount(DdeMessageType type) {
  switch (type) {
    case DdeMessageType::Initiate:
    case DdeMessageType::Data:
    case DdeMessageType::Poke: return 2;
    case DdeMessageType::Request:
    case DdeMessageType::Advise:
    case DdeMessageType::Unadvise:
    case DdeMessageType::Execute: return 1;
    case DdeMessageType::Ack:
    case DdeMessageType::Nack:
    case DdeMessageType::Terminate: return 0;
  }
  return 0;
}

std::vector<std::uint8_t> EncodeDdeMessage(const DdeMessage& message) {
  if (message.fields.size() != DdeFieldCount(message.type)) DdeWireError("falsche Feldzahl", 0);
  // Counts the type byte and, for each field, its 4-byte length and text, but not the prefix
  // itself. A Request for "A1" gives 1 + 4 + 2 = 7, and 11 bytes in all.
  std::size_t size = 1;
  for (const std::string& f : message.fields) size += 4 + f.size();
  if (size > kDdeMaxMessage) DdeWireError("zu groß", 0);
  std::vector<std::uint8_t> out;
  out.reserve(4 + size);
  PutLe32(out, static_cast<std::uint32_t>(size));
  out.push_back(static_cast<std::uint8_t>(message.type));
  for (const std::string& f : message.fields) {
    PutLe32(out, static_cast<std::uint32_t>(f.size()));
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

std::optional<DdeMessage> DecodeDdeMessage(std::span<const std::uint8_t> bytes, std::size_t& consumed) {
  consumed = 0;
  if (bytes.size() < 4) return std::nullopt;
  const std::uint32_t length = base::ReadLe32(bytes.data());
  // Checked before waiting for the rest, so an oversized length fails at once instead of asking
  // for more data. At least 1 also guarantees that body[0] exists.
  if (length < 1 || length > kDdeMaxMessage) DdeWireError("ungültige Länge", 0);
  if (bytes.size() - 4 < length) return std::nullopt;
  const std::span<const std::uint8_t> body = bytes.subspan(4, length);
  const std::uint8_t type = body[0];
  // Relies on the enum values running without gaps from Initiate to Terminate.
  if (type < static_cast<std::uint8_t>(DdeMessageType::Initiate) || type > static_cast<std::uint8_t>(DdeMessageType::Terminate))
    DdeWireError("unbekannter Typ", 4);
  DdeMessage message;
  message.type = static_cast<DdeMessageType>(type);
  std::size_t at = 1;
  for (std::size_t i = 0; i < DdeFieldCount(message.type); ++i) {
    // at never passes body.size(), so the subtraction cannot wrap; comparing at + size with the
    // end instead could overflow where size_t is 32 bits.
    if (body.size() - at < 4) DdeWireError("Feldlänge fehlt", 4 + at);
    const std::uint32_t size = base::ReadLe32(body.data() + at);
    at += 4;
    if (size > body.size() - at) DdeWireError("Feld zu lang", 4 + at);
    message.fields.emplace_back(reinterpret_cast<const char*>(body.data() + at), size);
    at += size;
  }
  if (at != body.size()) DdeWireError("überzählige Bytes", 4 + at);
  // Set only on success; an incomplete message leaves it 0.
  consumed = 4 + length;
  return message;
}

std::vector<std::uint8_t> EncodeDdeLink(const DdeLink& link) {
  std::vector<std::uint8_t> out;
  for (const std::string* text : {&link.service, &link.topic, &link.item}) {
    out.insert(out.end(), text->begin(), text->end());
    out.push_back(0);
  }
  return out;
}

std::optional<DdeLink> DecodeDdeLink(std::span<const std::uint8_t> bytes) {
  std::string texts[3];
  std::size_t at = 0;
  for (std::string& text : texts) {
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    // Reaching the end means the closing zero is absent, which also rejects empty input. An empty
    // text with its zero is accepted.
    if (end == bytes.size() || end - at > kDdeMaxName) return std::nullopt;
    text.assign(reinterpret_cast<const char*>(bytes.data() + at), end - at);
    at = end + 1;
  }
  if (at != bytes.size()) return std::nullopt;
  return DdeLink{texts[0], texts[1], texts[2]};
}

}  // namespace vcl
