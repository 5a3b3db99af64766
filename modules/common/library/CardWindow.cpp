// The background window behind a card (CardWindow.h).
#include "library/CardWindow.h"

#include "library/LibraryHandles.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib {

namespace {

// The default user is known by its number (the login settings name it): the name that the
// start gives such a run is that user's, and a table read on every resize would move PROTAB.
bool DefaultUser() {
  const int user = GetIntProperty("defaultuser", kvsystem);
  return user > 0 && GetIntField("v_usernummer") == user;
}

}  // namespace

void BackgroundFollowsCard(const Form& card, const char* formName) {
  if (DefaultUser() || GetBoolField("v_hintergrund") != 1 || !card.Visible()) return;
  const Str state(card.Property("windowstate"));
  // The property service gives a state in its German word, and wsNormal has none: the empty
  // text is the normal window.
  const bool normal = SameText(state, "") || SameText(state, "wsNormal");
  if (!normal && !SameText(state, "wsMinimiert") && !SameText(state, "wsMinimized")) return;
  if (kv4::Component* background = GetCompPointer("GL_Hintergrund"))
    SetBoolProperty("visible", background, normal ? 1 : 0);
  SetProperty("activeform", kvsystem, formName);
}

}  // namespace kvlib
