// tovpcsql's command line and TOV.INI's shared directory, as tables of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ExportRules.h"

namespace {

TEST(TovpcsqlCall, TakesTheExportDirectoryTheFormatAndAnOptionalPictureDirectory) {
  struct Case {
    std::vector<std::string> words;
    bool valid;
    std::string pictures, exportDir;
  };
  // The format word is accepted in either case and the directory keeps its trailing separator.
  // "--bilder" uses up the word after it, so "--bilder /x" leaves neither export directory nor
  // format and is refused, as are an empty directory and a surplus word.
  const Case cases[] = {
      {{"/srv/export/", "JPG"}, true, "", "/srv/export/"},
      {{"C:\\BILDER\\", "jpg"}, true, "", "C:\\BILDER\\"},
      {{"--bilder", "/srv/daten/AK-BILD", "/srv/export/", "JPG"}, true, "/srv/daten/AK-BILD", "/srv/export/"},
      {{"/srv/export/"}, false, "", ""},
      {{"/srv/export/", "PNG"}, false, "", ""},
      {{"", "JPG"}, false, "", ""},
      {{"/a", "JPG", "mehr"}, false, "", ""},
      {{"--bilder", "/x"}, false, "", ""},
      {{}, false, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<tovpcsql::Call> call = tovpcsql::ReadCall(c.words);
    // The empty word list is a case too, so the message must not read words[0] there.
    ASSERT_EQ(call.has_value(), c.valid) << (c.words.empty() ? "" : c.words[0]);
    // A refused call holds no value to compare.
    if (!call) continue;
    EXPECT_EQ(call->pictures, c.pictures);
    EXPECT_EQ(call->exportDir, c.exportDir);
  }
}

TEST(TovpcsqlShareDirectory, ReadsShareDirWithoutRegardToCase) {
  struct Case {
    const char* ini;
    const char* share;
  };
  // Blanks around the value are dropped, and no section header is needed. The key must match as a
  // whole: SHARE_DIRX is passed over and the next line gives C:\Y. Without the key the result is
  // empty.
  const Case cases[] = {
      {"[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\n", "C:\\DATEN"},
      {"share_dir = D:\\TOV \r\n", "D:\\TOV"},
      {"LOCAL_DIR=C:\\LOKAL\n", ""},
      {"SHARE_DIRX=C:\\X\nSHARE_DIR=C:\\Y", "C:\\Y"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tovpcsql::ShareDirectory(c.ini), c.share) << c.ini;
}

TEST(TovpcsqlExportedName, IsThePictureNameWithJpg) { EXPECT_EQ(tovpcsql::ExportedName("AB12"), "AB12.JPG"); }

}  // namespace
