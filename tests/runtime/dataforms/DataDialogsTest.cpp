// The dialog component's search and filter dialogs on a data file of the real engine, both
// drivers: the nearest key per keystroke, each filter criterion, the filter beside the
// file's own FilterText and Range, cancel, and the component's commands.
#include "core/GridLanguage.h"
#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "data/Query.h"
#include "data/forms/FilterDialog.h"
#include "data/forms/GridDataDialogs.h"
#include "data/forms/SearchDialog.h"
#include "forms/Dialog.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/Screen.h"

#include <optional>
#include <string>
#include <vector>

using datatest::ErrorText;
using vcl::ModalDialogAnswer;
using vcl::ModalDialogRequest;

namespace {

// Runs the search and filter dialogs against a customer file with six records, once per database
// driver. Some tests build the dialog forms directly and type into their controls; others start
// them through the dialog component, where a modal hook records the request and supplies the next
// queued answer. Results are read back from the file's cursor: which numbers it delivers, where it
// stands and which index it uses. The hook, the dialog maker and the engine session are global, so
// SetUp installs them and TearDown takes them out again.
class DataDialogs : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::SetGermanGridTexts();
  }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    kv::SetDataDialogsMaker(&kv::MakeGridDataDialogs);
    // There are two levels of empty here: an empty optional leaves the dialog to be shown, while a
    // ModalDialogAnswer without text is a cancel. An answer with text confirms the dialog.
    vcl::SetModalDialogHook([this](const ModalDialogRequest& r) -> std::optional<ModalDialogAnswer> {
      asked.push_back(r);
      if (answers.empty()) return std::nullopt;  // shown: the tests below answer every one
      ModalDialogAnswer a = answers.front();
      answers.erase(answers.begin());
      // The hook bypasses the dialog's own check, so a confirming answer is put through the
      // refusal callback here. ADD_FAILURE is used because a fatal assertion cannot stand in a
      // lambda that returns a value.
      if (a && r.refusal && !r.refusal(*a).empty()) ADD_FAILURE() << "refused: " << r.refusal(*a);
      return a;
    });
    file = SetUpCustomerFile().file;
    // Two more names for the case and position rules: one beginning with a small m, one with
    // "meier" in its middle. They are added before the file is opened.
    AddCustomer(5, "meierhof", 50);
    AddCustomer(6, "Obermeier", 60);
    file->SetActive(true);
    dialog = new kv::TDialog(defs);
    dialog->SetName("Haupt_Dialog1");
    dialog->SetDataFileName("Kunden_Datei");
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is.
    vcl::SetModalDialogHook(nullptr);
    kv::SetDataDialogsMaker(nullptr);
    kv::SetEngineSession(nullptr);
    DriverRecordFixture::TearDown();
  }

  int Nr() const { return static_cast<int>(file->Table()->FieldByName("NR").AsInt()); }
  // Walks the file from its first record to its end, so filters and range take effect as a reader
  // meets them. The cursor is left at the end; a test that needs a certain record afterwards has
  // to seek it again.
  std::vector<int> Numbers() {
    std::vector<int> out;
    db::TableCursor& t = *file->Table();
    for (t.First(); !t.Eof(); t.Next()) out.push_back(static_cast<int>(t.FieldByName("NR").AsInt()));
    return out;
  }
  // The order runs the dialog to its end before it returns, so the answer must be queued
  // beforehand; MessageReturn then tells how the dialog was closed.
  std::string Start(const std::string& kind) {
    dialog->SetDialogKind(kind);
    dialog->SetOrder("StarteDialog");
    return dialog->MessageReturn();
  }

  kv::TDatenDatei* file = nullptr;
  kv::TDialog* dialog = nullptr;
  std::vector<ModalDialogRequest> asked;
  // Used up from the front, one per dialog.
  std::vector<ModalDialogAnswer> answers;
};

using V = std::vector<int>;

