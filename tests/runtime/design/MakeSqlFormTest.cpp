// The SQL query builder's window on the run's engine session (alias TESTDB with KUNDEN and
// ORTE.DB): the alias's tables and a table's fields, the drop rules, the conditions, the
// statement "Erstellen" writes, the test run into the grid, "Ausführen" after its question,
// and the description file written and read back.
#include "design/MakeSqlForm.h"

#include <fstream>

#include "DesignFixture.h"
#include "core/RuntimeError.h"
#include "data/Query.h"
#include "vcl/Dialogs.h"
#include "vcl/Filer.h"
#include "vcl/Buttons.h"
#include "vcl/DBGrids.h"
#include "vcl/Grids.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace designtest;

// Gives each test a fresh builder form over two known tables and answers its message boxes without
// a user. Tests call the form's event handlers directly after setting up the list or memo that the
// handler reads.
class MakeSqlForm : public DesignFixture {
protected:
  void SetUp() override {
    DesignFixture::SetUp();
    db::Database& testdb = session->OpenDatabase("TESTDB");
    testdb.ExecSql("CREATE TABLE ORTE (PLZ VARCHAR(5), ORT VARCHAR(20))");
    // Numbers and names run in step, NR 1 with "Kunde 1" up to NR 3 with "Kunde 3", so a row can
    // be recognised by either column.
    for (int i = 1; i <= 3; ++i)
      testdb.ExecSql("INSERT INTO KUNDEN (FILIALE, NAME, NR) VALUES (1, ?, ?)",
                     {db::Value::Text("Kunde " + std::to_string(i)), db::Value::Int(i)});
    sql = std::make_unique<kv::TMakeSQLForm>(root);
    // The hook captures this fixture, so TearDown has to remove it before the fixture goes away.
    // The answer is read at the time of each question, which lets a test switch from No to Yes
    // midway.
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      questions.push_back(r.message);
      return answerYes ? vcl::mrYes : vcl::mrNo;
    });
  }
  void TearDown() override {
    vcl::SetMessageDlgHook(nullptr);
    vcl::SetFileDialogHook(nullptr);
    // The form was built on root, so it is destroyed before the base class's TearDown instead of
    // waiting for the unique_ptr's own destructor.
    sql.reset();
    DesignFixture::TearDown();
  }

  static Names Items(const vcl::TStrings& lines) { return vcl::LinesOf(lines); }
  // Selects the entry and then calls the click handler itself, which fills the field list from the
  // selected table.
  void ClickTable(const std::string& table) {
    sql->TableListBox()->SetItemIndex(sql->TableListBox()->Items()->IndexOf(table));
    sql->TableListBoxClick();
  }
  // The fields of the last-clicked table selected by number, then dropped onto the select list.
  void DropFields(const char* function, std::initializer_list<int> selected) {
    sql->FunctionListBox()->SetItemIndex(sql->FunctionListBox()->Items()->IndexOf(function));
    // Clears every selection first, so fields chosen by an earlier call do not join this drop.
    for (int i = 0; i < sql->FieldListBox()->Items()->Count(); ++i) sql->FieldListBox()->SetSelected(i, false);
    for (int i : selected) sql->FieldListBox()->SetSelected(i, true);
    sql->FieldToInsertDragDrop(sql->FieldListBox(), 0, 0);
  }

  std::unique_ptr<kv::TMakeSQLForm> sql;
  Names questions;
  // Starts as No, so a statement that asks first is not run unless the test opts in.
  bool answerYes = false;
};

TEST_F(MakeSqlForm, TheAliasListsItsTablesWithoutExtensionAndATableClickItsFields) {
  EXPECT_EQ(Items(*sql->DataBaseName()->Items()), (Names{"ARCHIV", "TESTDB"}));
  EXPECT_EQ(Items(*sql->FunctionListBox()->Items()), (Names{"Feld", "Sum", "Count", "AVG", "Min", "Max"}));
  EXPECT_EQ(Items(*sql->OperatorListBox()->Items()), (Names{"=", "<>", ">", "<", ">=", "<=", "or", "and", "(", ")"}));
  sql->SelectAlias("TESTDB");
  EXPECT_EQ(Items(*sql->TableListBox()->Items()), (Names{"KUNDEN", "ORTE"}));
  EXPECT_EQ(sql->Query()->DatabaseName(), "TESTDB");
  ClickTable("ORTE");
  EXPECT_EQ(Items(*sql->FieldListBox()->Items()), (Names{"PLZ", "ORT"}));
  // An alias the engine does not offer selects none and lists nothing.
  sql->SelectAlias("GIBTSNICHT");
  EXPECT_EQ(sql->DataBaseName()->ItemIndex(), -1);
  EXPECT_TRUE(Items(*sql->TableListBox()->Items()).empty());
}

