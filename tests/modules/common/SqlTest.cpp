// The modules' SQL quoting: the shared table of the engine's quoting, and the statement
// builder that takes values only through quoting.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <vector>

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

// Numbers of whole cents take a shorter road than other numbers: every such number of the
// ranges prices live in, and the edges of that road, give to_chars' text.
TEST(ModuleSql, CentsAreWrittenAsToCharsWritesThem) {
  const auto expected = [](double number) {
    char buf[64];
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, number).ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  };
  for (long long cents = -120000; cents <= 120000; ++cents) {
    const double number = static_cast<double>(cents) / 100;
    ASSERT_EQ(sql::Quote(number), expected(number)) << cents;
  }
  for (const double number : {9999999.99, 10000000.0, 99999999999.5, 9999999999999.99, 1e13, 1e13 + 0.5,
                              -9999999999999.99, 123456789.01, 0.015, 2.675, 1e-2, 4503599627370496.0})
    EXPECT_EQ(sql::Quote(number), expected(number)) << number;
  for (double number = 1; number < 1e13; number *= 7.3) {
    const double cents = std::round(number * 100) / 100;
    EXPECT_EQ(sql::Quote(cents), expected(cents)) << cents;
  }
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

// Sorted numbers cut into conditions: runs long enough by their bounds, in order with the
// lists between them, lists cut at their length; a bound off by one would name a neighbour.
TEST(ModuleSql, NumberSectionsNameEveryNumberOnce) {
  struct Case {
    std::vector<long long> numbers;
    std::size_t shortestRange, perList;
    std::vector<std::string> conditions;
  };
  const Case cases[] = {
      {{}, 3, 100, {}},
      {{7}, 3, 100, {" in (7)"}},
      {{1, 2}, 3, 100, {" in (1, 2)"}},
      {{1, 2, 3}, 3, 100, {" between 1 and 3"}},
      {{1, 3, 5, 6, 7, 8, 10}, 3, 100, {" in (1, 3)", " between 5 and 8", " in (10)"}},
      {{1, 2, 3, 4, 5, 20, 21, 22}, 3, 100, {" between 1 and 5", " between 20 and 22"}},
      {{1, 2, 3, 4, 9, 11, 13}, 5, 2, {" in (1, 2)", " in (3, 4)", " in (9, 11)", " in (13)"}},
      {{-2, -1, 0, 1}, 4, 100, {" between -2 and 1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> conditions;
    for (const auto& section : sql::NumberSections(std::span<const long long>(c.numbers), c.shortestRange, c.perList)) {
      sql::Statement s("");
      conditions.push_back(s.Matching(section).Text());
    }
    EXPECT_EQ(conditions, c.conditions) << c.numbers.size() << " numbers";
  }
  EXPECT_EQ(sql::SortedOnce(std::vector<long long>{5, 3, 5, 1, 3}), (std::vector<long long>{1, 3, 5}));
}

// Statement writes its values into the text itself: the same text as Quote's for every case,
// and a refused value leaves the text as it was.
TEST(ModuleSql, StatementValuesAreTheQuotedOnes) {
  sql::Statement s("X = ");
  for (const kvtest::SqlQuoteCase& c : kvtest::kSqlQuoteCases) {
    s.Restart("X = ");
    const auto add = [&] {
      switch (c.kind) {
        case kvtest::SqlQuoteCase::Text: s.Value(c.text); break;
        case kvtest::SqlQuoteCase::Name: s.Name(c.text); break;
        case kvtest::SqlQuoteCase::Int: s.Value(static_cast<int>(c.number)); break;
        case kvtest::SqlQuoteCase::Int64: s.Value(static_cast<std::int64_t>(c.number)); break;
        case kvtest::SqlQuoteCase::Double: s.Value(c.number); break;
      }
      s.Sql(" Y");
    };
    if (c.refused) {
      EXPECT_THROW(add(), kv4::ServiceError) << c.text << " " << c.number;
      EXPECT_EQ(s.Text(), "X = ");
    } else {
      add();
      EXPECT_EQ(s.Text(), "X = " + std::string(c.expected) + " Y") << c.number;
    }
  }
  s.Restart("A").Value(static_cast<const char*>(nullptr)).Value(12.5).Value("it's");
  EXPECT_EQ(s.Text(), "A''12.5'it''s'");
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