TEST_P(DataDialogs, EachCriterionNarrowsTheFile) {
  struct Case {
    const char* name;
    void (*enter)(kv::TFilterDialogForm&);
    V rows;
  };
  // The names are Meier, Meier Hans, Schmidt, Zander, meierhof and Obermeier, numbered 1 to 6.
  // "mei" without case therefore finds 1, 2 and 5, but not Obermeier, which only contains it.
  const Case cases[] = {
      {"start without case", [](kv::TFilterDialogForm& f) { f.ValueEdit().TextEdited("mei"); }, V{1, 2, 5}},
      {"start with case",
       [](kv::TFilterDialogForm& f) {
         // The capital M now shuts out meierhof.
         f.SetCaseSensitive(true);
         f.ValueEdit().TextEdited("Mei");
       },
       V{1, 2}},
      {"exact without case",
       [](kv::TFilterDialogForm& f) {
         // The whole name must be equal, so Meier Hans and meierhof drop out although they begin
         // with the value.
         f.SetMatch(kv::FilterMatch::Exact);
         f.ValueEdit().TextEdited("MEIER");
       },
       V{1}},
      {"anywhere",
       [](kv::TFilterDialogForm& f) {
         f.SetMatch(kv::FilterMatch::Anywhere);
         f.ValueEdit().TextEdited("meier");
       },
       V{1, 2, 5, 6}},
      {"anywhere with case",
       [](kv::TFilterDialogForm& f) {
         // Meier and Meier Hans contain the letters only with a capital M, so 5 and 6 remain.
         f.SetMatch(kv::FilterMatch::Anywhere);
         f.SetCaseSensitive(true);
         f.ValueEdit().TextEdited("meier");
       },
       V{5, 6}},
      {"range of numbers",
       [](kv::TFilterDialogForm& f) {
         f.ChooseField("UMSATZ");
         f.SetByRange(true);
         f.LowEdit().TextEdited("20");
         f.HighEdit().TextEdited("40");
       },
       V{2, 3, 4}},
      {"range open at its end",
       [](kv::TFilterDialogForm& f) {
         f.ChooseField("NR");
         f.SetByRange(true);
         // With no high value the range runs on to the last number, and 5 itself belongs to it.
         f.LowEdit().TextEdited("5");
       },
       V{5, 6}},
      {"two fields",
       [](kv::TFilterDialogForm& f) {
         f.ValueEdit().TextEdited("m");
         // Choosing another field keeps the criterion entered for NAME, and a record must meet
         // both. Customer 5 begins with m but has 50 in UMSATZ, so it fails the second.
         f.ChooseField("UMSATZ");
         f.SetByRange(true);
         // Customer 2 passes a low end of 20 in the number range case and a high end of 20 here,
         // so both ends are part of the range.
         f.HighEdit().TextEdited("20");
       },
       V{1, 2}},
      {"a value cleared again",
       [](kv::TFilterDialogForm& f) {
         f.ValueEdit().TextEdited("z");
         // Clearing removes the criterion itself; with "z" still in force only Zander would be
         // left.
         f.ClearValue();
       },
       V{1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form per case, so no criterion is carried over, while SetDialogFilter replaces what
    // the previous case left on the file.
    kv::TFilterDialogForm form(nullptr, {"NR", "NAME", "UMSATZ"}, {});
    form.ChooseField("NAME");
    c.enter(form);
    file->SetDialogFilter(form.Criteria().Compile(file->Table()->Def()));
    EXPECT_EQ(Numbers(), c.rows);
    // The count must agree with the walk above, so it has to respect the dialog's filter too.
    EXPECT_EQ(file->RecordCount(), static_cast<int>(c.rows.size()));
  }
  // A value the field cannot read names the field and changes nothing.
  kv::TFilterDialogForm form(nullptr, {"NR", "NAME", "UMSATZ"}, {});
  form.ChooseField("UMSATZ");
  form.ValueEdit().TextEdited("viel");
  // Compile reads the entered texts by the field types in the table definition, so the error comes
  // before a filter could be set.
  EXPECT_NE(ErrorText([&] { (void)form.Criteria().Compile(file->Table()->Def()); }).find("Feld UMSATZ"), std::string::npos);
}

TEST_P(DataDialogs, TheFilterSitsBesideFilterTextAndRangeAndOnlyItGoes) {
  file->SetFilterText("UMSATZ > 15");
  file->SetFiltered(true);
  file->SetRange("2 5");
  ASSERT_EQ(Numbers(), (V{2, 3, 4, 5}));
  // An answer to the filter dialog is written as FIELD=value. "mei" alone would give 1, 2 and 5;
  // the range 2 to 5 takes away 1.
  answers = {ModalDialogAnswer("NAME=mei")};
  EXPECT_EQ(Start("FilterDialog"), "daOK");
  EXPECT_EQ(asked.back().kind, "Filter");
  EXPECT_EQ(Numbers(), (V{2, 5}));
  EXPECT_EQ(file->FilterText(), "UMSATZ > 15");
  EXPECT_EQ(file->Range(), "2 5");
  dialog->SetOrder("FilterLeeren");
  EXPECT_EQ(Numbers(), (V{2, 3, 4, 5}));
  // Clearing took the filter off the file but kept its criteria, so they can be applied again
  // without the dialog.
  dialog->SetOrder("FilterAnwenden");
  EXPECT_EQ(Numbers(), (V{2, 5}));
  // The file's own filter off: the dialog's stays.
  file->SetFiltered(false);
  EXPECT_EQ(Numbers(), (V{2, 5}));
  file->SetRange("");
  // With the range lifted and FilterText switched off, customer 1 returns; only the dialog's
  // filter still holds back 3, 4 and 6.
  EXPECT_EQ(Numbers(), (V{1, 2, 5}));
  // Shown again, it proposes what was entered; cancelled, nothing changes.
  answers = {ModalDialogAnswer(std::nullopt)};
  EXPECT_EQ(Start("FilterDialog"), "daAbbruch");
  // The proposal has the same form as an answer, so it could be sent back unchanged.
  EXPECT_EQ(asked.back().defaultAnswer, "NAME=mei");
  EXPECT_EQ(Numbers(), (V{1, 2, 5}));
  // Confirmed empty, the dialog's filter goes.
  answers = {ModalDialogAnswer("")};
  EXPECT_EQ(Start("FilterDialog"), "daOK");
  EXPECT_EQ(Numbers(), (V{1, 2, 3, 4, 5, 6}));
  // Values reach the engine as values only.
  answers = {ModalDialogAnswer("NAME=x' OR '1'='1")};
  EXPECT_EQ(Start("FilterDialog"), "daOK");
  // The quotes are part of the text that a name would have to begin with, and none does. Read as
  // SQL, the OR would have let all six records through.
  EXPECT_EQ(file->RecordCount(), 0);
}

TEST_P(DataDialogs, AnswersItCannotTakeAreRefusedAndNamesFindNothing) {
  answers = {ModalDialogAnswer(std::nullopt)};
  EXPECT_EQ(Start("FilterDialog"), "daAbbruch");
  // The request was copied by the hook, and its callback is still called here after the dialog has
  // closed.
  ASSERT_TRUE(asked.back().refusal);
  EXPECT_EQ(asked.back().refusal("UMSATZ=viel").substr(0, 11), "Feld UMSATZ");
  EXPECT_EQ(asked.back().refusal("ORT=Bonn"), "Feld ORT nicht gefunden");
  // A field name without an equals sign is no criterion; several criteria are separated by
  // semicolons, as the line below shows.
  EXPECT_NE(asked.back().refusal("NAME"), "");
  EXPECT_EQ(asked.back().refusal("NAME=a; NR=3"), "");
  // Filter commands before any filter do nothing.
  auto* fresh = new kv::TDialog(defs);
  fresh->SetOrder("FilterAnwenden");
  fresh->SetOrder("FilterLeeren");
  EXPECT_EQ(file->RecordCount(), 6);
  // Setting an unknown name raises nothing. The data file is looked up when a dialog starts, and
  // the message gives the name in capitals.
  dialog->SetDataFileName("Lieferanten_Datei");
  EXPECT_EQ(ErrorText([&] { Start("SuchDialog"); }), "Komponente \"LIEFERANTEN_DATEI\" nicht gefunden");
  EXPECT_EQ(ErrorText([&] { Start("FilterDialog"); }), "Komponente \"LIEFERANTEN_DATEI\" nicht gefunden");
}

TEST_P(DataDialogs, SearchCharsSeekTheNearestKeyWithEveryKeystroke) {
  kv::TSearchDialogForm form(nullptr, *file);
  EXPECT_LE(form.Width(), vcl::Screen().Width() / 4 * 3);  // at most three quarters of the screen
  // The file can be searched in two orders, by its NR key and by its NAME index, and the form
  // opens on NR.
  ASSERT_EQ(form.SearchBy().Items()->Count(), 2);
  EXPECT_EQ(form.SearchBy().Text(), "NR");
  form.SearchBy().Selected(1);
  EXPECT_EQ(form.SearchBy().Text(), "NAME");
  // Without case the names sort as Meier, Meier Hans, meierhof, Obermeier, Schmidt, Zander.
  // "meierh" reaches 5 because Meier Hans has a blank where the h is sought. "meierx" and "Mz" lie
  // before Obermeier and stop there unmatched; "zz" lies behind the last name and rests on Zander.
  // The empty text counts as a match on the first record.
  const struct {
    const char* typed;
    int nr;
    bool matched;
  } keys[] = {
      {"m", 1, true},       {"me", 1, true},     {"meierh", 5, true}, {"meierx", 6, false},
      {"S", 3, true},       {"Mz", 6, false},    {"zz", 4, false},    {"", 1, true},
  };
  // The grid shows the visible fields, its marked row the record.
  vcl::TCustomDBGrid& grid = form.Grid();
  EXPECT_EQ(grid.CellText(1, 0) + "|" + grid.CellText(2, 0) + "|" + grid.CellText(3, 0), "NR|NAME|UMSATZ");
  // Column 0 holds the row marker and row 0 the titles, so the search starts at row 1 and returns
  // the NR of the first row with a marker, or an empty text if there is none.
  const auto markedNr = [&grid] {
    for (int row = 1; row < grid.RowCount(); ++row)
      if (!grid.CellText(0, row).empty()) return grid.CellText(1, row);
    return std::string();
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.typed);
    form.SearchChars().TextEdited(k.typed);
    EXPECT_EQ(Nr(), k.nr);
    EXPECT_EQ(markedNr(), std::to_string(k.nr));
    EXPECT_EQ(form.Status().Caption(), k.matched ? "" : "Keine Übereinstimmung gefunden");
  }
  // By number: the nearest number at or after it; letters find nothing and stay.
  form.SearchBy().Selected(0);
  form.SearchChars().TextEdited("3");
  EXPECT_EQ(Nr(), 3);
  form.SearchChars().TextEdited("3x");
  EXPECT_EQ(Nr(), 3);
  EXPECT_EQ(form.Status().Caption(), "Keine Übereinstimmung gefunden");
}

TEST_P(DataDialogs, OkLeavesTheRowAbbruchGoesBackAndTheOwnIndexStays) {
  // Starting on 2 makes sure that standing on 3 afterwards is the dialog's doing.
  file->Table()->FindKey({db::Value::Int(2)});
  // For the search dialog the answer is the text typed as search characters, here a number because
  // the form opens on NR.
  answers = {ModalDialogAnswer("3")};
  dialog->SetCaption("Kunden suchen");
  EXPECT_EQ(Start("SuchDialog"), "daOK");
  EXPECT_EQ(asked.back().kind, "Suchen");
  EXPECT_EQ(asked.back().title, "Kunden suchen");
  EXPECT_EQ(Nr(), 3);
  ASSERT_TRUE(asked.back().refusal);
  EXPECT_NE(asked.back().refusal("sch"), "");  // by NR letters are no key
  kv::TSearchDialogForm form(nullptr, *file);
  form.SearchBy().Selected(1);
  answers = {ModalDialogAnswer("zan")};
  EXPECT_TRUE(form.Execute());
  EXPECT_EQ(Nr(), 4);
  EXPECT_EQ(file->Table()->IndexName(), "");  // the module's order is its own again
  EXPECT_EQ(Numbers(), (V{1, 2, 3, 4, 5, 6}));
  // Numbers left the cursor at its end, so the record to come back to is sought anew.
  file->Table()->FindKey({db::Value::Int(2)});
  kv::TSearchDialogForm again(nullptr, *file);
  again.SearchBy().Selected(1);
  again.SearchChars().TextEdited("ober");
  // Typing moves the file itself, before the dialog is run. Cancel still returns to 2, so the
  // place to go back to was noted before the typing and not in Execute.
  EXPECT_EQ(Nr(), 6);
  answers = {ModalDialogAnswer(std::nullopt)};
  EXPECT_FALSE(again.Execute());
  EXPECT_EQ(Nr(), 2);
  EXPECT_EQ(file->Table()->IndexName(), "");
}

// On a query's rows "Suche nach" names the result's fields; each keystroke goes to the first
// row whose field begins with the characters, without case, and without one the record
// stays. Abbruch goes back to the row it stood on.
TEST_P(DataDialogs, OnSqlRowsTheFirstRowBeginningWithTheCharactersIsChosen) {
  auto* query = new kv::TKVQuery(defs);
  query->SetName("Kunden_Abfrage");
  query->SetDatabaseName("TESTDB");
  query->SQL()->SetText("SELECT NAME, NR FROM KUNDEN ORDER BY NR DESC\r\n");
  query->SetActive(true);
  db::QueryCursor& rows = *query->Query();
  const auto name = [&rows] { return rows.FieldByName("NAME").AsText(); };
  // Rows count from 0, and NR runs downwards: Obermeier, meierhof, Zander, Schmidt, Meier Hans,
  // Meier.
  rows.MoveTo(2);  // Zander
  kv::TSearchDialogForm form(nullptr, *query);
  EXPECT_EQ(form.SearchBy().Items()->Text(), "NAME\r\nNR\r\n");
  EXPECT_EQ(form.SearchBy().Text(), "NAME");
  // The steps build on each other. "m" takes meierhof, the first such row in the result's order,
  // and the blank in "MEIER " passes it by for Meier Hans. The quoted text matches nothing, so
  // that row stays; the empty text goes to the first row. By NR, "3" finds Schmidt and "9" leaves
  // it there.
  const struct {
    int searchBy;
    const char* typed;
    const char* name;
    bool matched;
  } keys[] = {
      {0, "m", "meierhof", true},     {0, "MEIER ", "Meier Hans", true}, {0, "x' OR '1'='1", "Meier Hans", false},
      {0, "", "Obermeier", true},     {1, "3", "Schmidt", true},         {1, "9", "Schmidt", false},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.typed);
    form.SearchBy().Selected(k.searchBy);
    form.SearchChars().TextEdited(k.typed);
    EXPECT_EQ(name(), k.name);
    EXPECT_EQ(form.Status().Caption(), k.matched ? "" : "Keine Übereinstimmung gefunden");
  }
  answers = {ModalDialogAnswer(std::nullopt)};
  EXPECT_FALSE(form.Execute());
  EXPECT_EQ(name(), "Zander");
  // The search moves through the rows it has and leaves the statement untouched.
  EXPECT_EQ(query->SQL()->Text(), "SELECT NAME, NR FROM KUNDEN ORDER BY NR DESC\r\n");
}