TEST_F(MakeSqlForm, DropsTakeTheFunctionTheSelectedFieldsInOrderOrAllFieldsOfTheTable) {
  sql->SelectAlias("TESTDB");
  ClickTable("KUNDEN");
  struct Case {
    const char* function;
    std::initializer_list<int> selected;
    Names added;
  };
  // The indexes count KUNDEN's fields: 0 is FILIALE, 1 NAME, 2 NR. With AVG and {0, 2} each
  // selected field is wrapped separately, "Feld" adds the plain qualified name, and an empty
  // selection adds nothing.
  const Case cases[] = {
      {"Feld", {2}, {"KUNDEN.NR"}},
      {"AVG", {0, 2}, {"AVG(KUNDEN.FILIALE)", "AVG(KUNDEN.NR)"}},
      {"Count", {}, {}},
  };
  for (const Case& c : cases) {
    sql->FieldToInsertListBox()->Items()->Clear();
    DropFields(c.function, c.selected);
    EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), c.added) << c.function;
  }
  sql->FieldToInsertListBox()->Items()->Clear();
  // The last case left "Count" selected; going back to entry 0, "Feld", makes the next drop add
  // plain names.
  sql->FunctionListBox()->SetItemIndex(0);
  // With the table list as the drag source, the field selection does not matter and the clicked
  // table contributes all its fields.
  sql->FieldToInsertDragDrop(sql->TableListBox(), 0, 0);
  EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), (Names{"KUNDEN.FILIALE", "KUNDEN.NAME", "KUNDEN.NR"}));
  EXPECT_TRUE(sql->FieldToInsertDragOver(sql->FieldToInsertListBox()));
  EXPECT_FALSE(sql->FieldToInsertDragOver(sql->OperatorListBox()));
  // The selected entry moves onto the line under the drop point; the popup deletes.
  sql->Show();
  vcl::SelectInWidget(*sql->FieldToInsertListBox(), 0);
  const vcl::WidgetState shown = vcl::ProbeWidget(*sql->FieldToInsertListBox());
  // Stops the test here if the widget shows another number of lines, because index 2 is read next.
  ASSERT_EQ(shown.itemTops.size(), 3u);
  // Two pixels inside the third line's corner makes that line the target. FILIALE moves from
  // position 0 to 2 and the other two close up.
  sql->FieldToInsertDragDrop(sql->FieldToInsertListBox(), shown.itemLefts[2] + 2, shown.itemTops[2] + 2);
  EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), (Names{"KUNDEN.NAME", "KUNDEN.NR", "KUNDEN.FILIALE"}));
  // Entries 0 and 2 go in one call. Removing the first shifts the later one, so the surviving
  // middle entry shows that the right lines were deleted.
  sql->FieldToInsertListBox()->SetSelected(0, true);
  sql->FieldToInsertListBox()->SetSelected(2, true);
  sql->DeleteEntriesClick();
  EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), (Names{"KUNDEN.NR"}));
  sql->Hide();
}

TEST_F(MakeSqlForm, ConditionsAreBuiltByDoubleClicksAndOkAndErstellenWritesThePartsExample) {
  // The table name itself contains a dot, so the field is what follows the last one. Both entries,
  // one of them inside Count(), lead to the same table, which is listed once.
  sql->FieldToInsertListBox()->Items()->SetText("KU_DATEI.DB.KU_D_NAME\r\nCount(KU_DATEI.DB.KU_D_NUMMER)\r\n");
  sql->RecomputeUsedTables();
  EXPECT_EQ(Items(*sql->UsedTableListBox()->Items()), (Names{"KU_DATEI.DB"}));
  sql->UsedFieldListBox()->Items()->SetText("KU_D_NAME\r\n");
  sql->UsedTableListBox()->SetItemIndex(0);
  sql->UsedFieldListBox()->SetItemIndex(0);
  sql->UsedFieldListBoxDblClick();
  sql->OperatorListBox()->SetItemIndex(0);
  sql->OperatorListBoxDblClick();
  // Each double click appends its text after a space, and a field is prefixed with the selected
  // used table.
  EXPECT_EQ(sql->RestrictEdit()->Text(), " KU_DATEI.DB.KU_D_NAME =");
  sql->RestrictEdit()->SetText("KU_D_NAME = 'A'");
  // Takes the edit's text over as a condition and empties the edit for the next one. The statement
  // below shows the first condition in parentheses and the second joined with "and".
  sql->SpeedButton1Click();
  EXPECT_EQ(sql->RestrictEdit()->Text(), "");
  sql->FunctionListBox()->SetItemIndex(1);
  sql->FunctionListBoxDblClick();
  EXPECT_EQ(sql->RestrictEdit()->Text(), " Sum");
  sql->RestrictEdit()->SetText("KU_D_NUMMER > 1");
  sql->SpeedButton1Click();
  sql->CreateClick();
  EXPECT_EQ(Items(*sql->SQL()->Lines()),
            (Names{"Select", "   KU_DATEI.DB.KU_D_NAME,", "   Count(KU_DATEI.DB.KU_D_NUMMER)", "from", "   KU_DATEI.DB", "where",
                   "   (KU_D_NAME = 'A')", "   and (KU_D_NUMMER > 1)"}));
  // Löschen keeps the used tables and the alias.
  sql->SelectAlias("ARCHIV");
  sql->ClearClick();
  EXPECT_TRUE(Items(*sql->SQL()->Lines()).empty());
  EXPECT_TRUE(Items(*sql->FieldToInsertListBox()->Items()).empty());
  EXPECT_TRUE(Items(*sql->RestrictMemo()->Lines()).empty());
  EXPECT_EQ(Items(*sql->UsedTableListBox()->Items()), (Names{"KU_DATEI.DB"}));
  EXPECT_EQ(sql->DataBaseName()->Text(), "ARCHIV");
  // An empty select list and no conditions: no statement.
  sql->CreateClick();
  EXPECT_TRUE(Items(*sql->SQL()->Lines()).empty());
  EXPECT_TRUE(Items(*sql->UsedTableListBox()->Items()).empty());
}

