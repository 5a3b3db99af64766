// The lookup button of the host panels on both drivers: the statement with and without its
// placeholder, the grid over the query, the search edit narrowing the rows by a bound prefix
// or an equality, the keys of edit and grid, the value typed into the target, the colours of
// the search column.
#include "host/gui/LookupBtn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/Query.h"
#include "runtime/data/RecordFixture.h"
#include "support/CapturedImage.h"
#include "support/ScratchDir.h"
#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"

namespace {

TEST(LookupStatement, PlaceholderWhereAndAnd) {
  struct Case {
    const char* sql;
    const char* condition;
    const char* expected;
  } cases[] = {
      {"SELECT * FROM T :LookupWhere", "", "SELECT * FROM T "},
      {"SELECT * FROM T :lookupwhere ORDER BY A", "A LIKE :p", "SELECT * FROM T  WHERE A LIKE :p ORDER BY A"},
      {"SELECT * FROM T WHERE B = 1 :LOOKUPWHERE", "A = :p", "SELECT * FROM T WHERE B = 1  AND A = :p"},
      {"SELECT * FROM T", "A = :p", "SELECT * FROM T WHERE A = :p"},
      {"select * from T where B = 1", "A = :p", "select * from T where B = 1 AND A = :p"},
      {"SELECT * FROM T", "", "SELECT * FROM T"},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::LookupStatement(c.sql, c.condition), c.expected) << c.sql;
}

struct Typed : kv::LookupTarget {
  bool telnet = true;
  std::vector<std::string> texts;
  void SetInputTextXY(const std::string& text) override { texts.push_back(text); }
  bool KeysAfterEscape() const override { return telnet; }
};

class LookupButton : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    AddCustomer(2, "Meier Hans", 20);
    AddCustomer(3, "O'Neill", 30);
    AddCustomer(4, "Zander", 40);
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 420, 320);
    button = new kv::TLookupBtn(form.get());
    button->SetParent(form.get());
    button->SetBounds(40, 20, 16, 10);
    button->LookupX = 12;
    button->LookupY = 7;
    button->DatabaseAlias = "TESTDB";
    button->LookupSQL = "SELECT NR, NAME FROM KUNDEN :LookupWhere ORDER BY NR";
    button->ResultField = "NAME";
    button->SearchField = "NAME";
    button->GridWidth = 300;
    button->GridHeight = 200;
    button->KeySuffix = "#13";
    button->Target = &target;
    form->Show();
  }
  void TearDown() override {
    form.reset();
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    db::QueryCursor& q = *button->Query()->Query();
    const int at = q.RecNo();
    for (int i = 0; const std::vector<db::Value>* row = q.RowAt(i); ++i) names.push_back((*row)[1].AsText());
    if (at >= 0) q.MoveTo(at);
    return names;
  }

  Typed target;
  std::unique_ptr<vcl::TForm> form;
  kv::TLookupBtn* button = nullptr;
};

TEST_P(LookupButton, OpensWithoutConditionAndNarrowsByABoundPrefix) {
  EXPECT_EQ(button->Grid(), nullptr);
  button->Click();
  ASSERT_NE(button->Grid(), nullptr);
  vcl::TEdit& edit = *button->SearchEdit();
  EXPECT_EQ(edit.Tag(), 1000);
  EXPECT_EQ(button->Grid()->Tag(), 1000);
  EXPECT_EQ(edit.Left(), 40);
  EXPECT_EQ(edit.Top(), 20);
  EXPECT_EQ(edit.Width(), 300);
  EXPECT_EQ(button->Grid()->Top(), edit.Top() + edit.Height());  // below the edit: a search field is set
  EXPECT_EQ(button->Grid()->Height(), 200);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Meier", "Meier Hans", "O'Neill", "Zander"}));
  struct Case {
    const char* typed;
    std::vector<std::string> names;
  } cases[] = {
      {"Me", {"Meier", "Meier Hans"}},
      {"O'", {"O'Neill"}},                 // the quote is a character to seek
      {"x' OR '1'='1", {}},               // and never part of the statement
      {"", {"Meier", "Meier Hans", "O'Neill", "Zander"}},
  };
  for (const Case& c : cases) {
    edit.SetText(c.typed);
    EXPECT_EQ(Names(), c.names) << c.typed;
  }
  edit.SetText("Me");
  // Cursor down in the edit moves to the next row; Return takes it: the value, escape, keys.
  std::uint16_t key = 40;
  edit.KeyDown(key, {});
  key = 13;
  edit.KeyDown(key, {});
  EXPECT_EQ(target.texts, (std::vector<std::string>{"12 7 Meier Hans\x1b#13"}));
  EXPECT_FALSE(edit.Visible());
  EXPECT_FALSE(button->Grid()->Visible());
  // A later click shows both again; Escape in the grid hides them without a value.
  button->Click();
  EXPECT_TRUE(edit.Visible());
  EXPECT_TRUE(button->Grid()->Visible());
  key = 27;
  button->Grid()->KeyDown(key, {});
  EXPECT_FALSE(button->Grid()->Visible());
  EXPECT_EQ(target.texts.size(), 1u);
  // The other host component takes the keys straight after the value.
  target.telnet = false;
  button->Click();
  key = 38;
  edit.KeyDown(key, {});
  button->TakeValue();
  EXPECT_EQ(target.texts.back(), "12 7 Meier#13");
}

TEST_P(LookupButton, ANumberColumnIsSearchedByEqualityAndTheSearchColumnIsAqua) {
  button->LookupSQL = "SELECT NR, NAME FROM KUNDEN WHERE NR > 1 :LookupWhere";
  button->SearchField = "nr";
  button->ResultField = "NR";
  button->Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Meier Hans", "O'Neill", "Zander"}));
  button->SearchEdit()->SetText("3");
  EXPECT_EQ(Names(), (std::vector<std::string>{"O'Neill"}));
  button->TakeValue();
  EXPECT_EQ(target.texts, (std::vector<std::string>{"12 7 3\x1b#13"}));
  button->SearchEdit()->SetText("1");  // equality, not a prefix, and the statement's own condition stays
  EXPECT_EQ(Names(), (std::vector<std::string>{}));
  button->SearchEdit()->SetText("");
  button->Click();
  kvtest::ScratchDir dir;
  ASSERT_TRUE(vcl::RenderToPng(*button->Grid(), dir.Path() + "/lookup.png"));
  kvtest::CapturedImage shot(dir.Path() + "/lookup.png");
  int aqua = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) aqua += shot.Pixel(x, y) == vcl::clAqua;
  EXPECT_GT(aqua, 100);
}

TEST_P(LookupButton, AFaultyStatementRaisesTheEnginesError) {
  button->LookupSQL = "SELECT NR FROM FEHLT :LookupWhere";
  EXPECT_ANY_THROW(button->LookupClick());
}

INSTANTIATE_TEST_SUITE_P(Drivers, LookupButton, testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
