// The price increase's narrowed selection statement as a table of cases: the selection
// dialog's statements in their letter cases and line breaks keep their conditions and order,
// and a statement that does not read whole rows plainly is left to the selection's own walk.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PriceIncreaseRules.h"

namespace {

struct NarrowCase {
  const char* name;
  const char* statement;
  std::optional<std::string> narrowed;
};

TEST(PriceIncreaseRules, SelectionStatementReadsOnlyTheChangedColumns) {
  const NarrowCase cases[] = {
      {"the dialog's lines", "SELECT * FROM AK_DATEI\r\nWHERE (AK_D_NUMMER LIKE 'A%')\r\nORDER BY AK_D_NUMMER ASC\r\n",
       "SELECT K, P FROM AK_DATEI\r\nWHERE (AK_D_NUMMER LIKE 'A%')\r\nORDER BY AK_D_NUMMER ASC\r\n"},
      {"small letters, blanks before", "  select *\nfrom AK_DATEI order by AK_D_NUMMER", "  select K, P\nfrom AK_DATEI order by AK_D_NUMMER"},
      {"a star in a condition stays", "Select * From AK_DATEI where AK_D_SUCHKODE = '*'",
       "Select K, P From AK_DATEI where AK_D_SUCHKODE = '*'"},
      {"a column list", "SELECT AK_D_NUMMER FROM AK_DATEI", std::nullopt},
      {"the star with more columns", "SELECT *, AK_D_NUMMER FROM AK_DATEI", std::nullopt},
      {"a qualified star", "SELECT A.* FROM AK_DATEI A", std::nullopt},
      {"no blank after the star", "SELECT *FROM AK_DATEI", std::nullopt},
      {"a word that only begins with SELECT", "SELECTED * FROM AK_DATEI", std::nullopt},
      {"a word that only begins with FROM", "SELECT * FROMAGE", std::nullopt},
      {"distinct rows", "SELECT DISTINCT * FROM AK_DATEI", std::nullopt},
      {"no statement", "", std::nullopt},
      {"the star alone", "SELECT *", std::nullopt},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(artikel::increase::WithColumns(c.statement, "K, P"), c.narrowed);
  }
}

}  // namespace
