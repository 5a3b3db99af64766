// Statements with their values written in: which values are lifted out and bound, the
// driver text they share, and the rows a run of such statements leaves on every driver.
#include "platform/db/EngineFixture.h"

#include "db/Collation.h"
#include "db/LiteralLift.h"
#include "db/QueryCursor.h"
#include "db/SqlTokens.h"
#include "db/SqlTranslator.h"

#include <algorithm>
#include <charconv>

namespace dbtest {
namespace {

std::string Shown(const std::optional<db::LiftedLiterals>& lifted) {
  if (!lifted) return "-";
  std::string out;
  for (const char c : lifted->shape) out += c == '\x01' ? '#' : c;
  for (const db::Value& v : lifted->values) {
    if (v.kind() != db::Value::Kind::Float) {
      out += std::string(v.kind() == db::Value::Kind::Int ? " |i:" : " |t:") + Text(v);
      continue;
    }
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, v.AsFloat()).ptr;
    out += " |f:" + std::string(shortest, end);
  }
  return out;
}

TEST(LiteralLift, LiftsOnlyValuesWhoseMeaningBindingKeeps) {
  struct Case {
    const char* sql;
    const char* shown;
  } cases[] = {
      {"UPDATE T SET A = 12, B = 'O''Brien' WHERE K = 'x1'", "UPDATE T SET A = #N, B = #S WHERE K = #S |i:12 |t:O'Brien |t:x1"},
      {"update t set a=1.5,b=.25 where k>=3e2", "update t set a=#N,b=#N where k>=#N |f:1.5 |f:0.25 |f:300"},
      {"DELETE FROM T WHERE K <> 'a' AND N < 7", "DELETE FROM T WHERE K <> #S AND N < #N |t:a |i:7"},
      {"INSERT INTO T (A, B, C) VALUES (1, 'b', UPPER('c'))", "INSERT INTO T (A, B, C) VALUES (#N, #S, UPPER(#S)) |i:1 |t:b |t:c"},
      // Empty, date-like and logical texts are rewritten by the column's type: kept in the text.
      {"UPDATE T SET A = '', B = '01.02.2003', C = 'true', D = '7' WHERE K = 'k'",
       "UPDATE T SET A = '', B = '01.02.2003', C = 'true', D = '7' WHERE K = #S |t:k"},
      // Not beside a column: a negative number, an expression's second operand, a BETWEEN.
      {"UPDATE T SET A = -5, B = A + 1 WHERE K BETWEEN 'a' AND 'b' OR 'z' = K", "-"},
      {"UPDATE T SET A = -5 WHERE K = 0.1", "UPDATE T SET A = -5 WHERE K = #N |f:0.1"},
      // More than 18 digits, a broken number, a value glued to a word.
      {"UPDATE T SET A = 1234567890123456789, B = 1.2.3 WHERE K = 12abc", "-"},
      {"DELETE FROM T WHERE N = 999999999999999999", "DELETE FROM T WHERE N = #N |i:999999999999999999"},
      {"DELETE FROM T WHERE N = 0000000000000000012", "-"},
      {"INSERT INTO T SELECT 1, 'a' FROM U WHERE U.K = 'k'", "INSERT INTO T SELECT 1, 'a' FROM U WHERE U.K = #S |t:k"},
      // A text with parameters of its own, a query, a definition and an open text: as written.
      {"UPDATE T SET A = ? WHERE K = 'k'", "-"},
      {"SELECT * FROM T WHERE K = 'k'", "-"},
      {"CREATE TABLE T (A INTEGER DEFAULT 5)", "-"},
      {"UPDATE T SET A = 'open", "-"},
      // Names, comments and a table written with its extension stay as written around the marks.
      {"UPDATE \"T x\" SET \"A\"\"B\" = 'it''s' /* 'n' = 1 */ -- K = 2\n WHERE K = 3",
       "UPDATE \"T x\" SET \"A\"\"B\" = #S /* 'n' = 1 */ -- K = 2\n WHERE K = #N |t:it's |i:3"},
      {"delete from KU_DATEI.DB where KU_D_NR=4711", "delete from KU_DATEI.DB where KU_D_NR=#N |i:4711"},
      {"UPDATE T SET A = 'a''' WHERE B = ''''", "UPDATE T SET A = #S WHERE B = #S |t:a' |t:'"},
      // A parameter mark inside a text or a comment is text: the values around it are lifted.
      {"UPDATE T SET A = ':x?' WHERE B = 1 -- ?", "UPDATE T SET A = #S WHERE B = #N -- ? |t::x? |i:1"},
      {"UPDATE T SET A = :x WHERE B = 1", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(db::LiftLiterals(c.sql)), c.shown) << c.sql;
}

bool SameLift(const std::optional<db::LiftedLiterals>& a, const std::optional<db::LiftedLiterals>& b) {
  return Shown(a) == Shown(b) && (!a || (a->at == b->at && a->marks == b->marks && a->written == b->written));
}

// Each value's place in the text is its literal as written there, quotes and all, whether
// the text was scanned or read by a kept shape.
TEST(LiteralLift, EachValueKeepsItsSpelling) {
  struct Case {
    const char* sql;
    std::vector<std::string> written;
  } cases[] = {
      {"UPDATE T SET A = 12.50, B = 'O''Brien' WHERE K = 'x1'", {"12.50", "'O''Brien'", "'x1'"}},
      {"UPDATE T SET A = .5 WHERE K = 'x y'", {".5", "'x y'"}},
      {"update t set a=1.5e3,b=007 where k>=3", {"1.5e3", "007", "3"}},
      {"INSERT INTO T (A, B) VALUES (1, 'b')", {"1", "'b'"}},
  };
  db::LiftedShapes shapes{db::LiftedStatements::WritesAndSelects};
  for (const char* primer : {"UPDATE T SET A = 1, B = 'p' WHERE K = 'q'", "UPDATE T SET A = 2 WHERE K = 'r'"})
    ASSERT_TRUE(shapes.Lift(primer));
  for (const Case& c : cases) {
    for (const auto& lifted : {db::LiftLiterals(c.sql), shapes.Lift(c.sql), shapes.Lift(c.sql)}) {
      ASSERT_TRUE(lifted) << c.sql;
      std::vector<std::string> written;
      for (const auto& [at, length] : lifted->written) written.emplace_back(std::string_view(c.sql).substr(at, length));
      EXPECT_EQ(written, c.written) << c.sql;
    }
  }
}

// A text read by a kept shape gives what lifting it anew gives: each case primes the shapes
// with its first text and lifts the second, whose values may fit the shape or not.
TEST(LiteralLift, KeptShapesLiftAsLiftingAnew) {
  struct Case {
    const char* primer;
    const char* sql;
  } cases[] = {
      {"UPDATE T SET A = 12, B = 'O''Brien' WHERE K = 'x1'", "UPDATE T SET A = 7.25, B = 'it''s' WHERE K = ''''"},
      {"UPDATE T SET A = 12 WHERE K = 'x'", "UPDATE T SET A = .5 WHERE K = 'x y'"},
      {"UPDATE T SET A = 12 WHERE K = 'x'", "UPDATE T SET A = 1e5 WHERE K = 'x'"},
      // Values the shape's marks may not take: rewritten texts, a sign, a text for a number.
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = '', B = 1 WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = '01.02.2003', B = 1 WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = 'TRUE', B = 1 WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = 'a', B = -1 WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = 1, B = 'b' WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = 'a', B = 1234567890123456789 WHERE K = 'k'"},
      {"UPDATE T SET A = 'a', B = 1 WHERE K = 'k'", "UPDATE T SET A = 'a', B = 1.2.3 WHERE K = 'k'"},
      // Numbers read in one pass by a kept shape and those that go the scanner's way.
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 123456789012345 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 1234567890123456 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 12345678901.2345 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 123456789012.3456 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 12. WHERE K = 007"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 1..2 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 1.5E3 WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 1.5 WHERE K = 2.5.6"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = . WHERE K = 2"},
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = .5. WHERE K = 2"},
      // A value that runs into the text after it, an open text, more or less text around.
      {"UPDATE T SET A = 1 WHERE K = 2", "UPDATE T SET A = 1 WHERE K = 2abc"},
      {"UPDATE T SET X = 5-3 WHERE K = 1", "UPDATE T SET X = 5e-3 WHERE K = 1"},
      {"UPDATE T SET A = 'a' WHERE K = 'k'", "UPDATE T SET A = 'a' WHERE K = 'k"},
      {"UPDATE T SET A = 'a' WHERE K = 'k'", "UPDATE T SET A = 'a' WHERE K = 'k' AND L = 2"},
      {"UPDATE T SET A = 'a' WHERE K = 'k'", "UPDATE T SET A = 'a' WHERE K = 'k' || 'l'"},
      {"UPDATE T SET A = 'a' WHERE K = 'k'", "UPDATE T SET A = 'a' WHERE K ="},
      {"INSERT INTO T (A, B) VALUES (1, 'b')", "INSERT INTO T (A, B) VALUES (22, 'c''')"},
      {"INSERT INTO T (A, B) VALUES (1, 'b')", "INSERT INTO T (A, B) VALUES (2, 'c' || 'd')"},
      {"INSERT INTO T (A, B) VALUES (1, 'b')", "INSERT INTO T (A, B) VALUES (2, 'c'), (3, 'd')"},
      // A mark's bytes inside a text the shape keeps as written are no mark.
      {"UPDATE T SET A = '' WHERE B LIKE '\x01S' AND K = 'x'", "UPDATE T SET A = '' WHERE B LIKE '\x01S' AND K = 'y'"},
      {"UPDATE T SET A = '' WHERE B LIKE '\x01S' AND K = 'x'", "UPDATE T SET A = '' WHERE B LIKE 'q' AND K = 'y'"},
      {"DELETE FROM T /* K = 'n' */ WHERE K = 3 -- 'x'", "DELETE FROM T /* K = 'n' */ WHERE K = 4 -- 'x'"},
      {"DELETE FROM T WHERE K = 3", "SELECT * FROM T WHERE K = 3"},
  };
  for (const Case& c : cases) {
    db::LiftedShapes shapes;
    ASSERT_TRUE(SameLift(shapes.Lift(c.primer), db::LiftLiterals(c.primer))) << c.primer;
    EXPECT_TRUE(SameLift(shapes.Lift(c.sql), db::LiftLiterals(c.sql)))
        << c.sql << "\n" << Shown(shapes.Lift(c.sql)) << "\n" << Shown(db::LiftLiterals(c.sql));
  }
}

// A lifted number is the double the engine reads from its text, whichever road reads it.
TEST(LiteralLift, NumbersReadAsTheEngineReadsThem) {
  std::vector<std::string> texts = {"12.", ".5", "0.1", "2.675", "1.005", "123456789012.345", "999999999999999.",
                                    ".123456789012345", "0.1234567890123456", "9007199254740993.5", "1.5e3", "7"};
  for (int cents = 0; cents < 20000; cents += 37) texts.push_back(std::to_string(cents / 100) + "." + std::to_string(cents % 100));
  for (double x = 0.001; x < 1e14; x *= 3.7) {
    char buf[64];
    texts.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed).ptr);
  }
  db::LiftedShapes shapes;
  for (const std::string& text : texts) {
    if (std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) > 18) continue;
    const std::string sql = "UPDATE T SET A = " + text + " WHERE K = 1";
    double expected = 0;
    const std::string spelled = text.front() == '.' ? "0" + text : text;
    std::from_chars(spelled.data(), spelled.data() + spelled.size(), expected);
    for (const auto& lifted : {db::LiftLiterals(sql), shapes.Lift(sql)}) {
      ASSERT_TRUE(lifted) << sql;
      EXPECT_EQ(lifted->values.at(0).AsFloat(), expected) << text;
    }
  }
}

