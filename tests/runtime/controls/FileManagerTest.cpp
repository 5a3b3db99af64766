// The file manager on a scratch installation whose drive C: is a temporary directory,
// through the property binding as modules use the definitions form's DateiManager.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

#include "controls/FileManager.h"
#include "runtime/controls/ControlsFixture.h"

namespace controlstest {
namespace {

namespace fs = std::filesystem;

// Works on real files in the scratch directory and compares two views of them: what the manager
// reports as Windows paths and texts, and what the file system shows directly. The manager keeps a
// current file and a current directory, set through "FileSpec" and "Directory"; the other
// properties query or change whichever of the two they concern. Most have a German and an English
// name, and the tests mix them freely. Failures arrive as exceptions, which two helpers turn into
// text for comparison.
class FileManager : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    previousWork = fs::current_path();
    fs::create_directories(dir / "daten");
    // The working directory belongs to the whole process. With it in "daten", a bare name such as
    // "x.txt" means C:\daten\x.txt.
    fs::current_path(dir / "daten");
    fm = Make<kv::TFileManager>(form, "DateiManager");
  }
  void TearDown() override {
    // The process leaves the scratch directory before the base TearDown deletes it; otherwise the
    // next test would start in a directory that no longer exists.
    fs::current_path(previousWork);
    ControlsFixture::TearDown();
  }
  // Gives the message of the exception that setting the property raised, or an empty text when it
  // went through.
  std::string ErrorOf(const std::string& property, const std::string& value) {
    try {
      Set(*fm, property, value);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  std::string ReadError(const std::string& property) {
    try {
      (void)Get(*fm, property);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  fs::path previousWork;
  kv::TFileManager* fm = nullptr;
};

TEST_F(FileManager, NamesReadBackAsWindowsPaths) {
  Set(*fm, "DateiBezeichnung", "x.txt");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\daten\\x.txt");
  EXPECT_EQ(Get(*fm, "ArbeitsPfad"), "C:\\daten");
  // The path of a file ends in a backslash, while the working path above does not.
  EXPECT_EQ(Get(*fm, "DateiPfad"), "C:\\daten\\");
  EXPECT_EQ(Get(*fm, "DateiName"), "x.txt");
  EXPECT_EQ(Get(*fm, "DateiErweiterung"), ".txt");
  // Resolved from C:\daten: ".." leads to C:\, then "a", "." and "b" give C:\a\b\brief. Neither
  // folder exists, so the name is worked out without the disk.
  Set(*fm, "FileSpec", "..\\a\\.\\b\\brief");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\a\\b\\brief");
  EXPECT_EQ(Get(*fm, "FileExt"), "");
  // A leading backslash starts at the root of the current drive, and the trailing one is dropped.
  // Only the root itself keeps its backslash, as the parent shows.
  Set(*fm, "Pfad", "\\tov\\");
  EXPECT_EQ(Get(*fm, "Directory"), "C:\\tov");
  EXPECT_EQ(Get(*fm, "ElternPfad"), "C:\\");
  EXPECT_EQ(Get(*fm, "PfadName"), "tov");
}

TEST_F(FileManager, NothingSetGivesTheUsualTexts) {
  for (const char* property : {"Exists", "FileSpec", "KVFileName", "FilePath", "FileExt", "FileSize", "ReadOnly",
                               "Hidden", "DateTime"})
    EXPECT_EQ(ReadError(property), "Es wurde keine Datei spezifiziert") << property;
  for (const char* property : {"Directory", "DirExists", "DirName", "ParentDir"})
    EXPECT_EQ(ReadError(property), "Das Verzeichnis wurde nicht spezifiziert") << property;
  // Writing needs a file just as reading does; True does not create one without a name.
  EXPECT_EQ(ErrorOf("Exists", "True"), "Es wurde keine Datei spezifiziert");
  EXPECT_EQ(ErrorOf("CopyName", "C:\\kopie.txt"), "");  // a copy without a file does nothing
  EXPECT_FALSE(fs::exists(dir / "kopie.txt"));
  EXPECT_EQ(ErrorOf("FileSize", "1"), "Die Dateigröße kann nicht gesetzt werden");
  EXPECT_EQ(ErrorOf("DateTime", "x"), "DatumZeit von Dateien kann nicht gesetzt werden");
  try {
    fm->SetFileList(fm->FileList());
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Dateiliste kann nicht gesetzt werden");
  }
}

TEST_F(FileManager, CreateDeleteCopyAndSize) {
  Set(*fm, "FileSpec", "C:\\daten\\neu.txt");
  EXPECT_EQ(Get(*fm, "Existiert"), "False");
  EXPECT_EQ(ReadError("DateTime"), "Datei C:\\daten\\neu.txt existiert nicht");
  EXPECT_EQ(ErrorOf("Existiert", "False"), "Datei C:\\daten\\neu.txt existiert nicht");
  // Writing True creates an empty file and writing False deletes it. Both refuse when the disk is
  // already in the state asked for.
  Set(*fm, "Existiert", "True");
  EXPECT_EQ(ErrorOf("Existiert", "True"), "Datei C:\\daten\\neu.txt existiert bereits");
  EXPECT_EQ(Get(*fm, "DateiGröße"), "0");
  EXPECT_FALSE(Get(*fm, "DateTime").empty());
  WriteBytes(dir / "daten" / "neu.txt", "zwölf Bytes.");
  EXPECT_EQ(Get(*fm, "FileSize"), "12");
  // Setting the name makes the copy at once. The current file stays the original, so "FileSpec" is
  // unchanged afterwards.
  Set(*fm, "KopieName", "C:\\kopie.txt");
  EXPECT_EQ(ReadBytes(dir / "kopie.txt"), "zwölf Bytes.");
  EXPECT_EQ(Get(*fm, "CopyName"), "C:\\kopie.txt");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\daten\\neu.txt");
  // Another spelling names the same file.
  Set(*fm, "FileSpec", "c:\\DATEN\\NEU.TXT");
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  // The deletion goes through the capital spelling and must still hit neu.txt, although the two
  // names differ on a case-sensitive disk.
  Set(*fm, "Exists", "False");
  EXPECT_FALSE(fs::exists(dir / "daten" / "neu.txt"));
}

// A name asked again follows the disk: the file made, removed, a folder or a link in its
// place, another spelling found and then the name's own beside it, the drive mapped anew; a
// name given again after a rename moved the file names the file it names.
TEST_F(FileManager, ExistsAskedAgainTellsWhatIsThereNow) {
  const fs::path file = dir / "daten" / "da.txt";
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* exists;
  };
  // The steps build on one another: each starts from what the one before left on disk, so their
  // order matters.
  const Step steps[] = {
      {"nothing there", [] {}, "False"},
      {"made", [&] { WriteBytes(file, "x"); }, "True"},
      {"a folder in its place",
       [&] {
         // The file has to go first, since a directory cannot be created over it. "Exists" asks
         // for a file, so a folder of that name counts as False.
         fs::remove(file);
         fs::create_directory(file);
       },
       "False"},
      {"a file again",
       [&] {
         fs::remove(file);
         WriteBytes(file, "y");
       },
       "True"},
      {"removed", [&] { fs::remove(file); }, "False"},
      {"made again", [&] { WriteBytes(file, "x"); }, "True"},
      {"a link to a file",
       [&] {
         fs::remove(file);
         WriteBytes(dir / "ziel.txt", "z");
         fs::create_symlink(dir / "ziel.txt", file);
       },
       "True"},
      {"a link to nothing", [&] { fs::remove(dir / "ziel.txt"); }, "False"},
      {"a file again",
       [&] {
         // This removes the dangling link itself. Without it the write would follow the link and
         // create ziel.txt instead of a plain file here.
         fs::remove(file);
         WriteBytes(file, "y");
       },
       "True"},
  };
  Set(*fm, "FileSpec", "C:\\daten\\da.txt");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The same name is set again after the disk has changed, and the answer is then read twice, so
    // a result remembered from an earlier step would show.
    Set(*fm, "FileSpec", "C:\\daten\\da.txt");
    EXPECT_EQ(Get(*fm, "Exists"), step.exists);
    EXPECT_EQ(Get(*fm, "Exists"), step.exists);
  }
  // Two names asked in turn, each as it stands.
  const auto existsOf = [&](const char* name) {
    Set(*fm, "FileSpec", name);
    return Get(*fm, "Exists");
  };
  EXPECT_EQ(existsOf("C:\\daten\\anderes.txt"), "False");
  EXPECT_EQ(existsOf("C:\\daten\\da.txt"), "True");
  // The two files change places behind the manager's back, so both answers must turn round.
  WriteBytes(dir / "daten" / "anderes.txt", "a");
  fs::remove(file);
  EXPECT_EQ(existsOf("C:\\daten\\anderes.txt"), "True");
  EXPECT_EQ(existsOf("C:\\daten\\da.txt"), "False");
  fs::remove(dir / "daten" / "anderes.txt");
  WriteBytes(file, "y");
  EXPECT_EQ(existsOf("C:\\daten\\anderes.txt"), "False");
  EXPECT_EQ(existsOf("C:\\daten\\da.txt"), "True");
  // Found by another spelling; then the name's own spelling is there beside it, and alone.
  Set(*fm, "FileSpec", "C:\\daten\\DA.TXT");
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  // On a case-sensitive disk this is a second file beside da.txt. The answer stays True while
  // either of them is left and turns False when both are gone.
  WriteBytes(dir / "daten" / "DA.TXT", "gross");
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  fs::remove(file);
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  fs::remove(dir / "daten" / "DA.TXT");
  EXPECT_EQ(Get(*fm, "Exists"), "False");
  // The drive mapped to a folder without the file, then back.
  WriteBytes(file, "y");
  Set(*fm, "FileSpec", "C:\\daten\\da.txt");
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  const std::shared_ptr<const base::WinPathSettings> before = base::CurrentWinPathSettings();
  base::WinPathSettings elsewhere = *before;
  // The folder "daten" exists under the new root too, so it is the file alone that is missing
  // there.
  fs::create_directories(dir / "leer" / "daten");
  elsewhere.drives['C'] = (dir / "leer").string();
  base::SetWinPathSettings(elsewhere);
  // The name is not set again after the drive changes: it is kept as a Windows path and mapped to
  // the disk when asked.
  EXPECT_EQ(Get(*fm, "Exists"), "False");
  base::SetWinPathSettings(*before);
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  // Renamed: FileSpec follows the file to its new name; the old name given again names the old one.
  Set(*fm, "KVFileName", "dort.txt");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\daten\\dort.txt");
  EXPECT_EQ(Get(*fm, "Exists"), "True");
  Set(*fm, "FileSpec", "C:\\daten\\da.txt");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\daten\\da.txt");
  EXPECT_EQ(Get(*fm, "Exists"), "False");
}

TEST_F(FileManager, RenamesNeverReplaceAndKeepBothFiles) {
  WriteBytes(dir / "daten" / "a.b.txt", "A");
  WriteBytes(dir / "daten" / "ziel.txt", "Z");
  Set(*fm, "FileSpec", "C:\\daten\\a.b.txt");
  // The target differs from ziel.txt only in case and still counts as taken, as it would on
  // Windows.
  EXPECT_EQ(ErrorOf("DateiName", "ZIEL.TXT"),
            "Datei C:\\daten\\a.b.txt konnte nicht in C:\\daten\\ZIEL.TXT umbenannt werden");
  EXPECT_EQ(ReadBytes(dir / "daten" / "a.b.txt"), "A");
  EXPECT_EQ(ReadBytes(dir / "daten" / "ziel.txt"), "Z");
  // The extension may be given without its dot. It replaces everything from the first dot on, so
  // a.b.txt becomes a.doc and not a.b.doc.
  Set(*fm, "FileExt", "doc");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\daten\\a.doc");
  EXPECT_EQ(ReadBytes(dir / "daten" / "a.doc"), "A");
  // The new name matches the file itself when case is ignored; that must not be taken for a clash
  // with another file.
  Set(*fm, "KVFileName", "A.DOC");  // only the case changes
  EXPECT_TRUE(fs::exists(dir / "daten" / "A.DOC"));
  // Moving: into a directory with a file of that name fails; into another works.
  fs::create_directories(dir / "voll");
  WriteBytes(dir / "voll" / "a.doc", "alt");
  EXPECT_EQ(ErrorOf("DateiPfad", "C:\\voll"), "Datei C:\\daten\\A.DOC konnte nicht nach C:\\voll\\ verschoben werden");
  EXPECT_EQ(ReadBytes(dir / "voll" / "a.doc"), "alt");
  EXPECT_EQ(ErrorOf("FilePath", ""), "Datei C:\\daten\\A.DOC konnte nicht nach \\ verschoben werden");
  fs::create_directories(dir / "leer");
  // The two refused moves left the current file alone, so this one starts from C:\daten\A.DOC.
  Set(*fm, "FilePath", "C:\\leer\\");
  EXPECT_EQ(Get(*fm, "FileSpec"), "C:\\leer\\A.DOC");
  EXPECT_EQ(ReadBytes(dir / "leer" / "A.DOC"), "A");
}

TEST_F(FileManager, DirectoriesAreCreatedRenamedAndMoved) {
  Set(*fm, "Directory", "C:\\a\\b");
  EXPECT_EQ(Get(*fm, "PfadExistiert"), "False");
  // Neither "a" nor "b" exists yet; both are created in one go.
  Set(*fm, "PfadExistiert", "True");
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
  WriteBytes(dir / "a" / "b" / "inhalt.txt", "I");
  // The link's target is relative, so it still points to the file beside it after the directory
  // has been renamed or moved.
  fs::create_symlink("inhalt.txt", dir / "a" / "b" / "verweis");
  Set(*fm, "PfadName", "c");
  EXPECT_EQ(Get(*fm, "Directory"), "C:\\a\\c");
  EXPECT_EQ(ReadBytes(dir / "a" / "c" / "inhalt.txt"), "I");

  // Into itself, in another spelling, or onto itself: refused, everything stays.
  EXPECT_EQ(ErrorOf("ElternPfad", "c:\\A\\C\\unter"),
            "Ein Verzeichnis kann nicht in sein Unterverzeichnis verschoben werden");
  // C:\a\..\A comes down to C:\A, which without regard to case is the parent the directory already
  // has.
  EXPECT_EQ(ErrorOf("ElternPfad", "C:\\a\\..\\A"), "Quell- und Zielverzeichnis sind identisch");
  EXPECT_TRUE(fs::exists(dir / "a" / "c" / "inhalt.txt"));
  EXPECT_FALSE(fs::exists(dir / "a" / "c" / "unter"));

  // The folders "neu" and "ort" are created on the way to the target.
  Set(*fm, "ParentDir", "C:\\neu\\ort");
  EXPECT_EQ(Get(*fm, "Directory"), "C:\\neu\\ort\\c");
  EXPECT_EQ(ReadBytes(dir / "neu" / "ort" / "c" / "inhalt.txt"), "I");
  // The link arrives as a link and not as a copy of the file it points to.
  EXPECT_TRUE(fs::is_symlink(dir / "neu" / "ort" / "c" / "verweis"));
  EXPECT_FALSE(fs::exists(dir / "a" / "c"));

  // A target that exists already takes the entries one by one; a clash keeps both files.
  fs::create_directories(dir / "z" / "c");
  WriteBytes(dir / "z" / "c" / "inhalt.txt", "Z");
  // The new parent already contains a "c", so the contents are merged into it, and inhalt.txt
  // meets a file of the same name.
  EXPECT_EQ(ErrorOf("ParentDir", "C:\\z"),
            "Datei C:\\neu\\ort\\c\\inhalt.txt konnte nicht nach C:\\z\\c\\inhalt.txt umbenannt werden");
  EXPECT_EQ(ReadBytes(dir / "z" / "c" / "inhalt.txt"), "Z");
  EXPECT_EQ(ReadBytes(dir / "neu" / "ort" / "c" / "inhalt.txt"), "I");

  Set(*fm, "Directory", "C:\\missing");
  // A rename and a move word the missing directory differently, so both messages are pinned down.
  EXPECT_EQ(ErrorOf("DirName", "x"), "Verzeichnis C:\\missing existiert nicht");
  EXPECT_EQ(ErrorOf("ParentDir", "C:\\"), "Verzeichnis C:\\missing ist nicht vorhanden");
  EXPECT_EQ(ErrorOf("ArbeitsPfad", "C:\\missing"), "Verzeichnis C:\\missing ist nicht vorhanden");
  EXPECT_ANY_THROW(Set(*fm, "PfadExistiert", "False"));
}

TEST_F(FileManager, FileListsMatchMasksWithoutCase) {
  for (const char* name : {"b.DB", "a.db", "c.px", "ohne", ".versteckt.db"}) WriteBytes(dir / "daten" / name, "");
  fs::create_directories(dir / "daten" / "ordner.db");
  Set(*fm, "Directory", "C:\\daten");
  // Fetches the list anew on each call, so it reflects the filter set just before.
  auto list = [&] {
    std::vector<std::string> names;
    vcl::TStrings* files = fm->FileList();
    for (int i = 0; i < files->Count(); ++i) names.push_back(files->Get(i));
    return names;
  };
  // The dot file and the folder ordner.db are left out, although both would match the mask used
  // next. Without a filter, names lacking an extension are listed too.
  EXPECT_EQ(list(), (std::vector<std::string>{"a.db", "b.DB", "c.px", "ohne"}));
  Set(*fm, "DateiFilter", "*.DB");
  EXPECT_EQ(list(), (std::vector<std::string>{"a.db", "b.DB"}));
  // A semicolon separates masks, and a question mark stands for one character, so "o?ne" finds
  // "ohne".
  Set(*fm, "FileFilter", "*.px;o?ne");
  EXPECT_EQ(list(), (std::vector<std::string>{"c.px", "ohne"}));
}

TEST_F(FileManager, AttributesAreThePermissionAndAnExtendedAttribute) {
  WriteBytes(dir / "daten" / "att.txt", "x");
  Set(*fm, "FileSpec", "att.txt");
  EXPECT_EQ(Get(*fm, "NurLesen"), "False");
  Set(*fm, "NurLesen", "True");
  // Read-only is nothing more than the owner's write permission taken away.
  EXPECT_EQ(fs::status(dir / "daten" / "att.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(Get(*fm, "ReadOnly"), "True");
  Set(*fm, "ReadOnly", "False");
  EXPECT_EQ(Get(*fm, "ReadOnly"), "False");
  unsigned char probe = 0;
  // Some file systems refuse user attributes. A trial write finds out, and the test is then
  // skipped from here on, after the permission part has already been checked.
  if (setxattr((dir / "daten" / "att.txt").c_str(), "user.kv4.probe", &probe, 1, 0) != 0)
    GTEST_SKIP() << "Dateisystem ohne erweiterte Attribute";
  Set(*fm, "Versteckt", "True");
  Set(*fm, "Archiv", "True");
  EXPECT_EQ(Get(*fm, "Hidden"), "True");
  EXPECT_EQ(Get(*fm, "Archive"), "True");
  EXPECT_EQ(Get(*fm, "SysFile"), "False");
  // Clearing one attribute must leave the others as they were, so "Archive" is read again
  // afterwards.
  Set(*fm, "Hidden", "False");
  EXPECT_EQ(Get(*fm, "Hidden"), "False");
  EXPECT_EQ(Get(*fm, "Archive"), "True");
  // Choosing a directory leaves the current file alone: "Versteckt" still applies to att.txt,
  // which then drops out of the list although its name has no leading dot.
  Set(*fm, "Directory", "C:\\daten");
  Set(*fm, "Versteckt", "True");
  EXPECT_TRUE(fm->FileList()->IndexOf("att.txt") < 0);
  Set(*fm, "FileSpec", "C:\\fehlt.txt");
  EXPECT_EQ(ErrorOf("Hidden", "True"), "Datei C:\\fehlt.txt existiert nicht");
}

}  // namespace
}  // namespace controlstest
