// The keyboard input loop of the modules (KVInput) and the input key handling it attaches to
// each dialog field in turn: Enter stores the text and moves on, up and down (and Tab) move
// between the fields, Escape or Pause sets EingabeEnde and ends the loop, Ctrl+Break sets
// the stop mark. The line-code input statement runs the same loop.
#pragma once

#include "vcl/Controls.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kv {

// What a dialog field does with its bound data field is UpperLayers::StoreFieldText and
// RestoreFieldText (the data-bound dialog controls).

// How the key handling ended a field.
enum class InputEnd { None, Enter, Up, Down, Escape };

// The key handling of one field while it is in input: returns how the key ended the field
// (None: the field stays in input). The key is cleared where it is swallowed.
InputEnd HandleInputKey(vcl::TWinControl& field, std::uint16_t& key, vcl::TShiftState shift);

// Edits the listed fields ("form___field" or a bare name, separated by commas) one after the
// other until EingabeEnde becomes true or the stop mark is set. A name that finds nothing
// raises "Dialogfeld <NAME> nicht gefunden". enterOnLastLeaves: Enter on the last field ends
// the loop (the line-code input statement) instead of going round to the first.
void KVInput(std::string_view fieldList, bool enterOnLastLeaves = false);

// True while an input loop runs.
bool InputModeActive();

// Plugs KVInput into ServiceBodies().
void PlugInputService();

}  // namespace kv
