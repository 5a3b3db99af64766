// The thin-client server's readers of a client's bytes: the line reader in chunks the input's
// first byte decides, the AUTH step on the first line, and the event lines of receivemodel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Socket.h"
#include "host/thinclient/ThinClientRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 97;
  std::size_t at = 1;
  const auto receive = [&](char* into, int room) {
    const std::size_t n = std::min({chunk, size - at, static_cast<std::size_t>(room)});
    std::memcpy(into, data + at, n);
    at += n;
    return static_cast<int>(n);
  };
  kv::LineBuffer state;
  const std::size_t limit = 4096;
  std::string line;
  bool first = true;
  for (int guard = 0; guard < 100000; ++guard) {
    const int n = kv::TakeLine(state, line, limit, receive);
    if (n < 0) {
      if (at >= size) break;
      continue;
    }
    if (static_cast<std::size_t>(n) != line.size()) std::abort();
    if (line.size() > limit + kv::kLineBufferSize) std::abort();
    if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();
    if (first) {
      (void)kv::thinclient::IsAuthLine(line, "0123456789abcdef");
      first = false;
      continue;
    }
    const kv::thinclient::EventLine e = kv::thinclient::ParseEventLine(line);
    if (e.kind == kv::thinclient::EventKind::Key && e.key == 10) std::abort();  // 10 is taken as Enter
    if (e.kind != kv::thinclient::EventKind::Skip && e.kind != kv::thinclient::EventKind::Ignored &&
        e.kind != kv::thinclient::EventKind::Caret && e.kind != kv::thinclient::EventKind::Key && e.name.empty())
      std::abort();
  }
  return 0;
}
