// TFileManager: files and directories through properties alone. A module names a file in
// FileSpec or a directory in Directory (Windows paths, expanded against the working
// directory) and reads or writes the other properties to test, create, delete, copy,
// rename or move it, read its size, date and attributes, or list a directory. Every failure
// raises a German message that names the file or directory. Names reach the disk through
// the drive table (base/WinPath.h) and read back as Windows paths.
//
// Attributes: ReadOnly is the owner's write permission; Hidden, SysFile and Archive are
// kept in an extended attribute of the file, and a name with a leading period reads hidden.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/WinPath.h"
#include "vcl/Strings.h"

namespace kv {

class TFileManager : public vcl::TComponent {
public:
  KV_CLASS(TFileManager)
  explicit TFileManager(vcl::TComponent* owner);
  ~TFileManager() override;

  std::string FileSpec() const;
  void SetFileSpec(const std::string& v);
  bool Exists() const;
  void SetExists(bool v);
  const std::string& CopyName() const { return m_copyName; }
  void SetCopyName(const std::string& v);
  std::string KVFileName() const;
  void SetKVFileName(const std::string& v);
  std::string FilePath() const;
  void SetFilePath(const std::string& v);
  std::string FileExt() const;
  void SetFileExt(const std::string& v);
  int FileSize() const;
  [[noreturn]] void SetFileSize(int v);
  bool ReadOnly() const { return Attribute(kReadOnly); }
  void SetReadOnly(bool v) { SetAttribute(kReadOnly, v); }
  bool Hidden() const { return Attribute(kHidden); }
  void SetHidden(bool v) { SetAttribute(kHidden, v); }
  bool SysFile() const { return Attribute(kSysFile); }
  void SetSysFile(bool v) { SetAttribute(kSysFile, v); }
  bool Archive() const { return Attribute(kArchive); }
  void SetArchive(bool v) { SetAttribute(kArchive, v); }
  std::string Directory() const;
  void SetDirectory(const std::string& v);
  bool DirExists() const;
  void SetDirExists(bool v);
  std::string DirName() const;
  void SetDirName(const std::string& v);
  std::string ParentDir() const;
  void SetParentDir(const std::string& v);
  std::string WorkDir() const;
  void SetWorkDir(const std::string& v);
  std::string DateTime() const;
  [[noreturn]] void SetDateTime(const std::string& v);
  vcl::TStrings* FileList() const;
  [[noreturn]] void SetFileList(vcl::TStrings* v);
  const std::string& FileFilter() const { return m_filter; }
  void SetFileFilter(const std::string& v) { m_filter = v; }

  static constexpr int kReadOnly = 1;
  static constexpr int kHidden = 2;
  static constexpr int kSysFile = 4;
  static constexpr int kArchive = 32;

private:
  const std::string& File() const;        // raises when none is set
  const std::string& Dir() const;         // raises when none is set
  void RequireFile() const;               // raises when it does not exist
  int Attributes() const;
  bool Attribute(int bit) const;
  void SetAttribute(int bit, bool v);
  void RenameFile(const std::string& target, const std::string& failure);

  std::string m_file;  // Windows paths, full
  // The last few names given with a drive or share and what each expanded to: given again,
  // a name expands to the same (a module asks after the same few files again and again).
  std::vector<std::pair<std::string, std::string>> m_expanded;
  mutable std::string m_dir;  // the file list writes a network name with "//"
  std::string m_filter = "*.*";
  std::string m_copyName;
  std::unique_ptr<vcl::TStringList> m_list;
};

// Windows path helpers of the file manager.
namespace winpath {
// The text as a full Windows path: relative names against the working directory, "\x"
// on the default drive, "." and ".." resolved, no closing backslash but after a drive.
std::string Expand(std::string_view text);
// Up to and including the last backslash or colon; the rest.
std::string DirectoryPart(std::string_view path);
std::string NamePart(std::string_view path);
// Whether name matches one of the masks ("*.db;*.px"), without regard to case.
bool MatchesMasks(std::string_view name, std::string_view masks);
}  // namespace winpath

}  // namespace kv
