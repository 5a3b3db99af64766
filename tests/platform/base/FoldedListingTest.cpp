// Another spelling of a name found in a directory's folded listing: on a fresh directory
// (read each time) and on one that has long stood unchanged (kept), the same answers.
#include "base/FoldedListing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FoldedListing, FindsTheSmallestSpellingAndNothingForOtherNames) {
  std::string pattern = (fs::temp_directory_path() / "kv_folded-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir(pattern);
  for (const char* name : {"Datei.TXT", "DATEI.txt", "andere.txt", "gr\xC3\xB6\xC3\x9F" "e.txt"})
    std::ofstream(dir / name) << "x";
  struct Case {
    const char* part;  // Windows-1252
    const char* found;  // UTF-8 on disk; null for none
  } const cases[] = {
      {"datei.txt", "DATEI.txt"},  // the smaller of two in byte order
      {"ANDERE.TXT", "andere.txt"},
      {"GR\xD6\xDF" "E.TXT", "gr\xC3\xB6\xC3\x9F" "e.txt"},
      {"fehlt.txt", nullptr},
      {"datei.tx", nullptr},
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      const auto found = base::FindNameIgnoringCase(dir.string(), c.part);
      if (c.found) {
        ASSERT_TRUE(found.has_value()) << c.part;
        EXPECT_EQ(*found, c.found);
      } else {
        EXPECT_FALSE(found.has_value()) << c.part << " gave " << found.value_or("");
      }
    }
  // A name made since is seen: the fresh directory was not kept.
  std::ofstream(dir / "FEHLT.TXT") << "x";
  EXPECT_EQ(base::FindNameIgnoringCase(dir.string(), "fehlt.txt").value_or(""), "FEHLT.TXT");
  EXPECT_FALSE(base::FindNameIgnoringCase((dir / "nicht_da").string(), "x").has_value());
  fs::remove_all(dir);
}

// A system directory that has not changed for long is kept; its answers stay the same.
TEST(FoldedListing, AnsweredAgainFromTheKeptListingOfASettledDirectory) {
  if (!fs::is_directory("/usr/share")) GTEST_SKIP() << "no /usr/share";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(base::FindNameIgnoringCase("/usr", "SHARE").value_or(""), "share");
    EXPECT_FALSE(base::FindNameIgnoringCase("/usr", "kv_nie_da").has_value());
  }
}

}  // namespace