TEST_F(MakeSqlForm, TestenShowsTheRowsAndAusfuehrenRunsAChangeOnlyAfterYes) {
  sql->SelectAlias("TESTDB");
  sql->SQL()->Lines()->SetText("SELECT NR, NAME FROM KUNDEN ORDER BY NR\r\n");
  sql->TestClick();
  const Names rows = vcl::ShownGridRows(*sql->DBGrid1());
  // One heading row plus three data rows; the data therefore starts at index 1.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_NE(rows[0].find("NAME"), std::string::npos);
  EXPECT_NE(rows[1].find("Kunde 1"), std::string::npos);
  EXPECT_NE(rows[3].find("Kunde 3"), std::string::npos);

  // answerYes is still false, so the question is recorded and the row must stay as it was. The
  // question names the verb in capitals although it was typed in lower case.
  sql->SQL()->Lines()->SetText("update KUNDEN set NAME = 'neu' where NR = 2\r\n");
  sql->ExecuteClick();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("\"UPDATE\""), std::string::npos);
  // Reads the name back through the form's own test run. This overwrites the SQL memo, so the
  // update has to be entered again before the second attempt.
  const auto secondName = [this] {
    sql->SQL()->Lines()->SetText("SELECT NAME FROM KUNDEN WHERE NR = 2\r\n");
    sql->TestClick();
    const Names shown = vcl::ShownGridRows(*sql->DBGrid1());
    return shown.size() > 1 ? shown[1] : std::string();
  };
  EXPECT_NE(secondName().find("Kunde 2"), std::string::npos);
  answerYes = true;
  sql->SQL()->Lines()->SetText("update KUNDEN set NAME = 'neu' where NR = 2\r\n");
  sql->ExecuteClick();
  EXPECT_NE(secondName().find("neu"), std::string::npos);
  // A SELECT runs without a question; a statement the engine refuses gives its message.
  questions.clear();
  sql->SQL()->Lines()->SetText("SELECT NR FROM KUNDEN\r\n");
  sql->ExecuteClick();
  EXPECT_TRUE(questions.empty());
  sql->SQL()->Lines()->SetText("SELECT GIBTSNICHT FROM KUNDEN\r\n");
  EXPECT_THROW(sql->TestClick(), std::exception);
}

