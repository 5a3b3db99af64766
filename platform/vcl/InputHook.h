// The application-wide message hook: every key and left click the application takes from
// its queue passes the hook before any control sees it; handled keeps it from the control.
// A key comes as a key down (with Alt or F10 as a system key down) and, when it types a
// character and was not handled, as that character. One hook at a time: whoever installs one
// keeps the one it replaced, calls it for what it does not handle and puts it back.
// The widget side is qt/QtInputHook.cpp.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/Controls.h"

namespace vcl {

enum class HookMessageKind { KeyDown, SysKeyDown, Char, LeftButtonDown, LeftButtonDblClick };

struct HookMessage {
  HookMessageKind kind = HookMessageKind::KeyDown;
  TControl* target = nullptr;  // the control whose widget gets it; null: none
  std::uint16_t key = 0;       // keys: the virtual key; Char: the character's code
  // Keys: the key data (the repeat count); clicks: y << 16 | x of the point.
  std::uint32_t keyData = 0;
  int x = 0, y = 0;  // clicks: the point in the target's client area
  TShiftState shift;
};

using TMessageHook = std::function<void(HookMessage& message, bool& handled)>;

// Installs the hook (empty: none) and returns the one it replaces.
TMessageHook SetApplicationMessageHook(TMessageHook hook);
bool HasApplicationMessageHook();

}  // namespace vcl
