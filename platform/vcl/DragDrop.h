// The drag in progress: one at a time, as the mouse has one. The widgets report the mouse
// (qt/QtDragDrop.cpp); tests and the test driver may run a drag through the same calls.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

// The control the drag started from; null when none is running or pending.
TControl* DragSource();
// Whether the drag has begun (a pending one waits for the mouse to pass the threshold).
bool DragActive();
// A pending drag begins (the mouse passed the threshold).
void DragThresholdPassed();
// The mouse is over target (null: over no control) at x, y in its coordinates: the target
// is asked whether it takes the source; a new target first hears the old one leave.
// Returns the answer.
bool DragMoveTo(TControl* target, int x, int y);
// The button was released there: a target that takes the source gets the drop; the source
// hears the end (with a null target when nothing took it). The drag is over.
void DragDropAt(TControl* target, int x, int y);
// Escape, or the source going away: the source hears the end with no target.
void CancelDrag();

// TControl's side: BeginDrag starts one; a control going away leaves it.
void StartDragFrom(TControl& source, bool immediate);
void ForgetDragControl(TControl& control);
// Lets the widgets report the mouse to drags from now on (qt/QtDragDrop.cpp).
void WatchMouseForDrags();

// How far the mouse moves with the button held before a drag begins, in pixels.
constexpr int kDragThreshold = 5;

}  // namespace vcl
