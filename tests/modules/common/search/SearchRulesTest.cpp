// The rules of the SQL search lists: address statements, document column lists, the title
// click's direction and the re-sorted statement, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/search/SearchRules.h"

namespace {

using namespace kvlib::search;

TEST(SearchRules, AddressStatementsQuoteTheSearchCharacters) {
  const AddressSearch& kunden = AddressSearchOf(AddressArea::Kunden);
  EXPECT_EQ(kunden.width, 694);
  EXPECT_EQ(AddressSearchLines(kunden, "ller"),
            (std::vector<std::string>{"select KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_PLZ, KU_D_ORT, "
                                      "KU_D_VERTRETERNR, KU_D_TELEFON, KU_D_TELEFAX from KU_DATEI where",
                                      "KU_D_SUCHFELD like '%ller%'", "order by KU_D_SUCHKODE asc"}));
  struct Case {
    AddressArea area;
    const char* characters;
    const char* condition;
  };
  // An apostrophe is doubled, so the typed text stays inside the SQL literal, semicolons and
  // comment signs included. The characters % and _ pass unchanged and keep their meaning in LIKE:
  // "10%_" finds a 10 that is followed by at least one more character.
  const Case cases[] = {
      {AddressArea::Lieferanten, "O'Neil", "LI_D_SUCHFELD like '%O''Neil%'"},
      {AddressArea::Interessenten, "10%_", "SE_D_SUCHFELD like '%10%_%'"},
      {AddressArea::Kunden, "'; drop table KU_DATEI; --", "KU_D_SUCHFELD like '%''; drop table KU_DATEI; --%'"},
      {AddressArea::Kunden, "M\xFCller", "KU_D_SUCHFELD like '%M\xFCller%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressSearchLines(AddressSearchOf(c.area), c.characters)[1], c.condition);
  // The supplier list has no column for the representative's number, which the customer list
  // carries, so the two select lists cannot be derived from one another by changing the prefix
  // alone.
  EXPECT_EQ(AddressSearchLines(AddressSearchOf(AddressArea::Lieferanten), "x")[0],
            "select LI_D_NUMMER, LI_D_SUCHKODE, LI_D_NAME, LI_D_PLZ, LI_D_ORT, LI_D_TELEFON, LI_D_TELEFAX from "
            "LI_DATEI where");
  EXPECT_EQ(AddressSearchOf(AddressArea::Lieferanten).width, 732);
  EXPECT_EQ(AddressSearchOf(AddressArea::Interessenten).width, 598);
  EXPECT_EQ(AddressSearchOf(AddressArea::Interessenten).dataFile, "Serien_Datei");
  EXPECT_EQ(AddressListCaption("ller"), "Adressliste in denen die Suchzeichen  <ller>  vorkommen.");
}

// These lines are the middle of a select statement, between the select and what follows the column
// list. Inner lines close with a comma, but a comma after the last column would be a syntax error
// in SQL.
TEST(SearchRules, DocumentColumnsFollowSelectAndEndWithoutComma) {
  EXPECT_EQ(DocumentSearchColumnLines(DocumentSearch::BeKw),
            (std::vector<std::string>{"BE_D_NUMMER, BE_D_DATUM, BE_D_NAME, BE_D_KURZINHALT,",
                                      "BE_D_KW, BE_D_FIXTERMIN, BE_D_SUMME"}));
  const std::vector<std::string> fa = DocumentSearchColumnLines(DocumentSearch::FaSuchen);
  // The size has to be asserted before fa[3] is read, since an index past the end of the vector is
  // undefined.
  ASSERT_EQ(fa.size(), 4u);
  EXPECT_EQ(fa[3], "FA_D_KW, FA_D_BRUTTOSUMME");
  for (DocumentSearch search : {DocumentSearch::FaSuchen, DocumentSearch::FaKw, DocumentSearch::AnSuchen,
                                DocumentSearch::AnKw, DocumentSearch::BeSuchen, DocumentSearch::BeKw}) {
    const std::vector<std::string> lines = DocumentSearchColumnLines(search);
    EXPECT_GE(lines.size(), 2u);
    EXPECT_LE(lines.size(), 5u);
    // The check looks at the very last character, so a blank after a comma would slip past it; the
    // exact lists above cover that for BeKw.
    EXPECT_NE(lines.back().back(), ',');
  }
}

// One combination gives "asc": the same field clicked again after "desc". A first click, another
// field, a last direction of "asc" and an unknown word such as "Stille" all lead to "desc".
TEST(SearchRules, TitleClickDirection) {
  struct Case {
    const char* lastField;
    const char* field;
    const char* lastDirection;
    const char* direction;
  };
  const Case cases[] = {
      {"", "KU_D_NAME", "", "desc"},          {"KU_D_NAME", "KU_D_NAME", "desc", "asc"},
      {"KU_D_NAME", "KU_D_NAME", "asc", "desc"}, {"KU_D_NAME", "KU_D_ORT", "desc", "desc"},
      {"KU_D_NAME", "KU_D_ORT", "asc", "desc"},  {"KU_D_NAME", "KU_D_NAME", "Stille", "desc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextDirection(c.lastField, c.field, c.lastDirection), c.direction) << c.lastField << c.field;
}

// Cut at the first ORDER BY outside quotes, as written: the quoted search characters keep
// their case.
TEST(SearchRules, ResortKeepsTheStatementAsWritten) {
  struct Case {
    const char* statement;
    const char* resorted;
  };
  // The text before ORDER BY keeps its closing blank and the new clause brings its own, hence two
  // blanks in the expected results. A quoted 'order by x''s' must not be taken for the clause, and
  // the doubled apostrophe must not end the literal early. An empty statement still receives the
  // clause.
  const Case cases[] = {
      {"select * from KU_DATEI where KU_D_SUCHFELD like '%ller%' order by KU_D_SUCHKODE asc",
       "select * from KU_DATEI where KU_D_SUCHFELD like '%ller%'  order by KU_D_NAME desc"},
      {"select * from KU_DATEI where KU_D_SUCHFELD like '%ller%'",
       "select * from KU_DATEI where KU_D_SUCHFELD like '%ller%' order by KU_D_NAME desc"},
      {"select * from KU_DATEI Order By KU_D_ORT", "select * from KU_DATEI  order by KU_D_NAME desc"},
      {"select * from KU_DATEI where KU_D_NAME = 'order by x''s' ORDER BY KU_D_ORT",
       "select * from KU_DATEI where KU_D_NAME = 'order by x''s'  order by KU_D_NAME desc"},
      {"", " order by KU_D_NAME desc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResortedStatement(c.statement, "KU_D_NAME", "desc"), c.resorted);
  // The field goes into the SQL unquoted, so one that is no plain name, or is empty, gives an
  // empty statement instead of a partly built one.
  EXPECT_EQ(ResortedStatement("select * from KU_DATEI", "KU_D_NAME; drop", "asc"), "");
  EXPECT_EQ(ResortedStatement("select * from KU_DATEI", "", "asc"), "");
}

}  // namespace
