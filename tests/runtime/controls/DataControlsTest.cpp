// The navigator and the graph bound by name to a data file of the definitions form, on
// each driver: moves, a confirmed delete, columns by field type and a refresh after an insert.
#include <gtest/gtest.h>

#include <set>

#include "controls/KVGraph.h"
#include "controls/KVNavigator.h"
#include "core/KeywordList.h"
#include "data/DataFinder.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/WindowCapture.h"

namespace {

// Runs the navigator and the graph against a real table, once for each driver. The driver fixture
// supplies the session and the root; SetUp publishes the session, opens the customer file and
// makes a form under the same root, because the controls find their data file by name. Navigator
// buttons and graph orders are then called directly, and the results are read from the table or
// from the graph's rows.
class DataControls : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    // A driver that cannot be used skips the test in the base SetUp, and the steps below need its
    // session.
    if (IsSkipped() || HasFatalFailure()) return;
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::SetEngineSession(session.get());
    customers = SetUpCustomerFile();
    customers.file->SetActive(true);
    form = new vcl::TForm(root.get());
    form->SetName("Karte");
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    // The hook refers to local variables of the test body, which no longer exist at this point.
    vcl::SetMessageDlgHook(nullptr);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  int CurrentNumber() { return customers.file->Table()->FieldByName("NR").AsInt(); }

  CustomerFile customers{};
  vcl::TForm* form = nullptr;
};

TEST_P(DataControls, NavigatorMovesAndDeletesOnlyWhenConfirmed) {
  auto* nav = new kv::TKVNavigator(form);
  nav->SetParent(form);
  // The name is accepted with dollar signs around it as well as without them, as the tests below
  // write it.
  nav->SetDataFileName("$Kunden_Datei$");
  ASSERT_EQ(nav->Bound(), customers.file);
  customers.file->Table()->First();
  // From record 1 "next" leads to 2, and "last" to 4, the number of customers at the start.
  nav->BtnClick(vcl::nbNext);
  EXPECT_EQ(CurrentNumber(), 2);
  nav->BtnClick(vcl::nbLast);
  EXPECT_EQ(CurrentNumber(), 4);
  nav->BtnClick(vcl::nbFirst);
  std::vector<std::string> asked;
  vcl::TModalResult answer = vcl::mrCancel;
  vcl::SetMessageDlgHook([&](const vcl::MessageDlgRequest& r) {
    asked.push_back(r.message);
    return answer;
  });
  nav->BtnClick(vcl::nbDelete);
  EXPECT_EQ(customers.file->Table()->RecordCount(), 4);
  // The hook reads this variable through a reference, so the same hook now confirms: 4 records
  // become 3.
  answer = vcl::mrOk;
  nav->BtnClick(vcl::nbDelete);
  EXPECT_EQ(customers.file->Table()->RecordCount(), 3);
  EXPECT_EQ(asked, (std::vector<std::string>{"Datensatz löschen?", "Datensatz löschen?"}));
  // With confirmation off, a delete that got through would remove a record without asking. The
  // count staying at 3 thus shows that a hidden button does nothing.
  nav->SetConfirmDelete(false);
  nav->SetVisibleButtons({vcl::nbFirst, vcl::nbNext});
  nav->BtnClick(vcl::nbDelete);  // hidden: nothing
  EXPECT_EQ(customers.file->Table()->RecordCount(), 3);
}

TEST_P(DataControls, NavigatorShowsABindingErrorAndSwallowsIt) {
  auto* nav = new kv::TKVNavigator(form);
  nav->SetDataFileName("Unbekannt");
  EXPECT_EQ(nav->Bound(), nullptr);
  EXPECT_NO_THROW(nav->BtnClick(vcl::nbNext));
  nav->SetDataFileName("Kunden_Datei");
  // The navigator must notice that its data file is destroyed; otherwise Bound would return a
  // dangling pointer.
  delete customers.file;
  EXPECT_EQ(nav->Bound(), nullptr);
}

TEST_P(DataControls, GraphLaysOutNumberColumnsAndRefreshesAfterAnInsert) {
  auto* graph = new kv::TKVGraph(form);
  graph->SetParent(form);
  EXPECT_NO_THROW(graph->SetOrder("autolayout"));  // no data set: no columns
  EXPECT_TRUE(graph->Columns().empty());
  graph->SetDataFileName("Kunden_Datei");
  graph->AddColumn("UMSATZ");
  graph->SetOrder("autolayout");
  // The column added by hand keeps its place, and the layout appends the number field still
  // missing.
  EXPECT_EQ(graph->Columns(), (std::vector<std::string>{"UMSATZ", "NR"}));
  graph->SetOrder("Auffrischen");
  ASSERT_EQ(graph->Rows().size(), 4u);
  // Values follow the column order, so the third row holds UMSATZ 30 before NR 3.
  EXPECT_EQ(graph->Rows()[2].values, (std::vector<double>{30, 3}));
  AddCustomer(5, "Neu", 50);
  graph->SetOrder("refresh");
  ASSERT_EQ(graph->Rows().size(), 5u);
  EXPECT_EQ(graph->Rows()[4].values, (std::vector<double>{50, 5}));
  EXPECT_EQ(CurrentNumber(), 1);  // the scan leaves the data file's record
  try {
    graph->SetOrder("layout");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "unbekannter Befehl");
  }
}

TEST_P(DataControls, GraphDrawsItsBars) {
  auto* graph = new kv::TKVGraph(form);
  graph->SetParent(form);
  graph->SetBounds(0, 0, 300, 200);
  graph->SetGraphTitle("Umsatz");
  graph->SetDataFileName("Kunden_Datei");
  graph->AddColumn("UMSATZ");
  graph->SetOrder("refresh");
  form->Show();
  auto empty = vcl::CaptureWindowBitmap(*graph, vcl::Rect(0, 0, 300, 200));
  std::set<vcl::TColor> colours;
  // Every fourth pixel in both directions gives 75 by 50 samples. A background with a single
  // drawing colour would yield two colours at most, so more than two are required.
  for (int y = 0; y < 200; y += 4)
    for (int x = 0; x < 300; x += 4) colours.insert(empty->Canvas()->Pixel(x, y));
  EXPECT_GT(colours.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataControls, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
