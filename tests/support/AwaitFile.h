// Waits for what another process (a detached child, say) leaves in a folder: the folder is
// watched with inotify before it is looked at, so no change can be missed and nothing
// polls; a file going counts as a change too. The limit only keeps a broken child from
// holding the test run.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvtest {

// True once done() holds; done() is asked again after each change in folder, and false is the
// answer when the limit passed first.
template <class Done>
bool AwaitInFolder(const std::string& folder, Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return done();
  inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM);
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  bool found = done();
  while (!found) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
      alignas(inotify_event) char events[4096];
      while (read(fd, events, sizeof events) > 0) {
      }
    }
    found = done();
  }
  close(fd);
  return found;
}

// True once path exists; false when the limit passed first.
inline bool AwaitFile(const std::filesystem::path& path, std::chrono::seconds limit = std::chrono::seconds(60)) {
  return AwaitInFolder(path.parent_path().string(), [&] { return std::filesystem::exists(path); }, limit);
}

// The finished lines of a log that other processes append to, sorted; a line still being
// written (no line end yet) is not there.
inline std::vector<std::string> FinishedLogLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line) && !in.eof();) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The log's finished lines once count of them stand there (fewer when the limit passed).
inline std::vector<std::string> AwaitLogLines(const std::string& path, std::size_t count) {
  std::vector<std::string> lines;
  AwaitInFolder(std::filesystem::path(path).parent_path().string(), [&] {
    lines = FinishedLogLines(path);
    return lines.size() >= count;
  });
  return lines;
}

}  // namespace kvtest
