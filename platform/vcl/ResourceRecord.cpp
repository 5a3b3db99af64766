// Resource records around component streams.
#include "vcl/ResourceRecord.h"

#include <cstring>

#include "vcl/Filer.h"
#include "vcl/StreamFormat.h"

namespace vcl {

namespace {
constexpr std::uint16_t kRcData = 10;
constexpr std::uint16_t kFlags = 0x1030;
}  // namespace

ResourceRecord ReadResourceRecord(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  if (in.U8("Ressourcenkopf") != 0xFF) throw StreamError("Ressourcenkopf", 0);
  if (in.Fixed<std::uint16_t>("Ressourcentyp") != kRcData) throw StreamError("Ressourcentyp", 1);
  ResourceRecord r;
  for (;;) {
    char c = static_cast<char>(in.U8("Ressourcenname"));
    if (c == '\0') break;
    r.name += c;
  }
  in.Fixed<std::uint16_t>("Ressourcenflags");
  auto size = in.Fixed<std::uint32_t>("Ressourcengröße");
  r.data = in.Bytes(size, "Ressourcendaten");
  r.size = in.Offset();
  return r;
}

std::vector<std::uint8_t> MakeResourceRecord(std::string_view name, std::span<const std::uint8_t> stream) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  out.push_back(0xFF);
  put16(kRcData);
  for (char c : name) out.push_back(static_cast<std::uint8_t>((c >= 'a' && c <= 'z') ? c - 32 : c));
  out.push_back(0);
  put16(kFlags);
  auto size = static_cast<std::uint32_t>(stream.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

std::vector<std::uint8_t> WriteComponentResource(TComponent& root) {
  return MakeResourceRecord(root.Name(), WriteComponentStream(root));
}

TComponent* ReadComponentResource(std::span<const std::uint8_t> bytes, TComponent* root, const ReadOptions& options) {
  ResourceRecord r = ReadResourceRecord(bytes);
  return ReadComponentStream(r.data, root, options);
}

}  // namespace vcl
