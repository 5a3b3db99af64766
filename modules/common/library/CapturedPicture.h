// The hand-off of the outside picture-capture program, as the customer and article cards take
// it: in the hand-off directory it writes <name>.BMP (the picture), <name>.SIZ (width and
// height in pixels, one line each) and last <name>.RDY (the ready marker).
//
//   const std::string base = kvlib::TextOf(v_bitmappfad.Get()) + name;
//   if (kvlib::CaptureReady(base)) { const kvlib::CapturedSize size = kvlib::TakeCapture(grafik, base); … }
#pragma once

#include <string>

#include "sdk/Handles.h"

namespace kvlib {

struct CapturedSize {
  int width = 0;
  int height = 0;
};

// The ready marker base + ".RDY" is there.
bool CaptureReady(const std::string& base);

// The picture loaded into the control, the size file read, then the three files deleted, as
// the capture program expects them gone before the next capture. A size line that is no whole
// number raises the run-time's message (after the files are gone, so it comes once).
CapturedSize TakeCapture(const kvmod::Control& picture, const std::string& base);

}  // namespace kvlib
