// Mapping of Windows paths to native ones: parse into a root and parts, fold "." and ".."
// lexically, then resolve each part against the directory listing without regard to case.
#include "base/WinPath.h"

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/Errors.h"
#include "base/FoldedListing.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace base {
namespace {

// Names compare as the Windows file system folds them, which is the code page's own
// case folding ("ß" has no partner).
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AnsiLowerChar(a[i]) != AnsiLowerChar(b[i])) return false;
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& nativePath) {
  struct stat st;
  return lstat(nativePath.c_str(), &st) == 0;
}

// The directory of the running executable: where an installation keeps its program files.
std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::mutex& WinPathMutex() {
  static std::mutex m;
  return m;
}

// Counts the settings set, so that what was mapped under one set is told from the next.
std::atomic<std::uint64_t>& SettingsGeneration() {
  static std::atomic<std::uint64_t> generation{0};
  return generation;
}

std::shared_ptr<const WinPathSettings>& WinPathSlot() {
  static std::shared_ptr<const WinPathSettings> slot = [] {
    WinPathSettings s;
    s.installRoot = ExecutableDirectory();
    return std::make_shared<const WinPathSettings>(std::move(s));
  }();
  return slot;
}

// A path taken apart: a native root (empty for a relative path) and Windows-1252 parts.
struct ParsedPath {
  std::string root;
  bool relative = false;
  char drive = 0;  // set for drive and rooted paths: the Windows directory lives on one
  std::vector<std::string> parts;
};

void SplitParts(std::string_view rest, bool relative, std::vector<std::string>& parts) {
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view part = rest.substr(pos, end - pos);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (relative) parts.emplace_back(part);
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    pos = end + 1;
  }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string DriveDirectory(char letter, const WinPathSettings& s) {
  const char lower = AnsiLowerChar(letter);
  for (const char key : {static_cast<char>(lower - 32), lower})
    if (const auto it = s.drives.find(key); it != s.drives.end()) return it->second;
  return s.installRoot;
}

std::string WindowsDirNative(const WinPathSettings& s) {
  return s.windowsDir.empty() ? s.installRoot + "/windows" : s.windowsDir;
}

// The part of a path that begins at pos, up to the next separator.
std::string_view NextPart(std::string_view path, std::size_t pos) {
  if (pos >= path.size()) return {};
  std::size_t end = pos;
  while (end < path.size() && !IsSeparator(path[end])) ++end;
  return path.substr(pos, end - pos);
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Takes the root off the path; false with a German error when it names nothing we know.
bool ParseRoot(std::string_view path, const WinPathSettings& s, ParsedPath& out, std::string_view& rest,
               std::string& error) {
  constexpr std::string_view kWindir = "%windir%";
  if (StartsWithNoCase(path, kWindir) && (path.size() == kWindir.size() || IsSeparator(path[kWindir.size()]))) {
    out.root = WindowsDirNative(s);
    rest = path.substr(kWindir.size());
    return true;
  }
  // "//server\share" names a share too, as the file list writes a network directory.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    const std::string_view server = NextPart(path, 2);
    const std::string_view share = NextPart(path, 3 + server.size());
    for (const WinShare& row : s.shares) {
      if (!share.empty() && SameNameIgnoringCase(row.server, server) && SameNameIgnoringCase(row.share, share)) {
        out.root = row.directory;
        rest = path.substr(std::min(path.size(), 3 + server.size() + share.size()));
        return true;
      }
    }
    error = "Der Netzwerkpfad \"\\\\" + std::string(server) + (share.empty() ? "" : "\\" + std::string(share)) +
            "\" wurde nicht gefunden.";
    return false;
  }
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
    out.drive = AnsiUpperChar(path[0]);
    out.root = DriveDirectory(out.drive, s);
    rest = path.substr(2);
    return true;
  }
  if (path[0] == '\\') {
    out.drive = s.defaultDrive;
    out.root = DriveDirectory(s.defaultDrive, s);
  } else if (path[0] == '/') {
    out.root = "/";
  } else {
    out.relative = true;
  }
  rest = path;
  return true;
}

