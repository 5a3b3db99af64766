// The background window behind a card: it follows the card's window state when the card's
// size changes, as every program card does it (the main menu keeps a rule of its own).
#pragma once

namespace kvmod {
class Form;
}

namespace kvlib {

// Nothing for the installation's default user of a start without a chain, with the background
// switched off (v_hintergrund) or while the card is hidden. Otherwise "wsNormal" shows
// gl_hintergrund and "wsMinimiert" hides it, and either makes the card (formName) the active
// form again; another window state changes nothing.
void BackgroundFollowsCard(const kvmod::Form& card, const char* formName);

}  // namespace kvlib
