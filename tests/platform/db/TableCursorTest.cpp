// Table cursors: order, key search, ranges, filters, editing, bookmarks; on every driver.
#include "platform/db/EngineFixture.h"

#include "db/Collation.h"
#include "db/QueryCursor.h"

#include <algorithm>
#include <optional>

namespace dbtest {
namespace {

using db::Value;

class TableCursorTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    // Numbers and names in different orders; names that differ only in case and umlaut.
    AddCustomer(30, "müller");
    AddCustomer(10, "Zander");
    AddCustomer(20, "Meier");
    AddCustomer(50, "Muller");
    AddCustomer(40, "Mullerin");
  }

  std::unique_ptr<db::TableCursor> Open(const std::string& index = "") {
    auto t = std::make_unique<db::TableCursor>(*session, "TESTDB", "KUNDEN");
    t->SetIndexName(index);
    t->Open();
    return t;
  }

  // A table keyed by group and step (either may be blank) beside a mark, on that key.
  std::unique_ptr<db::TableCursor> CreateGroupSteps(const std::string& name) {
    db::TableDef def;
    def.name = name;
    def.fields = {{"GRUPPE", db::ftString, 5}, {"STUFE", db::ftInteger}, {"MARKE", db::ftString, 10}};
    db::IndexDef key;
    key.name = "GRUPPESTUFE";
    key.fields = {"GRUPPE", "STUFE"};
    def.indexes = {key};
    Db().CreateTable(def);
    auto t = std::make_unique<db::TableCursor>(*session, "TESTDB", name);
    t->SetIndexName("GRUPPESTUFE");
    return t;
  }
};

TEST_P(TableCursorTest, NavigatesInTwoIndexOrders) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
  EXPECT_EQ(ColumnBackwards(t, "NR"), (std::vector<std::string>{"50", "40", "30", "20", "10"}));
  t.SetIndexName("NAME");
  EXPECT_EQ(Column(t, "NAME"), (std::vector<std::string>{"Meier", "Muller", "müller", "Mullerin", "Zander"}));
  EXPECT_EQ(ColumnBackwards(t, "NAME"), (std::vector<std::string>{"Zander", "Mullerin", "müller", "Muller", "Meier"}));
  t.SetIndexFieldNames("NR");
  EXPECT_EQ(t.CurrentIndex(), t.Def().PrimaryIndex());
  // Back and forth: each index keeps its own order.
  EXPECT_EQ(ColumnBackwards(t, "NR"), (std::vector<std::string>{"50", "40", "30", "20", "10"}));
  t.SetIndexName("NAME");
  EXPECT_EQ(Column(t, "NAME"), (std::vector<std::string>{"Meier", "Muller", "müller", "Mullerin", "Zander"}));
  t.SetIndexName("");
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
}

TEST_P(TableCursorTest, DescendingIndexRunsFromTheHighestKey) {
  db::IndexDef down;
  down.name = "NR_AB";
  down.fields = {"NR"};
  down.descending = true;
  Db().AddIndex("KUNDEN", down);
  AddCustomer(60, "Blank", "");
  auto owner = Open("NR_AB");
  auto& t = *owner;
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"60", "50", "40", "30", "20", "10"}));
  EXPECT_EQ(ColumnBackwards(t, "NR"), (std::vector<std::string>{"10", "20", "30", "40", "50", "60"}));
  t.FindNearest({Value::Int(35)});  // at or after the key in the index's order
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.SetRange({Value::Int(40)}, {Value::Int(20)});
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"40", "30", "20"}));
  EXPECT_EQ(ErrorText([&] { t.SetIndexFieldNames("ORT"); }), "Tabelle \"KUNDEN\": kein Index für die Felder \"ORT\"");
  EXPECT_EQ(t.IndexName(), "NR_AB");  // unchanged, the range too
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"40", "30", "20"}));
}

// Rows without a value sort first: a range that starts at a value leaves them out at both
// ends, one that starts blank takes them in; a range over two key columns the same.
TEST_P(TableCursorTest, RangesOverAColumnWithBlanks) {
  db::IndexDef byTown;
  byTown.name = "ORT_NR";
  byTown.fields = {"ORT", "NR"};
  Db().AddIndex("KUNDEN", byTown);
  AddCustomer(60, "Ohne", "");
  AddCustomer(70, "Auch ohne", "");
  AddCustomer(80, "Achener", "Aachen");
  AddCustomer(90, "Kolner", "Köln");
  auto owner = Open("ORT_NR");
  auto& t = *owner;
  struct Case {
    std::vector<Value> low, high;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {{Value::Text("Aachen")}, {Value::Text("Bonn")}, {"80", "10", "20", "30", "40", "50"}},
      {{Value::Text("Bonn")}, {Value::Text("Bonn")}, {"10", "20", "30", "40", "50"}},
      {{Value::Text("")}, {Value::Text("Aachen")}, {"60", "70", "80"}},
      {{Value::Text("")}, {Value::Text("")}, {"60", "70"}},
      {{Value::Text("Aachen")}, {Value::Text("Bonn"), Value::Int(30)}, {"80", "10", "20", "30"}},
      {{Value::Text("Aachen"), Value::Int(90)}, {Value::Text("Köln")}, {"10", "20", "30", "40", "50", "90"}},
      {{Value::Text(""), Value::Int(70)}, {Value::Text("Aachen"), Value::Int(80)}, {"70", "80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.low.front()) + " .. " + Text(c.high.front()) + " (" + std::to_string(c.high.size()) + ")");
    t.SetRange(c.low, c.high);
    EXPECT_EQ(Column(t, "NR"), c.numbers);
    std::vector<std::string> back(c.numbers.rbegin(), c.numbers.rend());
    EXPECT_EQ(ColumnBackwards(t, "NR"), back);
  }
}

TEST_P(TableCursorTest, BofAndEofStayOnTheEdgeRows) {
  auto owner = Open();
  auto& t = *owner;
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Prior();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  t.Next();
  EXPECT_FALSE(t.Bof());
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 50);
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 50);
  t.Prior();
  EXPECT_FALSE(t.Eof());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
}

TEST_P(TableCursorTest, EmptyTableIsBofAndEof) {
  Db().ExecSql("DELETE FROM KUNDEN");
  auto owner = Open();
  auto& t = *owner;
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.FieldByName("NR").IsNull());
  t.Next();
  t.Last();
  EXPECT_TRUE(t.Bof() && t.Eof());
}

TEST_P(TableCursorTest, WalksMoreRowsThanOneFetch) {
  constexpr int kRows = 200;  // a few fetches' worth
  for (int i = 100; i < 100 + kRows; ++i) AddCustomer(i, "Name" + std::to_string(i % 10));
  auto owner = Open("NAME");
  auto& t = *owner;
  std::int64_t n = 0;
  std::string last;
  for (t.First(); !t.Eof(); t.Next(), ++n) {
    const std::string name = t.FieldByName("NAME").AsText();
    EXPECT_LE(db::CompareText(last, name, true), 0) << last << " / " << name;
    last = name;
  }
  EXPECT_EQ(n, t.RecordCount());
  EXPECT_EQ(n, 5 + kRows);
  EXPECT_EQ(static_cast<std::int64_t>(ColumnBackwards(t, "NR").size()), n);
}

// Later batches are read into the rows of the batches before: a row with blanks where the row
// read into its place had long texts and amounts shows blanks, and the other way round.
TEST_P(TableCursorTest, EveryRowOfAWalkReadsAsStoredWhateverTheRowBeforeItHeld) {
  constexpr int kRows = 300;
  const auto town = [](int i) { return std::string(i % 3 == 0 ? "" : "Langer Ortsname ") + std::to_string(i); };
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int i = 100; i < 100 + kRows; ++i) {
    if (i % 2 == 0)
      Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (?, ?, ?, ?)",
                   {Value::Int(i), Value::Text(std::string(25, 'A' + i % 26)), Value::Text(town(i)), Value::Float(i + 0.5)});
    else
      Db().ExecSql("INSERT INTO KUNDEN (NR) VALUES (?)", {Value::Int(i)});
  }
  Db().Commit();
  for (const db::Direction dir : {db::Direction::Forward, db::Direction::Backward}) {
    auto owner = Open();
    auto& t = *owner;
    int seen = 0;
    const bool forward = dir == db::Direction::Forward;
    for (forward ? t.First() : t.Last(); !(forward ? t.Eof() : t.Bof()); forward ? t.Next() : t.Prior()) {
      const int i = static_cast<int>(t.FieldByName("NR").AsInt());
      if (i < 100) continue;
      ++seen;
      SCOPED_TRACE(i);
      if (i % 2 == 0) {
        EXPECT_EQ(t.FieldByName("NAME").AsText(), std::string(25, 'A' + i % 26));
        EXPECT_EQ(t.FieldByName("ORT").AsText(), town(i));
        EXPECT_EQ(t.FieldByName("ORT").IsNull(), town(i).empty());
        EXPECT_DOUBLE_EQ(t.FieldByName("UMSATZ").AsFloat(), i + 0.5);
      } else {
        EXPECT_TRUE(t.FieldByName("NAME").IsNull());
        EXPECT_TRUE(t.FieldByName("ORT").IsNull());
        EXPECT_TRUE(t.FieldByName("UMSATZ").IsNull());
      }
    }
    EXPECT_EQ(seen, kRows);
  }
}