// More shapes in turn than are kept: each text still gives its own values.
TEST(LiteralLift, KeptShapesInTurn) {
  db::LiftedShapes shapes;
  for (int round = 0; round < 5; ++round)
    for (int shape = 0; shape < 7; ++shape) {
      const std::string sql = "UPDATE T" + std::to_string(shape) + " SET A = " + std::to_string(round * 10 + shape) +
                              ".5, B = 'r" + std::to_string(round) + "' WHERE K = " + std::to_string(shape);
      const auto lifted = shapes.Lift(sql);
      ASSERT_TRUE(SameLift(lifted, db::LiftLiterals(sql))) << sql;
      EXPECT_EQ(lifted->values.at(1).AsText(), "r" + std::to_string(round));
    }
}

// LiftInto gives Lift's values into the caller's buffers and the kept shape itself: one serial
// for the texts of one shape, another for each other shape, and a buffer left longer by a
// text of more values holds only this text's values.
TEST(LiteralLift, LiftIntoGivesTheKeptShapeAndLiftsValues) {
  db::LiftedShapes shapes;
  std::vector<db::Value> values;
  std::vector<std::pair<std::size_t, std::size_t>> written;
  const char* texts[] = {
      "UPDATE T SET A = 1.5, B = 2, C = 'c' WHERE K = 'k1'",
      "UPDATE T SET A = 7 WHERE K = 'k2'",
      "UPDATE T SET A = 2.25, B = 3, C = 'd' WHERE K = 'k3'",
      "UPDATE T SET A = 8 WHERE K = 'k4'",
      "INSERT INTO T (A) VALUES (4)",
      "UPDATE T SET A = 9 WHERE K = 'k5'",
  };
  std::vector<std::uint64_t> serials;
  for (const char* sql : texts) {
    const db::LiftedLiterals* kept = shapes.LiftInto(sql, values, written);
    ASSERT_NE(kept, nullptr) << sql;
    const auto anew = db::LiftLiterals(sql);
    db::LiftedLiterals got = *kept;
    EXPECT_TRUE(got.values.empty() && got.written.empty()) << sql;
    got.values = values;
    got.written = written;
    EXPECT_TRUE(SameLift(got, anew)) << sql << "\n" << Shown(got) << "\n" << Shown(anew);
    EXPECT_NE(kept->serial, 0u);
    serials.push_back(kept->serial);
  }
  EXPECT_EQ(serials[0], serials[2]);
  EXPECT_EQ(serials[1], serials[3]);
  EXPECT_EQ(serials[1], serials[5]);
  EXPECT_NE(serials[0], serials[1]);
  EXPECT_NE(serials[4], serials[0]);
  EXPECT_NE(serials[4], serials[1]);
  EXPECT_EQ(shapes.LiftInto("SELECT * FROM T WHERE A = 1", values, written), nullptr);
  // Another set of shapes never hands out a serial of this one.
  db::LiftedShapes others;
  const db::LiftedLiterals* other = others.LiftInto(texts[0], values, written);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(std::count(serials.begin(), serials.end(), other->serial), 0);
}

