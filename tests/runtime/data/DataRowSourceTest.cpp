// The data grid's rows over a data file and a query component: pages beside the record that
// leave it in place, moves through the file (its OnChangeRecord hears them), marks, the scroll
// range, calculated fields per page row and edits posted through the file.
#include "RecordFixture.h"

#include "data/DataRowSource.h"
#include "data/Query.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using datatest::DriverRecordFixture;

std::vector<std::string> Column(const vcl::GridPage& page, std::size_t col) {
  std::vector<std::string> out;
  for (const auto& row : page.rows) out.push_back(col < row.size() ? row[col] : "?");
  return out;
}

class DataRowSourceTest : public DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kv::SetEngineSession(session.get());
    const CustomerFile customers = SetUpCustomerFile();
    file = customers.file;
    buffer = customers.buffer;
    for (int nr = 5; nr <= 12; ++nr) AddCustomer(nr, "Kunde " + std::to_string(nr), nr * 10.0);
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    DriverRecordFixture::TearDown();
  }
  void Open() {
    file->SetActive(true);
    file->Table()->First();
  }
  std::string CurrentNr() { return std::to_string(file->Table()->FieldByName("NR").AsInt()); }
  std::string StoredName(int nr) {
    db::QueryCursor q(*session, "TESTDB");
    q.SetSql("SELECT NAME FROM KUNDEN WHERE NR = " + std::to_string(nr));
    q.Open();
    q.First();
    return q.Field(0).AsText();
  }

  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
};

TEST_P(DataRowSourceTest, PageAroundRecordLeavesItInPlace) {
  Open();
  kv::DataRowSource rows(*file);
  const auto cols = rows.Columns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].title, "NR");
  EXPECT_EQ(cols[0].alignment, vcl::taRightJustify);
  EXPECT_EQ(cols[1].alignment, vcl::taLeftJustify);

  // At the start: what lacks before comes after.
  vcl::GridPage page = rows.Page(2, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(page.current, 0);

  EXPECT_EQ(rows.MoveBy(5), 5);
  EXPECT_EQ(CurrentNr(), "6");
  page = rows.Page(2, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"4", "5", "6", "7", "8"}));
  EXPECT_EQ(page.current, 2);
  EXPECT_EQ(CurrentNr(), "6");

  // At the end: what lacks after comes before; a move stops at the last row.
  EXPECT_EQ(rows.MoveBy(100), 6);
  EXPECT_EQ(CurrentNr(), "12");
  page = rows.Page(2, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"8", "9", "10", "11", "12"}));
  EXPECT_EQ(page.current, 4);
  rows.MoveToEdge(false);
  EXPECT_EQ(CurrentNr(), "1");
  EXPECT_EQ(rows.MoveBy(-3), 0);
}

TEST_P(DataRowSourceTest, FollowsTheFilesMovesAndTellsItsOwnOnce) {
  Open();
  kv::DataRowSource rows(*file);
  int changed = 0;
  rows.SetOnChanged([&] { ++changed; });
  file->SetOrder("next");
  EXPECT_GT(changed, 0);
  EXPECT_EQ(rows.Page(0, 0).rows.at(0).at(0), "2");
  changed = 0;
  rows.MoveBy(3);  // one notice for the whole move
  EXPECT_EQ(changed, 1);
}

TEST_P(DataRowSourceTest, VisibleFieldsGiveLabelWidthFormatAndOrder) {
  auto* lines = new vcl::TStringList;
  lines->Add("UMSATZ;\"Umsatz\";\"\";\"0.00\";8");
  lines->Add("NAME;\"Name\";\"\";\"\";12");
  std::unique_ptr<vcl::TStringList> own(lines);
  file->SetVisibleFields(lines);
  Open();
  kv::DataRowSource rows(*file);
  const auto cols = rows.Columns();
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].fieldName, "UMSATZ");
  EXPECT_EQ(cols[0].title, "Umsatz");
  EXPECT_EQ(cols[1].title, "Name");
  EXPECT_GT(cols[1].width, cols[0].width);
  const vcl::GridPage page = rows.Page(0, 1);
  EXPECT_EQ(page.rows.at(0), (std::vector<std::string>{"10,00", "Meier"}));
  EXPECT_EQ(page.rows.at(1), (std::vector<std::string>{"20,00", "Meier Hans"}));
  // Named fields (the browse's DataFields) may show hidden ones; an unknown name is refused.
  rows.SetFieldNames({"nr", "NAME"});
  EXPECT_EQ(rows.Columns().at(0).fieldName, "NR");
  EXPECT_EQ(datatest::ErrorText([&] { rows.SetFieldNames({"NIX"}); }), "Feld 'NIX' nicht gefunden");
  EXPECT_EQ(rows.Columns().size(), 2u);
}

