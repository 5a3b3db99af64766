// The resource record that frames a component stream in project and program files:
//   u8 0xFF, u16 type 10, name (upper case) and 0x00, u16 flags 0x1030, u32 size, stream.
// The name serves no purpose for the reader; it is read and handed back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent;
struct ReadOptions;

struct ResourceRecord {
  std::string name;
  std::span<const std::uint8_t> data;  // the component stream, inside the bytes given
  std::size_t size = 0;                // bytes of the whole record
};

// Raises EReadError ("Ressourcenkopf", offset) for a damaged header or a size beyond the end.
ResourceRecord ReadResourceRecord(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> MakeResourceRecord(std::string_view name, std::span<const std::uint8_t> stream);

// A component as a record named after it in upper case, and back.
std::vector<std::uint8_t> WriteComponentResource(TComponent& root);
TComponent* ReadComponentResource(std::span<const std::uint8_t> bytes, TComponent* root, const ReadOptions& options);

}  // namespace vcl
