// The active keyboard layout as a language id (0x407 German, 0x40D Hebrew). The toolkit here
// has no per-window layout switch, so the hook keeps the id and switches nothing.
#pragma once

#include <cstdint>

namespace vcl {

inline std::uint32_t& ActiveKeyboardLayoutSlot() {
  static std::uint32_t layout = 0x407;
  return layout;
}
inline std::uint32_t ActiveKeyboardLayout() { return ActiveKeyboardLayoutSlot(); }
inline void ActivateKeyboardLayout(std::uint32_t layout) { ActiveKeyboardLayoutSlot() = layout; }

}  // namespace vcl