// A walk inside a transaction that asks a field or two of each row and writes some of them:
// every field reads as stored, a written row shows its write, and the rows read whole
// (all fields, a bookmark, the row peeked at) are whole; then a walk that reads every row
// whole reads each as stored.
TEST_P(TableCursorTest, AWalkInATransactionReadsWhatItAsksOfEachRowAsStored) {
  constexpr int kRows = 300;
  const auto town = [](int i) { return i % 3 == 0 ? std::string() : "Ort " + std::to_string(i); };
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int i = 100; i < 100 + kRows; ++i)
    Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (?, ?, ?, ?)",
                 {Value::Int(i), Value::Text("Name " + std::to_string(i)), Value::Text(town(i)), Value::Float(i * 2.0)});
  Db().Commit();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  {
    auto owner = Open();
    auto& t = *owner;
    const int nr = t.FieldNo("NR"), name = t.FieldNo("NAME"), ort = t.FieldNo("ORT"), umsatz = t.FieldNo("UMSATZ");
    int seen = 0;
    db::Bookmark mark;
    for (t.First(); !t.Eof(); t.Next()) {
      const int i = static_cast<int>(t.Field(nr).AsInt());
      if (i < 100) continue;
      ++seen;
      SCOPED_TRACE(i);
      EXPECT_EQ(t.Field(ort).AsText(), town(i));
      EXPECT_EQ(t.Field(ort).AsText(), town(i));  // asked again
      if (i % 10 == 0) {
        t.Edit();
        EXPECT_EQ(t.Field(name).AsText(), "Name " + std::to_string(i));
        t.SetField(ort, Value::Text("Neu " + std::to_string(i)));
        t.Post();
        EXPECT_EQ(t.Field(ort).AsText(), "Neu " + std::to_string(i));
      }
      if (i % 7 == 0) {
        const std::vector<Value>* all = t.FieldValues();
        ASSERT_NE(all, nullptr);
        EXPECT_EQ((*all)[static_cast<std::size_t>(name)].AsText(), "Name " + std::to_string(i));
        EXPECT_DOUBLE_EQ((*all)[static_cast<std::size_t>(umsatz)].AsFloat(), i * 2.0);
      }
      if (i > 200 && i % 3 == 0) {
        EXPECT_DOUBLE_EQ(t.Field(umsatz).AsFloat(), i * 2.0);
      }
      if (i == 250) mark = t.GetBookmark();
      if (i == 260) {
        const std::optional<db::Row> next = t.PeekNext();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->values[static_cast<std::size_t>(name)].AsText(), "Name 261");
        EXPECT_EQ(t.Field(nr).AsInt(), 260);
      }
    }
    EXPECT_EQ(seen, kRows);
    // Back over rows that came with other fields than their neighbours.
    int back = 0;
    for (t.Last(); !t.Bof() && back < 150; t.Prior(), ++back) {
      const int i = static_cast<int>(t.Field(nr).AsInt());
      SCOPED_TRACE(i);
      EXPECT_DOUBLE_EQ(t.Field(umsatz).AsFloat(), i * 2.0);
      EXPECT_EQ(t.Field(ort).AsText(), i % 10 == 0 ? "Neu " + std::to_string(i) : town(i));
    }
    t.GotoBookmark(mark);
    EXPECT_EQ(t.Field(nr).AsInt(), 250);
    EXPECT_EQ(t.Field(ort).AsText(), "Neu 250");
    EXPECT_DOUBLE_EQ(t.Field(umsatz).AsFloat(), 500.0);
  }
  Db().Commit();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  {
    auto owner = Open();
    auto& t = *owner;
    int seen = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const std::vector<Value>* all = t.FieldValues();
      ASSERT_NE(all, nullptr);
      const int i = static_cast<int>((*all)[0].AsInt());
      if (i < 100) continue;
      ++seen;
      SCOPED_TRACE(i);
      EXPECT_EQ((*all)[1].AsText(), "Name " + std::to_string(i));
      EXPECT_EQ((*all)[2].AsText(), i % 10 == 0 ? "Neu " + std::to_string(i) : town(i));
      EXPECT_DOUBLE_EQ((*all)[3].AsFloat(), i * 2.0);
    }
    EXPECT_EQ(seen, kRows);
  }
  Db().Commit();
}

// A scan reads in batches; what another program writes past the batch shows when the scan
// gets there, and this program's own writes show at once.
TEST_P(TableCursorTest, AScanMeetsWhatAnotherProgramWroteAheadOfIt) {
  for (int i = 100; i < 300; ++i) AddCustomer(i, "Name");
  auto owner = Open();
  auto& t = *owner;
  t.First();
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  o.Append();
  o.SetFieldByName("NR", Value::Int(1000));
  o.Post();
  ASSERT_TRUE(o.FindKey({Value::Int(280)}));
  o.Delete();
  std::vector<std::int64_t> seen;
  for (; !t.Eof(); t.Next()) seen.push_back(t.FieldByName("NR").AsInt());
  EXPECT_EQ(seen.back(), 1000);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 280), 0);
  EXPECT_EQ(seen.size(), 5u + 200u);  // one in, one out
  t.First();
  t.Next();
  db::TableCursor mine(*session, "TESTDB", "KUNDEN");
  mine.Open();
  ASSERT_TRUE(mine.FindKey({Value::Int(30)}));
  mine.Delete();
  t.Next();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
}

TEST_P(TableCursorTest, GotoKeyFindsExactKeysCaseInsensitivelyOnTheNameIndex) {
  auto owner = Open("NAME");
  auto& t = *owner;
  t.SetKey();
  t.SetFieldByName("NAME", Value::Text("MEIER"));
  EXPECT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);
  t.SetKey();
  t.SetFieldByName("NAME", Value::Text("Mei"));
  EXPECT_FALSE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);  // the position stays
  EXPECT_EQ(t.State(), db::CursorState::Browse);
}

TEST_P(TableCursorTest, GotoKeyWithKeyFieldCountOneOnATwoFieldKey) {
  CreatePositions();
  for (const auto& [auftrag, pos] : std::vector<std::pair<int, int>>{{7, 3}, {5, 2}, {7, 1}, {5, 1}, {9, 1}})
    Db().ExecSql("INSERT INTO POSTEN VALUES (?, ?, 'X')", {Value::Int(auftrag), Value::Int(pos)});
  db::TableCursor t(*session, "TESTDB", "POSTEN");
  t.Open();
  t.SetKey();
  t.SetFieldByName("AUFTRAG", Value::Int(7));
  t.SetFieldByName("POS", Value::Int(99));  // beyond the count: not searched
  t.SetKeyFieldCount(1);
  EXPECT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("POS").AsInt(), 1);  // the first of the matches in key order
  t.SetKeyFieldCount(0);
  t.SetKey();
  t.SetFieldByName("AUFTRAG", Value::Int(7));
  t.SetFieldByName("POS", Value::Int(3));
  EXPECT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("POS").AsInt(), 3);
  EXPECT_TRUE(t.FindKey({Value::Int(5)}));
  EXPECT_EQ(t.FieldByName("POS").AsInt(), 1);
  EXPECT_FALSE(t.FindKey({Value::Int(6)}));
}

TEST_P(TableCursorTest, GotoNearestBetweenTwoKeysAndAtTheEnds) {
  auto owner = Open();
  auto& t = *owner;
  struct Case {
    int key;
    int expectNr;
    bool eof;
  } cases[] = {{25, 30, false}, {30, 30, false}, {0, 10, false}, {50, 50, false}, {45, 50, false}, {99, 50, true}};
  for (const auto& c : cases) {
    t.SetKey();
    t.SetFieldByName("NR", Value::Int(c.key));
    t.GotoNearest();
    EXPECT_EQ(t.FieldByName("NR").AsInt(), c.expectNr) << c.key;
    EXPECT_EQ(t.Eof(), c.eof) << c.key;
  }
  t.SetIndexName("NAME");
  t.FindNearest({Value::Text("Mun")});
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Zander");
  t.FindNearest({Value::Text("MULLER")});
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Muller");
}

// A key above every key lands on the last row the filter takes, from where the cursor walks
// back through every row and no further forward.
TEST_P(TableCursorTest, GotoNearestPastTheEndWalksBackThroughEveryRow) {
  auto owner = Open();
  auto& t = *owner;
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered);
    if (filtered) {
      t.SetOnFilterRecord([](const db::TableCursor& c) { return c.FieldByName("NR").AsInt() != 50; });
      t.SetFiltered(true);
    }
    t.FindNearest({Value::Int(99)});
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.Bof());
    std::vector<std::string> back{std::to_string(t.FieldByName("NR").AsInt())};
    for (t.Prior(); !t.Bof(); t.Prior()) back.push_back(std::to_string(t.FieldByName("NR").AsInt()));
    EXPECT_EQ(back, filtered ? (std::vector<std::string>{"40", "30", "20", "10"})
                             : (std::vector<std::string>{"50", "40", "30", "20", "10"}));
    t.FindNearest({Value::Int(99)});
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("NR").AsInt(), filtered ? 40 : 50);
  }
}

