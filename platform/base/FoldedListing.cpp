#include "base/FoldedListing.h"

#include "base/AnsiCase.h"
#include "base/Cp1252.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <unordered_map>

namespace base {
namespace {

// A listing is trusted only when it was read this long after the directory's last change:
// a change within the same tick of the file system's clock leaves the time as it was.
constexpr long kSettledSeconds = 2;
constexpr std::size_t kMaxDirectories = 64;

struct DirStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  timespec ctime{};
  bool operator==(const DirStamp& o) const {
    return dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

struct Listing {
  DirStamp stamp;
  std::unordered_map<std::string, std::string> byFolded;  // folded Windows-1252 -> name on disk
};

std::string Folded(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& c : out) c = AnsiLowerChar(c);
  return out;
}

bool StampOf(const std::string& dir, DirStamp& stamp) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
  return true;
}

bool ReadListing(const std::string& dir, Listing& listing) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  std::string asCp1252;
  while (const dirent* e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    // A zero byte cannot occur in a name on disk, so it marks a character outside the code page.
    if (!TryUtf8ToCp1252(name, asCp1252, '\0') || asCp1252.find('\0') != std::string::npos) continue;
    auto [it, added] = listing.byFolded.try_emplace(Folded(asCp1252), name);
    if (!added && name < it->second) it->second = name;
  }
  closedir(d);
  return true;
}

bool Settled(const DirStamp& stamp) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const auto latest = std::max(stamp.mtime.tv_sec, stamp.ctime.tv_sec);
  return now.tv_sec - latest >= kSettledSeconds;
}

std::mutex& ListingMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::string, Listing>& Listings() {
  static std::unordered_map<std::string, Listing> listings;
  return listings;
}

}  // namespace

std::optional<std::string> FindNameIgnoringCase(const std::string& dir, std::string_view part) {
  const std::string key = Folded(part);
  DirStamp stamp;
  if (!StampOf(dir, stamp)) return std::nullopt;
  {
    std::lock_guard lock(ListingMutex());
    auto it = Listings().find(dir);
    if (it != Listings().end() && it->second.stamp == stamp) {
      auto found = it->second.byFolded.find(key);
      if (found == it->second.byFolded.end()) return std::nullopt;
      return found->second;
    }
  }
  Listing listing;
  listing.stamp = stamp;
  if (!ReadListing(dir, listing)) return std::nullopt;
  std::optional<std::string> result;
  if (auto found = listing.byFolded.find(key); found != listing.byFolded.end()) result = found->second;
  // Read again when the directory changed while it was read or may still change unseen.
  DirStamp after;
  if (StampOf(dir, after) && after == stamp && Settled(stamp)) {
    std::lock_guard lock(ListingMutex());
    if (Listings().size() >= kMaxDirectories) Listings().clear();
    Listings()[dir] = std::move(listing);
  }
  return result;
}

}  // namespace base
