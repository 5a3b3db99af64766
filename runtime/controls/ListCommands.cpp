// The list commands. The property and component named by "writeto", "readfrom" and
// "readproperties" are found through the finder (components on any form) and reached
// through the run's property editors.
#include "controls/ListCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/WinPath.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "design/EditProperty.h"

namespace kv {
namespace {

// The published property names of a class library list stay below this count.
constexpr int kMaxPropertyNames = 16379;

[[noreturn]] void UnknownCommand() { throw RuntimeError("Befehl unbekannt"); }

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The file's bytes by whole reads: a stream's character iterator took them one by one, and
// the stream's set-up cost more than the reads of a list of a few lines.
// st: the file as opened, zeroed where it cannot be told.
std::string FileBytes(const std::string& native, std::string_view winName, struct stat& st) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw base::IoError("Datei " + std::string(winName) + " kann nicht geöffnet werden");
  std::string data;
  st = {};
  if (::fstat(fd, &st) != 0) st = {};
  if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      data.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(fd);
      throw base::IoError("Fehler beim Lesen von " + std::string(winName));
    }
  }
  ::close(fd);
  return data;
}

// A file's lines as loaded last, by its native name, with the file as it stood then: loaded
// again, unchanged, into a list that holds them still, it is not read again (a card loads its
// term lists at every fresh sheet). Kept only for a name the mapping found on disk as spelt,
// whose look at the file then tells whether it is still the one loaded, and for a file last
// written well before the read, since a write within the same tick of the file system's clock
// could leave its size and times as they were.
struct LoadedFile {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  std::vector<std::string> lines;
};

constexpr std::size_t kMostLoadedFiles = 32;
constexpr off_t kLargestLoadedFile = 64 * 1024;
constexpr time_t kSettledSeconds = 2;

std::map<std::string, LoadedFile, std::less<>>& LoadedFiles() {
  static std::map<std::string, LoadedFile, std::less<>> files;
  return files;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool StandsAsLoaded(const struct stat& st, const LoadedFile& file) {
  return S_ISREG(st.st_mode) && st.st_dev == file.device && st.st_ino == file.inode && st.st_size == file.size &&
         SameTime(st.st_mtim, file.modified) && SameTime(st.st_ctim, file.changed);
}

// Its lines alone, without objects, in their order.
bool HoldsLines(const vcl::TStringList& list, const std::vector<std::string>& lines) {
  if (list.Count() != static_cast<int>(lines.size())) return false;
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetObject(i) != nullptr || list.Line(i) != lines[static_cast<std::size_t>(i)]) return false;
  return true;
}

void KeepLoaded(const base::MappedWinPath& mapped, const struct stat& st, const vcl::TStringList& lines) {
  std::map<std::string, LoadedFile, std::less<>>& files = LoadedFiles();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = mapped.kind == base::WinPathKind::File && S_ISREG(st.st_mode) &&
                       st.st_size <= kLargestLoadedFile && st.st_mtim.tv_sec + kSettledSeconds < now.tv_sec;
  if (!settled) return;
  if (files.size() >= kMostLoadedFiles) files.clear();
  files[mapped.native] = LoadedFile{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, vcl::LinesOf(lines)};
}

// The mapping fills one kept per thread, whose storage a name loaded again reuses; it is done
// with before the list tells its hearers, whose handlers may load another.
void LoadLines(vcl::TStrings& list, std::string_view winName) {
  auto* strings = dynamic_cast<vcl::TStringList*>(&list);
  thread_local base::MappedWinPath mapped;
  base::MapWinPathWithKind(winName, mapped);
  std::map<std::string, LoadedFile, std::less<>>& files = LoadedFiles();
  if (const auto found = files.find(mapped.native); found != files.end()) {
    if (strings && mapped.kind == base::WinPathKind::File && StandsAsLoaded(mapped.status, found->second) &&
        HoldsLines(*strings, found->second.lines)) {
      // Told as a load tells it: a widget showing a line the list does not hold takes the
      // list's lines again.
      strings->BeginUpdate();
      strings->EndUpdate();
      return;
    }
    files.erase(found);
  }
  struct stat st {};
  const std::string data = FileBytes(mapped.native, winName, st);
  vcl::TStringList lines;
  lines.SetText(data);
  KeepLoaded(mapped, st, lines);
  list.Assign(lines);
}

// Whether the file holds exactly these bytes.
bool HoldsBytes(const std::string& native, const std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(native, error) || std::filesystem::file_size(native, error) != text.size() ||
      error)
    return false;
  std::ifstream in(native, std::ios::binary);
  std::string held(text.size(), '\0');
  return in.read(held.data(), static_cast<std::streamsize>(held.size())) && held == text;
}