// Key searches of one shape run again and again, with blank key fields among them: each
// lands where its own values put it, and a range set later still bounds them.
TEST_P(TableCursorTest, RepeatedKeySearchesWithBlankFieldsAndALaterRange) {
  const std::unique_ptr<db::TableCursor> table = CreateGroupSteps("STAFFEL");
  // In index order: blanks first.
  const std::vector<std::pair<Value, Value>> rows = {{Value(), Value::Int(5)},       {Value::Text("A"), Value()},
                                                     {Value::Text("A"), Value::Int(1)}, {Value::Text("B"), Value()},
                                                     {Value::Text("B"), Value::Int(2)}, {Value::Text("C"), Value::Int(3)}};
  for (const auto& [gruppe, stufe] : rows)
    Db().ExecSql("INSERT INTO STAFFEL (GRUPPE, STUFE, MARKE) VALUES (?, ?, ?)",
                 {gruppe, stufe, Value::Text((gruppe.IsNull() ? "-" : gruppe.AsText()) +
                                             (stufe.IsNull() ? "-" : std::to_string(stufe.AsInt())))});
  db::TableCursor& t = *table;
  t.Open();
  struct Case {
    bool nearest;
    Value gruppe, stufe;
    const char* lands;  // "" when an exact search finds nothing
    bool eof;
  };
  const Case cases[] = {
      {false, Value::Text("B"), Value::Int(2), "B2", false}, {false, Value::Text("B"), Value(), "B-", false},
      {false, Value(), Value::Int(5), "-5", false},          {false, Value::Text("A"), Value::Int(2), "", false},
      {true, Value::Text("A"), Value::Int(2), "B-", false},  {true, Value::Text("B"), Value(), "B-", false},
      {true, Value::Text("A"), Value(), "A-", false},        {true, Value(), Value::Int(9), "A-", false},
      {true, Value::Text("C"), Value::Int(9), "C3", true},   {true, Value::Text("A"), Value::Int(1), "A1", false},
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.nearest ? "nearest " : "exact ") + Text(c.gruppe) + "/" + Text(c.stufe) +
                   " round " + std::to_string(round));
      t.First();
      if (c.nearest) {
        t.FindNearest({c.gruppe, c.stufe});
        EXPECT_EQ(t.Eof(), c.eof);
      } else {
        EXPECT_EQ(t.FindKey({c.gruppe, c.stufe}), *c.lands != 0);
      }
      EXPECT_EQ(t.FieldByName("MARKE").AsText(), *c.lands ? c.lands : "-5");  // a failed search stays put
    }
  t.SetRange({Value::Text("B")}, {Value::Text("B")});
  t.FindNearest({Value::Text("A"), Value::Int(2)});
  EXPECT_EQ(t.FieldByName("MARKE").AsText(), "B-");
  EXPECT_FALSE(t.FindKey({Value::Text("A"), Value::Int(1)}));
  EXPECT_TRUE(t.FindKey({Value::Text("B"), Value::Int(2)}));
  EXPECT_EQ(t.FieldByName("MARKE").AsText(), "B2");
}

// A key set anew starts blank in every field, whichever the search before set (key fields or
// not); EditKey keeps them. A row written with blank fields is found by its blank key field
// and reads back blank.
TEST_P(TableCursorTest, EachNewKeyStartsBlankAndFindsARowWrittenWithBlanks) {
  const std::unique_ptr<db::TableCursor> table = CreateGroupSteps("STUFEN");
  db::TableCursor& t = *table;
  t.Open();
  struct Written {
    Value gruppe, stufe, marke;
  };
  for (const Written& w : {Written{Value::Text("A"), Value::Int(1), Value::Text("A1")},
                           Written{Value::Text("A"), Value(), Value()}, Written{Value(), Value::Int(2), Value::Text("-2")}}) {
    t.Append();
    t.SetFieldByName("GRUPPE", w.gruppe);
    t.SetFieldByName("STUFE", w.stufe);
    t.SetFieldByName("MARKE", w.marke);
    t.Post();
  }
  const auto blankKey = [&] {
    for (const char* field : {"GRUPPE", "STUFE", "MARKE"}) EXPECT_TRUE(t.FieldByName(field).IsNull()) << field;
  };
  t.SetKey();
  blankKey();
  t.SetFieldByName("GRUPPE", Value::Text("A"));
  t.SetFieldByName("STUFE", Value::Int(1));
  t.SetFieldByName("MARKE", Value::Text("x"));  // no key field: not searched
  ASSERT_TRUE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("MARKE").AsText(), "A1");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    t.SetKey();
    blankKey();
    t.SetFieldByName("GRUPPE", Value::Text("A"));
    ASSERT_TRUE(t.GotoKey());  // "A" with a blank STUFE: the row written so
    EXPECT_EQ(Text(t.FieldByName("GRUPPE")), "A");
    EXPECT_TRUE(t.FieldByName("STUFE").IsNull());
    EXPECT_TRUE(t.FieldByName("MARKE").IsNull());
    t.EditKey();
    EXPECT_EQ(Text(t.FieldByName("GRUPPE")), "A");
    t.SetFieldByName("STUFE", Value::Int(1));
    ASSERT_TRUE(t.GotoKey());
    EXPECT_EQ(t.FieldByName("MARKE").AsText(), "A1");
  }
  t.SetKey();
  t.SetFieldByName("STUFE", Value::Int(2));
  ASSERT_TRUE(t.GotoKey());  // a blank GRUPPE
  EXPECT_EQ(t.FieldByName("MARKE").AsText(), "-2");
  EXPECT_TRUE(t.FieldByName("GRUPPE").IsNull());
  t.SetKey();
  t.SetFieldByName("GRUPPE", Value::Text("B"));
  EXPECT_FALSE(t.GotoKey());
  EXPECT_EQ(t.FieldByName("MARKE").AsText(), "-2");  // the position stays
  // The range's buffers are their own, blank at each start too.
  t.SetRangeStart();
  blankKey();
  t.SetFieldByName("GRUPPE", Value::Text("A"));
  t.SetRangeEnd();
  blankKey();
  t.SetFieldByName("GRUPPE", Value::Text("A"));
  t.ApplyRange();
  EXPECT_EQ(Column(t, "MARKE"), (std::vector<std::string>{"<null>", "A1"}));
}

TEST_P(TableCursorTest, RangeOnTheCurrentIndexSurvivesCloseAndOpen) {
  auto owner = Open();
  auto& t = *owner;
  t.SetRange({Value::Int(20)}, {Value::Int(40)});
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"20", "30", "40"}));
  EXPECT_EQ(t.RecordCount(), 3);
  t.Close();
  t.Open();
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"20", "30", "40"}));
  t.SetKey();
  t.SetFieldByName("NR", Value::Int(10));
  EXPECT_FALSE(t.GotoKey());  // outside the range
  t.CancelRange();
  EXPECT_EQ(t.RecordCount(), 5);
  t.SetRangeStart();
  t.SetFieldByName("NR", Value::Int(35));
  t.SetRangeEnd();
  t.ApplyRange();  // an open end
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"40", "50"}));
  t.SetIndexName("NAME");  // a change of index drops the range
  EXPECT_FALSE(t.HasRange());
  t.SetRange({Value::Text("m")}, {Value::Text("mz")});
  EXPECT_EQ(Column(t, "NAME"), (std::vector<std::string>{"Meier", "Muller", "müller", "Mullerin"}));
}

// An open that does not read stands on no row: range and filter set meanwhile read
// nothing, and the first move reads inside them; a row-by-row filter decides only then.
TEST_P(TableCursorTest, AnOpenWithoutReadingReadsAtTheFirstMove) {
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open(false);
  EXPECT_TRUE(t.Unread());
  EXPECT_TRUE(t.IsEmpty());
  std::vector<std::int64_t> decided;
  t.SetOnFilterRecord([&decided](const db::TableCursor& c) {
    decided.push_back(c.FieldByName("NR").AsInt());
    return c.FieldByName("NR").AsInt() != 20;
  });
  t.SetFiltered(true);
  t.SetRange({Value::Int(20)}, {Value::Int(40)});
  t.CancelRange();
  t.SetRange({Value::Int(20)}, {Value::Int(40)});
  EXPECT_TRUE(decided.empty());
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Unread());
  t.First();
  EXPECT_FALSE(t.Unread());
  EXPECT_EQ(decided, (std::vector<std::int64_t>{20, 30}));
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.CancelRange();  // read again once the cursor has read
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"10", "30", "40", "50"}));
}

