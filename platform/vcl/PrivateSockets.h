// The user's private directories of local sockets, shared by the DDE stand-in and the job
// server's wake socket: each is made mode 0700 and refused when it is not ours alone, and
// either end drops a peer that runs as another user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// $XDG_RUNTIME_DIR/kv4-<purpose>, else /tmp/kv4-<purpose>-<uid>; created when missing. Null
// when it exists but is not ours alone (another owner, a link, a mode that lets others in).
std::optional<std::string> PrivateSocketDirectory(std::string_view purpose);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(long long descriptor);

}  // namespace vcl
