// The file manager. Current file and directory are kept as full Windows paths; each access
// maps them to native paths. Renames and moves never replace what exists (as the platform's
// rename), and a file moved across file systems is copied and then deleted.
#include "controls/FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/DateTime.h"
#include "base/Errors.h"
#include "base/WinPath.h"
#include "core/ProcessUtils.h"
#include "core/RuntimeError.h"

namespace kv {
namespace fs = std::filesystem;

namespace {

// Where Hidden, SysFile and Archive live: one byte of attribute bits.
constexpr const char* kAttributeName = "user.kv4.attributes";

[[noreturn]] void Fail(const std::string& message) { throw RuntimeError(message); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Names a file manager keeps with what they expanded to, emptied when full.
constexpr std::size_t kKeptNames = 8;

std::string Native(const std::string& winPath) { return base::MapWinPath(winPath); }

// lstat does not follow links, so a link whose target is gone still counts as existing and blocks
// a rename onto its name.
bool NativeExists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

// Follows links, and whatever is not a directory counts as a file. A link to a missing target is
// neither a file nor a directory.
bool IsFile(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The mapping of a name into one kept per thread, whose storage a name asked after again
// (a card asks after its files at every fresh sheet) reuses; valid until the next.
const base::MappedWinPath& Mapped(const std::string& winPath) {
  thread_local base::MappedWinPath mapped;
  base::MapWinPathWithKind(winPath, mapped);
  return mapped;
}

// A module's name as a file or a directory: the mapping's own look at the disk answers,
// so that a present name costs one stat; a link or another spelling is asked again.
bool NamesFile(const std::string& winPath) {
  const base::MappedWinPath& mapped = Mapped(winPath);
  if (mapped.kind == base::WinPathKind::File) return true;
  if (mapped.kind == base::WinPathKind::Directory) return false;
  return IsFile(mapped.native);
}

bool NamesDirectory(const std::string& winPath) {
  const base::MappedWinPath& mapped = Mapped(winPath);
  if (mapped.kind == base::WinPathKind::File) return false;
  if (mapped.kind == base::WinPathKind::Directory) return true;
  return IsDirectory(mapped.native);
}

// The native path of a new name: its directory resolved as it exists, the last part spelt
// as given (so that a rename may change only the case).
std::string NativeOfNewName(const std::string& winPath) {
  const std::string dir = winpath::DirectoryPart(winPath);
  return Native(dir) + "/" + base::Cp1252ToUtf8(winpath::NamePart(winPath));
}

// Device and inode together identify an entry on disk, so two spellings of one name compare equal.
// If either path cannot be read, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies a file, or a link as a link, to a target that must not exist; then the source goes.
bool CopyThenDelete(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (fs::is_symlink(from, ec)) {
    const fs::path link = fs::read_symlink(from, ec);
    if (ec || symlink(link.c_str(), to.c_str()) != 0) return false;
  } else {
    // With copy_options::none an existing target is an error, which keeps the rule that nothing is
    // replaced.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) return false;
    struct stat st;
    // chmod is not subject to the umask, so the copy gets the exact permission bits of the source.
    // 07777 cuts off the file type that st_mode also carries.
    if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
  }
  // If the source cannot be removed, the copy is taken back, so that a failed move does not leave
  // the file in both places.
  if (unlink(from.c_str()) != 0) {
    unlink(to.c_str());
    return false;
  }
  return true;
}

// Rename that fails when the target exists (a target that is the source itself, another
// spelling of it, is renamed).
bool RenameNoReplace(const std::string& from, const std::string& to, bool isDirectory) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // errno is saved at once, because the calls in SameFile may overwrite it before the later tests
  // read it.
  const int error = errno;
  if (error == EEXIST && SameFile(from, to)) return rename(from.c_str(), to.c_str()) == 0;
  // The two paths lie on different file systems. A file is copied; a directory is refused here,
  // and SetParentDir then falls back to MoveTree.
  if (error == EXDEV) return !isDirectory && CopyThenDelete(from, to);
  if (error != EINVAL && error != ENOSYS) return false;
  // A file system without the flag: a hard link cannot replace either.
  if (!isDirectory) return link(from.c_str(), to.c_str()) == 0 && unlink(from.c_str()) == 0;
  // A directory cannot be hard linked, so the target is looked up before a plain rename, which
  // would replace an empty directory.
  return !NativeExists(to) && rename(from.c_str(), to.c_str()) == 0;
}

// Moves the directory tree from into to, entry by entry; to and fromWin/toWin name the
// same places as Windows paths for the messages.
void MoveTree(const std::string& from, const std::string& to, const std::string& fromWin, const std::string& toWin) {
  std::error_code ec;
  fs::create_directories(to, ec);
  // The result on disk decides, not the error code: a directory that already exists is accepted,
  // and the entries are merged into it.
  if (!IsDirectory(to)) Fail("Verzeichnis " + toWin + " kann nicht erstellt werden");
  // The names are collected before the first entry moves, because readdir makes no promise about
  // entries that change while the directory is being read.
  std::vector<std::string> names;
  if (DIR* d = opendir(from.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  for (const std::string& name : names) {
    const std::string source = from + "/" + name;
    const std::string target = to + "/" + name;
    const std::string nameWin = base::NativeToCp1252(name);
    struct stat st;
    // lstat keeps a link to a directory from being entered: it is moved as a link, like a file.
    // Only real directories recurse.
    if (lstat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      MoveTree(source, target, fromWin + "\\" + nameWin, toWin + "\\" + nameWin);
    } else if (!RenameNoReplace(source, target, false)) {
      // The first entry that cannot be moved ends the whole move. Entries handled before it stay
      // in their new place, and the source directory remains with the rest.
      Fail("Datei " + fromWin + "\\" + nameWin + " konnte nicht nach " + toWin + "\\" + nameWin + " umbenannt werden");
    }
  }
  // rmdir removes only an empty directory, so anything still left in the source makes this raise
  // instead of being lost.
  if (rmdir(from.c_str()) != 0) throw base::IoError("Verzeichnis " + fromWin + " kann nicht entfernt werden");
}

// Matches without recursion by remembering only the last star. On a mismatch that star swallows
// one more character and matching resumes behind it. With "abcb" and "*b", the star first takes
// "a" and "b" matches, but "c" is left over; the star then grows to "abc" and the final "b"
// matches. Case counts here, so MatchesMasks folds both sides first.
bool WildcardMatch(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0, starName = std::string_view::npos, starMask = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // starMask is the mask position behind the star and starName the first character not yet
      // given to it. The star starts out matching nothing.
      starMask = ++m;
      starName = n;
    } else if (starName != std::string_view::npos) {
      m = starMask;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up; it matches only if nothing but stars was left in the mask.
  return m == mask.size();
}

// Only a value of exactly one byte counts. A missing attribute, a longer value or a file system
// without extended attributes all read as no bits set.
int ExtendedBits(const std::string& native) {
  unsigned char bits = 0;
  if (getxattr(native.c_str(), kAttributeName, &bits, 1) != 1) return 0;
  return bits;
}

}  // namespace

// ---- Windows paths ----

namespace winpath {

// Only backslash and colon separate here, not "/", so the path should have gone through Expand
// first. "C:\a\b.txt" gives "C:\a\", "C:b" gives "C:", and a bare name gives an empty string.
// DirectoryPart and NamePart joined always give the path back.
std::string DirectoryPart(std::string_view path) {
  const std::size_t at = path.find_last_of("\\:");
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string NamePart(std::string_view path) {
  const std::size_t at = path.find_last_of("\\:");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// Splits off a root according to how the text begins, then resolves the remaining parts against
// it. The order of the tests matters: two leading separators mean a network name, while a single
// "/" means a native path. The disk is not asked whether the result exists.
std::string Expand(std::string_view text) {
  std::string path(text);
  std::string root;
  std::size_t from = 0;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // A network name keeps server and share as its root.
    std::size_t end = path.find_first_of("\\/", 2);
    // The first search found the end of the server, this one finds the end of the share. In
    // "\\srv\share\a\..\b" they stop at 5 and 11, the root is "\\srv\share" and the result
    // "\\srv\share\b". If no share follows, the whole text is the root.
    end = end == std::string::npos ? path.size() : path.find_first_of("\\/", end + 1);
    if (end == std::string::npos) end = path.size();
    root = "\\\\" + path.substr(2, end - 2);
    std::replace(root.begin(), root.end(), '/', '\\');
    from = end;
  } else if (!path.empty() && path[0] == '/') {
    return base::NativeToWinPath(fs::path(path).lexically_normal().string());
  } else if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    // Text after the colon counts from the root of the drive even without a backslash: "C:a"
    // becomes "C:\a".
    root = path.substr(0, 2);
    from = 2;
  } else if (!path.empty() && path[0] == '\\') {
    root = std::string{base::CurrentWinPathSettings()->defaultDrive, ':'};
  } else {
    std::error_code ec;
    const std::string work = base::NativeToWinPath(fs::current_path(ec).string());
    // The working directory has no Windows form here, so the path is joined and normalised as a
    // native one.
    if (work.empty() || work[0] == '/') return base::NativeToCp1252((fs::current_path(ec) / path).lexically_normal().string());
    // The working directory goes in front and the whole is expanded again, so "." and ".." in the
    // relative name are resolved against it.
    return Expand(work + "\\" + path);
  }
  std::vector<std::string> parts;
  std::size_t i = from;
  while (i <= path.size()) {
    std::size_t end = path.find_first_of("\\/", i);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(i, end - i);
    if (part == "..") {
      // A ".." above the root is dropped: "C:\..\a" gives "C:\a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
  std::string out = root;
  for (const std::string& part : parts) out += "\\" + part;
  // A root of two characters is a drive, and "C:" alone would not name its top directory. A
  // network root stays without a closing backslash.
  if (parts.empty() && root.size() == 2) out += "\\";
  return out;
}

// Splits the list at semicolons and stops at the first mask that fits. Blanks around a mask are
// ignored and an empty mask matches nothing, so an empty list selects no name.
bool MatchesMasks(std::string_view name, std::string_view masks) {
  const std::string folded = base::AnsiLowerCase(name);
  std::size_t i = 0;
  while (i <= masks.size()) {
    std::size_t end = masks.find(';', i);
    if (end == std::string_view::npos) end = masks.size();
    std::string mask = base::AnsiLowerCase(masks.substr(i, end - i));
    // For a mask of blanks only, find_first_not_of returns npos and erase empties the string.
    mask.erase(0, mask.find_first_not_of(' '));
    while (!mask.empty() && mask.back() == ' ') mask.pop_back();
    // "*.*" is every name, with or without a period, as the platform has it.
    if (mask == "*.*" || mask == "*") return true;
    if (!mask.empty() && WildcardMatch(folded, mask)) return true;
    i = end + 1;
  }
  return false;
}

}  // namespace winpath

// ---- TFileManager ----

const vcl::TMetaClass& TFileManager::StaticClass() {
  using F = TFileManager;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<F, vcl::TComponent>("TFileManager").Props({
      vcl::Prop("FileSpec", &F::FileSpec, &F::SetFileSpec, vcl::Stored<F>{false}),
      vcl::Prop("Exists", &F::Exists, &F::SetExists, vcl::Stored<F>{false}),
      vcl::Prop("CopyName", &F::CopyName, &F::SetCopyName, vcl::Stored<F>{false}),
      vcl::Prop("KVFileName", &F::KVFileName, &F::SetKVFileName, vcl::Stored<F>{false}),
      vcl::Prop("FilePath", &F::FilePath, &F::SetFilePath, vcl::Stored<F>{false}),
      vcl::Prop("FileExt", &F::FileExt, &F::SetFileExt, vcl::Stored<F>{false}),
      vcl::Prop("FileSize", &F::FileSize, &F::SetFileSize, vcl::Stored<F>{false}),
      vcl::Prop("ReadOnly", &F::ReadOnly, &F::SetReadOnly, vcl::Stored<F>{false}),
      vcl::Prop("Hidden", &F::Hidden, &F::SetHidden, vcl::Stored<F>{false}),
      vcl::Prop("SysFile", &F::SysFile, &F::SetSysFile, vcl::Stored<F>{false}),
      vcl::Prop("Archive", &F::Archive, &F::SetArchive, vcl::Stored<F>{false}),
      vcl::Prop("Directory", &F::Directory, &F::SetDirectory, vcl::Stored<F>{false}),
      vcl::Prop("DirExists", &F::DirExists, &F::SetDirExists, vcl::Stored<F>{false}),
      vcl::Prop("DirName", &F::DirName, &F::SetDirName, vcl::Stored<F>{false}),
      vcl::Prop("ParentDir", &F::ParentDir, &F::SetParentDir, vcl::Stored<F>{false}),
      vcl::Prop("WorkDir", &F::WorkDir, &F::SetWorkDir, vcl::Stored<F>{false}),
      vcl::Prop("DateTime", &F::DateTime, &F::SetDateTime, vcl::Stored<F>{false}),
      vcl::Prop("FileList", &F::FileList, &F::SetFileList, vcl::Stored<F>{false}),
      vcl::Prop("FileFilter", &F::FileFilter, &F::SetFileFilter, vcl::Stored<F>{false}),
  });
  return meta;
}

TFileManager::TFileManager(vcl::TComponent* owner)
    : vcl::TComponent(owner), m_list(std::make_unique<vcl::TStringList>()) {}

TFileManager::~TFileManager() = default;

// Returns a reference to the member itself, so callers must finish with the old name, for instance
// in a message, before they assign m_file.
const std::string& TFileManager::File() const {
  if (m_file.empty()) Fail("Es wurde keine Datei spezifiziert");
  return m_file;
}

const std::string& TFileManager::Dir() const {
  if (m_dir.empty()) Fail("Das Verzeichnis wurde nicht spezifiziert");
  return m_dir;
}

void TFileManager::RequireFile() const {
  if (!NamesFile(File())) Fail("Datei " + m_file + " existiert nicht");
}

std::string TFileManager::FileSpec() const { return File(); }

// A name with its drive or share expands by its text alone; any other depends on the working
// directory or the default drive.
void TFileManager::SetFileSpec(const std::string& v) {
  const bool byItself = v.size() >= 2 && ((v[1] == ':' && std::isalpha(static_cast<unsigned char>(v[0]))) ||
                                          (IsSeparator(v[0]) && IsSeparator(v[1])));
  if (!byItself) {
    // Such a result is not kept in m_expanded, because the same text can expand differently after
    // SetWorkDir.
    m_file = winpath::Expand(v);
    return;
  }
  for (const auto& [given, expanded] : m_expanded)
    if (given == v) {
      m_file = expanded;
      return;
    }
  m_file = winpath::Expand(v);
  // With eight names kept, the ninth new one clears them all and becomes the first entry again,
  // which keeps the linear search above short.
  if (m_expanded.size() >= kKeptNames) m_expanded.clear();
  m_expanded.emplace_back(v, m_file);
}

bool TFileManager::Exists() const { return NamesFile(File()); }

// True creates an empty file, false deletes the file. Either raises when the file is already in
// the wanted state, unlike SetDirExists, which accepts an existing directory.
void TFileManager::SetExists(bool v) {
  const std::string native = Native(File());
  if (v) {
    if (IsFile(native)) Fail("Datei " + m_file + " existiert bereits");
    // O_EXCL makes the test and the creation one step: a file that appears after the check above
    // is not opened but reported as existing. The umask reduces the 0666.
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(errno == EEXIST ? "Datei " + m_file + " existiert bereits" : "Fehler beim Erzeugen der Datei " + m_file);
    close(fd);
    return;
  }
  if (!IsFile(native)) Fail("Datei " + m_file + " existiert nicht");
  if (unlink(native.c_str()) != 0) Fail("Fehler beim Löschen der Datei " + m_file);
}

// Assigning the name performs the copy. Without a current file, or when that file does not exist,
// the name is merely kept and nothing is raised. CopyName reads back the text as given, not
// expanded.
void TFileManager::SetCopyName(const std::string& v) {
  m_copyName = v;
  if (m_file.empty() || !IsFile(Native(m_file))) return;
  CopyFileByStream(m_file, winpath::Expand(v));
}

std::string TFileManager::KVFileName() const { return winpath::NamePart(File()); }

// The callers pass a full target path and a finished message, built while m_file still holds the
// old name. m_file changes only after the rename succeeded, so a failure leaves the manager on the
// old file.
void TFileManager::RenameFile(const std::string& target, const std::string& failure) {
  RequireFile();
  const std::string from = Native(m_file);
  const std::string existing = Native(target);
  // Native may find the target under another spelling, which the rename below would not notice
  // because NativeOfNewName keeps the spelling given. If what is found is the source itself, the
  // new name differs only in spelling and is allowed.
  if (NativeExists(existing) && !SameFile(from, existing)) Fail(failure);
  if (!RenameNoReplace(from, NativeOfNewName(target), false)) Fail(failure);
  m_file = target;
}

void TFileManager::SetKVFileName(const std::string& v) {
  const std::string target = winpath::DirectoryPart(File()) + v;
  RenameFile(target, "Datei " + m_file + " konnte nicht in " + target + " umbenannt werden");
}

std::string TFileManager::FilePath() const { return winpath::DirectoryPart(File()); }

void TFileManager::SetFilePath(const std::string& v) {
  const std::string& file = File();
  std::string path = v;
  // The closing backslash makes the last part of v a directory: "D:\alt" with the file "a.txt"
  // gives "D:\alt\a.txt".
  if (path.empty() || path.back() != '\\') path += '\\';
  const std::string failure = "Datei " + file + " konnte nicht nach " + path + " verschoben werden";
  if (v.empty()) Fail(failure);
  RenameFile(winpath::Expand(path + winpath::NamePart(file)), failure);
}

// The extension includes its period and starts at the last one: "a.b.txt" reads ".txt". A name
// without a period reads empty.
std::string TFileManager::FileExt() const {
  const std::string name = winpath::NamePart(File());
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

void TFileManager::SetFileExt(const std::string& v) {
  const std::string name = winpath::NamePart(File());
  // v is given without a period, which is added here. The name is cut at its first period, whereas
  // FileExt reads from the last: "a.b.txt" set to "db" becomes "a.db".
  const std::string target = winpath::DirectoryPart(m_file) + name.substr(0, name.find('.')) + "." + v;
  RenameFile(target, "Datei " + m_file + " konnte nicht in " + target + " umbenannt werden");
}

int TFileManager::FileSize() const {
  RequireFile();
  struct stat st;
  if (stat(Native(m_file).c_str(), &st) != 0) Fail("Datei " + m_file + " existiert nicht");
  // The property is an int, so a larger file is capped: 3000000000 bytes read as 2147483647.
  return static_cast<int>(std::min<long long>(st.st_size, INT_MAX));
}

void TFileManager::SetFileSize(int) { Fail("Die Dateigröße kann nicht gesetzt werden"); }

int TFileManager::Attributes() const {
  RequireFile();
  const std::string native = Native(m_file);
  // A read-only bit in the stored byte is ignored; the permission bits below are the only source
  // for it.
  int bits = ExtendedBits(native) & ~kReadOnly;
  if (access(native.c_str(), F_OK) == 0) {
    struct stat st;
    if (stat(native.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) bits |= kReadOnly;
  }
  if (winpath::NamePart(m_file).starts_with('.')) bits |= kHidden;
  return bits;
}

bool TFileManager::Attribute(int bit) const { return (Attributes() & bit) != 0; }

void TFileManager::SetAttribute(int bit, bool v) {
  const int low = Attributes() & 0xFF;
  // 63 - bit has every one of the low six bits set except the one to clear. With Hidden and
  // Archive set, low is 34; clearing Hidden gives 34 & 61 = 32, and Archive remains.
  const int bits = v ? low | bit : low & (63 - bit);
  const std::string native = Native(m_file);
  const std::string failure = "Fehler beim Schreiben der Attribute von Datei " + m_file;
  struct stat st;
  if (stat(native.c_str(), &st) != 0) Fail(failure);
  // Only the owner's write bit changes: 0644 becomes 0444 and returns to 0644. Group and others
  // keep what they had.
  const mode_t mode = (bits & kReadOnly) ? st.st_mode & ~S_IWUSR : st.st_mode | S_IWUSR;
  if (mode != st.st_mode && chmod(native.c_str(), mode & 07777) != 0) Fail(failure);
  const unsigned char extended = static_cast<unsigned char>(bits & ~kReadOnly);
  if (extended == ExtendedBits(native)) return;
  // With no bits left the attribute is removed, and one that was never there (ENODATA) counts as
  // success. Otherwise flag 0 lets setxattr create or replace it.
  if (extended == 0 ? removexattr(native.c_str(), kAttributeName) != 0 && errno != ENODATA
                    : setxattr(native.c_str(), kAttributeName, &extended, 1, 0) != 0)
    Fail(failure);
}

std::string TFileManager::Directory() const { return Dir(); }

// The directory need not exist, so that DirExists can test it or SetDirExists create it
// afterwards.
void TFileManager::SetDirectory(const std::string& v) { m_dir = winpath::Expand(v); }

bool TFileManager::DirExists() const { return NamesDirectory(Dir()); }

void TFileManager::SetDirExists(bool v) {
  std::string dir = Dir();
  // A closing backslash is dropped, except in a drive root such as "C:\", which has three
  // characters.
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  const std::string native = Native(dir);
  std::error_code ec;
  if (v) {
    if (dir.size() <= 2 || IsDirectory(native)) return;
    // Missing parent directories are created as well. Success is judged by the test that follows,
    // not by ec.
    fs::create_directories(native, ec);
    if (!IsDirectory(native)) throw base::IoError("Verzeichnis " + dir + " kann nicht erstellt werden");
    return;
  }
  // Removes only an empty directory; one with contents raises and stays as it is.
  if (rmdir(native.c_str()) != 0) throw base::IoError("Verzeichnis " + dir + " kann nicht entfernt werden");
}

std::string TFileManager::DirName() const { return winpath::NamePart(Dir()); }

void TFileManager::SetDirName(const std::string& v) {
  const std::string& dir = Dir();
  const std::string native = Native(dir);
  if (!IsDirectory(native)) Fail("Verzeichnis " + dir + " existiert nicht");
  std::string parent = winpath::DirectoryPart(dir);
  if (parent.empty() || parent.back() != '\\') parent += '\\';
  const std::string target = parent + v;
  const std::string failure = "Verzeichnis " + dir + " konnte nicht in " + target + " umbenannt werden";
  const std::string existing = Native(target);
  if (NativeExists(existing) && !SameFile(native, existing)) Fail(failure);
  if (!RenameNoReplace(native, NativeOfNewName(target), true)) Fail(failure);
  // Set last, because dir refers to m_dir and the messages above need the old name.
  m_dir = target;
}

std::string TFileManager::ParentDir() const { return winpath::DirectoryPart(Dir()); }

void TFileManager::SetParentDir(const std::string& v) {
  const std::string& dir = Dir();
  std::string parent = winpath::Expand(v);
  if (parent.back() != '\\') parent += '\\';
  const std::string target = parent + winpath::NamePart(dir);
  const std::string native = Native(dir);
  if (!IsDirectory(native)) Fail("Verzeichnis " + dir + " ist nicht vorhanden");
  // Compared as the disk resolves them: case, "..", links.
  std::error_code ec;
  const fs::path source = fs::canonical(native, ec);
  // The target usually does not exist yet, so weakly_canonical resolves the part that does and
  // normalises the rest; canonical would fail.
  const fs::path goal = fs::weakly_canonical(Native(target), ec);
  if (source == goal) Fail("Quell- und Zielverzeichnis sind identisch");
  const std::string sourceText = source.string();
  const std::string goalText = goal.string();
  // The "/" after the common prefix tells a subdirectory from a similar name: "/d/a/x" lies inside
  // "/d/a", "/d/ab" does not.
  if (goalText.size() > sourceText.size() && goalText.compare(0, sourceText.size(), sourceText) == 0 &&
      goalText[sourceText.size()] == '/')
    Fail("Ein Verzeichnis kann nicht in sein Unterverzeichnis verschoben werden");
  fs::create_directories(goal.parent_path(), ec);
  // One rename moves the whole tree if it can. Otherwise, as with a target that exists or lies on
  // another file system, MoveTree moves the entries singly.
  if (!RenameNoReplace(sourceText, goalText, true)) MoveTree(sourceText, goalText, dir, target);
  m_dir = target;
}

std::string TFileManager::WorkDir() const {
  std::error_code ec;
  return base::NativeToWinPath(fs::current_path(ec).string());
}

// The working directory belongs to the whole process, so this affects every later relative name. A
// file or directory already set was expanded in full and keeps its meaning.
void TFileManager::SetWorkDir(const std::string& v) {
  const std::string dir = winpath::Expand(v);
  const std::string native = Native(dir);
  if (!IsDirectory(native) || chdir(native.c_str()) != 0) Fail("Verzeichnis " + dir + " ist nicht vorhanden");
}

std::string TFileManager::DateTime() const {
  RequireFile();
  struct stat st;
  if (stat(Native(m_file).c_str(), &st) != 0) Fail("Datei " + m_file + " existiert nicht");
  std::tm local{};
  const std::time_t seconds = st.st_mtime;
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2. The time is
  // the last modification, in local time.
  const base::TDateTime when = base::EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               base::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
  return base::DateTimeToStr(when);
}

void TFileManager::SetDateTime(const std::string&) { Fail("DatumZeit von Dateien kann nicht gesetzt werden"); }

// Reads the directory afresh at each call. A directory that cannot be opened gives an empty list
// rather than an error, and with none set the working directory is listed.
vcl::TStrings* TFileManager::FileList() const {
  if (m_dir.starts_with("\\\\")) m_dir.replace(0, 2, "//");
  const std::string native = Native(m_dir.empty() ? WorkDir() : m_dir);
  std::vector<std::string> names;
  if (DIR* d = opendir(native.c_str())) {
    std::string name;
    while (const dirent* e = readdir(d)) {
      // Names outside Windows-1252 cannot be named by a module; hidden files stay out.
      if (!base::TryUtf8ToCp1252(e->d_name, name, '\0') || name.find('\0') != std::string::npos) continue;
      if (name.starts_with('.') || !winpath::MatchesMasks(name, m_filter)) continue;
      // The path is built from the raw directory entry, since name has been converted to
      // Windows-1252 and may no longer match the bytes on disk.
      const std::string full = native + "/" + e->d_name;
      if (!IsFile(full) || (ExtendedBits(full) & (kHidden | kSysFile))) continue;
      names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return base::AnsiCompareText(a, b) < 0; });
  m_list->Clear();
  for (const std::string& name : names) m_list->Add(name);
  // The list stays owned by the manager, and the next read of FileList refills the same object; a
  // caller who needs the names longer must copy them.
  return m_list.get();
}

void TFileManager::SetFileList(vcl::TStrings*) { Fail("Dateiliste kann nicht gesetzt werden"); }

}  // namespace kv
