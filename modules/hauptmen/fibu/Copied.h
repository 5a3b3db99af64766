// The three interfaces that save their file in the shared data directory and copy it to a
// drive or directory (DATEV from version 3.0, Addison, Lexware): their row read field by field
// with its defaults, the transfer around their line builder, the copy and the row stored.
#pragma once

#include <string>
#include <vector>

#include "Frame.h"
#include "Lines.h"
#include "sdk/Handles.h"

namespace hauptmen::fibu {

struct CopiedProfile {
  int row;
  const char* file;               // "DATEV3.ASC"
  const char* disketteMessage;
  const char* doneMessageStart;   // the message is this + target + file + doneMessageEnd
  const char* doneMessageEnd;
  std::vector<std::string> texts;    // row fields read and stored, in their order
  std::vector<std::string> numbers;
  std::vector<std::string> stored;   // the fields stored, in their order
  const kvmod::Control* list;        // the output list
  const kvmod::Control* combo;       // the code page's combo box
  const kvmod::Control* button;      // the transfer button
};

// The lines of one posting for the interface.
using LineBuilder = void (*)(const Posting& p, std::vector<std::string>& lines);

// The line of a slot of DATEV from version 3.0 and Lexware, the date as the interface writes it;
// a slot is booked when its amount is not 0 and its kind one of the three.
DelimitedFields DelimitedSlot(const Posting& p, const Slot& slot, std::string date);
bool Booked(const Posting& p, const Slot& slot);

// Form start after the hint: the row's fields, the defaults of empty ones, the code page in
// its combo box, the running number raised and the year of the working date.
void ReadCopiedRow(const CopiedProfile& profile, const std::vector<std::pair<std::string, std::string>>& defaults);
// The transfer after the interface's own checks.
void CopiedTransfer(const CopiedProfile& profile, LineBuilder build, bool disableButton);
// The copy to the target and its message (also the repeat button).
void CopyToTarget(const CopiedProfile& profile);

}  // namespace hauptmen::fibu
