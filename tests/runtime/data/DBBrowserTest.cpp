// The table browser over a data file of the definitions form: binding and its message, the
// selection commands and SelectIndex's walk in table order, read-only properties,
// VisibleFields, ListBrowsers, and the modal browse with its keys, detail windows and ends.
#include "RecordFixture.h"

#include "core/KeywordList.h"
#include "data/DBBrowser.h"
#include "data/TableForm.h"
#include "data/VariableServices.h"
#include "data/MemDataSet.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using datatest::ErrorText;

class DBBrowserTest : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kv::SetEngineSession(session.get());
    const CustomerFile customers = SetUpCustomerFile();
    file = customers.file;
    buffer = customers.buffer;
    file->SetActive(true);
    form = new vcl::TForm(root.get());
    form->SetName("Maske");
    form->SetBounds(100, 50, 400, 300);
    browser = new kv::TDBBrowser(form);
    browser->SetName("Browser");
    browser->SetParent(form);
    browser->SetBounds(10, 10, 300, 19 * 6 + 2);
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    DriverRecordFixture::TearDown();
  }
  bool Var(const char* name) { return kv::Variable(name).AsBool(); }
  int Nr() { return static_cast<int>(file->Table()->FieldByName("NR").AsInt()); }
  void GoTo(int nr) {
    file->Table()->First();
    while (Nr() != nr && !file->Table()->Eof()) file->Table()->Next();
    file->RecordChanged();
  }
  // Runs what the user does once the browse waits for messages.
  void WhileBrowsing(std::function<void()> step) {
    timer = std::make_unique<vcl::TTimer>(nullptr);
    timer->SetInterval(1);
    timer->SetOnTimer(vcl::TNotifyEvent([this, step](vcl::TObject*) {
      timer->SetEnabled(false);
      step();
    }));
    timer->SetEnabled(true);
  }

  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
  vcl::TForm* form = nullptr;
  kv::TDBBrowser* browser = nullptr;
  std::unique_ptr<vcl::TTimer> timer;
};

TEST_P(DBBrowserTest, BindsByNameAndShowsThePageAroundTheRecord) {
  browser->SetDataFileName("Kunden_Datei");
  ASSERT_NE(browser->Rows(), nullptr);
  GoTo(2);
  const std::vector<std::string> shown = vcl::ShownGridRows(*browser);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "|NR|NAME|UMSATZ");
  EXPECT_EQ(shown[1], "|1|Meier|10");
  EXPECT_EQ(shown[2], ">|2|Meier Hans|20");
  EXPECT_EQ(ErrorText([&] { browser->SetDataFileName("Nix"); }),
            "DatenDatei \"Nix\" für DBBrowser \"Browser\" nicht gefunden.");
  EXPECT_EQ(browser->Rows(), nullptr);
  browser->SetDataFileName("");  // unbound, no message
  EXPECT_EQ(browser->Rows(), nullptr);
}

// The name it is bound to set again keeps the binding (a card sets it at every new sheet)
// but drops the marks, as binding anew does; the grid still follows the file's rows.
TEST_P(DBBrowserTest, TheSameNameAgainKeepsTheBindingAndDropsTheMarks) {
  browser->SetDataFileName("Kunden_Datei");
  const kv::DataRowSource* bound = browser->Rows();
  ASSERT_NE(bound, nullptr);
  for (int nr : {1, 3}) {
    GoTo(nr);
    browser->SetOrder("SelektiereSatz");
  }
  ASSERT_EQ(browser->SelectCount(), 2);
  browser->SetDataFileName("Kunden_Datei");
  EXPECT_EQ(browser->Rows(), bound);
  EXPECT_EQ(browser->SelectCount(), 0);
  GoTo(2);
  const std::vector<std::string> shown = vcl::ShownGridRows(*browser);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "|NR|NAME|UMSATZ");
  EXPECT_EQ(shown[2], ">|2|Meier Hans|20");
  // Another name binds anew, and its failure leaves the browser unbound.
  EXPECT_EQ(ErrorText([&] { browser->SetDataFileName("Kunden_Datei2"); }),
            "DatenDatei \"Kunden_Datei2\" für DBBrowser \"Browser\" nicht gefunden.");
  EXPECT_EQ(browser->Rows(), nullptr);
  browser->SetDataFileName("Kunden_Datei");
  EXPECT_NE(browser->Rows(), nullptr);
}