TEST_P(TableCursorTest, FilterDecidesPerRecord) {
  auto owner = Open("NAME");
  auto& t = *owner;
  int calls = 0;
  t.SetOnFilterRecord([&calls](const db::TableCursor& c) {
    ++calls;
    const auto nr = c.FieldByName("NR").AsInt();
    return nr == 10 || nr == 30 || nr == 40;
  });
  t.SetFiltered(true);
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"30", "40", "10"}));
  EXPECT_EQ(ColumnBackwards(t, "NR"), (std::vector<std::string>{"10", "40", "30"}));
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_GT(calls, 0);
  t.Last();
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  t.SetKey();
  t.SetFieldByName("NAME", Value::Text("Meier"));
  EXPECT_FALSE(t.GotoKey());  // refused by the filter
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 5);
}

// A grid's page around the record: rows on either side and from either end, in the index's
// order, kept to the range and the row-by-row filter, and the cursor does not move.
TEST_P(TableCursorTest, PageRowsReadAroundTheRecordWithoutMovingIt) {
  for (int i = 100; i < 140; ++i) AddCustomer(i, "Name" + std::to_string(i));
  auto owner = Open();
  auto& t = *owner;
  const int nr = t.FieldNo("NR");
  auto numbers = [nr](const std::vector<db::Row>& rows) {
    std::vector<std::int64_t> out;
    for (const db::Row& r : rows) out.push_back(r.values[static_cast<std::size_t>(nr)].AsInt());
    return out;
  };
  t.FindKey({Value::Int(120)});
  const db::Bookmark here = t.GetBookmark();
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Forward, 3)), (std::vector<std::int64_t>{121, 122, 123}));
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Backward, 3)), (std::vector<std::int64_t>{119, 118, 117}));
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 120);
  t.Next();  // the walk goes on from the record, not from the page
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 121);
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Forward, 2, true)), (std::vector<std::int64_t>{10, 20}));
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Backward, 2, true)), (std::vector<std::int64_t>{139, 138}));
  // A page asks for one row more than it needs; past that it reads on, to the table's end.
  EXPECT_EQ(t.PageRows(db::Direction::Forward, 100).size(), 18u);
  t.Last();
  EXPECT_TRUE(t.PageRows(db::Direction::Forward, 5).empty());
  t.GotoBookmark(here);
  // Every third row inside 110 to 130: the filter is asked for each, over several reads.
  t.SetRange({Value::Int(110)}, {Value::Int(130)});
  t.SetOnFilterRecord([](const db::TableCursor& c) { return c.FieldByName("NR").AsInt() % 3 == 0; });
  t.SetFiltered(true);
  t.FindKey({Value::Int(120)});
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Forward, 2)), (std::vector<std::int64_t>{123, 126}));
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Backward, 10)), (std::vector<std::int64_t>{117, 114, 111}));
  EXPECT_EQ(numbers(t.PageRows(db::Direction::Backward, 2, true)), (std::vector<std::int64_t>{129, 126}));
  EXPECT_TRUE(t.PageRows(db::Direction::Forward, 0).empty());
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 120);
}

// A thumb let go on a grid's bar: the row at a place of the index's order, inside the range
// and filter, read by one query, without moving the cursor.
TEST_P(TableCursorTest, RowAtPositionReadsByOffsetWithoutMoving) {
  for (int i = 100; i < 140; ++i) AddCustomer(i, "Name" + std::to_string(i));
  auto owner = Open();
  auto& t = *owner;
  auto numberAt = [&t](std::int64_t position) -> std::int64_t {
    std::optional<db::Row> row = t.RowAtPosition(position);
    return row ? row->values[static_cast<std::size_t>(t.FieldNo("NR"))].AsInt() : -1;
  };
  t.FindKey({Value::Int(120)});
  // 10 .. 50 first, then 100 .. 139.
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {{0, 10}, {4, 50}, {5, 100}, {44, 139}, {45, -1}, {-1, -1}};
  for (const auto& [position, number] : cases) EXPECT_EQ(numberAt(position), number) << position;
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 120);
  t.SetRange({Value::Int(110)}, {Value::Int(130)});
  EXPECT_EQ(numberAt(0), 110);
  EXPECT_EQ(numberAt(20), 130);
  EXPECT_EQ(numberAt(21), -1);
  t.SetFilter("NR > 125");
  t.SetFiltered(true);
  EXPECT_EQ(numberAt(1), 127);
  // A row-by-row filter walks there.
  t.SetOnFilterRecord([](const db::TableCursor& c) { return c.FieldByName("NR").AsInt() % 2 == 0; });
  EXPECT_EQ(numberAt(1), 128);
  EXPECT_EQ(numberAt(3), -1);
  // The row found is a bookmark to go to.
  t.GotoBookmark(db::Bookmark{*t.RowAtPosition(2)});
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 130);
}

// Customers: 30 müller, 10 Zander, 20 Meier, 50 Muller, 40 Mullerin; all in Bonn.
TEST_P(TableCursorTest, FilterTextWithAndOrNotNarrowsEveryFetchInSql) {
  Db().ExecSql("UPDATE KUNDEN SET ORT = 'Köln' WHERE NR = 20 OR NR = 50");
  Db().ExecSql("UPDATE KUNDEN SET ORT = NULL WHERE NR = 40");
  auto owner = Open("NAME");
  auto& t = *owner;
  using V = std::vector<std::string>;
  const struct {
    const char* filter;
    V rows;
  } cases[] = {
      {"ORT = 'Köln' and NR > 20", V{"50"}},
      {"ort = 'Köln' or (NR >= 10 and NR < 20)", V{"20", "50", "10"}},
      {"not ORT = 'Köln' AND NR <> 30", V{"40", "10"}},  // a blank ORT is not Köln
      {"ORT = ''", V{"40"}},
      {"ORT <> 'Bonn'", V{"20", "50", "40"}},
      {"30 < NR", V{"50", "40"}},
      {"[NAME] = 'müller' or \"NAME\" = 'Muller'", V{"50", "30"}},  // text compares with case
      {"NAME > 'Mu' and NAME < 'Mz'", V{"50", "30", "40"}},
      {"NAME = 'meier'", V{}},
  };
  t.SetFiltered(true);
  for (const auto& c : cases) {
    t.SetFilter(c.filter);
    EXPECT_EQ(Column(t, "NR"), c.rows) << c.filter;
    EXPECT_EQ(t.RecordCount(), static_cast<std::int64_t>(c.rows.size())) << c.filter;
  }
  // The text and the callback together; key search keeps to both.
  t.SetFilter("ORT = 'Köln' or ORT = 'Bonn'");
  t.SetOnFilterRecord([](const db::TableCursor& c) { return c.FieldByName("NR").AsInt() != 50; });
  EXPECT_EQ(Column(t, "NR"), (V{"20", "30", "10"}));
  EXPECT_FALSE(t.FindKey({Value::Text("Muller")}));
  EXPECT_TRUE(t.FindKey({Value::Text("Meier")}));
  // Quoted text stays a value, never SQL.
  t.SetOnFilterRecord(nullptr);
  t.SetFilter("NAME = 'x'' OR ''1''=''1'");
  EXPECT_EQ(t.RecordCount(), 0);
  // Broken texts raise, name what is wrong and keep the filter before.
  t.SetFilter("ORT = 'Bonn'");
  EXPECT_NE(ErrorText([&] { t.SetFilter("ORT = 'Bonn' and"); }).find("Filter ungültig"), std::string::npos);
  EXPECT_EQ(ErrorText([&] { t.SetFilter("WOHNORT = 'Bonn'"); }), "Feld 'WOHNORT' nicht gefunden");
  EXPECT_NE(ErrorText([&] { t.SetFilter("NR = 'zehn'"); }), "");
  EXPECT_NE(ErrorText([&] { t.SetFilter("(ORT = 'Bonn'"); }).find("\")\" fehlt"), std::string::npos);
  EXPECT_EQ(t.Filter(), "ORT = 'Bonn'");
  EXPECT_EQ(Column(t, "NR"), (V{"30", "10"}));
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 5);
  // Kept over Close and Open.
  t.Close();
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 2);
}

