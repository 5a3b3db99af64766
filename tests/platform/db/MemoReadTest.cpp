// Memo and graphic fields as a cursor read them: a value taken from a row keeps what the row
// held when it was fetched, whatever the cursor, its transaction or another program do
// afterwards; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/firebird/Connection.h"

#include <string>
#include <vector>

namespace dbtest {
namespace {

using db::Value;

class MemoReadTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    db::TableDef def;
    def.name = "NOTIZEN";
    def.fields = {{"NR", db::ftInteger},
                  {"KURZ", db::ftString, 10},
                  {"TEXT1", db::ftMemo, 10},
                  {"TEXT2", db::ftMemo, 10},
                  {"BILD", db::ftGraphic, 10}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
  }

  void AddNote(int nr, const std::string& text1, const std::string& text2 = "", const std::string& picture = "") {
    Db().ExecSql("INSERT INTO NOTIZEN (NR, KURZ, TEXT1, TEXT2, BILD) VALUES (?, ?, ?, ?, ?)",
                 {Value::Int(nr), Value::Text("k" + std::to_string(nr)), Value::Text(text1), Value::Text(text2),
                  Value::Bytes(picture)});
  }

  static std::string Memo(const std::string& what, int nr) { return what + " " + std::to_string(nr) + "\r\nZeile 2 äöü €"; }

  // Every memo of another program's rows written anew and committed, the table read through,
  // and rows with memos of their own added: what lets the server reuse the old memos' room.
  void OtherProgramRewritesMemos(int rows) {
    auto other = NewSession();
    db::Database& database = other->OpenDatabase("TESTDB");
    for (int nr = 1; nr <= rows; ++nr)
      database.ExecSql("UPDATE NOTIZEN SET TEXT1 = ?, TEXT2 = ? WHERE NR = ?",
                       {Value::Text(Memo("neu", nr)), Value::Text(Memo("neu2", nr)), Value::Int(nr)});
    db::TableCursor o(*other, "TESTDB", "NOTIZEN");
    o.Open();
    for (int pass = 0; pass < 2; ++pass)
      for (o.First(); !o.Eof(); o.Next()) EXPECT_FALSE(o.FieldByName("TEXT1").IsNull());
    o.Close();
    for (int nr = 1; nr <= rows; ++nr)
      database.ExecSql("INSERT INTO NOTIZEN (NR, TEXT1, TEXT2) VALUES (?, ?, ?)",
                       {Value::Int(1000 + nr), Value::Text(Memo("fremd", nr)), Value::Text(Memo("fremd2", nr))});
  }
};

TEST_P(MemoReadTest, MemosTakenFromRowsKeepTheirValueWhenAnotherProgramRewritesThem) {
  constexpr int kRows = 20;
  for (int nr = 1; nr <= kRows; ++nr) AddNote(nr, Memo("alt", nr), Memo("alt2", nr));
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  std::vector<Value> first, second;
  for (t.First(); !t.Eof(); t.Next()) {
    first.push_back(t.FieldByName("TEXT1"));
    second.push_back(t.FieldByName("TEXT2"));
  }
  OtherProgramRewritesMemos(kRows);
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kRows));
  for (int nr = 1; nr <= kRows; ++nr) {
    EXPECT_EQ(first[nr - 1].AsText(), Memo("alt", nr)) << nr;
    EXPECT_EQ(second[nr - 1].AsText(), Memo("alt2", nr)) << nr;
  }
  // The cursor itself shows the new memos once it reads again.
  t.Refresh();
  t.First();
  EXPECT_EQ(t.FieldByName("TEXT1").AsText(), Memo("neu", 1));
}

TEST_P(MemoReadTest, AMemoKeepsWhatItsTransactionSawAfterTheTransactionEnds) {
  AddNote(1, Memo("alt", 1));
  AddNote(2, Memo("alt", 2));
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    db::TableCursor t(*session, "TESTDB", "NOTIZEN");
    t.Open();
    const std::string before = t.FieldByName("TEXT1").AsText();
    Db().StartTransaction(db::Isolation::ReadCommitted);
    // Row 2 written in the transaction, row 1 as committed before it.
    const std::string written = Memo(commit ? "bestätigt" : "verworfen", 2);
    Db().ExecSql("UPDATE NOTIZEN SET TEXT1 = ? WHERE NR = 2", {Value::Text(written)});
    t.Refresh();
    t.First();
    const Value one = t.FieldByName("TEXT1");
    t.Next();
    const Value two = t.FieldByName("TEXT1");
    t.Close();
    if (commit) Db().Commit();
    else Db().Rollback();
    EXPECT_EQ(one.AsText(), before);
    EXPECT_EQ(two.AsText(), written);
    t.Open();
    t.Last();
    EXPECT_EQ(t.FieldByName("TEXT1").AsText(), commit ? written : Memo("bestätigt", 2));
  }
}