TEST_P(DBBrowserTest, SelectIndexWalksTheSelectionInTableOrder) {
  browser->SetDataFileName("Kunden_Datei");
  browser->SetOrder("LöscheSelektierung");  // empty selection: only repaints
  for (int nr : {3, 1, 4}) {
    GoTo(nr);
    browser->SetOrder("SelektiereSatz");
  }
  browser->SetOrder("selectrecord");  // twice the same record: once in the selection
  EXPECT_EQ(browser->SelectCount(), 3);
  EXPECT_TRUE(browser->IsSelected());
  browser->SetSelectCount(0);
  EXPECT_EQ(browser->SelectCount(), 3);

  std::vector<int> walked;
  for (int n = 0;; ++n) {
    browser->SetSelectIndex(n);
    EXPECT_FALSE(Var("eindeutig"));
    if (!Var("gefunden")) break;
    walked.push_back(Nr());
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Nr(), 4);  // SelectIndex 3 did not move

  // SelectIndex stays at the last record found (2); with one record out it points past the
  // selection, and "deselectrecord" does nothing.
  GoTo(3);
  browser->SetOrder("DeselektiereAktSatz");
  EXPECT_FALSE(browser->IsSelected());
  EXPECT_EQ(browser->SelectCount(), 2);
  browser->SetOrder("deselectrecord");
  EXPECT_EQ(browser->SelectCount(), 2);
  // A marked record deleted meanwhile drops out of the walk without an error.
  Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 1", {});
  browser->SetSelectIndex(0);
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(Nr(), 4);
  EXPECT_EQ(browser->SelectCount(), 1);
  browser->SetOrder("deselectrecord");
  EXPECT_EQ(browser->SelectCount(), 0);
  EXPECT_EQ(ErrorText([&] { browser->SetOrder("hüpfen"); }), "unbekannter Befehl");
}

TEST_P(DBBrowserTest, ReadOnlyPropertiesAndVisibleFields) {
  auto lines = std::make_unique<vcl::TStringList>();
  lines->Add("NR;\"Nummer\";\"\";\"0000\";6");
  lines->Add("NAME;\"Name\";\"\";\"xx\";20");
  lines->Add("UMSATZ;\"Umsatz\";\"\";\"0.00\";10");
  file->SetVisibleFields(lines.get());
  browser->SetDataFileName("Kunden_Datei");
  const std::vector<std::string> visible = vcl::LinesOf(*browser->VisibleFields());
  EXPECT_EQ(visible, (std::vector<std::string>{"NR;\"Nummer\";\"\";\"0000\";6", "NAME;\"Name\";\"\";\"\";20",
                                               "UMSATZ;\"Umsatz\";\"\";\"0.00\";10"}));
  EXPECT_EQ(ErrorText([&] { browser->SetVisibleFields(lines.get()); }),
            "Eigenschaft SichtbareFelder von Browser kann nicht gesetzt werden.");
  EXPECT_EQ(ErrorText([&] { browser->SetIsSelected(true); }), "Eigenschaft kann nur gelesen werden");
  EXPECT_EQ(vcl::ShownGridRows(*browser).at(1), ">|0001|Meier|10,00");
  // Every browser follows a data file's new VisibleFields.
  lines->Clear();
  lines->Add("NAME;\"Kunde\";\"\";\"\";20");
  file->SetVisibleFields(lines.get());
  EXPECT_EQ(vcl::ShownGridRows(*browser).at(0), "|Kunde");
  // The focused column's field; CellValue is the record's text of CellName.
  browser->SetSelectedField("NAME");
  EXPECT_EQ(browser->SelectedField(), "NAME");
  browser->SetCellName("NAME");
  EXPECT_EQ(browser->CellValue(), "Meier");
  browser->SetCellName("");
  EXPECT_EQ(browser->CellValue(), "");
}