TEST_P(DataRowSourceTest, CalculatedFieldsPerPageRow) {
  auto virt = std::make_unique<vcl::TStringList>();
  virt->Add("DOPPELT;num;0");
  file->SetVirtualFields(virt.get());
  auto formulas = std::make_unique<vcl::TStringList>();
  formulas->Add("DOPPELT={UMSATZ}*2");
  file->SetFormulas(formulas.get());
  Open();
  kv::DataRowSource rows(*file);
  rows.SetFieldNames({"NR", "DOPPELT"});
  rows.Columns();
  rows.MoveBy(1);
  const vcl::GridPage page = rows.Page(1, 1);
  EXPECT_EQ(Column(page, 1), (std::vector<std::string>{"20", "40", "60"}));
  EXPECT_EQ(CurrentNr(), "2");
  // The file computed its own record's fields on the move.
  EXPECT_EQ(file->CalculatedFields().Field(0).Value().AsInt(), 40);
}

TEST_P(DataRowSourceTest, MarksCompareInTableOrderAndADeletedOneFails) {
  Open();
  kv::DataRowSource rows(*file);
  rows.MoveBy(2);
  const kv::RowMark third = rows.CurrentMark();
  rows.MoveBy(-2);
  const kv::RowMark first = rows.CurrentMark();
  EXPECT_LT(rows.CompareMarks(first, third), 0);
  EXPECT_TRUE(rows.GotoMark(third));
  EXPECT_EQ(CurrentNr(), "3");
  EXPECT_TRUE(rows.SameMark(third, rows.CurrentMark()));
  Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 1", {});
  EXPECT_FALSE(rows.GotoMark(first));
  EXPECT_EQ(CurrentNr(), "3");
}

TEST_P(DataRowSourceTest, ScrollRangeAndThumbPosition) {
  Open();
  kv::DataRowSource rows(*file);
  // The count waits for ReadCount (after the grid's first page): start, middle or end until then.
  kv::ScrollState s = rows.Scroll();
  EXPECT_EQ(s.count, -1);
  EXPECT_TRUE(s.countLater);
  EXPECT_EQ(s.at, kv::ScrollState::Start);
  rows.ReadCount();
  s = rows.Scroll();
  EXPECT_EQ(s.count, 12);
  EXPECT_FALSE(s.countLater);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.at, kv::ScrollState::Start);
  rows.MoveToPosition(6, s.count);
  EXPECT_EQ(CurrentNr(), "7");
  s = rows.Scroll();
  EXPECT_EQ(s.at, kv::ScrollState::Middle);
  EXPECT_EQ(s.position, -1);
  rows.MoveToPosition(11, 12);
  EXPECT_EQ(rows.Scroll().at, kv::ScrollState::End);
  EXPECT_EQ(rows.Scroll().position, 11);
  // A row-by-row filter: the count is not known.
  file->m_onCheckRecord = vcl::TNotifyEvent([&](vcl::TObject*) {});
  file->SetFiltered(true);
  ASSERT_TRUE(file->Table()->FiltersRowByRow());
  rows.ReadCount();
  EXPECT_EQ(rows.Scroll().count, -1);
  EXPECT_FALSE(rows.Scroll().countLater);
}