// A drive path at or below the Windows directory's own name moves to the configured directory.
void RedirectWindowsDirectory(ParsedPath& p, const WinPathSettings& s) {
  if (p.drive == 0 || s.windowsDirName.size() < 2 || s.windowsDirName[1] != ':') return;
  if (AnsiUpperChar(s.windowsDirName[0]) != p.drive) return;
  std::vector<std::string> dirParts;
  SplitParts(std::string_view(s.windowsDirName).substr(2), false, dirParts);
  if (dirParts.empty() || dirParts.size() > p.parts.size()) return;
  for (std::size_t i = 0; i < dirParts.size(); ++i)
    if (!SameNameIgnoringCase(dirParts[i], p.parts[i])) return;
  p.root = WindowsDirNative(s);
  p.parts.erase(p.parts.begin(), p.parts.begin() + static_cast<std::ptrdiff_t>(dirParts.size()));
}

std::string JoinNative(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The name on disk for one part, or the part's own spelling when nothing matches.
std::string ResolvePart(const std::string& dir, const std::string& part, bool& missing) {
  const std::string spelt = Cp1252ToUtf8(part);
  if (missing || part == "..") return spelt;
  if (Exists(JoinNative(dir.empty() ? "." : dir, spelt))) return spelt;
  std::optional<std::string> found = FindNameIgnoringCase(dir.empty() ? "." : dir, part);
  if (!found) {
    missing = true;
    return spelt;
  }
  return std::move(*found);
}

}  // namespace

std::shared_ptr<const WinPathSettings> CurrentWinPathSettings() {
  std::lock_guard lock(WinPathMutex());
  return WinPathSlot();
}

void SetWinPathSettings(WinPathSettings settings) {
  auto next = std::make_shared<const WinPathSettings>(std::move(settings));
  std::lock_guard lock(WinPathMutex());
  WinPathSlot() = std::move(next);
  SettingsGeneration().fetch_add(1, std::memory_order_release);
}

namespace {

WinPathKind KindOf(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return WinPathKind::Link;
  return S_ISDIR(st.st_mode) ? WinPathKind::Directory : WinPathKind::File;
}

// look (when given) receives the kind and lstat of the name spelt as given when that finds it.
std::optional<std::string> TryMapWinPath(std::string_view winPath, const WinPathSettings& settings,
                                         std::string* error, MappedWinPath* look) {
  std::string message;
  if (winPath.find('\0') != std::string_view::npos) {
    if (error) *error = "Ungültiger Dateiname: \"" + std::string(winPath.substr(0, winPath.find('\0'))) + "\"";
    return std::nullopt;
  }
  if (winPath.empty()) return std::string();
  ParsedPath p;
  std::string_view rest;
  if (!ParseRoot(winPath, settings, p, rest, message)) {
    if (error) *error = message;
    return std::nullopt;
  }
  SplitParts(rest, p.relative, p.parts);
  RedirectWindowsDirectory(p, settings);

  std::string spelt = p.root;
  for (const std::string& part : p.parts) spelt = JoinNative(spelt, Cp1252ToUtf8(part));
  if (spelt.empty()) return std::string(".");
  struct stat st;
  if (lstat(spelt.c_str(), &st) == 0) {
    if (look) {
      look->kind = KindOf(st);
      look->status = st;
    }
    return spelt;
  }

  std::string dir = p.root;
  bool missing = false;
  for (const std::string& part : p.parts) dir = JoinNative(dir, ResolvePart(dir, part, missing));
  return dir;
}

// Names the mapping found on disk as spelt, each with its native name, its kind and the
// generation of the settings it ran under, which no later settings share. Only those: a name
// found by another spelling may map elsewhere once a name of its own spelling, or of a
// spelling first by bytes, appears beside it or above it, which one lstat cannot tell. Each
// thread keeps its own, since the mapping may be asked from more than one.
struct SpeltName {
  std::uint64_t generation = 0;
  std::string native;
  WinPathKind kind = WinPathKind::Unknown;
};

// Eight bytes at a time: the names are short and hashed at every mapping.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, name.data() + i, sizeof word);
      h = (h ^ word) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    for (; i < name.size(); ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

using SpeltNames = std::unordered_map<std::string, SpeltName, NameHash, std::equal_to<>>;

constexpr std::size_t kMostSpeltNames = 64;

SpeltNames& KeptSpellings() {
  thread_local SpeltNames names;
  return names;
}

void KeepSpelt(std::string_view winPath, const MappedWinPath& mapped, std::uint64_t generation) {
  SpeltNames& names = KeptSpellings();
  const auto it = names.find(winPath);
  if (mapped.kind == WinPathKind::Unknown) {
    if (it != names.end()) names.erase(it);
    return;
  }
  if (it != names.end()) {
    it->second = SpeltName{generation, mapped.native, mapped.kind};
    return;
  }
  if (names.size() >= kMostSpeltNames) names.clear();
  names.emplace(std::string(winPath), SpeltName{generation, mapped.native, mapped.kind});
}

}  // namespace

std::optional<std::string> TryMapWinPath(std::string_view winPath, const WinPathSettings& settings,
                                         std::string* error) {
  return TryMapWinPath(winPath, settings, error, nullptr);
}

void MapWinPathWithKind(std::string_view winPath, MappedWinPath& mapped) {
  const SpeltNames& names = KeptSpellings();
  if (const auto it = names.find(winPath);
      it != names.end() && it->second.generation == SettingsGeneration().load(std::memory_order_acquire)) {
    if (lstat(it->second.native.c_str(), &mapped.status) == 0 && KindOf(mapped.status) == it->second.kind) {
      mapped.native = it->second.native;
      mapped.kind = it->second.kind;
      return;
    }
  }
  std::shared_ptr<const WinPathSettings> settings;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(WinPathMutex());
    settings = WinPathSlot();
    generation = SettingsGeneration().load(std::memory_order_relaxed);
  }
  mapped.kind = WinPathKind::Unknown;
  mapped.status = {};
  std::string error;
  auto native = TryMapWinPath(winPath, *settings, &error, &mapped);
  if (!native) throw IoError(error);
  mapped.native = std::move(*native);
  KeepSpelt(winPath, mapped, generation);
}