TEST_P(DBBrowserTest, EditModeEditsCellsThroughTheFile) {
  browser->SetDataFileName("Kunden_Datei");
  form->Show();
  GoTo(2);
  browser->SetSelectedField("NAME");
  vcl::PressKey(*browser, 0x71);  // F2: no editor without EditMode
  EXPECT_FALSE(browser->EditorShown());
  browser->SetEditMode(true);
  vcl::PressKey(*browser, 0x71);
  auto* edit = dynamic_cast<vcl::TEdit*>(browser->InplaceEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "Meier Hans");
  edit->SetText("Meier Johann");
  vcl::PressKey(*edit, 0x0D);
  EXPECT_FALSE(browser->EditorShown());
  EXPECT_FALSE(file->Records().Modifying());
  EXPECT_EQ(file->Table()->FieldByName("NAME").AsText(), "Meier Johann");
  EXPECT_EQ(vcl::ShownGridRows(*browser).at(2), ">|2|Meier Johann|20");
  // A value the field refuses: the file cancels, the editor stays with the text.
  browser->SetSelectedField("NR");
  ASSERT_TRUE(browser->ShowEditor());
  edit->SetText("zwei");
  EXPECT_NE(ErrorText([&] { browser->HideEditor(true); }), "");
  EXPECT_TRUE(browser->EditorShown());
  EXPECT_FALSE(file->Records().Modifying());
  EXPECT_EQ(Nr(), 2);
  browser->HideEditor(false);
}

