// The dialogs of the standard property editors: the colour and the font dialog (toolkit
// windows under qt/QtDesignDialogs.cpp) and the string-list editor (a form of our own).
// Each can be answered by a hook instead (tests, the scripted driver).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"

namespace vcl {

// The chosen colour, or nothing when the user cancelled.
std::optional<TColor> RunColorDialog(TColor current);
void SetColorDialogHook(std::function<std::optional<TColor>(TColor current)> hook);

// Changes font to the user's choice; false when the user cancelled (font unchanged).
bool RunFontDialog(TFont& font);
void SetFontDialogHook(std::function<bool(TFont& font)> hook);

// The font families the screen offers, sorted.
std::vector<std::string> ScreenFontNames();

// "Stringlisten-Editor": the lines in a memo with "OK" and "Abbrechen". OK copies the
// memo's lines into lines; false (and lines unchanged) when cancelled.
bool RunStringListDialog(TStrings& lines, const std::string& title);
void SetStringListDialogHook(std::function<bool(TStrings& lines)> hook);

// The string-list editor form while it is shown modally (for tests), else null.
TCustomForm* ShownStringListDialog();

// Implemented under qt/.
std::optional<TColor> ShowColorDialog(TColor current);
bool ShowFontDialog(TFont& font);
// Accepts or cancels the toolkit dialog now shown modally; false when none is shown.
bool AnswerToolkitDialog(bool accept);

}  // namespace vcl