// Written beside the file and renamed over it, so that a reader (another workstation's start
// reading its settings) sees the old file or the new one, never a part of it. The new file
// takes the old one's permissions: a settings file kept private stays private. A file that
// already holds the text stays as it is: replacing it would make ext4 write the new file out
// and wait for the disk to discard the old one's blocks (the main menu saves its list of
// installations at every start).
void SaveLines(const vcl::TStrings& list, std::string_view winName) {
  const std::string native = base::MapWinPath(winName);
  const std::string text = list.Text();
  if (HoldsBytes(native, text)) return;
  const std::string written = native + ".~" + std::to_string(getpid());
  std::ofstream out(written, std::ios::binary | std::ios::trunc);
  if (!out) throw base::IoError("Datei " + std::string(winName) + " kann nicht erstellt werden");
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  std::error_code error;
  std::error_code absent;
  const std::filesystem::file_status before = std::filesystem::status(native, absent);
  if (out && !absent && std::filesystem::is_regular_file(before))
    std::filesystem::permissions(written, before.permissions(), std::filesystem::perm_options::replace, error);
  if (out && !error) std::filesystem::rename(written, native, error);
  if (!out || error) {
    std::filesystem::remove(written, error);
    throw base::IoError("Fehler beim Schreiben von " + std::string(winName));
  }
}

// The entry at the current index; the list's own index error otherwise.
void PutCurrent(vcl::TStrings& list, int itemIndex, const std::string& text) { list.Put(itemIndex, text); }

struct PropertyOfComponent {
  std::string property;   // English, lower case
  std::string component;  // as written
};

// "<property> von <component>" (or " of "); nothing when neither joins them outside quotes.
bool SplitPropertyOf(std::string_view argument, PropertyOfComponent& out) {
  const std::string lower = base::AnsiLowerCase(argument);
  std::size_t at = lower.find(" von ");
  if (at == std::string::npos) at = lower.find(" of ");
  if (at == std::string::npos || InsideQuotes(lower, static_cast<int>(at))) return false;
  std::string rest(argument);
  std::string property;
  std::string joiner;
  CutNextToken(rest, property);
  CutNextToken(rest, joiner);
  CutNextToken(rest, out.component);
  out.property = base::AnsiLowerCase(TranslateToEnglish(property));
  return true;
}

vcl::TComponent* ComponentNamed(const std::string& name) { return LookUpComponent(nullptr, name); }

void ReadProperties(vcl::TStrings& list, const PropertyOfComponent& target) {
  vcl::TStringList names;
  if (target.property == "properties") {
    vcl::TComponent* component = ComponentNamed(target.component);
    if (!component) throw RuntimeError("Komponente \"" + target.component + "\" nicht gefunden.");
    std::vector<std::string> english;
    for (const vcl::PropInfo* prop : component->ClassType().Properties()) english.push_back(prop->name);
    std::sort(english.begin(), english.end(),
              [](const std::string& a, const std::string& b) { return base::AnsiCompareText(a, b) < 0; });
    if (english.size() > kMaxPropertyNames) english.resize(kMaxPropertyNames);
    for (const std::string& name : english) names.Add(GermanNameForMessage(name));
  } else {
    const bool found = Finder() ? Finder()->GetPropertyValueList(nullptr, target.property + "^" + target.component, names)
                                : false;
    if (!found) throw RuntimeError("Komponente \"" + target.component + "\" nicht gefunden.");
  }
  list.Assign(names);
}

}  // namespace

std::string ItemAt(const vcl::TStrings& list, int index) {
  if (index < 0 || index >= list.Count()) return {};
  return list.Get(index);
}

void CutToCount(vcl::TStrings& list, int count) {
  if (count >= list.Count()) return;
  list.BeginUpdate();
  while (list.Count() > std::max(count, 0)) list.Delete(list.Count() - 1);
  list.EndUpdate();
}

void ExecuteListCommand(std::string_view componentName, std::string_view command, vcl::TStrings& list,
                        std::string_view listProperty, int itemIndex) {
  (void)componentName;  // the control's own list is at hand, so no lookup by name
  (void)listProperty;
  const std::string_view text = WithoutLeadingBlanks(command);
  const std::size_t blank = text.find(' ');
  const std::string_view word = text.substr(0, blank);
  const std::string_view argument = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  const std::string lowered = base::AnsiLowerCase(TranslateToEnglish(word));
  // Compared as a view: a string against a literal measured the literal at every comparison.
  const std::string_view english = lowered;

  if (english == "clear") return list.Clear();
  if (english == "loadfromfile") return LoadLines(list, WithoutLeadingBlanks(argument));
  if (english == "savetofile") return SaveLines(list, WithoutLeadingBlanks(argument));
  if (english == "replaceitem") return PutCurrent(list, itemIndex, std::string(WithoutLeadingBlanks(argument)));
  if (english == "replaceitemtext") {
    if (argument.size() < 2 || argument.front() != '\'' || argument.back() != '\'')
      throw RuntimeError("Text in Hochkommata setzen");
    return PutCurrent(list, itemIndex, std::string(argument.substr(1, argument.size() - 2)));
  }
  if (english == "deleteitem") return list.Delete(itemIndex);
  if (english == "writeto" || english == "readfrom" || english == "readproperties") {
    PropertyOfComponent target;
    if (!SplitPropertyOf(argument, target)) return;
    if (english == "readproperties") return ReadProperties(list, target);
    vcl::TComponent* component = ComponentNamed(target.component);
    if (!component) UnknownCommand();
    if (english == "writeto") return WriteStringListProperty(*component, target.property, list);
    vcl::TStringList copy;
    ReadStringListProperty(*component, target.property, copy);
    return list.Assign(copy);
  }
  UnknownCommand();
}

}  // namespace kv