// Columns named by ReadOnlyFields (any case, set before or after the binding) open no
// editor, neither by F2 nor by a typed character, and a click leaves their check boxes; the
// others stay editable, and an emptied list gives the columns back.
TEST_P(DBBrowserTest, ReadOnlyFieldsTakeNoEditorWhileTheOthersDo) {
  const struct {
    const char* names;
    bool beforeBinding;
  } cases[] = {{"name", true}, {"NR  Name", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    browser->SetDataFileName("");
    browser->SetEditMode(true);
    if (c.beforeBinding) browser->SetReadOnlyFields(c.names);
    browser->SetDataFileName("Kunden_Datei");
    if (!c.beforeBinding) browser->SetReadOnlyFields(c.names);
    form->Show();
    GoTo(2);
    browser->SetSelectedField("NAME");
    vcl::PressKey(*browser, 0x71);
    EXPECT_FALSE(browser->EditorShown());
    vcl::PressKey(*browser, 'X');
    EXPECT_FALSE(browser->EditorShown());
    EXPECT_EQ(file->Table()->FieldByName("NAME").AsText(), "Meier Hans");
    browser->SetSelectedField("UMSATZ");
    vcl::PressKey(*browser, 0x71);
    EXPECT_TRUE(browser->EditorShown());
    browser->HideEditor(false);
    browser->SetReadOnlyFields("");
    browser->SetSelectedField("NAME");
    vcl::PressKey(*browser, 0x71);
    EXPECT_TRUE(browser->EditorShown());
    browser->HideEditor(false);
  }
}

TEST_P(DBBrowserTest, WritingFillsTheColumnListForTheWriteOnly) {
  auto lines = std::make_unique<vcl::TStringList>();
  lines->Add("NR;\"Nummer\";\"\";\"\";6");
  lines->Add("NAME;\"\";\"\";\"\";20");
  file->SetVisibleFields(lines.get());
  const std::string unbound = vcl::ObjectBinaryToText(vcl::WriteComponentStream(*form));
  EXPECT_EQ(unbound.find("Selected"), std::string::npos) << unbound;
  browser->SetDataFileName("Kunden_Datei");
  const std::string text = vcl::ObjectBinaryToText(vcl::WriteComponentStream(*form));
  EXPECT_NE(text.find("Selected.Strings = (\n      'NR'#9'6'#9'Nummer'\n      'NAME'#9'20'#9'NAME')"), std::string::npos)
      << text;
  EXPECT_EQ(browser->Selected()->Count(), 0);  // cleared after the write
  // Closed: nothing to write.
  file->SetActive(false);
  EXPECT_EQ(vcl::ObjectBinaryToText(vcl::WriteComponentStream(*form)).find("Selected"), std::string::npos);
}

// A module's cell-colour handler, as the dialog form forwards it: CellName and CellValue
// name the drawn cell, the brush takes the colour; a marked record shows highlighted.
TEST_P(DBBrowserTest, CellColoursOnThePicture) {
  browser->SetDataFileName("Kunden_Datei");
  browser->OnCalcCellColors() = vcl::TCalcCellColorsEvent(
      [&](vcl::TObject*, vcl::TGridColumn* field, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush* brush) {
        browser->SetCellName(field->FieldName());
        if (browser->CellName() == "UMSATZ" && browser->CellValue() == "20") brush->SetColor(vcl::clYellow);
      });
  form->SetBounds(100, 50, 420, 300);
  browser->SetBounds(10, 10, 390, 19 * 6 + 2);  // every column in view
  form->Show();
  GoTo(3);
  browser->SetOrder("SelektiereSatz");
  GoTo(1);
  browser->Repaint();
  const std::filesystem::path png = std::filesystem::path(dir) / "kv_browser_colours.png";
  ASSERT_TRUE(vcl::RenderToPng(*browser, png.string()));
  std::unique_ptr<vcl::TBitmap> shot =
      vcl::CaptureWindowBitmap(*browser, vcl::Rect(0, 0, browser->Width(), browser->Height()));
  auto at = [&](int col, int row) {
    const vcl::TRect r = browser->CellRect(col, row);
    return vcl::ColorToRGB(shot->Canvas()->Pixel(r.Left + 2, r.Bottom - 3));
  };
  // Rows 1 to 4: the customers 1 to 4; UMSATZ is column 3.
  EXPECT_EQ(at(3, 2), vcl::ColorToRGB(vcl::clYellow));
  EXPECT_NE(at(3, 1), vcl::ColorToRGB(vcl::clYellow));
  EXPECT_NE(at(2, 2), vcl::ColorToRGB(vcl::clYellow));
  EXPECT_EQ(at(2, 3), vcl::ColorToRGB(vcl::clHighlight));  // the marked record
  EXPECT_EQ(at(2, 4), vcl::ColorToRGB(vcl::clWindow));
}

TEST_P(DBBrowserTest, ListBrowsersSortedOverEveryForm) {
  auto* other = new vcl::TForm(root.get());
  other->SetName("Zweite");
  auto* second = new kv::TDBBrowser(other);
  second->SetName("Anzeige");
  vcl::TStringList list;
  kv::ListBrowsers(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "Anzeige");
  EXPECT_EQ(list.GetObject(0), second);
  EXPECT_EQ(list.GetObject(1), browser);
}

TEST_P(DBBrowserTest, EscapeLeavesTheBufferAndSetsEingabeEnde) {
  browser->SetDataFileName("Kunden_Datei");
  browser->SetDataSet("KundenSatz");
  form->Show();
  GoTo(3);
  WhileBrowsing([&] {
    EXPECT_TRUE(browser->Browsing());
    vcl::PressKey(*browser, 27);
  });
  EXPECT_FALSE(browser->ExecuteBrowser());
  EXPECT_TRUE(Var("EingabeEnde"));
  EXPECT_EQ(buffer->DataSet().FieldByName("NAME").Value().AsText(), "");
  EXPECT_FALSE(browser->Browsing());
}

TEST_P(DBBrowserTest, EnterFillsTheBufferRememberingTheRecord) {
  browser->SetDataFileName("Kunden_Datei");
  browser->SetDataSet("KundenSatz");
  browser->SetDataFields("NAME NR");
  form->Show();
  GoTo(1);
  WhileBrowsing([&] {
    EXPECT_EQ(vcl::ShownGridRows(*browser).at(0), "|NAME|NR");  // only the named fields
    vcl::PressKey(*browser, 40);  // down
    vcl::PressKey(*browser, 13);
  });
  EXPECT_TRUE(browser->ExecuteBrowser());
  EXPECT_FALSE(Var("EingabeEnde"));
  EXPECT_EQ(buffer->DataSet().FieldByName("NAME").Value().AsText(), "Meier Hans");
  EXPECT_EQ(vcl::ShownGridRows(*browser).at(0), "|NR|NAME|UMSATZ");  // the columns as before
  // Another program changes the record: a compare-write of the buffer sees it.
  Db().ExecSql("UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 2", {});
  GoTo(2);
  EXPECT_NE(ErrorText([&] { buffer->WriteRecordTo(file->Records(), true); }), "");
}

TEST_P(DBBrowserTest, PauseAndAClosedFormEndTheBrowse) {
  browser->SetDataFileName("Kunden_Datei");
  form->Show();
  WhileBrowsing([&] { vcl::PressKey(*browser, 19); });
  EXPECT_FALSE(browser->ExecuteBrowser());
  EXPECT_TRUE(Var("EingabeEnde"));
  kv::VariableFields("EingabeEnde").front()->SetValue(db::Value::Bool(false));
  WhileBrowsing([&] { form->Close(); });
  EXPECT_FALSE(browser->ExecuteBrowser());
  EXPECT_TRUE(Var("EingabeEnde"));
}

TEST_P(DBBrowserTest, AFreedBrowserEndsTheBrowse) {
  browser->SetDataFileName("Kunden_Datei");
  form->Show();
  kv::TDBBrowser* gone = browser;
  WhileBrowsing([&] {
    delete gone;
    browser = nullptr;
  });
  EXPECT_FALSE(gone->ExecuteBrowser());
  EXPECT_TRUE(Var("EingabeEnde"));
}

TEST_P(DBBrowserTest, AFreedDataFileEndsTheBrowse) {
  browser->SetDataFileName("Kunden_Datei");
  form->Show();
  WhileBrowsing([&] {
    delete file;
    file = nullptr;
  });
  EXPECT_FALSE(browser->ExecuteBrowser());
  EXPECT_TRUE(Var("EingabeEnde"));
  EXPECT_FALSE(browser->Browsing());
  EXPECT_EQ(browser->Rows(), nullptr);
  // Unbound now: the binding's message instead of a browse.
  EXPECT_EQ(ErrorText([&] { browser->ExecuteBrowser(); }),
            "DatenDatei \"Kunden_Datei\" für DBBrowser \"Browser\" nicht gefunden.");
}

TEST_P(DBBrowserTest, DetailWindowsFollowTheRecordAndFillTheirBuffers) {
  browser->SetDataFileName("Kunden_Datei");
  browser->SetDataSet("KundenSatz");
  auto* orders = new kv::TDatenDatei(defs);
  orders->SetName("Kunden2");
  orders->SetDatabaseName("TESTDB");
  orders->SetTableName("KUNDEN");
  kv::TSatz* other = Buffer(defs, "Satz2", {"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
  EXPECT_NE(ErrorText([&] { browser->SetNewConnection("Kunden2 Satz2 NR"); }), "");
  EXPECT_TRUE(browser->DetailWindows().empty());
  browser->SetNewConnection("Kunden2 Satz2 NR NR");
  browser->SetNewConnection("Kunden2 Satz2 NR NR NAME");
  ASSERT_EQ(browser->DetailWindows().size(), 2u);
  kv::TTableForm* a = browser->DetailWindows()[0];
  kv::TTableForm* b = browser->DetailWindows()[1];
  EXPECT_EQ(b->Left() - a->Left(), 20);
  EXPECT_EQ(b->Top() - a->Top(), 20);
  EXPECT_EQ(a->Width(), browser->Width());
  EXPECT_EQ(a->FormStyle(), vcl::fsStayOnTop);
  EXPECT_EQ(a->Caption(), "Kunden2");
  form->Show();
  GoTo(3);
  WhileBrowsing([&] {
    EXPECT_TRUE(a->Visible());
    vcl::PressKey(*browser, 13);
  });
  EXPECT_TRUE(browser->ExecuteBrowser());
  EXPECT_EQ(other->DataSet().FieldByName("NAME").Value().AsText(), "Schmidt");
  EXPECT_TRUE(browser->DetailWindows().empty());  // freed with the browse's end
}

TEST_P(DBBrowserTest, OneTableLooksTheDetailUpPerRecord) {
  db::TableDef def;
  def.name = "ORTE";
  def.fields = {{"KNR", db::ftInteger}, {"ORT", db::ftString, 20}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"KNR"};
  def.indexes = {primary};
  Db().CreateTable(def);
  for (auto [nr, place] : {std::pair{1, "Bonn"}, std::pair{3, "Essen"}})  // none for customer 2
    Db().ExecSql("INSERT INTO ORTE (KNR, ORT) VALUES (?, ?)", {db::Value::Int(nr), db::Value::Text(place)});
  auto* places = new kv::TDatenDatei(defs);
  places->SetName("Orte_Datei");
  places->SetDatabaseName("TESTDB");
  places->SetTableName("ORTE");
  Buffer(defs, "OrtSatz", {"KNR;Zahl;0;", "ORT;alpha;20;"});
  browser->SetDataFileName("Kunden_Datei");
  browser->SetOneTable(true);
  browser->SetNewConnection("Orte_Datei OrtSatz NR KNR ORT");
  browser->SetDataFields("NR ORT");
  kv::TTableForm* window = browser->DetailWindows().at(0);
  auto place = [&] { return file->CalculatedFields().FindField("ORT")->Value().AsText(); };
  form->Show();
  GoTo(1);
  WhileBrowsing([&] {
    EXPECT_FALSE(window->Visible());
    const std::vector<std::string> rows = vcl::ShownGridRows(*browser);
    if (rows.size() < 4) {
      ADD_FAILURE() << "too few rows shown";
      return vcl::PressKey(*browser, 27);
    }
    EXPECT_EQ(rows[0], "|NR|ORT");
    // Page rows and the current record alike: found, then none found (empty), then found.
    EXPECT_NE(rows[1].find("|1|Bonn"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].substr(rows[2].size() - 3), "|2|") << rows[2];
    EXPECT_NE(rows[3].find("|3|Essen"), std::string::npos) << rows[3];
    EXPECT_EQ(place(), "Bonn");
    vcl::PressKey(*browser, 40);
    EXPECT_EQ(Nr(), 2);
    EXPECT_EQ(place(), "");
    vcl::PressKey(*browser, 40);
    EXPECT_EQ(place(), "Essen");
    vcl::PressKey(*browser, 27);
  });
  EXPECT_FALSE(browser->ExecuteBrowser());
  // The lookup ends with the browse; the added field goes with it.
  EXPECT_FALSE(file->OnCalcRecord());
  EXPECT_EQ(file->CalculatedFields().FindField("ORT"), nullptr);
  EXPECT_TRUE(browser->DetailWindows().empty());
}

TEST_P(DBBrowserTest, CtrlAndShiftClicksMarkRecords) {
  browser->SetDataFileName("Kunden_Datei");
  browser->SetMultiSelection(true);
  form->Show();
  const int row = 19;  // below the title row: the grid rows are 18 + 1 pixels high
  auto click = [&](int gridRow, vcl::TShiftState shift) { browser->MouseDown(vcl::mbLeft, shift, 30, row * gridRow + 5); };
  click(1, {});
  click(3, vcl::TShiftState{vcl::ssCtrl});
  EXPECT_EQ(browser->SelectCount(), 2);
  click(3, vcl::TShiftState{vcl::ssCtrl});  // turned over again
  EXPECT_EQ(browser->SelectCount(), 1);
  click(4, vcl::TShiftState{vcl::ssShift});  // from the last one clicked (the third) through the fourth
  EXPECT_EQ(browser->SelectCount(), 3);
  EXPECT_EQ(Nr(), 4);
  click(2, {});
  EXPECT_EQ(browser->SelectCount(), 1);
  EXPECT_TRUE(browser->IsSelected());
}

// The scroll bar: the count once the first page is painted, the thumb where the module's
// reads put the record, and the count again after a delete.
TEST_P(DBBrowserTest, ScrollBarCountsAfterThePageAndFollowsTheModulesReads) {
  for (int nr = 5; nr <= 30; ++nr) AddCustomer(nr, "Kunde " + std::to_string(nr));
  file->Table()->Refresh();
  browser->SetDataFileName("Kunden_Datei");
  const auto shownBar = [&] {
    browser->Repaint();
    vcl::Application().ProcessMessages();
    return vcl::ProbeVerticalBar(*browser);
  };
  form->Show();
  vcl::Application().ProcessMessages();
  vcl::BarState bar = shownBar();
  EXPECT_EQ(bar.max, 29);
  EXPECT_EQ(bar.value, 0);
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(20));
  file->SetOrder("gotokey KundenSatz");
  EXPECT_EQ(shownBar().value, 19);
  file->SetOrder("next");
  EXPECT_EQ(shownBar().value, 20);
  file->SetOrder("deletedataset");  // 21 gone: on 22, now the 21st of 29
  EXPECT_EQ(Nr(), 22);
  bar = shownBar();
  EXPECT_EQ(bar.max, 28);
  EXPECT_EQ(bar.value, 20);
  // The grid's own PageDown: five rows on, counted by the grid.
  vcl::PressKey(*browser, 0x22);
  EXPECT_EQ(Nr(), 27);
  EXPECT_EQ(shownBar().value, 25);
}

// A browser that counts its paints.
class CountingBrowser : public kv::TDBBrowser {
public:
  using TDBBrowser::TDBBrowser;
  int paints = 0;

protected:
  void Paint() override {
    ++paints;
    TDBBrowser::Paint();
  }
};

// A counting browser over the customers in place of the fixture's, shown and painted once.
CountingBrowser* ShownCountingBrowser(vcl::TForm* form, kv::TDBBrowser* browser) {
  auto* counting = new CountingBrowser(form);
  counting->SetParent(form);
  counting->SetBounds(10, 10, 300, 19 * 6 + 2);
  browser->SetVisible(false);
  counting->SetDataFileName("Kunden_Datei");
  form->Show();
  vcl::Application().ProcessMessages();
  return counting;
}

// The numbers of the rows shown, the record's marked with ">".
std::vector<std::string> ShownNumbers(kv::TDBBrowser& browser) {
  std::vector<std::string> numbers;
  const std::vector<std::string> rows = vcl::ShownGridRows(browser);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::size_t bar = rows[r].find('|');
    const std::size_t end = rows[r].find('|', bar + 1);
    numbers.push_back(rows[r].substr(0, bar) + rows[r].substr(bar + 1, end - bar - 1));
  }
  return numbers;
}

// A range set while the browser shows its rows: the rows of a new range, or the same range's
// rows changed by another session, are drawn once the messages ran; the same rows again are
// not drawn again (the order card sets its positions' range on every visit of their page).
TEST_P(DBBrowserTest, ARangeSetAgainDrawsTheBrowserOnlyWhenItsRowsChanged) {
  CountingBrowser* counting = ShownCountingBrowser(form, browser);
  ASSERT_GT(counting->paints, 0);
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& elsewhere = other->OpenDatabase("TESTDB");
  struct Step {
    const char* range;
    const char* elsewhere;  // a statement of another session before the range is set
    std::vector<std::string> shown;
    bool drawn;
  } const steps[] = {
      {"1 4", "", {">1", "2", "3", "4"}, false},
      {"1 4", "", {">1", "2", "3", "4"}, false},
      {"2 3", "", {">2", "3"}, true},
      {"2 3", "", {">2", "3"}, false},
      {"2 3", "DELETE FROM KUNDEN WHERE NR = 2", {">3"}, true},
      {"1 4", "", {">1", "3", "4"}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.range) + " " + step.elsewhere);
    if (*step.elsewhere != '\0') elsewhere.ExecSql(step.elsewhere);
    const int before = counting->paints;
    file->SetRange(step.range);
    // The browser looks at the change from the message loop, then paints from it.
    vcl::Application().ProcessMessages();
    vcl::Application().ProcessMessages();
    EXPECT_EQ(ShownNumbers(*counting), step.shown);
    EXPECT_EQ(counting->paints > before, step.drawn);
  }
}