TEST_P(DataDialogs, WithARangeOnlyTheFilesOwnOrderIsOffered) {
  file->SetRange("2 4");
  kv::TSearchDialogForm form(nullptr, *file);
  EXPECT_EQ(form.SearchBy().Items()->Count(), 1);
  // No number reaches 9, and 5 and 6 lie outside the range, so its last record is taken.
  form.SearchChars().TextEdited("9");
  EXPECT_EQ(Nr(), 4);  // the nearest inside the range
}

TEST_P(DataDialogs, FieldListsAndTheSummary) {
  kv::TFilterDialogForm form(nullptr, {"NR", "NAME", "UMSATZ"}, {});
  EXPECT_EQ(form.FieldList().Items()->Text(), "NR\r\nNAME\r\nUMSATZ\r\n");
  form.SetAlphabetic(true);
  EXPECT_EQ(form.FieldList().Items()->Text(), "NAME\r\nNR\r\nUMSATZ\r\n");
  form.ViewSummary();
  EXPECT_TRUE(form.SummaryList().Visible());
  EXPECT_EQ(form.SummaryList().Items()->Text(), "Es sind keine Filterkriterien ausgewählt\r\n");
  form.ChooseField("NAME");
  form.SetMatch(kv::FilterMatch::Anywhere);
  form.ValueEdit().TextEdited("ei");
  form.ChooseField("NR");
  form.SetByRange(true);
  form.LowEdit().TextEdited("2");
  form.SetSearchedOnly(true);
  EXPECT_EQ(form.FieldList().Items()->Text(), "NAME\r\nNR\r\n");  // still alphabetic
  form.ViewSummary();
  // The summary follows the order in which the fields were given to the form, not the sorted list
  // and not the order of entry. Its parts are separated by tabs, and an open end leaves the place
  // after the dash empty.
  EXPECT_EQ(form.SummaryList().Items()->Text(), "NR\t2 - \tnach Bereich\r\nNAME\tei\tSuche irgendwo\r\n");
  form.NewSearch();
  EXPECT_FALSE(form.Criteria().Any());
  // The list is still limited to fields with a criterion, and there are none now.
  EXPECT_EQ(form.FieldList().Items()->Text(), "");
  form.SetSearchedOnly(false);
  form.ChooseField("NAME");
  EXPECT_EQ(form.ValueEdit().Text(), "");  // the new search forgot the value
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataDialogs, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
