/*
 * Finds or makes a per-user directory for local sockets and tells whether a connected peer runs
 * under the same user id.
 */
#include "vcl/PrivateSockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

namespace vcl {

std::optional<std::string> PrivateSocketDirectory(std::string_view purpose) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string name = "kv4-" + std::string(purpose);
  const std::string dir = runtime != nullptr && *runtime != '\0' ? std::string(runtime) + "/" + name
                                                                 : "/tmp/" + name + "-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // The result of mkdir is ignored because the directory may already exist; this check decides.
  // lstat does not follow a link, and mode 0700 passes while 0750 is refused.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return std::nullopt;
  return dir;
}

bool PeerIsSameUser(long long descriptor) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
  return cred.uid == ::getuid();
}

}  // namespace vcl