TEST_F(MakeSqlForm, TheDescriptionFileRestoresEverythingAndAFileWithoutAMarkerChangesNothing) {
  sql->SelectAlias("TESTDB");
  sql->FieldToInsertListBox()->Items()->SetText("ORTE.PLZ\r\nMax(KUNDEN.NR)\r\n");
  // The used tables come out as KUNDEN, ORTE although the entries mention ORTE first; the saved
  // file below relies on that order.
  sql->RecomputeUsedTables();
  sql->RestrictMemo()->Lines()->SetText("(ORTE.PLZ > '1')\r\n");
  sql->SQL()->Lines()->SetText("Select\r\n   ORTE.PLZ\r\n");
  const std::string file = (dir / "abfrage").string();
  vcl::SetFileDialogHook([&](const vcl::FileDialogRequest& r) -> std::optional<std::string> {
    EXPECT_EQ(r.filter, "SQL-Abfragedatei|*.sql|alle Dateien|*.*");
    EXPECT_EQ(r.title, r.save ? "SQL- Abfrage speichern" : "SQL Abfrageschema laden");
    // Saving returns a name without extension and the form adds ".sql"; loading returns the full
    // name.
    return r.save ? file : file + ".sql";
  });
  sql->SaveClick();
  vcl::TStringList written;
  written.LoadFromFile(file + ".sql");
  EXPECT_EQ(written.Text(), "TESTDB\r\n[Fields]\r\nORTE.PLZ\r\nMax(KUNDEN.NR)\r\n[used Tables]\r\nKUNDEN\r\nORTE\r\n"
                            "[Restrictions]\r\n(ORTE.PLZ > '1')\r\n[SQL]\r\nSelect\r\n   ORTE.PLZ\r\n");
  // Moves the form away from the saved state, so that the values checked after loading come from
  // the file.
  sql->SelectAlias("ARCHIV");
  sql->ClearClick();
  sql->LoadClick();
  EXPECT_EQ(sql->DataBaseName()->Text(), "TESTDB");
  EXPECT_EQ(Items(*sql->TableListBox()->Items()), (Names{"KUNDEN", "ORTE"}));
  EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), (Names{"ORTE.PLZ", "Max(KUNDEN.NR)"}));
  EXPECT_EQ(Items(*sql->UsedTableListBox()->Items()), (Names{"KUNDEN", "ORTE"}));
  EXPECT_EQ(Items(*sql->RestrictMemo()->Lines()), (Names{"(ORTE.PLZ > '1')"}));
  EXPECT_EQ(Items(*sql->SQL()->Lines()), (Names{"Select", "   ORTE.PLZ"}));

  // The marker is spelled "[used tables]" here, and the match is case-sensitive, so it counts as
  // missing. The lists checked afterwards still hold the earlier load, which means the markers are
  // checked before anything is replaced.
  std::ofstream(file + ".sql", std::ios::trunc) << "TESTDB\r\n[Fields]\r\nA.B\r\n[used tables]\r\nA\r\n[SQL]\r\nx\r\n";
  try {
    sql->LoadClick();
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Die Datei ist keine SQL-Abfragedatei: die Markierung \"[used Tables]\" fehlt");
  }
  EXPECT_EQ(Items(*sql->FieldToInsertListBox()->Items()), (Names{"ORTE.PLZ", "Max(KUNDEN.NR)"}));
  EXPECT_EQ(Items(*sql->SQL()->Lines()), (Names{"Select", "   ORTE.PLZ"}));
}

// The chosen fields' list names its popup menu in the builder's stream, and the stream read
// into another form gives that form's list the menu read with it.
TEST_F(MakeSqlForm, ThePopupMenuIsStreamedByNameAndReadBack) {
  const std::vector<std::uint8_t> stream = vcl::WriteComponentStream(*sql);
  const std::string text = vcl::ObjectBinaryToText(stream);
  const std::size_t list = text.find("object FieldToInsertListBox: TListBox");
  ASSERT_NE(list, std::string::npos) << text;
  const std::size_t named = text.find("PopupMenu = PopupMenu1", list);
  // If the property were absent, find would return npos, the largest value, and the comparison
  // would fail. The next "end" bounds the search to this list's own block.
  EXPECT_LT(named, text.find("end", list)) << text;
  EXPECT_EQ(text.find("PopupMenu = "), named) << text;  // no other control has one

  // The reader creates components by class name, so the classes in the stream must be registered
  // before it is read.
  vcl::RegisterClasses({&vcl::TLabel::StaticClass(), &vcl::TComboBox::StaticClass(), &vcl::TTabbedNotebook::StaticClass(),
                        &vcl::TTabPage::StaticClass(), &vcl::TListBox::StaticClass(), &vcl::TEdit::StaticClass(),
                        &vcl::TButton::StaticClass(), &vcl::TBitBtn::StaticClass(), &vcl::TMemo::StaticClass(),
                        &vcl::TCustomDBGrid::StaticClass(), &vcl::TPopupMenu::StaticClass(),
                        &vcl::TMenuItem::StaticClass(), &kv::TKVQuery::StaticClass()});
  vcl::TForm copy(nullptr);
  vcl::ReadComponentStream(stream, &copy);
  auto* menu = dynamic_cast<vcl::TPopupMenu*>(copy.FindComponent("PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Löschen");
  // Comparing pointers shows that the name was resolved to the copy's own menu, not to the one in
  // the builder.
  EXPECT_EQ(static_cast<vcl::TControl*>(copy.FindComponent("FieldToInsertListBox"))->PopupMenu(), menu);
  EXPECT_EQ(static_cast<vcl::TControl*>(copy.FindComponent("FieldListBox"))->PopupMenu(), nullptr);
}

}  // namespace
