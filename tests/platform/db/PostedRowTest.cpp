// After Post the cursor holds the row as the table gives it back, whether the driver
// read it again or knew it: every field equals what a fresh read shows, on every driver.
#include "platform/db/EngineFixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dbtest {
namespace {

using db::Value;

class PostedRowTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    db::TableDef def;
    def.name = "WERTE";
    def.fields = {{"NR", db::ftAutoInc},   {"TEXT", db::ftString, 40}, {"NOTIZ", db::ftMemo, 10},
                  {"BILD", db::ftGraphic, 10}, {"ZAHL", db::ftFloat}, {"BETRAG", db::ftCurrency},
                  {"TAG", db::ftDate},     {"ZEIT", db::ftTime},       {"STEMPEL", db::ftDateTime},
                  {"JA", db::ftBoolean},   {"KLEIN", db::ftSmallint},  {"GANZ", db::ftInteger}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
  }

  static std::vector<Value> Fields(const db::TableCursor& t) {
    std::vector<Value> out;
    for (int i = 0; i < static_cast<int>(t.Def().fields.size()); ++i) out.push_back(t.Field(i));
    return out;
  }

  static void ExpectSame(const std::vector<Value>& posted, const std::vector<Value>& read, const std::string& what) {
    ASSERT_EQ(posted.size(), read.size());
    for (std::size_t i = 0; i < posted.size(); ++i) {
      EXPECT_EQ(posted[i].kind(), read[i].kind()) << what << ", field " << i;
      EXPECT_TRUE(posted[i] == read[i]) << what << ", field " << i << ": \"" << posted[i].AsText() << "\" "
                                        << posted[i].AsFloat() << " against \"" << read[i].AsText() << "\" "
                                        << read[i].AsFloat();
    }
  }
};

struct Cells {
  const char* what;
  std::vector<Value> values;  // from TEXT on; NR is the counter's
};

// Bytes from..to of the code page as one text.
std::string Bytes(int from, int to) {
  std::string s;
  for (int b = from; b <= to; ++b) s += static_cast<char>(b);
  return s;
}

std::vector<Cells> CellCases() {
  const double fraction = 37653.0 + 0.123456789;  // below a millisecond
  return {
      {"every byte of the code page", {Value::Text(Bytes(0x80, 0xA7)), Value::Text(Bytes(1, 255))}},
      {"blanks", {}},
      {"plain", {Value::Text("Kunde"), Value::Text("Notiz"), Value::Bytes("\x01\x02"), Value::Float(1.5),
                 Value::Float(12.25), Value::Float(37653.0), Value::Float(0.5), Value::Float(37653.75),
                 Value::Int(1), Value::Int(-7), Value::Int(123456)}},
      {"umlauts and bytes outside the code page",
       {Value::Text("Gr\xF6\xDF" "e \x80 a\x81" "b"), Value::Text("\xC4\xD6\xDC"), Value::Bytes(std::string("\0\xFF", 2))}},
      {"a memo of a text, a picture of a text", {Value::Text("x"), Value::Text("12"), Value::Text("Bild")}},
      {"times below a millisecond",
       {Value(), Value(), Value(), Value::Float(-0.0), Value::Float(3.0), Value::Float(fraction),
        Value::Float(fraction - 37653.0), Value::Float(fraction), Value::Int(0), Value::Int(0), Value::Int(0)}},
      {"dates before 1899 and whole numbers in number fields",
       {Value::Text("x"), Value(), Value(), Value::Int(3), Value::Int(4), Value::Float(-30000.25), Value(),
        Value::Float(-3.5)}},
  };
}

TEST_P(PostedRowTest, AppendedAndEditedRowsReadAsTheTableGivesThem) {
  db::TableCursor t(*session, "TESTDB", "WERTE");
  t.Open();
  const std::vector<Cells> cases = CellCases();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Cells& c = cases[k];
    const Cells& next = cases[(k + 1) % cases.size()];
    t.Append();
    for (std::size_t i = 0; i < c.values.size(); ++i) t.SetField(static_cast<int>(i + 1), c.values[i]);
    t.Post();
    const std::vector<Value> posted = Fields(t);
    t.Refresh();
    ExpectSame(posted, Fields(t), std::string("append: ") + c.what);

    t.Edit();
    for (int i = 1; i < static_cast<int>(t.Def().fields.size()); ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      t.SetField(i, at < next.values.size() ? next.values[at] : Value());
    }
    t.Post();
    const std::vector<Value> edited = Fields(t);
    t.Refresh();
    ExpectSame(edited, Fields(t), std::string("edit: ") + c.what);
  }
}