// Criteria built in code: begins with, contains, without case; values stay bound values,
// LIKE's wildcards in them match only themselves.
TEST_P(TableCursorTest, FilterCriteriaBeginContainAndIgnoreCase) {
  Db().ExecSql("UPDATE KUNDEN SET ORT = 'Köln' WHERE NR = 20");
  AddCustomer(60, "10%_Rabatt\\");
  auto owner = Open("NAME");
  auto& t = *owner;
  const int name = t.FieldNo("NAME");
  const int ort = t.FieldNo("ORT");
  using V = std::vector<std::string>;
  const struct {
    int field;
    const char* op;
    Value value;
    bool ci;
    V rows;
  } cases[] = {
      {name, "begins", Value::Text("Mul"), false, V{"50", "40"}},
      {name, "begins", Value::Text("mul"), false, V{}},
      {name, "begins", Value::Text("mul"), true, V{"50", "40"}},
      {name, "begins", Value::Text("MÜ"), true, V{"30"}},
      {name, "begins", Value::Text("MÜ"), false, V{}},
      {name, "contains", Value::Text("ll"), false, V{"50", "30", "40"}},
      {name, "contains", Value::Text("LER"), false, V{}},
      {name, "contains", Value::Text("LER"), true, V{"50", "30", "40"}},
      {name, "contains", Value::Text("%"), false, V{"60"}},
      {name, "contains", Value::Text("_R"), false, V{"60"}},
      {name, "contains", Value::Text("\\"), false, V{"60"}},
      {name, "begins", Value::Text("1%"), false, V{}},
      {name, "begins", Value::Text("10%"), false, V{"60"}},
      {name, "contains", Value::Text(std::string(30, 'x')), false, V{}},  // longer than the field with its wildcards
      {name, "contains", Value::Text("x' OR '1'='1"), true, V{}},
      {name, "=", Value::Text("MEIER"), true, V{"20"}},
      {name, "=", Value::Text("MEIER"), false, V{}},
      {name, ">=", Value::Text("mullerin"), true, V{"40", "10"}},
      {ort, "=", Value::Text("KÖLN"), true, V{"20"}},
      {ort, "begins", Value::Text("kö"), true, V{"20"}},
      {ort, "contains", Value::Text("ÖL"), false, V{}},
      {t.FieldNo("NR"), "begins", Value::Int(3), false, V{}},  // a number matches as a whole
      {t.FieldNo("NR"), "contains", Value::Int(30), false, V{"30"}},
  };
  t.SetFiltered(true);
  for (const auto& c : cases) {
    t.SetFilterCriteria(db::FilterCompare(c.field, c.op, c.value, c.ci));
    EXPECT_EQ(Column(t, "NR"), c.rows) << c.op << " " << Text(c.value);
    EXPECT_EQ(t.RecordCount(), static_cast<std::int64_t>(c.rows.size())) << c.op << " " << Text(c.value);
  }
  // Beside the filter text, both kept to; key search too.
  t.SetFilter("NR > 30");
  t.SetFilterCriteria(db::FilterCompare(name, "contains", Value::Text("LL"), true));
  EXPECT_EQ(Column(t, "NR"), (V{"50", "40"}));
  EXPECT_FALSE(t.FindKey({Value::Text("müller")}));
  EXPECT_TRUE(t.FindKey({Value::Text("Mullerin")}));
  t.SetFilterCriteria(std::nullopt);
  EXPECT_EQ(Column(t, "NR"), (V{"60", "50", "40"}));
  // Only while Filtered is on, and kept over Close and Open.
  t.SetFilter("");
  t.SetFilterCriteria(db::FilterCompare(name, "begins", Value::Text("m"), true));
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 6);
  t.Close();
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(Column(t, "NR"), (V{"20", "50", "30", "40"}));
}

// A query's rows have no table to filter in SQL: its row filter decides each row in memory
// and must answer as the engine's SQL for the same criteria does, blank fields, case,
// umlauts and LIKE's own characters included. Text put in order (<, >, <=, >=) follows
// Collation.h's order, as local SQL has it; the SQL server's own order of symbols, case and
// umlauts in a condition differs, so there the order is checked by its spelt-out answers.
TEST_P(TableCursorTest, AQuerysRowFilterAnswersAsTheTablesSqlFilter) {
  Db().ExecSql("UPDATE KUNDEN SET ORT = 'Köln' WHERE NR = 20 OR NR = 50");
  Db().ExecSql("UPDATE KUNDEN SET ORT = NULL WHERE NR = 40");
  AddCustomer(60, "10%_Rabatt\\");
  auto owner = Open("NAME");
  auto& t = *owner;
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT * FROM KUNDEN ORDER BY NR");
  q.Open();
  ASSERT_EQ(q.FieldCount(), static_cast<int>(t.Def().fields.size()));
  const auto node = [&](const char* field, const char* op, Value value, bool ci = false) {
    return db::FilterCompare(t.FieldNo(field), op, std::move(value), ci);
  };
  const auto both = [](db::FilterNode::Kind kind, std::vector<db::FilterNode> operands) {
    db::FilterNode n;
    n.kind = kind;
    n.operands = std::move(operands);
    return n;
  };
  using K = db::FilterNode::Kind;
  std::vector<db::FilterNode> cases;
  for (const char* op : {"=", "<>", "<", ">", "<=", ">=", "begins", "contains"}) {
    for (const Value& v : {Value::Text("Köln"), Value::Text("köln"), Value(), Value::Text("B")}) {
      cases.push_back(node("ORT", op, v));
      cases.push_back(node("ORT", op, v, true));
    }
    for (const Value& v : {Value::Text("Muller"), Value::Text("müller"), Value::Text("10%"), Value::Text("_R"),
                           Value::Text("\\"), Value::Text("x' OR '1'='1")}) {
      cases.push_back(node("NAME", op, v));
      cases.push_back(node("NAME", op, v, true));
    }
    cases.push_back(node("NR", op, Value::Int(30)));
    cases.push_back(node("NR", op, Value()));
  }
  cases.push_back(both(K::And, {node("ORT", "=", Value::Text("Köln")), node("NR", ">", Value::Int(20))}));
  cases.push_back(both(K::Or, {node("ORT", "=", Value()), node("NAME", "begins", Value::Text("m"), true)}));
  cases.push_back(both(K::Not, {node("ORT", "=", Value::Text("Köln"))}));
  cases.push_back(both(K::Not, {node("NAME", "contains", Value::Text("LL"), true)}));
  t.SetFiltered(true);
  for (const db::FilterNode& c : cases) {
    const bool ordered = c.op == "<" || c.op == ">" || c.op == "<=" || c.op == ">=";
    if (OnServer() && ordered && c.fieldNo != t.FieldNo("NR")) continue;
    SCOPED_TRACE(c.op + " " + (c.operands.empty() ? Text(c.value) : "...") + (c.caseInsensitive ? " ci" : ""));
    t.SetFilterCriteria(c);
    std::vector<std::string> bySql = Column(t, "NR");
    std::sort(bySql.begin(), bySql.end());
    q.SetRowFilter(c);
    std::vector<std::string> byRow;
    for (q.First(); !q.Eof(); q.Next()) byRow.push_back(std::to_string(q.FieldByName("NR").AsInt()));
    EXPECT_EQ(byRow, bySql);
  }
  // Some answers spelt out, so that both cannot be wrong together.
  q.SetRowFilter(node("NAME", "contains", Value::Text("LER"), true));
  EXPECT_EQ(q.RecordCount(), 3);
  q.SetRowFilter(node("ORT", "<>", Value::Text("Bonn")));
  EXPECT_EQ(q.RecordCount(), 3);  // 20, 50 and the blank 40
  const auto numbers = [&q] {
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(std::to_string(q.FieldByName("NR").AsInt()));
    return out;
  };
  using V = std::vector<std::string>;
  // Digits and symbols before letters; "Muller" < "müller" < "Mullerin" (accents before case).
  q.SetRowFilter(node("NAME", ">=", Value::Text("Muller")));
  EXPECT_EQ(numbers(), (V{"10", "30", "40", "50"}));
  q.SetRowFilter(node("NAME", "<", Value::Text("müller")));
  EXPECT_EQ(numbers(), (V{"20", "50", "60"}));
  q.SetRowFilter(node("NAME", "<=", Value::Text("MÜLLER"), true));
  EXPECT_EQ(numbers(), (V{"20", "30", "50", "60"}));
  q.SetRowFilter(node("NAME", ">", Value::Text("_R")));
  EXPECT_EQ(numbers(), (V{"10", "20", "30", "40", "50", "60"}));
  q.SetRowFilter(std::nullopt);
  EXPECT_EQ(q.RecordCount(), 6);
  // Kept over Close and Open; a new statement drops it, its field numbers were the old ones'.
  q.SetRowFilter(node("NR", ">=", Value::Int(50)));
  q.Close();
  q.Open();
  EXPECT_EQ(q.RecordCount(), 2);
  q.SetSql("SELECT NAME FROM KUNDEN");
  EXPECT_FALSE(q.RowFilter().has_value());
  q.Open();
  EXPECT_EQ(q.RecordCount(), 6);
}

// A post writes what the buffer holds, whether one field changed, none, or one of an index.
TEST_P(TableCursorTest, PostedFieldsLandBesideTheUntouchedOnes) {
  auto owner = Open("NAME");
  auto& t = *owner;
  ASSERT_TRUE(t.FindKey({Value::Text("Meier")}));
  t.Edit();
  t.SetFieldByName("UMSATZ", Value::Float(12.5));
  t.Post();
  t.Edit();
  t.SetFieldByName("ORT", Value::Text("Bonn"));  // as stored
  t.Post();
  t.Edit();
  t.SetFieldByName("NAME", Value::Text("Abel"));
  t.SetFieldByName("ORT", Value());
  t.Post();
  EXPECT_EQ(Column(t, "NAME"), (std::vector<std::string>{"Abel", "Muller", "müller", "Mullerin", "Zander"}));
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, ORT, UMSATZ FROM KUNDEN WHERE NR = 20");
  q.Open();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(Text(q.FieldByName("NAME")) + "|" + Text(q.FieldByName("ORT")) + "|" + Text(q.FieldByName("UMSATZ")),
            "Abel|<null>|12.500000");
}