TEST_P(MemoReadTest, NullAndEmptyMemosAreNull) {
  AddNote(1, "");
  AddNote(2, Memo("alt", 2));
  // Empty, but not NULL on the database: written as SQL of another program would.
  Db().ExecSql("UPDATE NOTIZEN SET TEXT2 = '', BILD = '' WHERE NR = 2");
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  const struct {
    int nr;
    const char* field;
  } cases[] = {{1, "TEXT1"}, {1, "TEXT2"}, {1, "BILD"}, {2, "TEXT2"}, {2, "BILD"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(t.FindKey({Value::Int(c.nr)}));
    const Value v = t.FieldByName(c.field);
    t.Last();
    EXPECT_TRUE(v.IsNull()) << c.nr << " " << c.field;
    EXPECT_EQ(v.kind(), Value::Kind::Null) << c.nr << " " << c.field;
    EXPECT_EQ(v.AsText(), "") << c.nr << " " << c.field;
  }
  ASSERT_TRUE(t.FindKey({Value::Int(2)}));
  EXPECT_EQ(t.FieldByName("TEXT1").AsText(), Memo("alt", 2));
}

TEST_P(MemoReadTest, ALargeMemoAndGraphicReadWholeAfterTheCursorMovedOn) {
  std::string memo, picture;
  while (memo.size() < 300000) memo += "Eine lange Zeile mit Ümlauten, ß und € " + std::to_string(memo.size()) + "\r\n";
  for (int i = 0; i < 150000; ++i) picture += static_cast<char>(i * 13 % 256);
  AddNote(1, memo, "", picture);
  AddNote(2, "kurz");
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  const Value text = t.FieldByName("TEXT1");
  const Value bytes = t.FieldByName("BILD");
  t.Next();
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(text.kind(), Value::Kind::Text);
  EXPECT_EQ(text.AsText(), memo);
  EXPECT_EQ(bytes.kind(), Value::Kind::Bytes);
  EXPECT_EQ(bytes.AsText(), picture);
}

TEST_P(MemoReadTest, TwoMemosOfARowKeepTheirOwnTextInWhateverOrderTheyAreRead) {
  AddNote(1, Memo("erste", 1), Memo("zweite", 1));
  AddNote(2, Memo("erste", 2), Memo("zweite", 2));
  db::TableCursor t(*session, "TESTDB", "NOTIZEN");
  t.Open();
  const Value a1 = t.FieldByName("TEXT1"), a2 = t.FieldByName("TEXT2");
  t.Next();
  const Value b1 = t.FieldByName("TEXT1"), b2 = t.FieldByName("TEXT2");
  t.Close();
  EXPECT_EQ(b2.AsText(), Memo("zweite", 2));
  EXPECT_EQ(a2.AsText(), Memo("zweite", 1));
  EXPECT_EQ(b1.AsText(), Memo("erste", 2));
  EXPECT_EQ(a1.AsText(), Memo("erste", 1));
  // A copy of a copy is the same text.
  const Value again = a2;
  EXPECT_EQ(again, a2);
  EXPECT_FALSE(a1 == a2);
}

TEST_P(MemoReadTest, PostingARowWithoutLookingAtItsMemosKeepsThem) {
  std::string picture;
  for (int i = 0; i < 1000; ++i) picture += static_cast<char>(i % 256);
  AddNote(1, Memo("erste", 1), Memo("zweite", 1), picture);
  {
    db::TableCursor t(*session, "TESTDB", "NOTIZEN");
    t.Open();
    t.Edit();
    t.SetFieldByName("KURZ", Value::Text("geändert"));
    t.Post();
  }
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "NOTIZEN");
  o.Open();
  EXPECT_EQ(o.FieldByName("KURZ").AsText(), "geändert");
  EXPECT_EQ(o.FieldByName("TEXT1").AsText(), Memo("erste", 1));
  EXPECT_EQ(o.FieldByName("TEXT2").AsText(), Memo("zweite", 1));
  EXPECT_EQ(o.FieldByName("BILD").AsText(), picture);
}

// A post writes the fields it changed: memos it leaves alone are not written anew (on the
// server each would be a BLOB made), so a post of a short field asks the server less than a
// post of a memo, and every field holds what it held or was given.
TEST_P(MemoReadTest, APostWritesTheFieldsItChanged) {
  AddNote(1, Memo("erste", 1), Memo("zweite", 1));
  for (const bool asFetched : {false, true}) {
    SCOPED_TRACE(asFetched ? "as fetched" : "under its lock");
    const std::string shortText = asFetched ? "kurz2" : "kurz1", memo = Memo(asFetched ? "vierte" : "dritte", 1);
    {
      db::TableCursor t(*session, "TESTDB", "NOTIZEN");
      t.Open();
      const auto post = [&](const char* field, const std::string& value) {
        // As fetched where the row came whole with its version, else under its lock.
        if (asFetched) (void)t.EditAsFetched();
        else t.Edit();
        t.SetFieldByName(field, Value::Text(value));
        const std::uint64_t start = db::fb::Requests();
        t.Post();
        return db::fb::Requests() - start;
      };
      const std::uint64_t shortPost = post("KURZ", shortText);
      const std::uint64_t memoPost = post("TEXT1", memo);
      if (OnServer()) {
        EXPECT_LT(shortPost, memoPost);
      }
    }
    auto other = NewSession();
    db::TableCursor o(*other, "TESTDB", "NOTIZEN");
    o.Open();
    EXPECT_EQ(o.FieldByName("KURZ").AsText(), shortText);
    EXPECT_EQ(o.FieldByName("TEXT1").AsText(), memo);
    EXPECT_EQ(o.FieldByName("TEXT2").AsText(), Memo("zweite", 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, MemoReadTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
