// A cursor's own write of its current row keeps the rows it read around it when the row stays
// where it stood: the walk goes on as if nothing but that row had changed. A changed key, a
// filter or a write through another cursor read anew. On every driver.
#include "platform/db/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dbtest {
namespace {

using db::Value;

class OwnWriteWindowTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    CreateCustomers();
    for (const int nr : {10, 20, 30, 40, 50}) AddCustomer(nr, "Name" + std::to_string(nr));
  }

  std::unique_ptr<db::TableCursor> Open(const std::string& index = "") {
    auto t = std::make_unique<db::TableCursor>(*session, "TESTDB", "KUNDEN");
    t->SetIndexName(index);
    t->Open();
    return t;
  }

  // Another program deletes row 30 and renames row 40 after the cursor read its batch.
  void OtherProgramChangesAhead() {
    auto other = NewSession();
    db::TableCursor o(*other, "TESTDB", "KUNDEN");
    o.Open();
    ASSERT_TRUE(o.FindKey({Value::Int(30)}));
    o.Delete();
    ASSERT_TRUE(o.FindKey({Value::Int(40)}));
    o.Edit();
    o.SetFieldByName("ORT", Value::Text("Trier"));
    o.Post();
  }

  static std::vector<std::string> RestForward(db::TableCursor& t) {
    std::vector<std::string> out;
    for (t.Next(); !t.Eof(); t.Next()) out.push_back(std::to_string(t.FieldByName("NR").AsInt()) + t.FieldByName("ORT").AsText());
    return out;
  }
};

enum class Write { None, Edit, EditAsFetched };

void WriteOrt(db::TableCursor& t, Write how, const char* ort) {
  if (how == Write::None) return;
  if (how == Write::Edit) t.Edit();
  else (void)t.EditAsFetched();
  t.SetFieldByName("ORT", Value::Text(ort));
  ASSERT_TRUE(t.PostIfUnchanged());
}

// What another program changed after the batch was read shows at the next fetch, with or
// without a write of the current row's other fields in between.
TEST_P(OwnWriteWindowTest, AWriteOfTheCurrentRowKeepsTheBatchReadAroundIt) {
  for (const Write how : {Write::None, Write::Edit, Write::EditAsFetched}) {
    SCOPED_TRACE(static_cast<int>(how));
    Db().ExecSql("UPDATE KUNDEN SET ORT = 'Bonn'");
    auto owner = Open();
    auto& t = *owner;
    t.Next();  // on 20, the batch read
    OtherProgramChangesAhead();
    WriteOrt(t, how, "Ulm");
    EXPECT_EQ(t.FieldByName("NR").AsInt(), 20);
    EXPECT_EQ(t.FieldByName("ORT").AsText(), how == Write::None ? "Bonn" : "Ulm");
    EXPECT_EQ(RestForward(t), (std::vector<std::string>{"30Bonn", "40Bonn", "50Bonn"}));
    t.Prior();
    EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
    t.First();  // read anew
    EXPECT_EQ(RestForward(t), (std::vector<std::string>{how == Write::None ? "20Bonn" : "20Ulm", "40Trier", "50Bonn"}));
    AddCustomer(30, "Name30");
  }
}

// A walk that writes every other row over several batches meets every row once, in order,
// forward and back, on the primary and on a secondary index.
TEST_P(OwnWriteWindowTest, AWalkWritingItsRowsMeetsEachRowOnceInOrder) {
  for (int nr = 100; nr < 300; ++nr) AddCustomer(nr, "Name" + std::to_string(nr % 7));
  for (const char* index : {"", "NAME"}) {
    SCOPED_TRACE(index);
    Db().ExecSql("UPDATE KUNDEN SET ORT = 'Bonn'");
    auto owner = Open(index);
    auto& t = *owner;
    std::vector<std::int64_t> plain;
    for (t.First(); !t.Eof(); t.Next()) plain.push_back(t.FieldByName("NR").AsInt());
    std::vector<std::int64_t> forward;
    int k = 0;
    for (t.First(); !t.Eof(); t.Next(), ++k) {
      forward.push_back(t.FieldByName("NR").AsInt());
      WriteOrt(t, k % 3 == 0 ? Write::Edit : k % 3 == 1 ? Write::EditAsFetched : Write::None, index);
    }
    EXPECT_EQ(forward, plain);
    std::vector<std::int64_t> backward;
    k = 0;
    for (t.Last(); !t.Bof(); t.Prior(), ++k) {
      backward.insert(backward.begin(), t.FieldByName("NR").AsInt());
      WriteOrt(t, k % 2 == 0 ? Write::Edit : Write::None, "x");
    }
    EXPECT_EQ(backward, plain);
    const std::vector<std::string> ort = Column(t, "ORT");
    EXPECT_EQ(std::count(ort.begin(), ort.end(), "x"), static_cast<long>((plain.size() + 1) / 2));
  }
}

// The rows read around the written one no longer tell where it stands: read anew from it.
TEST_P(OwnWriteWindowTest, AChangedKeyPlacesTheCursorWhereTheNewKeyStands) {
  auto owner = Open();
  auto& t = *owner;
  t.Next();
  t.Edit();
  t.SetFieldByName("NR", Value::Int(45));
  t.Post();
  t.Next();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 50);
  t.Prior();
  t.Prior();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);

  auto byName = Open("NAME");
  auto& n = *byName;
  n.First();  // Name10
  n.Edit();
  n.SetFieldByName("NAME", Value::Text("Name35"));
  n.Post();
  n.Next();
  EXPECT_EQ(n.FieldByName("NAME").AsText(), "Name40");
  n.Prior();
  n.Prior();
  EXPECT_EQ(n.FieldByName("NAME").AsText(), "Name30");
}

// A write through another cursor of this program, before or after the own one, leaves the
// batch stale: the next move reads anew.
TEST_P(OwnWriteWindowTest, AWriteThroughAnotherCursorStillDropsTheBatch) {
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before);
    auto owner = Open();
    auto& t = *owner;
    t.Next();  // on 20
    db::TableCursor mine(*session, "TESTDB", "KUNDEN");
    mine.Open();
    ASSERT_TRUE(mine.FindKey({Value::Int(30)}));
    if (before) mine.Delete();
    WriteOrt(t, Write::EditAsFetched, "Ulm");
    if (!before) mine.Delete();
    t.Next();
    EXPECT_EQ(t.FieldByName("NR").AsInt(), 40);
    AddCustomer(30, "Name30");
  }
}

// Under a filter the written row may leave it: the next move reads anew, and a row another
// program took away meanwhile is not met.
TEST_P(OwnWriteWindowTest, UnderAFilterTheNextMoveReadsAnew) {
  auto owner = Open();
  auto& t = *owner;
  t.SetFilter("ORT = 'Bonn'");
  t.SetFiltered(true);
  t.Next();  // on 20
  OtherProgramChangesAhead();
  WriteOrt(t, Write::EditAsFetched, "Ulm");
  EXPECT_EQ(RestForward(t), (std::vector<std::string>{"50Bonn"}));
  t.First();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 10);
  WriteOrt(t, Write::Edit, "Bonn");
  t.Next();
  EXPECT_EQ(t.FieldByName("NR").AsInt(), 50);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OwnWriteWindowTest, ::testing::ValuesIn(TestDrivers()), DriverName);

}  // namespace
}  // namespace dbtest