// A value handed over for good is held exactly as the field's conversion gives it: converted,
// refused or kept alike, for every kind of value in every type of field.
TEST_P(PostedRowTest, ValueTakenIntoAFieldIsHeldAsItsConversionGivesIt) {
  db::TableCursor t(*session, "TESTDB", "WERTE");
  t.Open();
  const std::vector<Value> values = {Value(),           Value::Int(0),        Value::Int(-7),
                                     Value::Int(1),     Value::Float(2.0),    Value::Float(2.5),
                                     Value::Float(-0.0), Value::Text("12"),    Value::Text("Kunde"),
                                     Value::Bytes("\x01\x02")};
  t.Append();
  for (int field = 0; field < static_cast<int>(t.Def().fields.size()); ++field)
    for (std::size_t k = 0; k < values.size(); ++k) {
      SCOPED_TRACE(t.Def().fields[static_cast<std::size_t>(field)].name + " value " + std::to_string(k));
      const auto refusal = [](auto&& set) -> std::optional<db::DbErrorCode> {
        try {
          set();
        } catch (const db::DbError& e) {
          return e.Code();
        }
        return std::nullopt;
      };
      std::optional<Value> copied, taken;
      const auto copyRefused =
          refusal([&] { copied = db::CoerceToField(t.Def().fields[static_cast<std::size_t>(field)], values[k]); });
      Value handed = values[k];
      const auto takeRefused = refusal([&] {
        t.SetField(field, std::move(handed));
        taken = t.Field(field);
      });
      EXPECT_EQ(copyRefused, takeRefused);
      ASSERT_EQ(copied.has_value(), taken.has_value());
      if (!copied) continue;
      EXPECT_EQ(copied->kind(), taken->kind());
      EXPECT_TRUE(*copied == *taken) << copied->AsText() << " against " << taken->AsText();
    }
  t.Cancel();
}

// Edits that change other fields each time write each its own fields, also once more sets of
// fields came than a table keeps the writes of.
TEST_P(PostedRowTest, EditsOfChangingFieldsWriteTheirOwnFields) {
  db::TableCursor t(*session, "TESTDB", "WERTE");
  t.Open();
  constexpr int kRows = 3;
  const int text = t.FieldNo("TEXT");
  const int editable[] = {text, t.FieldNo("ZAHL"), t.FieldNo("BETRAG"), t.FieldNo("TAG"), t.FieldNo("KLEIN"),
                          t.FieldNo("GANZ")};
  constexpr int kSubsets = (1 << 6) - 1;
  std::vector<std::vector<Value>> expected;
  for (int r = 0; r < kRows; ++r) {
    t.Append();
    t.SetField(text, Value::Text("Zeile " + std::to_string(r)));
    t.Post();
    t.Refresh();
    expected.push_back(Fields(t));
  }
  // Every subset of the six fields but the empty one, row after row, twice.
  for (int edit = 0; edit < 2 * kSubsets; ++edit) {
    const int subset = edit % kSubsets + 1;
    const int row = edit % kRows;
    t.First();
    for (int r = 0; r < row; ++r) t.Next();
    t.Edit();
    for (int f = 0; f < 6; ++f) {
      if ((subset & (1 << f)) == 0) continue;
      const int no = editable[f];
      const Value v = no == text ? Value::Text("E" + std::to_string(edit)) : Value::Int(edit * 10 + f);
      t.SetField(no, v);
    }
    t.Post();
    expected[static_cast<std::size_t>(row)] = Fields(t);
  }
  db::TableCursor fresh(*session, "TESTDB", "WERTE");
  fresh.Open();
  for (int r = 0; r < kRows; ++r, fresh.Next())
    ExpectSame(expected[static_cast<std::size_t>(r)], Fields(fresh), "row " + std::to_string(r));
}

