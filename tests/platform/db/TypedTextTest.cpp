// Typed text at the engine's edges, answered alike on every driver: seek keys longer than
// their field, case folding of the code page's pairs outside Latin-1, text longer than its
// column, and the empty text as a bound parameter and as a literal.
#include "platform/db/EngineFixture.h"

#include "db/QueryCursor.h"

namespace dbtest {
namespace {

using db::Value;
using V = std::vector<std::string>;

class TypedTextTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
  }

  std::unique_ptr<db::TableCursor> Open(const std::string& index = "") {
    auto t = std::make_unique<db::TableCursor>(*session, "TESTDB", "KUNDEN");
    t->SetIndexName(index);
    t->Open();
    return t;
  }

  V Rows(const std::string& sql, const std::vector<Value>& params = {}) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql(sql);
    q.SetParams(params);
    q.Open();
    V out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(Text(q.FieldByName("NR")));
    return out;
  }
};

// NAME is 30 characters: a longer key is cut to them, as a record buffer holds the key.
TEST_P(TypedTextTest, SeekKeysLongerThanTheFieldAreCutToIt) {
  const std::string full(30, 'M');
  AddCustomer(10, "Meier");
  AddCustomer(20, full);
  AddCustomer(30, "Zander");
  auto owner = Open("NAME");
  auto& t = *owner;
  const std::string longer = full + "xyz";
  EXPECT_TRUE(t.FindKey({Value::Text(longer)}));
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);
  EXPECT_FALSE(t.FindKey({Value::Text("Meier" + std::string(40, 'x'))}));
  t.FindNearest({Value::Text("Meier" + std::string(40, 'x'))});
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);
  t.FindNearest({Value::Text(std::string(10000, 'N'))});
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.SetRange({Value::Text(std::string(200, 'A'))}, {Value::Text(longer)});
  EXPECT_EQ(Column(t, "NR"), (V{"10", "20"}));
  t.SetRange({Value::Text(longer)}, {Value::Text(std::string(300, 'Z'))});
  EXPECT_EQ(Column(t, "NR"), (V{"20", "30"}));
  t.CancelRange();
  // The primary key over a number is no text: nothing to cut.
  t.SetIndexName("");
  EXPECT_TRUE(t.FindKey({Value::Int(30)}));
}

// Windows-1252 places four pairs outside Latin-1: š Š, ž Ž, œ Œ, ÿ Ÿ.
TEST_P(TypedTextTest, CaseFoldingTakesEveryPairOfTheCodePage) {
  const struct {
    const char* lower;
    const char* upper;
  } pairs[] = {{"š", "Š"}, {"ž", "Ž"}, {"œ", "Œ"}, {"ÿ", "Ÿ"}};
  int nr = 0;
  for (const auto& p : pairs) {
    AddCustomer(++nr, std::string("a") + p.lower + "b");
    AddCustomer(++nr, std::string("A") + p.upper + "B");
  }
  auto owner = Open("NAME");
  auto& t = *owner;
  const int name = t.FieldNo("NAME");
  t.SetFiltered(true);
  nr = 0;
  for (const auto& p : pairs) {
    const V both{std::to_string(nr + 1), std::to_string(nr + 2)};
    nr += 2;
    for (const char* letter : {p.lower, p.upper}) {
      const std::string l = letter;
      t.SetFilterCriteria(db::FilterCompare(name, "begins", Value::Text("a" + l), true));
      V rows = Column(t, "NR");
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, both) << "begins " << l;
      t.SetFilterCriteria(db::FilterCompare(name, "contains", Value::Text(l + "B"), true));
      rows = Column(t, "NR");
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, both) << "contains " << l;
      t.SetFilterCriteria(db::FilterCompare(name, "=", Value::Text("a" + l + "B"), true));
      rows = Column(t, "NR");
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, both) << "= " << l;
      // With case, each letter finds its own row only.
      t.SetFilterCriteria(db::FilterCompare(name, "contains", Value::Text(l), false));
      EXPECT_EQ(Column(t, "NR").size(), 1u) << "with case " << l;
    }
  }
}