TEST_P(TableCursorTest, EditPostAndCancel) {
  auto owner = Open();
  auto& t = *owner;
  t.FindKey({Value::Int(20)});
  t.Edit();
  EXPECT_EQ(t.State(), db::CursorState::Edit);
  t.SetFieldByName("ORT", Value::Text("Köln"));
  t.Cancel();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Bonn");
  t.Edit();
  t.SetFieldByName("ORT", Value::Text("Köln"));
  t.SetFieldByName("NR", Value::Int(45));  // a new key moves the row
  t.Post();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 45);
  t.Next();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 50);
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"10", "30", "40", "45", "50"}));
  EXPECT_EQ(ErrorCode([&] { t.SetFieldByName("ORT", Value::Text("x")); }), db::DbErrorCode::InvalidState);
}

TEST_P(TableCursorTest, AppendPostsAtItsKeyAndKeyViolationKeepsTheBuffer) {
  auto owner = Open();
  auto& t = *owner;
  t.Append();
  t.SetFieldByName("NR", Value::Int(15));
  t.SetFieldByName("NAME", Value::Text("Neu"));
  t.Post();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 15);
  t.Prior();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  t.Insert();
  t.SetFieldByName("NR", Value::Int(30));
  EXPECT_EQ(ErrorText([&] { t.Post(); }), "Tabelle \"KUNDEN\": Schlüsselverletzung");
  EXPECT_EQ(t.State(), db::CursorState::Insert);
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 30);
  t.Cancel();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  EXPECT_EQ(t.RecordCount(), 6);
}

// A field left blank in a row is blank in the table, whatever the rows written before it
// held there: after a full row, after a row refused for its key, and in an edit that blanks
// the fields again.
TEST_P(TableCursorTest, BlankFieldsAreWrittenBlankAfterRowsThatHeldValues) {
  auto owner = Open();
  auto& t = *owner;
  struct Write {
    int nr;
    std::vector<std::pair<const char*, Value>> fields;
    bool refused;
  };
  const std::vector<Write> writes = {
      {11, {{"NAME", Value::Text("Voll")}, {"ORT", Value::Text("K\xF6ln")}, {"UMSATZ", Value::Float(2.5)},
            {"AKTIV", Value::Bool(true)}, {"NOTIZ", Value::Text("Notiz")}},
       false},
      {12, {}, false},
      {30, {{"NAME", Value::Text("Doppelt")}, {"ORT", Value::Text("Bonn")}, {"UMSATZ", Value::Float(7)}}, true},
      {13, {{"UMSATZ", Value::Float(0)}}, false},
  };
  for (const Write& w : writes) {
    t.Append();
    t.SetFieldByName("NR", Value::Int(w.nr));
    for (const auto& [name, value] : w.fields) t.SetFieldByName(name, value);
    if (w.refused) {
      EXPECT_EQ(ErrorCode([&] { t.Post(); }), db::DbErrorCode::KeyViolation);
      t.Cancel();
    } else {
      t.Post();
    }
  }
  ASSERT_TRUE(t.FindKey({Value::Int(11)}));
  t.Edit();
  for (const char* name : {"NAME", "ORT", "UMSATZ", "AKTIV", "NOTIZ"}) t.SetFieldByName(name, Value());
  t.Post();
  db::QueryCursor q(*session, "TESTDB");
  q.SetSql("SELECT NR, NAME, ORT, UMSATZ, AKTIV, NOTIZ FROM KUNDEN WHERE NR IN (11, 12, 13, 30) ORDER BY NR");
  std::vector<std::string> rows;
  for (q.Open(); !q.Eof(); q.Next()) {
    std::string row;
    for (int i = 0; i < 6; ++i) row += (i ? "|" : "") + Text(q.Field(i));
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"11|<null>|<null>|<null>|<null>|<null>", "12|<null>|<null>|<null>|<null>|<null>",
                                            "13|<null>|<null>|0.000000|<null>|<null>", "30|müller|Bonn|<null>|<null>|<null>"}));
}

TEST_P(TableCursorTest, DeleteMovesToTheNextOrThePriorRow) {
  auto owner = Open();
  auto& t = *owner;
  t.FindKey({Value::Int(30)});
  t.Delete();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
  t.Last();
  t.Delete();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Column(t, "NR"), (std::vector<std::string>{"10", "20", "40"}));
  while (!t.IsEmpty()) t.Delete();
  EXPECT_TRUE(t.Bof() && t.Eof());
}

TEST_P(TableCursorTest, BookmarksReturnAndCompareInIndexOrder) {
  auto owner = Open("NAME");
  auto& t = *owner;
  t.FindKey({Value::Text("Zander")});
  const db::Bookmark zander = t.GetBookmark();
  t.First();
  const db::Bookmark meier = t.GetBookmark();
  EXPECT_LT(t.CompareBookmarks(meier, zander), 0);
  EXPECT_GT(t.CompareBookmarks(zander, meier), 0);
  EXPECT_EQ(t.CompareBookmarks(meier, meier), 0);
  t.SetIndexName("");
  EXPECT_GT(t.CompareBookmarks(meier, zander), 0);  // Meier has 20, Zander 10
  t.GotoBookmark(zander);
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  t.Delete();
  EXPECT_EQ(ErrorCode([&] { t.GotoBookmark(zander); }), db::DbErrorCode::RecordDeleted);
}

TEST_P(TableCursorTest, ChangesOfAnotherProgramShowAtTheNextFetch) {
  auto other = NewSession();
  auto owner = Open();
  auto& t = *owner;
  t.FindKey({Value::Int(20)});
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  o.FindKey({Value::Int(30)});
  o.Edit();
  o.SetFieldByName("ORT", Value::Text("Köln"));
  o.Post();
  o.FindKey({Value::Int(10)});
  o.Delete();
  o.Append();
  o.SetFieldByName("NR", Value::Int(25));
  o.Post();
  t.Next();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 25);
  t.Next();
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Köln");
  t.First();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);
  o.FindKey({Value::Int(20)});
  o.Edit();
  o.SetFieldByName("NAME", Value::Text("Maier"));
  o.Post();
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Meier");  // the current row is read when moved to
  t.Refresh();
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Maier");
  o.Delete();
  t.Refresh();  // gone: on to the row after its key
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 25);
}

// A key search reads the row it finds as stored, also the row the cursor stands on and
// another program wrote since: a system row read by its key needs no refresh before.
TEST_P(TableCursorTest, AKeySearchReadsTheRowAsAnotherProgramWroteIt) {
  auto other = NewSession();
  auto owner = Open();
  auto& t = *owner;
  ASSERT_TRUE(t.FindKey({Value::Int(20)}));
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Meier");
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  const auto write = [&](int nr, const char* name) {
    ASSERT_TRUE(o.FindKey({Value::Int(nr)}));
    o.Edit();
    o.SetFieldByName("NAME", name == nullptr ? Value() : Value::Text(name));
    o.Post();
  };
  write(20, "Maier");
  ASSERT_TRUE(t.FindKey({Value::Int(20)}));
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Maier");
  write(20, "Mayer");
  t.FindNearest({Value::Int(20)});
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Mayer");
  write(20, nullptr);
  t.FindNearest({Value::Int(20)});
  EXPECT_TRUE(t.FieldByName("NAME").IsNull());
  // The edit after the search holds the row as the other program left it.
  write(20, "Meyer");
  t.FindNearest({Value::Int(20)});
  t.Edit();
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Meyer");
  t.SetFieldByName("ORT", Value::Text("Ulm"));
  t.Post();
  o.Close();
  o.Open();
  ASSERT_TRUE(o.FindKey({Value::Int(20)}));
  EXPECT_EQ(o.FieldByName("NAME").AsText(), "Meyer");
  EXPECT_EQ(o.FieldByName("ORT").AsText(), "Ulm");
  // Gone meanwhile: the nearest search lands on the row after its key.
  o.Delete();
  t.FindNearest({Value::Int(20)});
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 30);
  EXPECT_FALSE(t.FindKey({Value::Int(20)}));
}

