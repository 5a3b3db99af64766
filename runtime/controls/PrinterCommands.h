// The printer component's drawing commands: the command file (records of a 32-bit
// little-endian count and that many bytes of text, no header, no terminator) and the replay
// of its commands onto recorded pages. Counts come from outside bytes (a loaded file), so
// the reader checks each against what is left; a command of any length acts whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/PrintPages.h"

namespace kv {

// One record as the file holds it.
std::string CommandRecord(std::string_view command);
// Every command of the file's bytes; raises "Stream-Lesefehler" when a count runs past the end.
std::vector<std::string> ReadCommandRecords(std::string_view bytes);

// What the replay reads from the component (its values when the replay runs) and writes
// back (the alignment of the last alignment command).
struct ReplaySettings {
  double scaleX = 1.0, scaleY = 1.0;
  double marginLeft = 0, marginTop = 0;
  std::string fontAlign;
  // The image file bytes of the image component of that name; empty when there is none.
  std::function<std::vector<std::uint8_t>(const std::string& name)> imageBytes;
};

// Replays the commands onto the recorder. A malformed number raises the class library's
// conversion error (a line command drops only itself); a scale of 0 raises a division by zero.
void ReplayCommands(const std::vector<std::string>& commands, print::PageRecorder& recorder, ReplaySettings& settings);

}  // namespace kv
