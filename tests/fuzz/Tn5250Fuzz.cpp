// Host bytes of a 5250 telnet session: through the telnet receiver (in chunks the first
// byte decides), every record through the headless screen's interpreter, with keys in
// between. The screen's cursor and fields must stay on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/tn5250/Screen.h"
#include "host/tn5250/Telnet.h"

namespace {

void Check(const kv::tn5250::Screen& s) {
  const auto size = static_cast<std::size_t>(s.ScreenSize());
  if (s.ScreenChars.size() != size || s.ScreenAttrs.size() != size) std::abort();
  if (s.CurCol < 0 || s.CurCol >= s.Cols() || s.CurRow < 0 || s.CurRow >= s.Rows()) std::abort();
  for (const auto& f : s.FieldList)
    if (f->StartOffset < 0 || f->EndOffset > s.ScreenSize() || f->Len > f->EndOffset - f->StartOffset) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 251;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  kv::tn5250::Screen screen;
  std::size_t replies = 0;
  screen.OnPutGet = [&] { replies += screen.InboundData.size(); };
  kv::tn5250::TelnetReceiver receiver;
  receiver.SetDeviceName("FUZZ01");
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    std::string reply;
    const std::string error = receiver.Feed(bytes.substr(at, chunk), reply, [&](std::string record) {
      if (record.size() < kv::tn5250::kRecordHeader) return;
      screen.RecordFlags = static_cast<std::uint16_t>(static_cast<unsigned char>(record[7]) |
                                                      static_cast<unsigned char>(record[8]) << 8);
      screen.ProcessOpcode(static_cast<std::uint8_t>(record[9]));
      screen.ProcessDataStream(std::string_view(record).substr(kv::tn5250::kRecordHeader));
      (void)screen.TakeErrors();
      Check(screen);
      // A user at the keyboard between records.
      screen.TypeChar('a');
      screen.PressKey(kv::tn5250::kVkReturn, false);
      screen.PressKey(kv::tn5250::kVkEscape, false);
      Check(screen);
    });
    if (reply.size() > 8 * chunk + 4096) std::abort();
    if (!error.empty()) break;
  }
  return 0;
}
