// An edit during a walk in a transaction writes the fields it set and no other: the fields the
// walk never read stay as stored, also when they were changed after the row was fetched, and
// every field reads as stored after the write. On every driver, through the cursor and
// through the driver's write of named fields.
#include "platform/db/EngineFixture.h"

#include "db/Driver.h"

#include <string>
#include <vector>

namespace dbtest {
namespace {

using db::Value;

constexpr int kPartialFirst = 100;
constexpr int kPartialRows = 300;  // several batches: the rows after the first come with their keys alone

std::string PartialName(int i) { return "Name " + std::to_string(i); }
std::string PartialNote(int i) { return "Notiz " + std::to_string(i) + std::string(40, 'x'); }
std::string PartialPicture(int i) { return std::string("\x00\x01", 2) + std::to_string(i); }

class PartialEditTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    Db().StartTransaction(db::Isolation::ReadCommitted);
    for (int i = kPartialFirst; i < kPartialFirst + kPartialRows; ++i)
      Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, ORT, UMSATZ, SEIT, AKTIV, NOTIZ, BILD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {Value::Int(i), Value::Text(PartialName(i)), Value::Text("Ort " + std::to_string(i)),
                    Value::Float(i + 0.25), Value::Float(40000 + i), Value::Bool(i % 2 == 0), Value::Text(PartialNote(i)),
                    Value::Bytes(PartialPicture(i))});
    Db().Commit();
  }

  // Every row as the table stores it, by number, each field as text.
  std::vector<std::vector<std::string>> Stored() {
    std::vector<std::vector<std::string>> rows;
    auto stmt = Db().PrepareSql("SELECT NR, NAME, ORT, UMSATZ, SEIT, AKTIV, NOTIZ, BILD FROM KUNDEN ORDER BY NR");
    while (stmt->Step()) {
      auto& row = rows.emplace_back();
      for (int c = 0; c < stmt->ColumnCount(); ++c) row.push_back(Text(stmt->Column(c)));
    }
    return rows;
  }
};

// What each row of the walk does besides reading its town.
struct PartialRowCase {
  const char* what;
  int every;          // the rows whose number this divides
  bool setTown;       // sets ORT and posts
  bool otherChange;   // NAME changed by a statement after the edit began, never read by the walk
  bool readMoney;     // UMSATZ read during the edit
  bool readAll;       // every field asked during the edit
};

const PartialRowCase kPartialRowCases[] = {
    {"town set", 5, true, false, false, false},
    {"town set after another change of the name", 15, true, true, false, false},
    {"town set after the money was read", 35, true, false, true, false},
    {"town set after every field was asked", 55, true, false, false, true},
    {"edit cancelled after another change of the name", 41, false, true, false, false},
};

TEST_P(PartialEditTest, AWalkWritesTheFieldsItSetAndLeavesTheOthersAsStored) {
  std::vector<std::vector<std::string>> want = Stored();
  ASSERT_EQ(want.size(), static_cast<std::size_t>(kPartialRows));
  Db().StartTransaction(db::Isolation::ReadCommitted);
  {
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.Open();
    const int nr = t.FieldNo("NR"), ort = t.FieldNo("ORT"), umsatz = t.FieldNo("UMSATZ"), notiz = t.FieldNo("NOTIZ");
    int seen = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const int i = static_cast<int>(t.Field(nr).AsInt());
      ++seen;
      SCOPED_TRACE(i);
      auto& row = want[static_cast<std::size_t>(i - kPartialFirst)];
      EXPECT_EQ(t.Field(ort).AsText(), row[2]);
      for (const PartialRowCase& c : kPartialRowCases) {
        if (i % c.every != 0) continue;
        SCOPED_TRACE(c.what);
        t.Edit();
        if (c.otherChange) {
          const std::string name = "Fremd " + std::to_string(i);
          Db().ExecSql("UPDATE KUNDEN SET NAME = ? WHERE NR = ?", {Value::Text(name), Value::Int(i)});
          row[1] = name;
        }
        if (c.readMoney) {
          EXPECT_EQ(Text(t.Field(umsatz)), row[3]);
        }
        if (c.readAll) {
          const std::vector<Value>* all = t.FieldValues();
          ASSERT_NE(all, nullptr);
          for (std::size_t f = 0; f < all->size(); ++f) EXPECT_EQ(Text((*all)[f]), row[f]) << "field " << f;
        }
        if (!c.setTown) {
          t.Cancel();
          continue;
        }
        const std::string town = "Neu " + std::to_string(i);
        t.SetField(ort, Value::Text(town));
        row[2] = town;
        t.Post();
        EXPECT_EQ(t.Field(nr).AsInt(), i);
        EXPECT_EQ(t.Field(ort).AsText(), town);
        EXPECT_EQ(Text(t.Field(notiz)), row[6]);
      }
    }
    EXPECT_EQ(seen, kPartialRows);
  }
  Db().Commit();
  EXPECT_EQ(Stored(), want);
}

// A set field of the current index moves the row: the cursor stays on it, read whole.
TEST_P(PartialEditTest, ASetIndexFieldLeavesTheCursorOnTheMovedRow) {
  std::vector<std::vector<std::string>> want = Stored();
  Db().StartTransaction(db::Isolation::ReadCommitted);
  {
    db::TableCursor t(*session, "TESTDB", "KUNDEN");
    t.SetIndexName("NAME");
    t.Open();
    const int nr = t.FieldNo("NR"), name = t.FieldNo("NAME"), ort = t.FieldNo("ORT"), umsatz = t.FieldNo("UMSATZ");
    constexpr int kMoved = 350;
    for (t.First(); !t.Eof() && t.Field(nr).AsInt() != kMoved; t.Next()) (void)t.Field(ort);
    ASSERT_EQ(t.Field(nr).AsInt(), kMoved);
    t.Edit();
    t.SetField(name, Value::Text("AAA"));
    t.Post();
    want[kMoved - kPartialFirst][1] = "AAA";
    EXPECT_EQ(t.Field(nr).AsInt(), kMoved);
    EXPECT_EQ(t.Field(name).AsText(), "AAA");
    EXPECT_EQ(Text(t.Field(umsatz)), want[kMoved - kPartialFirst][3]);
    t.Next();  // the first of the others by name
    EXPECT_EQ(t.Field(name).AsText(), PartialName(kPartialFirst));
  }
  Db().Commit();
  EXPECT_EQ(Stored(), want);
}

// The driver's write of named fields: those alone, whatever the others hold in the values.
TEST_P(PartialEditTest, TheDriverWritesTheNamedFieldsAlone) {
  std::vector<std::vector<std::string>> want = Stored();
  std::unique_ptr<db::TableAccess> access = Db().Conn().OpenTable("KUNDEN", false);
  std::vector<db::Row> rows;
  access->Fetch(nullptr, db::Direction::Forward, nullptr, db::KeyRange(), 3, rows);
  ASSERT_EQ(rows.size(), 3u);
  std::vector<Value> values(8, Value::Text("falsch"));
  values[1] = Value::Text("Gesetzt");
  values[3] = Value::Float(9.5);
  access->UpdateFields(rows[0].id, values, {1, 3});
  access->UpdateFields(rows[1].id, values, {});
  const int first = static_cast<int>(rows[0].values[0].AsInt());
  want[static_cast<std::size_t>(first - kPartialFirst)][1] = "Gesetzt";
  want[static_cast<std::size_t>(first - kPartialFirst)][3] = Text(Value::Float(9.5));
  access.reset();
  EXPECT_EQ(Stored(), want);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PartialEditTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
