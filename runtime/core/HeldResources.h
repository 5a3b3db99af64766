// What a module lets go of and takes up again with its very next call is held instead: cards
// switch their tables off and on again to read them afresh, and a table kept open is read
// afresh without being opened anew. Anything held is let go of before any other service runs
// and, at the latest, when the message loop runs again.
#pragma once

namespace kv {

using ReleaseHeldFn = void (*)(void* owner);

// Whether the service running now may hold what it lets go of.
bool HoldingAllowed();

// Holds the owner's resource until release(owner) lets it go; false (nothing held) without a
// message loop to let it go at the latest.
bool Hold(void* owner, ReleaseHeldFn release);

// The owner took its resource up again or let it go itself.
void Unhold(void* owner);

// Lets go of everything held.
void ReleaseHeld();

namespace detail {
// Whether the list of held resources is not empty: every service entry asks it, so it is a
// plain flag beside the list, read without a call or a guard of first use.
extern bool g_anythingHeld;
}  // namespace detail
inline bool AnythingHeld() { return detail::g_anythingHeld; }

// While alive, the service running may hold what it lets go of.
class HoldingScope {
public:
  HoldingScope();
  ~HoldingScope();
  HoldingScope(const HoldingScope&) = delete;
  HoldingScope& operator=(const HoldingScope&) = delete;

private:
  bool m_before;
};

}  // namespace kv