// The views of one pass are the tokens, in the same bounds: joined they give the text back,
// and a string's or name's view read as text is the token's text.
TEST(LiteralLift, TokenViewsAreTheTokens) {
  const char* texts[] = {
      "SELECT a.\"B\"\"c\", 'x''y', 1.5e-3, .5 FROM KU_DATEI.DB a WHERE a<=b AND c<>'' -- end",
      "update t set x='' /* c */ where y >= 12abc || '''' ;",
      "\t\r\n  ",
      "",
      "x = '\xE4\xF6' \"\"",
  };
  for (const char* text : texts) {
    const std::vector<db::sqltok::Token> tokens = db::sqltok::Tokenize(text);
    std::vector<db::sqltok::TokenView> views;
    db::sqltok::ScanTokens(text, views);
    ASSERT_EQ(views.size(), tokens.size()) << text;
    std::string joined;
    for (std::size_t i = 0; i < views.size(); ++i) {
      joined += views[i].raw;
      EXPECT_EQ(views[i].kind, tokens[i].kind) << text << " #" << i;
      const bool quoted = views[i].kind == db::sqltok::Tok::String || views[i].kind == db::sqltok::Tok::Name;
      EXPECT_EQ(quoted ? db::sqltok::Unquoted(views[i]) : std::string(views[i].raw), tokens[i].text)
          << text << " #" << i;
    }
    EXPECT_EQ(joined, text);
  }
  for (const char* open : {"x = 'a", "x = 'a''", "\"n"}) {
    std::vector<db::sqltok::TokenView> views;
    EXPECT_EQ(ErrorText([&] { db::sqltok::ScanTokens(open, views); }), ErrorText([&] { db::sqltok::Tokenize(open); }))
        << open;
    EXPECT_NE(ErrorText([&] { db::sqltok::Tokenize(open); }), "") << open;
  }
}