TEST_P(TableCursorTest, EditLocksTheRowForEveryoneElseUntilPostOrCancel) {
  auto owner = Open();
  auto& t = *owner;
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  t.FindKey({Value::Int(20)});
  o.FindKey({Value::Int(20)});
  t.Edit();
  EXPECT_EQ(ErrorText([&] { o.Edit(); }), "Tabelle \"KUNDEN\": Datensatz ist von einem anderen Benutzer gesperrt");
  EXPECT_EQ(ErrorCode([&] { o.Delete(); }), db::DbErrorCode::RecordLocked);
  EXPECT_EQ(o.State(), db::CursorState::Browse);
  o.Next();
  o.Edit();  // another row is free
  o.Cancel();
  o.Prior();
  t.Cancel();
  o.Edit();
  EXPECT_EQ(ErrorCode([&] { t.Edit(); }), db::DbErrorCode::RecordLocked);
  o.SetFieldByName("ORT", Value::Text("Köln"));
  o.Post();
  t.Edit();  // free again, and read afresh
  EXPECT_EQ(t.FieldByName("ORT").AsText(), "Köln");
  o.Close();
  t.Post();
  t.Edit();
  t.Close();  // closing drops the lock
  o.Open();
  o.FindKey({Value::Int(20)});
  o.Edit();
  o.Cancel();
}

// Where rows carry versions (the server), an edit for a write locks nothing until the write,
// which fails on a row another program changed or deleted after the fetch and raises on one
// it holds; elsewhere it is Edit, which locks the others out at once.
TEST_P(TableCursorTest, AnEditAsFetchedWritesOnlyTheRowAsItWasFetched) {
  enum class Other { Nothing, Changes, Deletes, HoldsTheLock };
  struct Case {
    const char* what;
    Other other;
    const char* stored;  // ORT of row 20 afterwards; "-" when it is gone
    bool postOnServer;   // what PostIfUnchanged gives on the server (true elsewhere)
  };
  const Case cases[] = {
      {"nothing meanwhile", Other::Nothing, "Köln", true},
      {"another program changes it", Other::Changes, "Bern", false},
      {"another program deletes it", Other::Deletes, "-", false},
      {"another program holds it in Edit", Other::HoldsTheLock, "Bonn", true},
  };
  auto other = NewSession();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 20");
    AddCustomer(20, "Meier");
    auto owner = Open();
    auto& t = *owner;
    db::TableCursor o(*other, "TESTDB", "KUNDEN");
    o.Open();
    ASSERT_TRUE(o.FindKey({Value::Int(20)}));
    ASSERT_TRUE(t.FindKey({Value::Int(20)}));
    if (c.other == Other::HoldsTheLock) {
      o.Edit();
      if (!OnServer()) {
        EXPECT_EQ(ErrorCode([&] { (void)t.EditAsFetched(); }), db::DbErrorCode::RecordLocked);
        continue;
      }
    }
    EXPECT_EQ(t.EditAsFetched(), OnServer());
    EXPECT_EQ(t.State(), db::CursorState::Edit);
    t.SetFieldByName("ORT", Value::Text("Köln"));
    const auto theirs = [&](auto&& change) {
      if (OnServer()) return change();
      EXPECT_EQ(ErrorCode(change), db::DbErrorCode::RecordLocked);  // locked out by the Edit
    };
    if (c.other == Other::Changes) {
      theirs([&] {
        o.Edit();
        o.SetFieldByName("ORT", Value::Text("Bern"));
        o.Post();
      });
    }
    if (c.other == Other::Deletes) theirs([&] { o.Delete(); });
    if (c.other == Other::HoldsTheLock) {
      EXPECT_EQ(ErrorCode([&] { (void)t.PostIfUnchanged(); }), db::DbErrorCode::RecordLocked);
      EXPECT_EQ(t.State(), db::CursorState::Edit);  // the buffer is kept
      EXPECT_EQ(t.FieldByName("ORT").AsText(), "Köln");
      t.Cancel();
      o.Cancel();
    } else {
      EXPECT_EQ(t.PostIfUnchanged(), !OnServer() || c.postOnServer);
      EXPECT_EQ(t.State(), db::CursorState::Browse);
      EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);  // on the row as fetched when nothing was written
    }
    const char* expected = OnServer() || c.other == Other::HoldsTheLock ? c.stored : "Köln";
    o.Close();
    o.Open();
    EXPECT_EQ(o.FindKey({Value::Int(20)}) ? o.FieldByName("ORT").AsText() : "-", expected);
  }
}

TEST_P(TableCursorTest, ExclusiveOpenAndEmptyTable) {
  auto owner = Open();
  auto& t = *owner;
  db::TableCursor x(*session, "TESTDB", "KUNDEN");
  x.SetExclusive(true);
  EXPECT_EQ(ErrorText([&] { x.Open(); }), "Tabelle \"KUNDEN\" wird von einem anderen Benutzer benutzt");
  EXPECT_EQ(ErrorCode([&] { Db().EmptyTable("KUNDEN"); }), db::DbErrorCode::TableLocked);
  EXPECT_EQ(ErrorCode([&] { t.EmptyTable(); }), db::DbErrorCode::TableLocked);
  t.Close();
  x.Open();
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  EXPECT_EQ(ErrorText([&] { o.Open(); }), "Tabelle \"KUNDEN\" ist von einem anderen Benutzer exklusiv geöffnet");
  x.EmptyTable();
  EXPECT_TRUE(x.IsEmpty());
  x.Close();
  o.Open();
  EXPECT_EQ(o.RecordCount(), 0);
}

TEST_P(TableCursorTest, MemoGraphicDateAndLogicalRoundTrip) {
  std::string picture;
  for (int i = 0; i < 70000; ++i) picture += static_cast<char>(i * 7 % 256);  // every byte, above 65535
  const std::string memo = "Zeile 1\r\nZeile 2 mit Ümlaut, ß und €\r\n";
  auto owner = Open();
  auto& t = *owner;
  t.FindKey({Value::Int(10)});
  t.Edit();
  t.SetFieldByName("NOTIZ", Value::Text(memo));
  t.SetFieldByName("BILD", Value::Bytes(picture));
  t.SetFieldByName("SEIT", Value::Float(37653.0));  // 01.02.2003
  t.SetFieldByName("AKTIV", Value::Bool(true));
  t.SetFieldByName("UMSATZ", Value::Float(1234.56));
  t.Post();
  auto other = NewSession();
  db::TableCursor o(*other, "TESTDB", "KUNDEN");
  o.Open();
  EXPECT_EQ(o.FieldByName("NOTIZ").AsText(), memo);
  EXPECT_EQ(o.FieldByName("BILD").AsText(), picture);
  EXPECT_EQ(o.FieldByName("SEIT").AsFloat(), 37653.0);
  EXPECT_TRUE(o.FieldByName("AKTIV").AsBool());
  EXPECT_DOUBLE_EQ(o.FieldByName("UMSATZ").AsFloat(), 1234.56);
}

TEST_P(TableCursorTest, BlankFieldsAreNullAndSortFirst) {
  AddCustomer(60, "");
  auto owner = Open("NAME");
  auto& t = *owner;
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 60);
  EXPECT_TRUE(t.FieldByName("NAME").IsNull());
  t.Next();
  EXPECT_EQ(t.FieldByName("NAME").AsText(), "Meier");
  t.Last();
  EXPECT_EQ(ColumnBackwards(t, "NR").back(), "60");
  EXPECT_TRUE(t.FindKey({Value()}));  // a blank key finds the blank row
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 60);
}

TEST_P(TableCursorTest, UnknownFieldAndIndexAreNamed) {
  auto owner = Open();
  auto& t = *owner;
  EXPECT_EQ(ErrorText([&] { t.FieldByName("XYZ"); }), "Feld 'XYZ' nicht gefunden");
  EXPECT_EQ(ErrorText([&] { t.SetIndexName("FEHLT"); }), "Tabelle \"KUNDEN\": Index \"FEHLT\" fehlt");
}

// Field numbers asked by name belong to the open: the same cursor reopened on a table of
// other columns (and after a column was added) answers by that table's definition, in any
// spelling of the name.
TEST_P(TableCursorTest, FieldNumbersByNameFollowTheTableOfEachOpen) {
  db::TableDef other;
  other.name = "ORTE";
  other.fields = {{"ORT", db::ftString, 20}, {"NR", db::ftInteger}, {"PLZ", db::ftString, 5}};
  Db().CreateTable(other);
  Db().ExecSql("INSERT INTO ORTE (ORT, NR, PLZ) VALUES ('Bonn', 7, '53111')");
  db::TableCursor t(*session, "TESTDB", "KUNDEN");
  t.Open();
  struct Case {
    const char* name;
    int kunden, orte;
  };
  const Case cases[] = {{"NR", 0, 1}, {"nr", 0, 1}, {"ORT", 2, 0}, {"Ort", 2, 0}, {"NAME", 1, -1}, {"PLZ", -1, 2}};
  for (const Case& c : cases) EXPECT_EQ(t.FieldIndex(c.name), c.kunden) << c.name;
  EXPECT_EQ(t.FieldByName("nr").AsInt(), 10);
  t.Close();
  t.SetTableName("ORTE");
  t.Open();
  for (const Case& c : cases) EXPECT_EQ(t.FieldIndex(c.name), c.orte) << c.name;
  EXPECT_EQ(t.FieldByName("nr").AsInt(), 7);
  EXPECT_EQ(t.FieldByName("Plz").AsText(), "53111");
  t.Close();
  Db().AlterTable("ORTE", {db::AlterClause{true, {"LAND", db::ftString, 3}, false}});
  t.Open();
  EXPECT_EQ(t.FieldIndex("LAND"), 3);
  EXPECT_EQ(t.FieldIndex("ORT"), 0);
}