MappedWinPath MapWinPathWithKind(std::string_view winPath) {
  MappedWinPath mapped;
  MapWinPathWithKind(winPath, mapped);
  return mapped;
}

std::string MapWinPath(std::string_view winPath, const WinPathSettings& settings) {
  std::string error;
  auto mapped = TryMapWinPath(winPath, settings, &error);
  if (!mapped) throw IoError(error);
  return std::move(*mapped);
}

std::string MapWinPath(std::string_view winPath) { return MapWinPath(winPath, *CurrentWinPathSettings()); }

std::string WindowsDirectory() { return WindowsDirectory(*CurrentWinPathSettings()); }

std::string WindowsDirectory(const WinPathSettings& settings) {
  std::string name = settings.windowsDirName;
  while (name.size() > 3 && IsSeparator(name.back())) name.pop_back();
  return name;
}

namespace {

std::string_view WithoutClosingSlash(std::string_view dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir;
}

// The length of dir when native lies at or below it, else 0.
std::size_t PrefixLength(std::string_view native, std::string_view dir) {
  dir = WithoutClosingSlash(dir);
  if (dir.empty() || dir == "/" || native.substr(0, dir.size()) != dir) return 0;
  if (native.size() > dir.size() && native[dir.size()] != '/') return 0;
  return dir.size();
}

}  // namespace

std::string NativeToWinPath(std::string_view native) { return NativeToWinPath(native, *CurrentWinPathSettings()); }

std::string NativeToWinPath(std::string_view native, const WinPathSettings& s) {
  native = WithoutClosingSlash(native);
  std::string winRoot;
  std::size_t best = 0;
  auto consider = [&](std::string_view dir, std::string root) {
    const std::size_t length = PrefixLength(native, dir);
    if (length > best) {
      best = length;
      winRoot = std::move(root);
    }
  };
  const char defaultDrive = AnsiUpperChar(s.defaultDrive);
  bool defaultHasRow = false;
  for (const auto& [letter, dir] : s.drives) {
    const char drive = AnsiUpperChar(letter);
    defaultHasRow = defaultHasRow || drive == defaultDrive;
    consider(dir, std::string{drive, ':'});
  }
  if (!defaultHasRow) consider(s.installRoot, std::string{defaultDrive, ':'});
  consider(WindowsDirNative(s), WindowsDirectory(s));
  if (best == 0) return NativeToCp1252(native);
  std::string rest(native.substr(best));
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty() && winRoot.size() == 2) rest = "\\";
  return NativeToCp1252(winRoot + rest);
}

std::string NativeToCp1252(std::string_view native) {
  std::string out;
  if (TryUtf8ToCp1252(native, out)) return out;
  return std::string(native);
}

std::string_view ProgramFileName(std::string_view path) {
  const auto sep = path.find_last_of("\\/:");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

bool SameProgramName(std::string_view a, std::string_view b) {
  auto stem = [](std::string_view name) {
    name = ProgramFileName(name);
    if (name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4), ".exe"))
      name.remove_suffix(4);
    return name;
  };
  return SameNameIgnoringCase(stem(a), stem(b));
}

}  // namespace base