std::optional<db::TableDef> Articles(std::string_view name) {
  if (!db::SameText(name, "AK_DATEI")) return std::nullopt;
  db::TableDef def;
  def.name = "AK_DATEI";
  def.fields = {{"AK_NR", db::ftString, 15}, {"AK_SEIT", db::ftDate}, {"AK_PREIS", db::ftFloat}};
  return def;
}

TEST(LiteralLift, TranslatedWithTheLiftedValuesAsParameters) {
  for (const db::SqlDialect dialect : {db::SqlDialect::Sqlite, db::SqlDialect::Firebird}) {
    const char* sql = "update ak_datei set ak_preis = 2.5, ak_seit = '1.2.2003' where ak_nr = 'A-1'";
    const auto lifted = db::LiftLiterals(sql);
    ASSERT_TRUE(lifted);
    EXPECT_EQ(db::TranslateWithParameters(db::sqltok::Tokenize(sql), lifted->at, dialect, &Articles),
              "update \"AK_DATEI\" set \"AK_PREIS\" = ?, \"AK_SEIT\" = '2003-02-01' where \"AK_NR\" = ?");
  }
  // A decimal comma is refused as in the text itself.
  const char* commaSql = "UPDATE AK_DATEI SET AK_PREIS = 2,5 WHERE AK_NR = 'A'";
  const auto comma = db::LiftLiterals(commaSql);
  ASSERT_TRUE(comma);
  EXPECT_NE(ErrorText([&] {
              db::TranslateWithParameters(db::sqltok::Tokenize(commaSql), comma->at, db::SqlDialect::Sqlite, &Articles);
            }),
            "");
}