// The name it is bound to set again while it shows its rows: nothing is drawn again.
TEST_P(DBBrowserTest, TheSameNameAgainDrawsNothingAgain) {
  CountingBrowser* counting = ShownCountingBrowser(form, browser);
  ASSERT_GT(counting->paints, 0);
  const int before = counting->paints;
  counting->SetDataFileName("Kunden_Datei");
  vcl::Application().ProcessMessages();
  vcl::Application().ProcessMessages();
  EXPECT_EQ(counting->paints, before);
  EXPECT_EQ(ShownNumbers(*counting), (std::vector<std::string>{">1", "2", "3", "4"}));
}

// Changes made while the browser is not shown (its file switched off and on, its fields
// written, the record moved) are the grid's as soon as anything reads it: its cells, the
// focused field, the cell value, a step of its bar, or a paint once it is shown again.
TEST_P(DBBrowserTest, AHiddenBrowserShowsWhatItsFileBecameMeanwhile) {
  struct Ask {
    const char* what;
    std::function<void()> ask;
  } const asks[] = {
      {"cells", [&] { vcl::ShownGridRows(*browser); }},
      {"focused field", [&] { browser->SelectedField(); }},
      {"field set", [&] { browser->SetSelectedField("NAME"); }},
      {"cell value",
       [&] {
         browser->SetCellName("NAME");
         browser->CellValue();
       }},
      {"bar's step", [&] { browser->VerticalBarStep(0); }},
      {"shown again", [&] { browser->SetVisible(true); }},
      {"painted",
       [&] {
         form->Show();
         browser->Repaint();
         vcl::Application().ProcessMessages();
       }},
  };
  auto lines = std::make_unique<vcl::TStringList>();
  for (const Ask& step : asks) {
    SCOPED_TRACE(step.what);
    lines->Clear();
    lines->Add("NR;\"Nummer\";\"\";\"\";6");
    lines->Add("NAME;\"Name\";\"\";\"\";20");
    file->SetVisibleFields(lines.get());
    browser->SetVisible(true);
    browser->SetDataFileName("Kunden_Datei");
    form->Show();
    GoTo(1);
    vcl::Application().ProcessMessages();
    ASSERT_EQ(vcl::ShownGridRows(*browser).at(1), ">|1|Meier");
    if (std::string(step.what) == "painted") form->Hide();
    else browser->SetVisible(false);
    file->SetActive(false);
    lines->Clear();
    lines->Add("NAME;\"Kunde\";\"\";\"\";20");
    file->SetVisibleFields(lines.get());
    file->SetActive(true);
    GoTo(3);
    step.ask();
    ASSERT_EQ(browser->ColumnInfos().size(), 1u);
    EXPECT_EQ(browser->ColumnInfos()[0].title, "Kunde");
    const std::vector<std::string> shown = vcl::ShownGridRows(*browser);
    EXPECT_EQ(shown.at(0), "|Kunde");
    EXPECT_NE(std::find(shown.begin(), shown.end(), ">|Schmidt"), shown.end()) << shown.at(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DBBrowserTest, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
