// The SQL query builder's computations: entries, used tables, the built statement and the
// description file, with the cases its users meet.
#include "design/SqlQueryModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::design::Lines;

// The table name contains a dot itself, so a plain entry has three parts. A function puts brackets
// around the whole of it.
TEST(SqlQueryModel, EntriesWrapTheFieldInTheFunctionUnlessItIsFeld) {
  EXPECT_EQ(kv::design::SelectEntry("Feld", "KU_DATEI.DB", "KU_D_NAME"), "KU_DATEI.DB.KU_D_NAME");
  EXPECT_EQ(kv::design::SelectEntry("AVG", "KU_DATEI.DB", "KU_D_UMSATZ"), "AVG(KU_DATEI.DB.KU_D_UMSATZ)");
}

TEST(SqlQueryModel, UsedTablesAreSortedAndListedOnce) {
  // Function and brackets are removed and the last part, the field, is cut off:
  // Sum(KU_DATEI.DB.KU_D_UMSATZ) leaves KU_DATEI.DB. Four entries give two tables, with AR before
  // KU although KU came first.
  EXPECT_EQ(kv::design::UsedTables({"Sum(KU_DATEI.DB.KU_D_UMSATZ)", "AR_DATEI.DB.AR_D_NAME", "KU_DATEI.DB.KU_D_NAME",
                                    "Count(AR_DATEI.DB.AR_D_NUMMER)"}),
            (Lines{"AR_DATEI.DB", "KU_DATEI.DB"}));
  EXPECT_TRUE(kv::design::UsedTables({}).empty());
}

TEST(SqlQueryModel, TheStatementHasOnlyThePartsThatHaveLines) {
  struct Case {
    Lines select, conditions, statement;
  };
  // A comma follows each entry but the last, and each condition after the first gets a leading
  // "and". The tables after "from" come from the entries, so the case with a condition alone has
  // no such part.
  const Case cases[] = {
      // The example: two entries, two conditions.
      {{"KU_DATEI.DB.KU_D_NAME", "Count(KU_DATEI.DB.KU_D_NUMMER)"},
       {"(KU_D_PLZ > 5000)", "(KU_D_ORT = 'Bonn')"},
       {"Select", "   KU_DATEI.DB.KU_D_NAME,", "   Count(KU_DATEI.DB.KU_D_NUMMER)", "from", "   KU_DATEI.DB", "where",
        "   (KU_D_PLZ > 5000)", "   and (KU_D_ORT = 'Bonn')"}},
      // One entry: no trailing comma.
      {{"KU_DATEI.DB.KU_D_NAME"}, {}, {"Select", "   KU_DATEI.DB.KU_D_NAME", "from", "   KU_DATEI.DB"}},
      // No entries: neither Select nor from.
      {{}, {"(A = 1)"}, {"where", "   (A = 1)"}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::design::BuildStatement(c.select, c.conditions), c.statement);
}

TEST(SqlQueryModel, TheDescriptionFileRoundTripsAndABadOneChangesNothing) {
  // The four sections have different contents, so a section read into the wrong field would show.
  const kv::design::SqlQueryDescription d{"TESTDB",
                                          {"KU_DATEI.DB.KU_D_NAME"},
                                          {"KU_DATEI.DB"},
                                          {"(KU_D_PLZ > 5000)"},
                                          {"Select", "   KU_DATEI.DB.KU_D_NAME", "from", "   KU_DATEI.DB"}};
  const Lines file = kv::design::WriteDescription(d);
  EXPECT_EQ(file[1], "[Fields]");
  const kv::design::SqlQueryDescription back = kv::design::ReadDescription(file);
  EXPECT_EQ(back.alias, d.alias);
  EXPECT_EQ(back.fields, d.fields);
  EXPECT_EQ(back.usedTables, d.usedTables);
  EXPECT_EQ(back.restrictions, d.restrictions);
  EXPECT_EQ(back.sql, d.sql);
  // Line 2 is not read; the markers compare with exact case.
  Lines other = file;
  other[1] = "irgendwas";
  EXPECT_EQ(kv::design::ReadDescription(other).fields, d.fields);
  // The marker for the fields is not in this list, since its line is not read. For each of the
  // others the error must name the missing marker.
  for (const char* missing : {"[used Tables]", "[Restrictions]", "[SQL]"}) {
    Lines bad;
    for (const std::string& line : file)
      if (line != missing) bad.push_back(line);
    try {
      kv::design::ReadDescription(bad);
      ADD_FAILURE() << missing;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Die Datei ist keine SQL-Abfragedatei: die Markierung \"") + missing + "\" fehlt");
    }
  }
  Lines lower = file;
  // The SQL takes the last four lines of the file, so its marker is the fifth from the end. In
  // small letters it is not recognised.
  lower[file.size() - 5] = "[sql]";
  EXPECT_THROW(kv::design::ReadDescription(lower), std::exception);
  // An empty file is refused in the same way and not read as an empty query.
  EXPECT_THROW(kv::design::ReadDescription({}), std::exception);
}

TEST(SqlQueryModel, TheFirstWordDecidesWhetherAusfuehrenAsks) {
  // Empty lines and leading blanks are skipped and the word is returned in capitals, so callers
  // can compare it with one spelling.
  EXPECT_EQ(kv::design::FirstStatementWord({"", "  update KU_DATEI set A = 1"}), "UPDATE");
  EXPECT_EQ(kv::design::FirstStatementWord({"Select", "   A"}), "SELECT");
  // Text made of blanks has no first word and gives an empty result.
  EXPECT_EQ(kv::design::FirstStatementWord({"  "}), "");
}

}  // namespace