class LiteralStatementsTest : public EngineTest {
protected:
  std::vector<std::string> Rows(const std::string& sql) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) {
      std::string row;
      for (int i = 0; i < q.FieldCount(); ++i) row += (i ? "|" : "") + Text(q.Field(i));
      out.push_back(row);
    }
    return out;
  }
};

// Each statement of one shape runs with its own values, before and after a definition change,
// and one the engine refuses is refused in the same words every time.
TEST_P(LiteralStatementsTest, EachRunOfAShapeUsesItsOwnValues) {
  CreateCustomers();
  for (int nr = 1; nr <= 4; ++nr)
    Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (" + std::to_string(nr) + ", 'K" +
                 std::to_string(nr) + "', 'Bonn', 0)");
  const std::pair<const char*, const char*> changes[] = {
      {"1.25", "K1"}, {"20", "K2"}, {"0.1", "K3"}, {"99999.99", "K9"}};  // no row K9
  for (const auto& [amount, name] : changes)
    Db().ExecSql(std::string("UPDATE KUNDEN SET UMSATZ = ") + amount + ", ORT = 'K\xF6ln ''" + name +
                 "''' WHERE NAME = '" + name + "'");
  using V = std::vector<std::string>;
  EXPECT_EQ(Rows("SELECT NR, ORT, UMSATZ FROM KUNDEN ORDER BY NR"),
            (V{"1|K\xF6ln 'K1'|1.250000", "2|K\xF6ln 'K2'|20.000000", "3|K\xF6ln 'K3'|0.100000", "4|Bonn|0.000000"}));
  EXPECT_EQ(Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 2"), 1);
  EXPECT_EQ(Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 2"), 0);
  Db().AddField("KUNDEN", db::FieldDef{"RANG", db::ftInteger});
  Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 7, ORT = 'Ulm' WHERE NAME = 'K3'");
  Db().ExecSql("UPDATE KUNDEN SET RANG = 5 WHERE NR = 1");
  EXPECT_EQ(Rows("SELECT NR, ORT, UMSATZ, RANG FROM KUNDEN ORDER BY NR"),
            (V{"1|K\xF6ln 'K1'|1.250000|5", "3|Ulm|7.000000|<null>", "4|Bonn|0.000000|<null>"}));
  const std::string refused = ErrorText([&] { Db().ExecSql("UPDATE KUNDEN SET NOCHNICHT = 1 WHERE NR = 1"); });
  EXPECT_NE(refused, "");
  EXPECT_EQ(ErrorText([&] { Db().ExecSql("UPDATE KUNDEN SET NOCHNICHT = 2 WHERE NR = 3"); }), refused);
  const std::string twice = ErrorText([&] { Db().ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (1, 'Doppelt')"); });
  EXPECT_NE(twice, "");
  EXPECT_EQ(ErrorText([&] { Db().ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (3, 'Doppelt')"); }), twice);
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM KUNDEN"), V{"3"});
}

// More shapes than the database keeps, each run once between runs of one shape: the store
// starts anew on the way, and every run still uses its own values on the right row.
TEST_P(LiteralStatementsTest, ManyShapesBetweenRunsOfOne) {
  CreateCustomers();
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (1, 'K1', 'Bonn', 0)");
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (2, 'K2', 'Bonn', 0)");
  for (int k = 1; k <= 300; ++k) {
    Db().ExecSql("UPDATE KUNDEN SET UMSATZ = " + std::to_string(k) + " WHERE NR = 1 /* " + std::to_string(k) + " */");
    Db().ExecSql("UPDATE KUNDEN SET ORT = 'Ort " + std::to_string(k) + "' WHERE NR = 2");
    if (k % 100 != 0) continue;
    EXPECT_EQ(Rows("SELECT NR, ORT, UMSATZ FROM KUNDEN ORDER BY NR"),
              (std::vector<std::string>{"1|Bonn|" + std::to_string(k) + ".000000", "2|Ort " + std::to_string(k) + "|0.000000"}));
  }
}

// A statement of a shape run before the database was closed is run on the new connection: the
// kept one belonged to the closed connection, outside the transaction that is undone here.
TEST_P(LiteralStatementsTest, ShapeRunAfterCloseIsInTheNewConnectionsTransaction) {
  CreateCustomers();
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (1, 'K1', 'Bonn', 0)");
  // Both connections then see the same schema from their start.
  Db().Close();
  Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 5 WHERE NR = 1");
  Db().Close();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 6 WHERE NR = 1");
  Db().Rollback();
  EXPECT_EQ(Rows("SELECT UMSATZ FROM KUNDEN"), std::vector<std::string>{"5.000000"});
}

INSTANTIATE_TEST_SUITE_P(Drivers, LiteralStatementsTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
