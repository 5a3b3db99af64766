// After Post the cursor holds the row as the table gives it back, whether the driver
// read it again or knew it: every field equals what a fresh read shows, on every driver.
#include "platform/db/EngineFixture.h"

#include <cmath>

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

INSTANTIATE_TEST_SUITE_P(Drivers, PostedRowTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
