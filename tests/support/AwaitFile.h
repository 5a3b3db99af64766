// Waits for a file that another process (a detached child, say) creates: the folder is
// watched with inotify before the file is looked for, so its creation cannot be missed and
// nothing polls. The limit only keeps a broken child from holding the test run.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace kvtest {

// True once path exists; false when the limit passed first.
inline bool AwaitFile(const std::filesystem::path& path, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return std::filesystem::exists(path);
  const std::string folder = path.parent_path().string();
  inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  bool found = std::filesystem::exists(path);
  while (!found) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
      alignas(inotify_event) char events[4096];
      while (read(fd, events, sizeof events) > 0) {
      }
    }
    found = std::filesystem::exists(path);
  }
  close(fd);
  return found;
}

}  // namespace kvtest
