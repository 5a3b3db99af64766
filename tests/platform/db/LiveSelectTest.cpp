// Which statements can give a live result, and the statement that reads the row identity.
#include "db/LiveSelect.h"

#include "db/Collation.h"

#include <gtest/gtest.h>

namespace {

// Plans a statement against a catalogue that knows just one table, KUNDEN. For another name the
// lookup returns nothing, which is why the query on ANDERE below gets no plan. The second argument
// is the row identity column that turns up in the planned text.
std::optional<db::LiveSelect> Plan(const std::string& sql) {
  return db::PlanLiveSelect(sql, "rowid", [](std::string_view name) -> std::optional<db::TableDef> {
    if (!db::SameText(name, "KUNDEN")) return std::nullopt;
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"ORT", db::ftString, 20}};
    return def;
  });
}

TEST(LiveSelect, AddsTheRowIdentityAndQualifiesTheStar) {
  // The identity goes to the end of the select list, qualified by the alias if there is one, else
  // by the table name. A bare star is qualified too, as not every SQL dialect lets it stand beside
  // another column. In the last case neither the comma in the literal nor the inner FROM may be
  // taken for the end of the list.
  struct Case {
    const char* sql;
    const char* planned;
  } cases[] = {
      {R"(SELECT * FROM "KUNDEN" WHERE "ORT" = ? ORDER BY "NR")",
       R"(SELECT "KUNDEN".* , "KUNDEN".rowid FROM "KUNDEN" WHERE "ORT" = ? ORDER BY "NR")"},
      {R"(SELECT k.NR, k.NAME AS N FROM KUNDEN k ORDER BY k.NAME, k.NR)",
       R"(SELECT k.NR, k.NAME AS N , k.rowid FROM KUNDEN k ORDER BY k.NAME, k.NR)"},
      {R"(SELECT NR FROM KUNDEN AS x WHERE NR IN (1, 2))", R"(SELECT NR , x.rowid FROM KUNDEN AS x WHERE NR IN (1, 2))"},
      {"SELECT NR, (SELECT 'a, b' FROM KUNDEN) FROM KUNDEN", "SELECT NR, (SELECT 'a, b' FROM KUNDEN) , KUNDEN.rowid FROM KUNDEN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const auto plan = Plan(c.sql);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->table, "KUNDEN");
    EXPECT_EQ(plan->sql, c.planned);
  }
}

TEST(LiveSelect, NamesTheFieldOfEachPlainColumn) {
  // The field is spelled as the table defines it, so k.nr gives NR, and an alias does not hide it.
  const auto plan = Plan("SELECT k.nr, NAME AS N, UPPER(ORT) AS O, 'x', ORT || NAME, k.* FROM KUNDEN k");
  ASSERT_TRUE(plan);
  ASSERT_EQ(plan->items.size(), 6u);
  EXPECT_EQ(plan->items[0].field, "NR");
  EXPECT_EQ(plan->items[1].field, "NAME");
  // Items 2 to 4 are an expression, a literal and a concatenation: no single field stands behind
  // them.
  for (int i = 2; i < 5; ++i) EXPECT_EQ(plan->items[static_cast<std::size_t>(i)].field, "") << i;
  // The star counts as one item and is not expanded into the three fields.
  EXPECT_TRUE(plan->items[5].star);
}

TEST(LiveSelect, RefusesWhatIsNotOneTableWithoutGrouping) {
  // MAX is refused even without GROUP BY, and a table joined to itself counts as two.
  for (const char* sql : {
           "SELECT DISTINCT ORT FROM KUNDEN",
           "SELECT ORT, COUNT(NR) AS N FROM KUNDEN GROUP BY ORT",
           "SELECT MAX(NR) FROM KUNDEN",
           "SELECT k.NR FROM KUNDEN k JOIN KUNDEN j ON j.NR = k.NR",
           "SELECT k.NR FROM KUNDEN k LEFT JOIN KUNDEN j ON j.NR = k.NR",
           "SELECT k.NR FROM KUNDEN k, KUNDEN j",
           "SELECT NR FROM KUNDEN UNION SELECT NR FROM KUNDEN",
           "SELECT NR FROM KUNDEN HAVING NR > 1",
           "SELECT NR FROM ANDERE",
           "SELECT 1",
           "UPDATE KUNDEN SET NR = 1",
           "SELECT *, * FROM KUNDEN",
       }) {
    EXPECT_FALSE(Plan(sql)) << sql;
  }
}

}  // namespace