// The count read is kept while the rows stay; every change of them by the file's cursor
// leaves it for ReadCount again, also while a range or filter stays set.
TEST_P(DataRowSourceTest, CountFollowsRangeFilterAndDeleteWhileTheyStaySet) {
  Open();
  kv::DataRowSource rows(*file);
  db::TableCursor& t = *file->Table();
  const auto countNow = [&] {
    rows.ReadCount();
    return rows.Scroll().count;
  };
  EXPECT_EQ(countNow(), 12);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::int64_t count;
  };
  const Step steps[] = {
      {"range 3..8", [&] { t.SetRange({db::Value::Int(3)}, {db::Value::Int(8)}); }, 6},
      {"range bounds 3..5", [&] { t.SetRange({db::Value::Int(3)}, {db::Value::Int(5)}); }, 3},
      {"filter text", [&] {
         t.SetFilter("NR > 3");
         t.SetFiltered(true);
       }, 2},
      {"filter criteria beside it", [&] { t.SetFilterCriteria(db::FilterCompare(t.FieldNo("NR"), "<>", db::Value::Int(5))); }, 1},
      {"other criteria", [&] { t.SetFilterCriteria(db::FilterCompare(t.FieldNo("NR"), ">=", db::Value::Int(5))); }, 1},
      {"criteria dropped", [&] { t.SetFilterCriteria(std::nullopt); }, 2},
      {"a delete", [&] { t.Delete(); }, 1},
      {"filter off, range off", [&] {
         t.SetFiltered(false);
         t.CancelRange();
       }, 11},
      {"an append", [&] {
         t.Append();
         t.SetFieldByName("NR", db::Value::Int(40));
         t.Post();
       }, 12},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::uint64_t before = t.ChangeSerial();
    step.change();
    EXPECT_NE(t.ChangeSerial(), before);
    EXPECT_TRUE(rows.Scroll().countLater);
    EXPECT_EQ(countNow(), step.count);
  }
  // Moves change no rows: the count stays.
  const std::uint64_t serial = t.ChangeSerial();
  t.Last();
  t.Prior();
  EXPECT_EQ(t.ChangeSerial(), serial);
  EXPECT_FALSE(rows.Scroll().countLater);
}

// A move from elsewhere (the module's reads) puts the thumb where the record is, by one
// count up to it; the grid's own moves keep the place it follows itself.
TEST_P(DataRowSourceTest, PlaceFollowsMovesFromElsewhere) {
  Open();
  kv::DataRowSource rows(*file);
  db::TableCursor& t = *file->Table();
  const auto gotoKey = [&](db::Value key) {
    buffer->DataSet().FieldByName(t.CurrentIndex()->fields.at(0)).SetValue(key);
    file->SetOrder("gotokey KundenSatz");
  };
  rows.ReadCount();
  ASSERT_EQ(rows.Scroll().count, 12);
  gotoKey(db::Value::Int(7));
  kv::ScrollState s = rows.Scroll();
  EXPECT_EQ(s.at, kv::ScrollState::Middle);
  EXPECT_EQ(s.position, 6);
  EXPECT_EQ(rows.MoveBy(2), 2);  // the grid counts these itself
  EXPECT_EQ(rows.Scroll().position, -1);
  file->SetOrder("prior");
  EXPECT_EQ(rows.Scroll().position, 7);
  gotoKey(db::Value::Int(4));
  EXPECT_EQ(rows.Scroll().position, 3);
  // Inside a range: the place in it.
  t.SetRange({db::Value::Int(3)}, {db::Value::Int(10)});
  gotoKey(db::Value::Int(9));
  EXPECT_EQ(rows.Scroll().count, -1);  // a new range: the count first
  rows.ReadCount();
  s = rows.Scroll();
  EXPECT_EQ(s.count, 8);
  EXPECT_EQ(s.position, 6);
  // Under the case-insensitive name index: Kunde 10, 11, 12, 5 ... 9, Meier ...
  t.CancelRange();
  t.SetIndexName("NAME");
  gotoKey(db::Value::Text("kunde 11"));
  EXPECT_EQ(rows.FieldText("NR"), "11");
  rows.ReadCount();
  s = rows.Scroll();
  EXPECT_EQ(s.at, kv::ScrollState::Middle);
  EXPECT_EQ(s.position, 1);
}

TEST_P(DataRowSourceTest, EditPostsThroughTheFile) {
  Open();
  kv::DataRowSource rows(*file);
  rows.Columns();
  rows.MoveBy(1);
  rows.SetCellText(1, "Meier Johann");
  EXPECT_EQ(StoredName(2), "Meier Johann");
  EXPECT_FALSE(file->Records().Modifying());
  // A value the field cannot take leaves the row as it was and the file browsing.
  EXPECT_NE(datatest::ErrorText([&] { rows.SetCellText(0, "abc"); }), "");
  EXPECT_FALSE(file->Records().Modifying());
  EXPECT_EQ(CurrentNr(), "2");
}