TEST_P(TypedTextTest, TextLongerThanItsColumnIsRefused) {
  const std::string refused = "Tabelle \"KUNDEN\": Text länger als das Feld";
  const std::string huge(1 << 20, 'x');
  const auto insert = [&](int nr, const std::string& name) {
    return ErrorText([&] {
      Db().ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (?, ?)", {Value::Int(nr), Value::Text(name)});
    });
  };
  EXPECT_NE(insert(1, huge).find("Text länger als das Feld"), std::string::npos) << insert(1, huge);
  EXPECT_NE(insert(2, std::string(31, 'y')).find("Text länger als das Feld"), std::string::npos);
  EXPECT_EQ(insert(3, std::string(30, 'z')), "");
  EXPECT_EQ(insert(5, std::string(30, 'z') + "  "), "");  // blanks beyond the length are no text
  EXPECT_NE(ErrorText([&] { Db().ExecSql("UPDATE KUNDEN SET ORT = '" + std::string(21, 'o') + "' WHERE NR = 3"); })
                .find("Text länger als das Feld"),
            std::string::npos);
  // Through a table cursor the same.
  auto owner = Open();
  auto& t = *owner;
  t.Append();
  t.SetFieldByName("NR", Value::Int(4));
  t.SetFieldByName("NAME", Value::Text(huge));
  EXPECT_EQ(ErrorText([&] { t.Post(); }), refused);
  t.Cancel();
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN ORDER BY NR"), (V{"3", "5"}));
}

TEST_P(TypedTextTest, AWidenedTextFieldTakesItsNewLength) {
  Db().ExecSql("ALTER TABLE KUNDEN ALTER ORT TYPE VARCHAR(40)");
  const auto insert = [&](int nr, const std::string& ort) {
    return ErrorText([&] { Db().ExecSql("INSERT INTO KUNDEN (NR, ORT) VALUES (?, ?)", {Value::Int(nr), Value::Text(ort)}); });
  };
  EXPECT_EQ(insert(1, std::string(40, 'o')), "");
  EXPECT_NE(insert(2, std::string(41, 'o')).find(db::kTextTooLong), std::string::npos);
}

TEST_P(TypedTextTest, AnEmptyTextParameterFindsWhatTheEmptyLiteralFinds) {
  AddCustomer(1, "Meier", "");
  AddCustomer(2, "Müller", "Bonn");
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT) VALUES (3, 'Zander', '')");
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (4, 'Otto')");
  const V literal = Rows("SELECT NR FROM KUNDEN WHERE ORT = '' ORDER BY NR");
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN WHERE ORT = ? ORDER BY NR", {Value::Text("")}), literal);
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN WHERE ORT <> '' ORDER BY NR"),
            Rows("SELECT NR FROM KUNDEN WHERE ORT <> ? ORDER BY NR", {Value::Text("")}));
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN WHERE ORT = ? ORDER BY NR", {Value::Text("Bonn")}), (V{"2"}));
}

TEST_P(TypedTextTest, ANumberBeyondItsFieldIsRefused) {
  auto owner = Open();
  auto& t = *owner;
  for (const std::int64_t nr : {std::int64_t{2147483648}, std::int64_t{-2147483649}}) {
    t.Append();
    EXPECT_EQ(ErrorText([&] {
      t.SetFieldByName("NR", Value::Int(nr));
      t.Post();
    }), std::string("Tabelle \"KUNDEN\": ") + db::kNumberOutOfRange) << nr;
    t.Cancel();
  }
  for (const std::int64_t nr : {std::int64_t{2147483647}, std::int64_t{-2147483648}}) {
    t.Append();
    t.SetFieldByName("NR", Value::Int(nr));
    t.Post();
    EXPECT_EQ(t.FieldByName("NR").AsInt(), nr);
  }
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN ORDER BY NR"), (V{"-2147483648", "2147483647"}));
  for (const char* sql : {"INSERT INTO KUNDEN (NR) VALUES (2147483648)", "UPDATE KUNDEN SET NR = NR + 1 WHERE NR = 2147483647"})
    EXPECT_NE(ErrorText([&] { Db().ExecSql(sql); }).find(db::kNumberOutOfRange), std::string::npos) << sql;
  EXPECT_NE(ErrorText([&] { Db().ExecSql("INSERT INTO KUNDEN (NR) VALUES (?)", {Value::Int(2147483648)}); }).find(db::kNumberOutOfRange),
            std::string::npos);
  EXPECT_EQ(Rows("SELECT NR FROM KUNDEN ORDER BY NR"), (V{"-2147483648", "2147483647"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, TypedTextTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
