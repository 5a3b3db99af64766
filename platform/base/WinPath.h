// Windows paths on Linux: the one place where a path from settings, modules or data becomes
// a path the Linux system calls take. Not here: INI files, temporary files (TempFiles.h).
//
// Texts on the two sides of the edge:
//   Windows path (input)  Windows-1252 bytes, as everything in the run-time.
//   native path (output)  UTF-8 bytes, because file names on disk are UTF-8. The settings
//                         below hold native paths too.
//
// Forms of a Windows path and where each lands:
//   "C:\TOV\TOV.INI"     drive table (a letter without a row: the installation's root)
//   "C:TOV.INI"          the same; a drive has no current directory of its own here
//   "\TOV\TOV.INI"       root of the default drive
//   "%windir%\X.INI"     the configured Windows directory; so does every path below the
//                        Windows directory's own name ("C:\WINDOWS\X.INI")
//   "\\srv\daten\X.DB"   share table; an unknown share fails (IoError / TryMapWinPath)
//   "/srv/tov/x"         a native absolute path stays native (the run's temporary files,
//                        Linux paths in an installation's settings)
//   "daten\X.DB"         stays relative to the current directory
// "." parts vanish; ".." removes the part before it without consulting the disk, as Windows
// does, and never climbs above a root. A closing backslash is dropped.
//
// Each part is then matched without regard to case against what exists: TOV.INI, Tov.ini
// and tov.ini name one file. When several names on disk differ only in case, the exact
// spelling wins, then the name that sorts first by its bytes. Names compare as Windows-1252
// text folded the way the Windows file system folds them (umlauts included, "ß" stays); a
// name on disk that is not UTF-8 or holds a character outside Windows-1252 cannot be named
// by a Windows path and is passed over. A part that does not exist keeps its spelling, and
// so do all parts after it, so that new files and directories can be created as named.
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// One row of the share table: "\\<server>\<share>" (Windows-1252, compared without case).
struct WinShare {
  std::string server;
  std::string share;
  std::string directory;  // native
};

// Filled by the run-time from the installation's settings at start-up.
struct WinPathSettings {
  std::string installRoot;              // native; the target of every drive without a row
  std::map<char, std::string> drives;   // letter (either case) -> native directory
  char defaultDrive = 'C';              // the drive of rooted paths ("\TOV")
  std::string windowsDirName = "C:\\WINDOWS";  // what modules are told the directory is
  std::string windowsDir;               // native; empty: installRoot + "/windows"
  std::vector<WinShare> shares;
};

// The process-wide settings. Until a caller sets them: no drive rows, no shares, and the
// directory of the running executable as the installation's root.
std::shared_ptr<const WinPathSettings> CurrentWinPathSettings();
void SetWinPathSettings(WinPathSettings settings);

// Raises IoError with the German text when the path cannot be mapped (unknown share,
// a zero byte inside the name).
std::string MapWinPath(std::string_view winPath);
std::string MapWinPath(std::string_view winPath, const WinPathSettings& settings);
// The same without raising; error (when given) receives the German text.
std::optional<std::string> TryMapWinPath(std::string_view winPath, const WinPathSettings& settings,
                                         std::string* error = nullptr);

// What the mapping's own look at the path (lstat) found, so that a caller asking whether a
// file or a directory is there, or whether a file is as it was, needs no second one.
// Unknown: not looked at, or not there as spelt (another spelling was searched); the caller
// then asks the disk itself.
enum class WinPathKind { Unknown, File, Directory, Link };
struct MappedWinPath {
  std::string native;
  WinPathKind kind = WinPathKind::Unknown;
  struct stat status {};  // the lstat of native; zero while kind is Unknown
};
// Under the process-wide settings. A name found on disk as spelt is kept with its native
// name (a card asks after the same few files at every fresh sheet): asked again under the
// same settings, an lstat of that name that finds it with the same kind gives it again, since
// the exact spelling decides before any other; otherwise the name is mapped anew.
MappedWinPath MapWinPathWithKind(std::string_view winPath);
// The same into mapped, whose storage a caller asking again and again keeps.
void MapWinPathWithKind(std::string_view winPath, MappedWinPath& mapped);

// The Windows directory as modules see it (the System component's windir), without a
// closing backslash; MapWinPath leads it and everything below it to the configured directory.
std::string WindowsDirectory();
std::string WindowsDirectory(const WinPathSettings& settings);

// The way back for paths a module reads: the Windows path that maps to a native one, through
// the drive whose directory holds it (the longest one), the installation's root as the
// default drive when that has no row, and the Windows directory under its own name
// ("/inst/daten/x.txt" -> "C:\daten\x.txt"). A path under no drive stays native.
std::string NativeToWinPath(std::string_view native);
std::string NativeToWinPath(std::string_view native, const WinPathSettings& settings);

// The way back, for texts the run-time keeps or shows: a native path (or a system's
// message) as Windows-1252;
// characters the code page lacks become "?", bytes that are not UTF-8 stay as they are.
std::string NativeToCp1252(std::string_view native);

// Program names compare without regard to case and without ".exe", and without their
// directory: "kvwin32", "KVWIN32.EXE" and "C:\KV\kvwin32.exe" name the same program.
bool SameProgramName(std::string_view a, std::string_view b);
// The file-name part of a Windows or native path ("C:\KV\kvwin32.exe" -> "kvwin32.exe").
std::string_view ProgramFileName(std::string_view path);

}  // namespace base