// Appends from two cursors over one table in turn, and from a third opened after the first
// is closed, each hold what they were given: numbers repeated, changed, gone blank and back,
// next to texts and dates that change or stay.
TEST_P(PostedRowTest, AppendsInTurnFromSeveralCursorsHoldTheirOwnValues) {
  struct Row {
    const char* text;
    Value zahl, betrag, tag, ganz;
  };
  const Row rows[] = {
      {"a", Value::Float(0), Value::Float(0), Value::Float(37653.0), Value::Int(0)},
      {"b", Value::Float(0), Value::Float(0), Value::Float(37653.0), Value::Int(0)},
      {"", Value(), Value::Float(0), Value(), Value::Int(5)},
      {"d", Value::Float(1.5), Value(), Value::Float(37654.0), Value()},
      {"d", Value::Float(1.5), Value::Float(-0.0), Value::Float(37654.0), Value::Int(5)},
      {"f", Value::Float(0), Value::Float(0), Value(), Value::Int(0)},
      {"", Value(), Value(), Value(), Value()},
      {"h", Value::Float(2.25), Value::Float(2.25), Value::Float(37653.0), Value::Int(-1)},
  };
  db::TableCursor first(*session, "TESTDB", "WERTE"), second(*session, "TESTDB", "WERTE");
  first.Open();
  second.Open();
  const auto append = [](db::TableCursor& t, const Row& row) {
    t.Append();
    t.SetField(t.FieldNo("TEXT"), Value::Text(row.text));
    t.SetField(t.FieldNo("ZAHL"), row.zahl);
    t.SetField(t.FieldNo("BETRAG"), row.betrag);
    t.SetField(t.FieldNo("TAG"), row.tag);
    t.SetField(t.FieldNo("GANZ"), row.ganz);
    t.Post();
  };
  // Twice through the rows: by the first cursor, the second in turn, then a new third.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    append(i % 3 == 1 ? second : first, rows[i]);
    order.push_back(i);
  }
  first.Close();
  db::TableCursor third(*session, "TESTDB", "WERTE");
  third.Open();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    append(i % 2 == 0 ? third : second, rows[i]);
    order.push_back(i);
  }
  db::TableCursor fresh(*session, "TESTDB", "WERTE");
  fresh.Open();
  for (std::size_t n = 0; n < order.size(); ++n, fresh.Next()) {
    ASSERT_FALSE(fresh.Eof()) << "row " << n;
    const Row& row = rows[order[n]];
    SCOPED_TRACE("row " + std::to_string(n));
    EXPECT_EQ(fresh.Field(fresh.FieldNo("TEXT")).AsText(), row.text);
    for (const auto& [field, value] : {std::pair{"ZAHL", &row.zahl}, std::pair{"BETRAG", &row.betrag},
                                       std::pair{"TAG", &row.tag}, std::pair{"GANZ", &row.ganz}}) {
      const Value read = fresh.Field(fresh.FieldNo(field));
      EXPECT_EQ(read.IsNull(), value->IsNull()) << field;
      EXPECT_EQ(read.AsFloat(), value->AsFloat()) << field;
    }
  }
  EXPECT_TRUE(fresh.Eof());
}

// A run of appends, each setting other fields (by a record's writer, told at the post), gives
// each row what it was given and blanks elsewhere: nothing of the row posted before shows in
// the next one, whatever the kinds of its values.
TEST_P(PostedRowTest, AppendsInARowLeaveWhatTheyDoNotSetBlank) {
  struct Set {
    const char* field;
    Value value;
    Value stored;  // as a fresh read gives it
  };
  const std::vector<std::vector<Set>> rows = {
      {{"TEXT", Value::Text("K\xF6ln"), Value::Text("K\xF6ln")}, {"NOTIZ", Value::Text("lang"), Value::Text("lang")},
       {"ZAHL", Value::Float(1.5), Value::Float(1.5)}, {"JA", Value::Int(7), Value::Int(1)},
       {"KLEIN", Value::Int(-3), Value::Int(-3)}, {"GANZ", Value::Int(40000), Value::Int(40000)},
       {"BETRAG", Value::Float(-0.0), Value::Float(0)}, {"TAG", Value::Float(37653.0), Value::Float(37653.0)}},
      {{"GANZ", Value::Float(12.0), Value::Int(12)}},
      {},
      {{"TEXT", Value::Text("zweite"), Value::Text("zweite")}, {"BETRAG", Value::Int(2), Value::Float(2)}},
      {{"ZAHL", Value::Float(0), Value::Float(0)}, {"KLEIN", Value::Int(0), Value::Int(0)}},
  };
  db::TableCursor t(*session, "TESTDB", "WERTE");
  t.Open();
  std::vector<std::vector<Value>> posted;
  for (const std::vector<Set>& row : rows) {
    t.Append();
    for (const Set& set : row) t.SetFieldUnheard(t.FieldNo(set.field), set.value);
    t.Post();
    t.TellFieldsUnheard();
    posted.push_back(Fields(t));
  }
  db::TableCursor fresh(*session, "TESTDB", "WERTE");
  fresh.Open();
  for (std::size_t r = 0; r < rows.size(); ++r, fresh.Next()) {
    ASSERT_FALSE(fresh.Eof()) << "row " << r;
    for (std::size_t f = 1; f < fresh.Def().fields.size(); ++f) {
      const std::string& name = fresh.Def().fields[f].name;
      SCOPED_TRACE("row " + std::to_string(r) + ", " + name);
      Value expected;
      for (const Set& set : rows[r])
        if (name == set.field) expected = set.stored;
      const Value& read = fresh.Field(static_cast<int>(f));
      EXPECT_EQ(read.kind(), expected.kind());
      EXPECT_TRUE(read == expected) << "\"" << read.AsText() << "\" " << read.AsFloat();
      // The cursor held after the post what is read now, down to a zero's sign.
      const Value& held = posted[r][f];
      EXPECT_EQ(held.kind(), read.kind());
      EXPECT_TRUE(held == read);
      EXPECT_EQ(std::signbit(held.AsFloat()), std::signbit(read.AsFloat()));
    }
  }
  EXPECT_TRUE(fresh.Eof());
}

INSTANTIATE_TEST_SUITE_P(Drivers, PostedRowTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