// Walks inside a transaction that read each row whole from some row on (the first rows of a
// batch by a field or two, the rest whole), forward and then back: every row is met once in
// its order with every field as stored, a row written on the way shows its write.
TEST_P(TableCursorTest, AWalkThatTurnsToWholeRowsMeetsEachRowOnceAsStored) {
  constexpr int kRows = 400;
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int i = 100; i < 100 + kRows; ++i)
    Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ) VALUES (?, ?, ?, ?)",
                 {Value::Int(i), Value::Text("Name " + std::to_string(i)), Value::Text("Ort " + std::to_string(i)),
                  Value::Float(i * 3.0)});
  Db().Commit();
  struct Case {
    const char* what;
    int wholeFrom;  // rows of the walk read by a field alone before this one
  };
  const Case cases[] = {{"whole from the start", 0}, {"whole after a few", 70}, {"whole late in a batch", 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Db().StartTransaction(db::Isolation::ReadCommitted);
    auto owner = Open();
    auto& t = *owner;
    const int nr = t.FieldNo("NR"), name = t.FieldNo("NAME"), umsatz = t.FieldNo("UMSATZ");
    std::vector<int> seen;
    for (t.First(); !t.Eof(); t.Next()) {
      const int i = static_cast<int>(t.Field(nr).AsInt());
      if (i < 100) continue;
      seen.push_back(i);
      SCOPED_TRACE(i);
      if (static_cast<int>(seen.size()) <= c.wholeFrom) {
        EXPECT_DOUBLE_EQ(t.Field(umsatz).AsFloat(), i * 3.0);
        continue;
      }
      const std::vector<Value>* all = t.FieldValues();
      ASSERT_NE(all, nullptr);
      EXPECT_EQ((*all)[static_cast<std::size_t>(name)].AsText(), "Name " + std::to_string(i));
      EXPECT_DOUBLE_EQ((*all)[static_cast<std::size_t>(umsatz)].AsFloat(), i * 3.0);
      if (i % 50 == 0) {
        t.Edit();
        t.SetField(name, Value::Text("Neu " + std::to_string(i)));
        t.Post();
        EXPECT_EQ(t.Field(name).AsText(), "Neu " + std::to_string(i));
      }
    }
    std::vector<int> expected(kRows);
    for (int k = 0; k < kRows; ++k) expected[static_cast<std::size_t>(k)] = 100 + k;
    EXPECT_EQ(seen, expected);
    std::vector<int> back;
    for (t.Last(); !t.Bof(); t.Prior()) {
      const std::vector<Value>* all = t.FieldValues();
      ASSERT_NE(all, nullptr);
      const int i = static_cast<int>((*all)[static_cast<std::size_t>(nr)].AsInt());
      if (i < 100) continue;
      back.push_back(i);
      const bool written = i - 100 >= c.wholeFrom && i % 50 == 0;
      EXPECT_EQ((*all)[static_cast<std::size_t>(name)].AsText(), (written ? "Neu " : "Name ") + std::to_string(i)) << i;
    }
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(back, expected);
    owner.reset();
    Db().Rollback();
  }
}

// A walk inside a transaction that reads a dozen fields of each row of a wide table, more
// from some row on, while it writes one of them now and then and a statement changes rows
// ahead of it: every row is met once with each field as stored at the time it is read, by
// itself and whole.
TEST_P(TableCursorTest, AWalkOfManyFieldsReadsEachAsStored) {
  constexpr int kRows = 300, kFields = 20;
  db::TableDef wide;
  wide.name = "BREIT";
  wide.fields = {{"NR", db::ftInteger}};
  for (int f = 1; f <= kFields; ++f)
    wide.fields.push_back(f % 2 == 0 ? db::FieldDef{"F" + std::to_string(f), db::ftFloat}
                                     : db::FieldDef{"F" + std::to_string(f), db::ftString, 20});
  db::IndexDef pk;
  pk.primary = pk.unique = true;
  pk.fields = {"NR"};
  wide.indexes = {pk};
  Db().CreateTable(wide);
  // Field f of row i as first stored: texts in the odd fields, numbers in the even ones.
  const auto stored = [](int i, int f) {
    return f % 2 == 0 ? Value::Float(i * 100.0 + f) : Value::Text("T" + std::to_string(i) + "/" + std::to_string(f));
  };
  std::string columns = "NR", marks = "?";
  for (int f = 1; f <= kFields; ++f) {
    columns += ", F" + std::to_string(f);
    marks += ", ?";
  }
  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (int i = 1; i <= kRows; ++i) {
    std::vector<Value> row{Value::Int(i)};
    for (int f = 1; f <= kFields; ++f) row.push_back(stored(i, f));
    Db().ExecSql("INSERT INTO BREIT (" + columns + ") VALUES (" + marks + ")", row);
  }
  Db().Commit();
  std::vector<std::vector<Value>> want(kRows + 1);
  for (int i = 1; i <= kRows; ++i)
    for (int f = 0; f <= kFields; ++f) want[static_cast<std::size_t>(i)].push_back(f == 0 ? Value::Int(i) : stored(i, f));
  struct Case {
    int every;           // the rows whose number this divides
    int field;           // set by the walk's edit, or by a statement on a row ahead
    int ahead;           // rows ahead changed by the statement; 0: the walk's own edit
  };
  const Case cases[] = {{40, 3, 0}, {45, 8, 0}, {70, 5, 90}, {110, 14, 30}};
  Db().StartTransaction(db::Isolation::ReadCommitted);
  db::TableCursor t(*session, "TESTDB", "BREIT");
  t.Open();
  std::vector<int> seen;
  for (t.First(); !t.Eof(); t.Next()) {
    const int i = static_cast<int>(t.FieldByName("NR").AsInt());
    seen.push_back(i);
    SCOPED_TRACE(i);
    auto& row = want[static_cast<std::size_t>(i)];
    // Twelve fields a row, the fifteenth and sixteenth too from the middle on.
    const int last = i > kRows / 2 ? 16 : 12;
    for (int f = 1; f <= last; ++f) EXPECT_EQ(Text(t.Field(f)), Text(row[static_cast<std::size_t>(f)])) << "F" << f;
    for (const Case& c : cases) {
      if (i % c.every != 0) continue;
      const Value value = c.field % 2 == 0 ? Value::Float(-i - 0.5) : Value::Text("Neu " + std::to_string(i));
      if (c.ahead == 0) {
        t.Edit();
        t.SetField(c.field, value);
        t.Post();
        row[static_cast<std::size_t>(c.field)] = value;
        EXPECT_EQ(Text(t.Field(c.field)), Text(value));
        EXPECT_EQ(Text(t.Field(c.field + 1)), Text(row[static_cast<std::size_t>(c.field + 1)]));
      } else if (i + c.ahead <= kRows) {
        Db().ExecSql("UPDATE BREIT SET F" + std::to_string(c.field) + " = ? WHERE NR = ?",
                     {value, Value::Int(i + c.ahead)});
        want[static_cast<std::size_t>(i + c.ahead)][static_cast<std::size_t>(c.field)] = value;
      }
    }
  }
  std::vector<int> expected(kRows);
  for (int k = 0; k < kRows; ++k) expected[static_cast<std::size_t>(k)] = k + 1;
  EXPECT_EQ(seen, expected);
  // Back: each row whole, as stored now.
  int back = 0;
  for (t.Last(); !t.Bof(); t.Prior()) {
    const std::vector<Value>* all = t.FieldValues();
    ASSERT_NE(all, nullptr);
    const int i = static_cast<int>((*all)[0].AsInt());
    ++back;
    for (int f = 0; f <= kFields; ++f)
      EXPECT_EQ(Text((*all)[static_cast<std::size_t>(f)]), Text(want[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]))
          << i << " F" << f;
  }
  EXPECT_EQ(back, kRows);
  t.Close();
  Db().Commit();
}

TEST_P(TableCursorTest, AutoIncCountsOnAndNeverReuses) {
  db::TableDef def;
  def.name = "NUMMERN";
  def.fields = {{"ID", db::ftAutoInc}, {"TEXT", db::ftString, 10}};
  db::IndexDef pk;
  pk.primary = pk.unique = true;
  pk.fields = {"ID"};
  def.indexes = {pk};
  Db().CreateTable(def);
  db::TableCursor t(*session, "TESTDB", "NUMMERN");
  t.Open();
  for (int i = 0; i < 3; ++i) {
    t.Append();
    t.SetFieldByName("TEXT", Value::Text("x"));
    t.Post();
  }
  EXPECT_EQ(t.FieldByName("ID").AsInt(), 3);
  t.Delete();
  t.Append();
  t.Post();
  EXPECT_EQ(t.FieldByName("ID").AsInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TableCursorTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
