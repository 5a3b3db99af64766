// The option flags of a settings row: a string of "J"/"N" letters at fixed positions from 1,
// edited on a settings form with one check box per position ("PROTABWahl" + position). The
// order settings, the quotation and purchase-order settings and the system settings share it.
//
//   const std::vector<bool> boxes = kvmod::document::CheckedFlagBoxes("FA_Tabelle___PROTABWahl", 69);
//   flags = kvmod::document::FlagsWithChoices(flags, boxes);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvmod::document {

// An empty field counts as this many "N".
inline constexpr std::size_t kFlagFieldLength = 150;

// Position p (from 1) is on when it holds "J"; any other letter, or none, is off.
bool FlagOn(std::string_view flags, std::size_t p);

// The stored flags with positions 1 to choices.size() set from the choices ("J" or "N"); an
// empty field becomes kFlagFieldLength "N" first, a shorter one is filled up to the last
// choice; the positions after the choices stay as they are.
std::string FlagsWithChoices(std::string_view stored, const std::vector<bool>& choices);

// The check boxes prefix + 1 .. prefix + count of a loaded form, found by name: each checked
// exactly when its position of flags is on. A box the form lacks is passed over.
void ShowFlagBoxes(const std::string& prefix, int count, std::string_view flags);
// Which of those boxes are checked (a missing box counts as not checked).
std::vector<bool> CheckedFlagBoxes(const std::string& prefix, int count);

}  // namespace kvmod::document
