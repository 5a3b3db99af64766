// The resources held between two service calls (HeldResources.h).
#include "core/HeldResources.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/LaterCalls.h"

namespace kv {
namespace {

struct Held {
  void* owner;
  ReleaseHeldFn release;
};

std::vector<Held>& HeldNow() {
  static std::vector<Held> held;
  return held;
}

bool& Allowed() {
  static bool allowed = false;
  return allowed;
}

bool& LetGoPosted() {
  static bool posted = false;
  return posted;
}

// The flag follows the list after each change of it.
void NoteHeld() { detail::g_anythingHeld = !HeldNow().empty(); }

}  // namespace

namespace detail {
bool g_anythingHeld = false;
}  // namespace detail

bool HoldingAllowed() { return Allowed(); }

bool Hold(void* owner, ReleaseHeldFn release) {
  if (!LetGoPosted()) {
    if (!vcl::CallLater([] {
          LetGoPosted() = false;
          ReleaseHeld();
        }))
      return false;
    LetGoPosted() = true;
  }
  Unhold(owner);
  HeldNow().push_back({owner, release});
  NoteHeld();
  return true;
}

void Unhold(void* owner) {
  std::vector<Held>& held = HeldNow();
  held.erase(std::remove_if(held.begin(), held.end(), [owner](const Held& h) { return h.owner == owner; }), held.end());
  NoteHeld();
}

void ReleaseHeld() {
  // A release may end in code that holds again: each round takes what is there.
  while (!HeldNow().empty()) {
    const std::vector<Held> now = std::exchange(HeldNow(), {});
    NoteHeld();
    for (const Held& h : now) h.release(h.owner);
  }
}

HoldingScope::HoldingScope() : m_before(std::exchange(Allowed(), true)) {}
HoldingScope::~HoldingScope() { Allowed() = m_before; }

}  // namespace kv
