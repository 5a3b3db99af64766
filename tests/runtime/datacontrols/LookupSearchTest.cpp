// The incremental search field positions its data file by the nearest key; the lookup combo
// lists the lookup file in the columns of VisibleFields and takes the chosen row's value into
// its record buffer's field. Both drivers.
#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "data/controls/KVLookupCombo.h"
#include "data/controls/ZuwachsSuchfeld.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/DBGrids.h"
#include "vcl/PropAccess.h"

#include <string>
#include <vector>

using kv::TKVLookupCombo;
using kv::TZuwachsSuchfeld;

namespace {

// Drives a search field and a lookup combo over the shared customer file, once per database
// driver. Both controls take the names of their data components through published properties, and
// the tests then type text, press keys or send an order and look at where the file stands or what
// the record buffer holds. SetUp hands the engine session to the kv layer before the customer file
// is activated, and TearDown takes it back before the base cleans up.
class LookupAndSearch : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    // A return from the base SetUp does not end this one, so a skipped driver or a failed
    // preparation has to be caught here before the session is used.
    if (IsSkipped() || HasFatalFailure()) return;
    kv::SetEngineSession(session.get());
    customers = SetUpCustomerFile();
    customers.file->SetActive(true);
    order = Buffer(defs, "Auftrag", {"KUNDE;alpha;30;", "NR;Zahl;0;"});
    form = new vcl::TForm(root.get());
    form->SetName("Auftragsform");
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  // Reads the record under the file's own cursor, so the checks see where the control moved the
  // file and not what the control displays.
  std::string Current(const char* field) { return customers.file->Table()->Field(customers.file->Table()->FieldIndex(field)).AsText(); }

  CustomerFile customers{};
  kv::TSatz* order = nullptr;
  vcl::TForm* form = nullptr;
};

TEST_P(LookupAndSearch, TheSearchFieldPositionsByTheNearestKey) {
  auto* search = new TZuwachsSuchfeld(form);
  search->SetName("Suche");
  search->SetParent(form);
  vcl::SetPropText(*search, "DataFileName", "Kunden_Datei");
  vcl::SetPropText(*search, "SearchField", "NAME");
  ASSERT_NE(search->File(), nullptr);
  struct Row {
    const char* typed;
    const char* name;  // where the file stands after it
  } rows[] = {{"M", "Meier"}, {"Meier H", "Meier Hans"}, {"s", "Schmidt"}, {"Sz", "Zander"}, {"", "Meier"}};
  // The rows share one field and cursor, so they run in order. No name begins with "Sz", so the
  // file goes on to the next key, Zander; the empty text goes back to the first name, Meier.
  for (const Row& r : rows) {
    search->TextEdited(r.typed);
    EXPECT_EQ(Current("NAME"), r.name) << r.typed;
  }

  vcl::SetPropText(*search, "DataFileName", "Fehlt");  // nothing of that name: no data file
  EXPECT_EQ(search->File(), nullptr);
  // The customer file still stands on Meier from the empty text above; a field still tied to it
  // would move to Zander.
  search->TextEdited("Z");
  EXPECT_EQ(Current("NAME"), "Meier");
}

TEST_P(LookupAndSearch, TheLookupComboPicksACustomer) {
  auto* combo = new TKVLookupCombo(form);
  combo->SetName("KundenWahl");
  combo->SetParent(form);
  vcl::SetPropText(*combo, "LookupFile", "Kunden_Datei");
  vcl::SetPropText(*combo, "LookupDataField", "NAME");
  vcl::SetPropText(*combo, "DataSetName", "Auftrag");
  vcl::SetPropText(*combo, "DataField", "KUNDE");
  // A line is name;width and further parts are dropped, as "egal" shows. A line without a name
  // yields no column, and a width that is no number becomes 10.
  combo->VisibleFields()->SetText("NAME;20\r\nNR;5;egal\r\n;7\r\nUMSATZ;breit\r\n");
  EXPECT_EQ(combo->Selected(), (std::vector<std::string>{"NAME\t20\tNAME", "NR\t5\tNR", "UMSATZ\t10\tUMSATZ"}));

  vcl::SetPropText(*combo, "Order", "ListeAufklappen");
  ASSERT_TRUE(combo->DroppedDown());
  vcl::TCustomDBGrid& grid = *combo->DropDownGrid();
  ASSERT_EQ(grid.ColumnInfos().size(), 3u);
  EXPECT_EQ(grid.CellText(0, 0), "NAME");
  EXPECT_EQ(grid.CellText(0, 1), "Meier");
  EXPECT_TRUE(grid.Options().Contains(vcl::goVertLine));  // two columns and more: lines
  std::uint16_t key = 0x28;  // down twice, then Enter chooses
  grid.KeyDown(key, {});
  key = 0x28;
  grid.KeyDown(key, {});
  key = 0x0D;
  grid.KeyDown(key, {});
  EXPECT_FALSE(combo->DroppedDown());
  // Two steps down from Meier pass Meier Hans and reach Schmidt, which must arrive both in the
  // edit part and in the buffer's KUNDE.
  EXPECT_EQ(combo->Text(), "Schmidt");
  EXPECT_EQ(order->DataSet().FieldByName("KUNDE").AsText(), "Schmidt");

  vcl::SetPropText(*combo, "Order", "DropDown");
  key = 0x1B;  // Escape closes without a choice
  grid.KeyDown(key, {});
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(order->DataSet().FieldByName("KUNDE").AsText(), "Schmidt");

  // Columns and titles are changed while the list is closed; the grid is then asked for afresh.
  combo->VisibleFields()->SetText("NAME;20\r\n");
  vcl::SetPropText(*combo, "ShowTitles", "False");
  EXPECT_FALSE(combo->DropDownGrid()->Options().Contains(vcl::goVertLine));  // one column: no lines
  EXPECT_EQ(combo->DropDownGrid()->CellText(0, 0), "");
  vcl::SetPropText(*combo, "Order", "Auffrischen");
  vcl::SetPropText(*combo, "Order", "Unbekannt");  // ignored
  // The property keeps the last text it was given, even one that names no command.
  EXPECT_EQ(vcl::GetPropText(*combo, "Order"), "Unbekannt");

  order->DataSet().FieldByName("KUNDE").SetText("Zander");
  EXPECT_EQ(combo->Text(), "Zander");  // the edit part follows its field
}

INSTANTIATE_TEST_SUITE_P(Drivers, LookupAndSearch, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
