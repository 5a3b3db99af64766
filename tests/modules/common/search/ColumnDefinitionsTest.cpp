// Column definition lines read by title and by field, as the selection dialog and the field
// search read them, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/search/ColumnDefinitions.h"

namespace {

using namespace kvlib::search;

const std::vector<std::string> kLines = {
    "FA_D_NUMMER;\"Nummer\";\"\";\"\";6",
    "FA_D_POSPREISGRUPPE;\"E\";\"\";\"\";1",
    "KO_D_BILDBREITE;\" \";\"\";\"\";10",
    "",
    "FA_D_KUNDENNUMMER;\"Ku-Nr\";\"\";\"\";6",
    "FA_D_NAME;\"Name\";\"\";\"\";21",
    "AN_D_LTZAENDERUNG;\"ltz\xC4nderung\";\"\";\"\";10",
    "FA_D_KW;\"KW\";\"\";\"00 KW\";5",
    "FA_D_SUMME;\"Name\";\"\";\"0.00\";12",
    "X;\"Kurz\";\"\";\"\";3",
    "FA_D_OHNEBREITE;\"Ohne Breite\"",
    "FA_D_OHNEENDE;\"Ohne Ende",
};

TEST(ColumnDefinitions, TitleBetweenTheFirstTwoDelimiters) {
  EXPECT_EQ(TitleOf(kLines[0], '"'), "Nummer");
  EXPECT_EQ(TitleOf("FA_D_NUMMER;'Nummer';'';'';6", '\''), "Nummer");
  EXPECT_EQ(TitleOf("FA_D_NUMMER;'Nummer';'';'';6", '"'), "");
  EXPECT_EQ(TitleOf("", '"'), "");
  EXPECT_EQ(TitleOf("FA_D_OHNEENDE;\"Ohne Ende", '"'), "");
}

// One-character, blank and empty titles head flag columns or hide fields: not offered; a line
// with a missing width still has its title.
TEST(ColumnDefinitions, OffersTitlesOfTwoOrMoreCharacters) {
  const std::vector<std::string> expected = {"Nummer", "Ku-Nr", "Name", "ltz\xC4nderung", "KW",
                                             "Name", "Kurz", "Ohne Breite"};
  EXPECT_EQ(OfferedTitles(kLines, '"'), expected);
  EXPECT_TRUE(OfferedTitles(std::vector<std::string>{"A;\"  \";\"\";\"\";1"}, '"').empty());
}

TEST(ColumnDefinitions, FieldOfTitle) {
  struct Case {
    const char* title;
    const char* field;
  };
  const Case cases[] = {
      {"Nummer", "FA_D_NUMMER"},
      {"nummer", "FA_D_NUMMER"},             // letters of any case
      {"LTZ\xE4NDERUNG", "AN_D_LTZAENDERUNG"},  // umlauts too
      {"Name", "FA_D_NAME"},                 // the first line with the title counts
      {"KW", "FA_D_KW"},
      {"Kurz", ""},                          // a field name of one character is none
      {"Nichtda", ""},
      {"Numm", ""},                          // the whole title between delimiters
  };
  for (const Case& c : cases) EXPECT_EQ(FieldOfTitle(kLines, c.title, '"'), c.field) << c.title;
}

TEST(ColumnDefinitions, TitleOfPresetSortField) {
  EXPECT_EQ(TitleOfField(kLines, "FA_D_KUNDENNUMMER", '"'), "Ku-Nr");
  EXPECT_EQ(TitleOfField(kLines, "fa_d_kw", '"'), "KW");
  EXPECT_EQ(TitleOfField(kLines, "FA_D_GIBTESNICHT", '"'), "");
  EXPECT_EQ(TitleOfField(kLines, "", '"'), "");
  // The first line that holds the name counts, a longer name that begins with it too.
  EXPECT_EQ(TitleOfField(kLines, "FA_D_NUM", '"'), "Nummer");
}

TEST(ColumnDefinitions, UpperCaseOfWindows1252) {
  EXPECT_EQ(UpperCp1252("abz\xE4\xF6\xFC\xDF\xE9\xF7\xFF\x9A"), "ABZ\xC4\xD6\xDC\xDF\xC9\xF7\x9F\x8A");
}

}  // namespace
