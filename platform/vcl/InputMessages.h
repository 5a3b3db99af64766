// Input made by the program rather than by a person, delivered through the controls' widgets
// as the platform's window messages would be: a key pressed on a control, the left button
// pressed, released or double-clicked at a point, a scroll bar moved by a scroll code, the
// focus taken from every window. Posted input waits
// for the message loop; sent input is handled before the call returns. A control without a
// widget gets nothing. The widgets are qt/QtInputMessages.cpp.
#pragma once

#include <cstdint>
#include <optional>

#include "vcl/Controls.h"

namespace vcl {

// The scroll codes of the platform's scroll messages.
enum TScrollCode { scLineUp = 0, scLineDown = 1, scPageUp = 2, scPageDown = 3, scTop = 6, scBottom = 7 };

// A key down with its Windows virtual-key code; repeat is the message's key data (its repeat
// count, at least 1).
void PostKeyDown(TWinControl& target, std::uint16_t virtualKey, int repeat);
// The left button pressed at a point of the control's client area (posted or sent), released,
// and a double click (the press before it is the caller's).
void PostLeftButtonDown(TWinControl& target, int x, int y);
void SendLeftButtonDown(TControl& target, int x, int y);
void SendLeftButtonUp(TControl& target, int x, int y);
void SendLeftButtonDoubleClick(TControl& target, int x, int y);
// One scroll message on the control's horizontal or vertical bar; false when it has none.
bool SendScroll(TControl& target, bool horizontal, TScrollCode code);
struct TScrollRange {
  int min = 0, max = 0, position = 0;
};
// The range of the control's bar; none when it has no such bar.
std::optional<TScrollRange> ScrollRangeOf(const TControl& control, bool horizontal);
// No window keeps the input focus.
void ClearInputFocus();

}  // namespace vcl
