// Keyset paging as the engine's cursors do it: (name, id) > (?, ?) written out for a
// server without row values, on a unique case-insensitive index over (name, id). The
// bound "name >= ?" outside the OR lets the server walk the index from there; inside an
// OR it would collect a bitmap of every later row first (nine times slower on 100,000).
#include "FbTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace db::fb;

class FbKeyset : public fbtest::FbDatabaseTest {
protected:
  void SetUp() override {
    FbDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // WIN_PTBR ignores case and accents; asked to keep accents it ignores case alone.
    // (CASE INSENSITIVE on WIN1252 is refused and on PXW_INTL has no effect.)
    Exec("CREATE COLLATION WIN1252_CI FOR WIN1252 FROM WIN_PTBR CASE INSENSITIVE ACCENT SENSITIVE");
    Exec("CREATE TABLE KUNDE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30) COLLATE WIN1252_CI)");
    Exec("CREATE UNIQUE INDEX KUNDE_NAME ON KUNDE (NAME, ID)");
  }
};

TEST_F(FbKeyset, PagesVisitEveryRowOnceInIndexOrder) {
  const char* names[] = {"meier", "Meier", "MEIER", "Mayer", "Müller", "Muller", "mueller",
                         "Meier", "meier", "Zander", "ärger", "Arger", "MEIER"};
  std::int64_t id = 0;
  for (const char* name : names) Exec("INSERT INTO KUNDE VALUES (?, ?)", {++id, std::string(name)});

  Transaction tx(*db, {Isolation::RepeatableRead});
  Statement first(*db, tx, "SELECT FIRST 2 NAME, ID FROM KUNDE ORDER BY NAME, ID");
  Statement next(*db, tx,
                 "SELECT FIRST 2 NAME, ID FROM KUNDE WHERE NAME >= ? AND (NAME > ? OR ID + 0 > ?) "
                 "ORDER BY NAME, ID");
  std::vector<Row> rows;
  first.Execute(tx);
  first.FetchBatch(2, rows);
  while (true) {
    const Row last = rows.back();
    next.Execute(tx, {last[0], last[0], last[1]});
    if (next.FetchBatch(2, rows) == 0) break;
  }

  ASSERT_EQ(rows.size(), std::size(names));
  std::vector<std::int64_t> ids;
  for (const Row& r : rows) ids.push_back(std::get<std::int64_t>(r[1]));
  std::vector<std::int64_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a row came twice";
  // Names equal but for case stand together, by id; case never splits them.
  const std::vector<std::int64_t> meiers = {1, 2, 3, 8, 9, 13};
  const auto at = std::find(ids.begin(), ids.end(), 1);
  ASSERT_NE(at, ids.end());
  EXPECT_EQ(std::vector<std::int64_t>(at, at + 6), meiers);
  // Accents still count: "Müller" and "Muller" are different names.
  EXPECT_EQ(One("SELECT COUNT(*) FROM KUNDE WHERE NAME = ?", {std::string("MÜLLER")}), Value(std::int64_t{1}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM KUNDE WHERE NAME = ?", {std::string("MEIER")}), Value(std::int64_t{6}));
}

TEST_F(FbKeyset, NamesEqualButForCaseAreOneKeyOfTheCollation) {
  Exec("INSERT INTO KUNDE VALUES (1, 'Meier')");
  Exec("INSERT INTO KUNDE VALUES (2, 'MEIER')");
  // Unique over (name, id) they are two keys; over the name alone they collide.
  try {
    Exec("CREATE UNIQUE INDEX KUNDE_NAME_ONLY ON KUNDE (NAME)");
    FAIL() << "a unique index on the name alone took 'Meier' and 'MEIER'";
  } catch (const Error& e) {
    EXPECT_TRUE(e.Has(codes::kNoDup)) << e.what();
  }
}

}  // namespace