// The columns built once stay through the state changes of edits and posts, and are built
// anew for another open with other visible fields.
TEST_P(DataRowSourceTest, ColumnsStayThroughEditsAndFollowANewOpen) {
  Open();
  kv::DataRowSource rows(*file);
  const auto before = rows.Columns();
  ASSERT_EQ(before.size(), 3u);
  rows.MoveBy(1);
  rows.SetCellText(1, "Meier Johann");
  file->Table()->Edit();
  file->Table()->Post();
  const auto after = rows.Columns();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].fieldName, before[i].fieldName);
    EXPECT_EQ(after[i].width, before[i].width);
  }
  EXPECT_EQ(StoredName(2), "Meier Johann");
  file->SetActive(false);
  auto lines = std::make_unique<vcl::TStringList>();
  lines->Add("NAME;\"Name\";\"\";\"\";12");
  file->SetVisibleFields(lines.get());
  Open();
  const auto visible = rows.Columns();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].title, "Name");
}

// An edit of the record and its post or cancel tell the grid a change of the rows, no new
// layout; an insert, a close and a new open do.
TEST_P(DataRowSourceTest, EditsTellAChangeAndOpensANewLayout) {
  Open();
  kv::DataRowSource rows(*file);
  int layouts = 0, changes = 0;
  rows.SetOnLayoutChanged([&] { ++layouts; });
  rows.SetOnChanged([&] { ++changes; });
  rows.Columns();
  file->Table()->Edit();
  file->Table()->SetFieldByName("NAME", db::Value::Text("Kunde zwei"));
  file->Table()->Post();
  file->Table()->Edit();
  file->Table()->Cancel();
  EXPECT_EQ(layouts, 0);
  EXPECT_GE(changes, 4);
  EXPECT_EQ(StoredName(1), "Kunde zwei");
  file->Table()->Append();
  EXPECT_EQ(layouts, 1);
  file->Table()->Cancel();
  const int beforeClose = layouts;
  file->SetActive(false);
  EXPECT_GT(layouts, beforeClose);
  const int beforeOpen = layouts;
  Open();
  EXPECT_GT(layouts, beforeOpen);
  // The reopened table's first edit is again no layout change.
  const int opened = layouts;
  file->Table()->Edit();
  file->Table()->Cancel();
  EXPECT_EQ(layouts, opened);
}

TEST_P(DataRowSourceTest, QueryRowsPageMoveAndScroll) {
  auto* query = new kv::TKVQuery(defs);
  query->SetName("Abfrage");
  query->SetDatabaseName("TESTDB");
  auto sql = std::make_unique<vcl::TStringList>();
  sql->Add("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  query->SetSQL(sql.get());
  query->SetActive(true);
  kv::DataRowSource rows(*query);
  ASSERT_EQ(rows.Columns().size(), 2u);
  vcl::GridPage page = rows.Page(1, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(page.current, 0);
  kv::ScrollState s = rows.Scroll();
  EXPECT_EQ(s.count, -1);  // not read to its end
  EXPECT_EQ(s.at, kv::ScrollState::Start);
  EXPECT_EQ(rows.MoveBy(4), 4);
  page = rows.Page(1, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"4", "5", "6", "7"}));
  EXPECT_EQ(page.current, 1);
  const kv::RowMark fifth = rows.CurrentMark();
  rows.MoveToEdge(true);
  s = rows.Scroll();
  EXPECT_EQ(s.count, 12);
  EXPECT_EQ(s.position, 11);
  EXPECT_EQ(s.at, kv::ScrollState::End);
  page = rows.Page(1, 2);
  EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"9", "10", "11", "12"}));
  EXPECT_TRUE(rows.GotoMark(fifth));
  EXPECT_EQ(rows.FieldText("NR"), "5");
  EXPECT_EQ(rows.MoveBy(100), 7);
}

