// The modules' SQL quoting: the shared table of the engine's quoting, and the statement
// builder that takes values only through quoting.
#include <gtest/gtest.h>

#include "kv4/ModuleInterface.h"
#include "sdk/Sql.h"
#include "support/SqlQuoteCases.h"

namespace {

namespace sql = kvmod::sql;

std::string QuoteCase(const kvtest::SqlQuoteCase& c) {
  switch (c.kind) {
    case kvtest::SqlQuoteCase::Text: return sql::Quote(c.text);
    case kvtest::SqlQuoteCase::Name: return sql::QuoteName(c.text);
    case kvtest::SqlQuoteCase::Int: return sql::Quote(static_cast<int>(c.number));
    case kvtest::SqlQuoteCase::Int64: return sql::Quote(static_cast<std::int64_t>(c.number));
    case kvtest::SqlQuoteCase::Double: return sql::Quote(c.number);
  }
  return {};
}

TEST(ModuleSql, EveryCaseOfTheEnginesTable) {
  for (const kvtest::SqlQuoteCase& c : kvtest::kSqlQuoteCases) {
    if (c.refused) {
      EXPECT_THROW((void)QuoteCase(c), kv4::ServiceError) << c.text << " " << c.number;
    } else {
      EXPECT_EQ(QuoteCase(c), c.expected) << c.number;
    }
  }
  EXPECT_EQ(sql::Quote(static_cast<const char*>(nullptr)), "''");
}

TEST(ModuleSql, StatementQuotesEveryValueAndName) {
  sql::Statement s("SELECT * FROM ");
  s.Name("KU_DATEI").Sql(" WHERE KU_D_NAME LIKE ").Value("O'%").Sql(" AND KU_D_NUMMER > ").Value(7);
  s.Sql(" AND KU_D_UMSATZ < ").Value(2.5).Sql(" AND KU_D_ORT = ").Value(std::string_view("x' OR '1'='1"));
  EXPECT_EQ(s.Text(),
            "SELECT * FROM \"KU_DATEI\" WHERE KU_D_NAME LIKE 'O''%' AND KU_D_NUMMER > 7 AND KU_D_UMSATZ < 2.5 AND "
            "KU_D_ORT = 'x'' OR ''1''=''1'");
  EXPECT_STREQ(s.c_str(), s.Text().c_str());
  EXPECT_THROW(s.Value(std::string_view("a\0", 2)), kv4::ServiceError);
}

// A text that is not a literal of the source cannot become SQL text: Fragment's constructor
// is consteval.
template <class T>
concept TakesSql = requires(sql::Statement s, T t) { s.Sql(t); };
static_assert(TakesSql<const char(&)[4]>);
static_assert(!TakesSql<const char*>);
static_assert(!TakesSql<std::string>);
static_assert(!std::is_constructible_v<sql::Statement, const char*>);

}  // namespace
