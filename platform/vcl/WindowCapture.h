// A picture of what a control's window shows: the control and its visible child controls
// painted into a new bitmap (qt/QtWindowCapture.cpp).
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Picture.h"

namespace vcl {

// A bitmap of the rectangle's size (in the control's client coordinates) with the control's
// window painted into it; a hidden control paints nothing and leaves the bitmap black, as
// a new screen bitmap is. An empty or inverted rectangle gives an empty bitmap.
std::unique_ptr<TBitmap> CaptureWindowBitmap(TControl& control, const TRect& rect);

}  // namespace vcl