// Pages that ask more of one side than it has: the other side gives what lacks, never more
// rows than there are, the record stays where it is and the page tells the edge. The same
// cases over the table's rows and a query's.
TEST_P(DataRowSourceTest, PagesAtTheEdgesAndLargerThanTheRows) {
  const std::vector<std::string> all{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  struct Case {
    const char* what;
    int record;  // from the first, 0
    int before, after;
    std::vector<std::string> nrs;
    int current;
    kv::ScrollState::Where at;
  };
  const Case cases[] = {
      {"none after, at the end", 11, 0, 4, {"8", "9", "10", "11", "12"}, 4, kv::ScrollState::End},
      {"none before, at the start", 0, 4, 0, {"1", "2", "3", "4", "5"}, 0, kv::ScrollState::Start},
      {"one row, at the end", 11, 0, 0, {"12"}, 0, kv::ScrollState::End},
      {"more than the rows, in the middle", 5, 20, 20, all, 5, kv::ScrollState::Middle},
      {"more than the rows, at the start", 0, 20, 20, all, 0, kv::ScrollState::Start},
      {"more than the rows, at the end", 11, 20, 20, all, 11, kv::ScrollState::End},
  };
  const auto check = [&](kv::DataRowSource& rows) {
    rows.Columns();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      rows.MoveToEdge(false);
      ASSERT_EQ(rows.MoveBy(c.record), c.record);
      const vcl::GridPage page = rows.Page(c.before, c.after);
      EXPECT_EQ(Column(page, 0), c.nrs);
      EXPECT_EQ(page.current, c.current);
      EXPECT_EQ(rows.PageMarks().size(), c.nrs.size());
      EXPECT_EQ(rows.FieldText("NR"), all[static_cast<std::size_t>(c.record)]);
      EXPECT_EQ(rows.Scroll().at, c.at);
    }
  };
  {
    SCOPED_TRACE("table");
    Open();
    kv::DataRowSource rows(*file);
    check(rows);
  }
  {
    SCOPED_TRACE("query");
    auto* query = new kv::TKVQuery(defs);
    query->SetName("Abfrage");
    query->SetDatabaseName("TESTDB");
    auto sql = std::make_unique<vcl::TStringList>();
    sql->Add("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
    query->SetSQL(sql.get());
    query->SetActive(true);
    kv::DataRowSource rows(*query);
    check(rows);
  }
}

// SQL rows under a filter dialog's criteria: the rows the criteria refuse are no rows of
// the grid, neither in its pages nor in the count the bar shows once the rows are read.
TEST_P(DataRowSourceTest, QueryCountHonoursTheRowFilter) {
  auto sql = std::make_unique<vcl::TStringList>();
  sql->Add("SELECT NR, NAME FROM KUNDEN ORDER BY NR");
  file->SetSQL(sql.get());
  file->SetActive(true);
  ASSERT_NE(file->Query(), nullptr);
  kv::DataRowSource rows(*file);
  rows.Columns();
  const int nr = file->Query()->FieldIndex("NR");
  const std::vector<std::string> kept{"3", "4", "5", "6", "7", "9", "10", "11", "12"};
  file->SetDialogFilter(db::FilterBoth(db::FilterCompare(nr, ">=", db::Value::Int(3)), db::FilterCompare(nr, "<>", db::Value::Int(8))));
  EXPECT_EQ(rows.FieldText("NR"), "3");
  kv::ScrollState s = rows.Scroll();
  EXPECT_EQ(s.count, -1);  // not read to its end
  EXPECT_EQ(s.at, kv::ScrollState::Start);
  EXPECT_EQ(Column(rows.Page(0, 20), 0), kept);
  s = rows.Scroll();
  EXPECT_EQ(s.count, 9);  // the page read them all
  EXPECT_EQ(s.position, 0);
  rows.MoveToEdge(true);
  s = rows.Scroll();
  EXPECT_EQ(s.count, 9);
  EXPECT_EQ(s.position, 8);
  EXPECT_EQ(s.at, kv::ScrollState::End);
  rows.MoveToPosition(5, s.count);
  EXPECT_EQ(rows.FieldText("NR"), "9");
  // The criteria cleared: the statement runs anew, its count once read again.
  file->SetDialogFilter(std::nullopt);
  EXPECT_EQ(rows.Scroll().count, -1);
  rows.MoveToEdge(true);
  EXPECT_EQ(rows.Scroll().count, 12);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataRowSourceTest, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
