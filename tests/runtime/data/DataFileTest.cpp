#include <cctype>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/FilterExpression.h"
#include "data/RecordServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

using datatest::ErrorText;
using kv::TDatenDatei;

namespace {

class DataFile : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { shown.push_back(m); });
    CreateCustomers();
    for (int nr : {1, 2, 3, 1000, 1500, 1999, 2000}) AddCustomer(nr, "Kunde " + std::to_string(nr), nr);
    file = new TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN");
    buffer = Buffer(defs, "KundenSatz", {"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
  }
  void TearDown() override {
    vcl::Application().SetExceptionBox(nullptr);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (file->SetOrder("Erster"); !file->EoF(); file->SetOrder("Nächster")) {
      file->SetField("NR");
      out.push_back(file->FieldText());
    }
    return out;
  }
  // An items table POSTEN (NR, POS) with the rows given and its data file, not yet active.
  TDatenDatei* Items(std::initializer_list<std::pair<int, int>> rows) {
    db::TableDef def;
    def.name = "POSTEN";
    def.fields = {{"NR", db::ftInteger}, {"POS", db::ftInteger}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR", "POS"};
    def.indexes = {primary};
    Db().CreateTable(def);
    for (auto [nr, pos] : rows)
      Db().ExecSql("INSERT INTO POSTEN VALUES (?, ?)", {db::Value::Int(nr), db::Value::Int(pos)});
    auto* items = new TDatenDatei(defs);
    items->SetName("Posten_Datei");
    items->SetDatabaseName("TESTDB");
    items->SetTableName("POSTEN");
    return items;
  }
  TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
  std::vector<std::string> shown;
};

using NumberList = std::vector<std::string>;

TEST(FilterText, GermanWordsAreReplacedOutsideQuotesOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"NAME = 'Müller und Sohn' oder AKTIV = wahr", "NAME = \"Müller und Sohn\" or AKTIV = true"},
      {"ORT = 'Gewahrsam' UND AKTIV = Falsch", "ORT = \"Gewahrsam\" and AKTIV = false"},
      {"NAME = \"O'Neil\"", "NAME = \"O'Neil\""},
      // A doubled quote stands for one; a double quote inside apostrophes is doubled.
      {"NAME = 'O''Brien' und ORT = 'x\" oder NAME <> \"x'", "NAME = \"O'Brien\" and ORT = \"x\"\" oder NAME <> \"\"x\""},
      {"NAME = \"Sagt \"\"wahr\"\"\" oder NAME = ''''", "NAME = \"Sagt \"\"wahr\"\"\" or NAME = \"'\""},
      {"NAME = 'offen", "NAME = \"offen"},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::TranslateFilterText(c.in), c.out) << c.in;
}

TEST_P(DataFile, FilterTextKeepsItsGermanFormAndFiltersByBoundValues) {
  file->SetActive(true);
  file->SetFilterText("NR < 3 oder NAME = 'kunde 2000'");
  file->SetFiltered(true);
  EXPECT_EQ(file->FilterText(), "NR < 3 oder NAME = 'kunde 2000'");
  EXPECT_EQ(Numbers(), (NumberList{"1", "2", "2000"}));
  EXPECT_EQ(ErrorText([&] { file->SetFilterText("FEHLT = 1"); }), "Feld 'FEHLT' nicht gefunden");
}

TEST_P(DataFile, RangeOnTheFirstIndexFieldSurvivesReopening) {
  file->SetRange("1000 1999");
  file->SetActive(true);
  EXPECT_EQ(Numbers(), (NumberList{"1000", "1500", "1999"}));
  file->SetActive(false);
  file->SetActive(true);
  EXPECT_EQ(Numbers(), (NumberList{"1000", "1500", "1999"}));
  file->SetRange("");
  EXPECT_EQ(Numbers().size(), 7u);
}

// A range set again, the same as before, reads its rows anew: the file stands on the first
// row of the range as it is now, and the walk reaches every row another program added.
TEST_P(DataFile, TheSameRangeSetAgainReadsItsRowsAnew) {
  file->SetActive(true);
  file->SetRange("1000 1999");
  EXPECT_EQ(file->Table()->FieldByName("NR").AsInt(), 1000);
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& elsewhere = other->OpenDatabase("TESTDB");
  for (const int nr : {1001, 1700}) elsewhere.ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (?, 'Neu')", {db::Value::Int(nr)});
  elsewhere.ExecSql("DELETE FROM KUNDEN WHERE NR = 1000");
  file->SetRange("1000 1999");
  EXPECT_EQ(file->Table()->FieldByName("NR").AsInt(), 1001);
  EXPECT_EQ(Numbers(), (NumberList{"1001", "1500", "1700", "1999"}));
}

TEST_P(DataFile, ARangeThatCannotBeAppliedIsReportedAndShowsNothing) {
  file->SetActive(true);
  EXPECT_NE(ErrorText([&] { file->SetRange("abc 1999"); }), "");
  EXPECT_TRUE(Numbers().empty());
  file->SetRange("1 2");
  EXPECT_EQ(Numbers(), (NumberList{"1", "2"}));
}

// Modules set the index before every keyed read: the name the table reads by already, in any
// letter case, leaves the row where it is; another name, or the same one after a search
// dialog moved the table to another index, reads by that index from its first row.
TEST_P(DataFile, TheIndexTheTableReadsByAlreadyLeavesTheRowWhereItIs) {
  file->SetActive(true);
  file->SetIndexName("NAME");
  file->SetOrder("Nächster");
  file->SetOrder("Nächster");
  const auto number = [&] {
    file->SetField("NR");
    return file->FieldText();
  };
  EXPECT_EQ(number(), "1500");
  file->SetIndexName("name");
  EXPECT_EQ(number(), "1500");
  EXPECT_EQ(file->Table()->IndexName(), "NAME");
  file->SelectIndexKeepingRecord("");
  EXPECT_EQ(number(), "1500");
  file->SetIndexName("NAME");
  EXPECT_EQ(file->Table()->IndexName(), "NAME");
  EXPECT_EQ(number(), "1");
  file->SetOrder("Nächster");
  file->SetIndexName("");
  EXPECT_EQ(number(), "1");
  EXPECT_EQ(Numbers(), (NumberList{"1", "2", "3", "1000", "1500", "1999", "2000"}));
}

TEST_P(DataFile, RecordCountAndReadOnlyProperties) {
  EXPECT_EQ(file->RecordCount(), -1);
  file->SetActive(true);
  EXPECT_EQ(file->RecordCount(), 7);
  EXPECT_EQ(ErrorText([&] { file->SetRecordCount(1); }), "SatzZahl kann nicht gesetzt werden.");
  EXPECT_EQ(ErrorText([&] { file->SetEoF(true); }), "EoF kann nur gelesen werden");
  file->SetField("NAME");
  EXPECT_EQ(file->FieldSize(), 31);
  EXPECT_EQ(file->FieldType(), "alpha");
  file->SetSQLSelect("SELECT NR FROM KUNDEN WHERE NR > 1500");
  EXPECT_EQ(file->RecordCount(), -1);
  EXPECT_EQ(Numbers(), (NumberList{"1999", "2000"}));
}

TEST_P(DataFile, OrderWordsInGermanAndEnglish) {
  for (const char* lang : {"de", "en"}) {
    SCOPED_TRACE(lang);
    const bool de = std::string(lang) == "de";
    file->SetActive(true);
    buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(1600));
    file->SetOrder(std::string(de ? "FindePassenden" : "gotonearest") + " KundenSatz");
    file->SetOrder(std::string(de ? "LeseIn" : "readin") + " KundenSatz");
    EXPECT_EQ(buffer->DataSet().FieldByName("NAME").AsText(), de ? "Kunde 1999" : "Neu");  // the first round renamed it
    buffer->DataSet().FieldByName("NAME").SetText(de ? "Neu" : "New");
    buffer->DataSet().FieldByName("UMSATZ").SetValue(db::Value::Float(7));
    file->SetOrder(std::string(de ? "SchreibeAus" : "writefrom") + " KundenSatz UMSATZ");
    file->SetField("NAME");
    EXPECT_EQ(file->FieldText(), de ? "Neu" : "New");
    file->SetField("UMSATZ");
    EXPECT_EQ(file->FieldValue(), 1999);
    buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(de ? 5000 : 5001));
    file->SetOrder(std::string(de ? "SchreibeNeuAus" : "writenewfrom") + " KundenSatz");
    file->SetOrder(std::string(de ? "FindeKey" : "gotokey") + " KundenSatz");
    EXPECT_TRUE(file->Unique());
    file->SetOrder(de ? "LöscheSatz" : "deletedataset");
    file->SetOrder(std::string(de ? "FindeKey" : "gotokey") + " KundenSatz");
    EXPECT_FALSE(file->Unique());
    file->SetOrder(de ? "BedienelementeAbschalten" : "disablecontrols");
    file->SetOrder(de ? "BedienelementeAnschalten" : "enablecontrols");
  }
}

TEST_P(DataFile, CommandFailures) {
  EXPECT_EQ(ErrorText([&] { file->SetOrder("LeseIn KundenSatz"); }), "Operation bei geschlossener DatenDatei nicht ausführbar.");
  file->SetActive(true);
  EXPECT_EQ(ErrorText([&] { file->SetOrder("LeseIn KundenSatz weiter"); }), "Satz nicht gefunden");
  EXPECT_EQ(ErrorText([&] { file->SetOrder("Quatsch"); }), "unbekannter Befehl");
}

// The text set reads back as given, also one that fails; a word found before is no reason
// to run it for another; blanks, commas and colons before the arguments are left out.
TEST_P(DataFile, OrderTextReadsBackAndArgumentsFollowSeparators) {
  file->SetActive(true);
  file->SetField("NR");
  const auto at = [&](const std::string& order) {
    file->SetOrder(order);
    EXPECT_EQ(file->Order(), order);
    return file->FieldText();
  };
  EXPECT_EQ(at("Nächster"), "2");
  EXPECT_EQ(at("Nächster"), "3");
  EXPECT_EQ(ErrorText([&] { file->SetOrder("Quatsch"); }), "unbekannter Befehl");
  EXPECT_EQ(file->Order(), "Quatsch");
  EXPECT_EQ(at("Vorheriger"), "2");
  EXPECT_EQ(at("Letzter"), "2000");
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(1600));
  EXPECT_EQ(at("FindePassenden ,: KundenSatz"), "1999");
  file->SetOrder("LeseIn , KundenSatz");
  EXPECT_EQ(buffer->DataSet().FieldByName("NAME").AsText(), "Kunde 1999");
}

// A text set again runs on the file it is set on, with the arguments of the text it is, and
// as the lists loaded now translate it; a text too long to be kept and a failing one alike.
TEST_P(DataFile, ARepeatedOrderTextRunsOnItsFileUnderTheListsLoadedNow) {
  file->SetActive(true);
  file->SetField("NR");
  TDatenDatei* other = new TDatenDatei(defs);
  other->SetName("Andere_Datei");
  other->SetDatabaseName("TESTDB");
  other->SetTableName("KUNDEN");
  other->SetActive(true);
  other->SetField("NR");
  file->SetOrder("Nächster");
  file->SetOrder("Nächster");
  other->SetOrder("Nächster");
  EXPECT_EQ(file->FieldText(), "3");
  EXPECT_EQ(other->FieldText(), "2");
  // The same text twice with the buffer changed between, then one past what is kept, twice.
  const std::string nearest = "FindePassenden KundenSatz";
  const std::string padded = "FindePassenden" + std::string(70, ' ') + "KundenSatz";
  const std::pair<const std::string*, std::pair<int, const char*>> searches[] = {
      {&nearest, {1600, "1999"}}, {&nearest, {2, "2"}}, {&padded, {1001, "1500"}}, {&padded, {1500, "1500"}},
      {&padded, {4, "1000"}},     {&nearest, {3, "3"}},
  };
  for (const auto& [order, expected] : searches) {
    buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(expected.first));
    file->SetOrder(*order);
    EXPECT_EQ(file->FieldText(), expected.second) << *order << " " << expected.first;
    EXPECT_EQ(file->Order(), *order);
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ErrorText([&] { file->SetOrder("Quatsch"); }), "unbekannter Befehl");
  file->SetOrder("Nächster");
  EXPECT_EQ(file->FieldText(), "1000");
  kv::LoadTranslationListsFromText("prior Nächster\r\n");
  file->SetOrder("Nächster");
  EXPECT_EQ(file->FieldText(), "3");
  kv::LoadTranslationListsFromText("first Erster\r\n");
  EXPECT_EQ(ErrorText([&] { file->SetOrder("Nächster"); }), "unbekannter Befehl");
  EXPECT_EQ(file->FieldText(), "3");
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  file->SetOrder("Nächster");
  EXPECT_EQ(file->FieldText(), "1000");
}

// Held back, a link hears nothing of moves, posts or a reopen; the enable that ends the
// (counted) hold tells of the record and of the state once each; an enable without a hold
// tells nothing.
TEST_P(DataFile, DisabledControlsHearNothingUntilTheLastEnable) {
  int changes = 0, states = 0;
  db::DataSource link;
  link.SetDataSet(&file->DataSourceOf());
  link.OnDataChange = [&](int) { ++changes; };
  link.OnStateChange = [&] { ++states; };
  file->SetActive(true);
  changes = states = 0;
  file->SetOrder("enablecontrols");
  EXPECT_EQ(std::pair(changes, states), std::pair(0, 0));
  file->SetOrder("BedienelementeAbschalten");
  file->SetOrder("disablecontrols");
  file->SetOrder("Nächster");
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(4000));
  buffer->DataSet().FieldByName("NAME").SetText("Neu");
  file->SetOrder("SchreibeNeuAus KundenSatz");
  file->SetActive(false);
  file->SetActive(true);
  file->SetOrder("enablecontrols");
  EXPECT_EQ(std::pair(changes, states), std::pair(0, 0));
  file->SetOrder("BedienelementeAnschalten");
  EXPECT_EQ(std::pair(changes, states), std::pair(1, 1));
  file->SetOrder("Nächster");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Numbers(), (NumberList{"1", "2", "3", "1000", "1500", "1999", "2000", "4000"}));
}

// Every word of the command table reaches its handler: on a closed file each that needs the
// table says so, the others pass; open, the moves go over the table and over SQL rows.
TEST_P(DataFile, EveryCommandWordReachesItsHandler) {
  const std::string closed = "Operation bei geschlossener DatenDatei nicht ausführbar.";
  for (const char* order : {"refresh", "first", "last", "next", "prior", "post", "lockdataset", "unlockdataset",
                            "deletedataset", "append", "readin KundenSatz", "writefrom KundenSatz",
                            "writenewfrom KundenSatz", "gotokey KundenSatz", "gotonearest KundenSatz"})
    EXPECT_EQ(ErrorText([&] { file->SetOrder(order); }), closed) << order;
  for (const char* order : {"disablecontrols", "enablecontrols", "deletebookmark 1"})
    EXPECT_EQ(ErrorText([&] { file->SetOrder(order); }), "") << order;

  file->SetActive(true);
  file->SetField("NR");
  const auto at = [&](const char* order) {
    file->SetOrder(order);
    return file->FieldText();
  };
  EXPECT_EQ(at("last"), "2000");
  EXPECT_EQ(at("prior"), "1999");
  EXPECT_EQ(at("refresh"), "1999");
  EXPECT_EQ(at("first"), "1");
  EXPECT_EQ(at("next"), "2");
  const int mark = file->Bookmark();
  file->SetOrder("deletebookmark " + std::to_string(mark));
  EXPECT_EQ(ErrorText([&] { file->SetBookmark(mark); }), "Ungültiges Lesezeichen");

  file->SetSQLSelect("SELECT NR FROM KUNDEN WHERE NR > 1000 ORDER BY NR");
  EXPECT_EQ(at("last"), "2000");
  EXPECT_EQ(at("prior"), "1999");
  EXPECT_EQ(at("first"), "1500");
  EXPECT_EQ(at("next"), "1999");
  EXPECT_EQ(ErrorText([&] { file->SetOrder("refresh"); }), closed);
}

// A file reopened stands on its first row as read; a refresh there must still show every
// write made since: through another data file of the same connection, by a statement of the
// same connection and by another connection.
TEST_P(DataFile, ARefreshAfterAReopenShowsEveryWriteMadeSince) {
  TDatenDatei* const same = new TDatenDatei(defs);
  same->SetName("Kunden_Datei2");
  same->SetDatabaseName("TESTDB");
  same->SetTableName("KUNDEN");
  const std::unique_ptr<db::Session> other = NewSession();
  struct Case {
    const char* path;
    std::function<void(const std::string&)> write;
  };
  const auto update = [](db::Database& data, const std::string& name) {
    data.ExecSql("UPDATE KUNDEN SET NAME = ? WHERE NR = 1", {db::Value::Text(name)});
  };
  const Case cases[] = {
      {"data file",
       [&](const std::string& name) {
         same->SetActive(true);
         same->SetField("NAME");
         same->SetFieldText(name);
         same->SetActive(false);
       }},
      {"statement", [&](const std::string& name) { update(session->OpenDatabase("TESTDB"), name); }},
      {"other connection", [&](const std::string& name) { update(other->OpenDatabase("TESTDB"), name); }},
  };
  const auto name = [&] {
    file->SetField("NAME");
    return file->FieldText();
  };
  file->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = name();
    file->SetActive(false);
    file->SetActive(true);
    file->SetOrder("Auffrischen");
    EXPECT_EQ(name(), before);
    c.write(std::string("Neu ") + c.path);
    file->SetOrder("Auffrischen");
    EXPECT_EQ(name(), std::string("Neu ") + c.path);
  }
}

TEST_P(DataFile, LockAndUnlockLeaveTheRecordUnchanged) {
  file->SetActive(true);
  file->SetOrder("SatzSperren");
  file->Table()->SetFieldByName("NAME", db::Value::Text("geändert"));
  file->SetOrder("SatzFreigeben");
  file->SetField("NAME");
  EXPECT_EQ(file->FieldText(), "Kunde 1");
  EXPECT_EQ(file->Table()->State(), db::CursorState::Browse);
}

TEST_P(DataFile, TheInsertStatementBindsItsValues) {
  file->SetSQLDirect(true);
  file->SetActive(true);
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(77));
  buffer->DataSet().FieldByName("NAME").SetText("O'Brien\"); drop table X; --");
  file->SetOrder("SchreibeNeuAus KundenSatz");
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(77)}));
  EXPECT_EQ(file->Table()->FieldByName("NAME").AsText(), "O'Brien\"); drop table X; --");
  EXPECT_TRUE(file->Table()->FieldByName("UMSATZ").IsNull());
}

TEST_P(DataFile, AFieldValueThatFailsShowsTheErrorAndSetsEingabeEnde) {
  Buffer<kv::TSpeicher>(sys, "SystemMemory", {"EingabeEnde;Wahrheit;0;Falsch"});
  file->SetActive(true);
  file->SetField("NR");
  file->SetOrder("Letzter");
  file->SetFieldValue(1);  // the key 1 exists already
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(sys->FindComponent("SystemMemory") != nullptr);
  EXPECT_EQ(static_cast<kv::TSatz*>(sys->FindComponent("SystemMemory"))->DataSet().Field(0).AsText(), "Wahr");
}

TEST_P(DataFile, OnPostRecordCanVetoThePost) {
  file->SetActive(true);
  bool veto = true;
  file->m_onPostRecord = vcl::TNotifyEvent([&](vcl::TObject*) {
    if (veto) kv::SetExceptionMessage("nicht jetzt");
  });
  file->SetField("NAME");
  file->SetFieldText("Anders");
  EXPECT_EQ(file->Table()->State(), db::CursorState::Edit);
  file->Table()->Cancel();
  veto = false;
  file->SetFieldText("Anders");
  EXPECT_EQ(file->Table()->State(), db::CursorState::Browse);
  file->Table()->Refresh();
  EXPECT_EQ(file->FieldText(), "Anders");
}

TEST_P(DataFile, OnChangeRecordOnlyWhileDefsMerged) {
  int changes = 0;
  file->m_onChangeRecord = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  file->SetActive(true);
  file->SetOrder("Nächster");
  EXPECT_EQ(changes, 0);
  kv::TInterpreter interpreter(nullptr);
  interpreter.SetDefsMerged(true);
  file->SetOrder("Nächster");
  interpreter.SetDefsMerged(false);
  file->SetOrder("Nächster");
  EXPECT_EQ(changes, 1);
}

TEST_P(DataFile, ADetailShowsTheRecordsOfItsMastersCurrentRecord) {
  auto* detail = Items({{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}});
  detail->SetActive(true);
  file->SetActive(true);
  detail->SetMasterFields("NR");
  detail->SetMasterSource("Kunden_Datei");
  EXPECT_EQ(detail->RecordCount(), 2);
  file->SetOrder("Nächster");
  file->SetOrder("Nächster");
  EXPECT_EQ(detail->RecordCount(), 3);
  file->SetOrder("Letzter");
  EXPECT_EQ(detail->RecordCount(), 0);
}

// An open reads its first record once, after filter, range and master have narrowed the
// rows: the record check decides each row up to the first it accepts, once.
TEST_P(DataFile, OpeningDecidesTheRowsUpToTheFirstAcceptedOnce) {
  auto* detail = Items({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}});
  struct Case {
    const char* range;  // of the customers
    bool asDetail;      // the items follow the customer (number 2 after one step)
    int minimum;        // the check accepts this NR or more, with POS 2 or more for items
    NumberList decided;
    const char* first;
  };
  const Case cases[] = {
      {"", false, 3, {"1", "2", "3"}, "3"},
      {"2 1999", false, 1000, {"2", "3", "1000"}, "1000"},
      {"", false, 5000, {"1", "2", "3", "1000", "1500", "1999", "2000"}, ""},
      {"", true, 2, {"2/1", "2/2"}, "2/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + (c.asDetail ? " detail" : ""));
    TDatenDatei* checked = c.asDetail ? detail : file;
    file->SetActive(false);
    detail->SetActive(false);
    file->SetRange(c.range);
    if (c.asDetail) {
      file->SetActive(true);
      file->SetOrder("Nächster");
      detail->SetMasterFields("NR");
      detail->SetMasterSource("Kunden_Datei");
    }
    const auto rowText = [&] {
      checked->SetFilterField("NR");
      std::string text = std::to_string(static_cast<int>(checked->FilterFieldValue()));
      if (!c.asDetail) return text;
      checked->SetFilterField("POS");
      return text + "/" + std::to_string(static_cast<int>(checked->FilterFieldValue()));
    };
    NumberList decided;
    checked->m_onCheckRecord = vcl::TNotifyEvent([&](vcl::TObject*) {
      decided.push_back(rowText());
      checked->SetFilterField(c.asDetail ? "POS" : "NR");
      checked->SetAccept(checked->FilterFieldValue() >= c.minimum);
    });
    checked->SetFiltered(true);
    checked->SetActive(true);
    EXPECT_EQ(decided, c.decided);
    EXPECT_EQ(checked->Table()->IsEmpty() ? std::string() : rowText(), c.first);
    checked->SetFiltered(false);
    checked->m_onCheckRecord = vcl::TNotifyEvent();
    detail->SetMasterSource("");
  }
}

// A master's move reads its detail's rows once: the record check decides each row up to
// the first it accepts once, the detail's cursor tells of its new record once and the
// detail's OnChangeRecord runs once; the detail stands on the first accepted row of the
// master's record, none where the master's record has no rows or the master has no record.
TEST_P(DataFile, AMasterMoveReadsItsDetailsRowsOnce) {
  auto* detail = Items({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {1500, 2}});
  const auto rowText = [&] {
    detail->SetFilterField("NR");
    std::string text = std::to_string(static_cast<int>(detail->FilterFieldValue()));
    detail->SetFilterField("POS");
    return text + "/" + std::to_string(static_cast<int>(detail->FilterFieldValue()));
  };
  NumberList decided;
  detail->m_onCheckRecord = vcl::TNotifyEvent([&](vcl::TObject*) {
    decided.push_back(rowText());
    detail->SetFilterField("POS");
    detail->SetAccept(detail->FilterFieldValue() >= 2);  // the first position of each is refused
  });
  int changes = 0;
  detail->m_onChangeRecord = vcl::TNotifyEvent([&](vcl::TObject*) { ++changes; });
  detail->SetFiltered(true);
  file->SetActive(true);
  detail->SetActive(true);
  detail->SetMasterFields("NR");
  detail->SetMasterSource("Kunden_Datei");
  int notices = 0;
  db::DataSource shown;
  shown.OnDataChange = [&](int no) { notices += no < 0; };
  shown.SetDataSet(detail->Table());
  kv::TInterpreter interpreter(nullptr);
  interpreter.SetDefsMerged(true);
  struct Case {
    const char* order;  // of the customers
    const char* range;  // of the customers, set instead of a move where not null
    NumberList decided;
    NumberList rows;    // the detail's rows from the one it stands on
  };
  const Case cases[] = {
      {"Nächster", nullptr, {"2/1", "2/2"}, {"2/2", "2/3"}},
      {"Nächster", nullptr, {"3/1"}, {}},
      {"Nächster", nullptr, {}, {}},  // customer 1000 has no items
      {"Nächster", nullptr, {"1500/2"}, {"1500/2"}},
      {"Erster", nullptr, {"1/1", "1/2"}, {"1/2"}},
      {nullptr, "5000 6000", {}, {}},  // no customer: no item is looked at
      {nullptr, "2 3", {"2/1", "2/2"}, {"2/2", "2/3"}},
      {"Letzter", nullptr, {"3/1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order ? c.order : c.range);
    decided.clear();
    notices = changes = 0;
    if (c.order) file->SetOrder(c.order);
    else file->SetRange(c.range);
    EXPECT_EQ(decided, c.decided);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(changes, 1);
    NumberList rows;
    for (db::TableCursor* t = detail->Table(); !t->IsEmpty() && !t->Eof(); t->Next()) rows.push_back(rowText());
    EXPECT_EQ(rows, c.rows);
  }
  interpreter.SetDefsMerged(false);
}

TEST_P(DataFile, AMissingAutoCreateTableIsCreatedFromItsStreamedStructure) {
  file->SetAutoCreate(true);
  const std::vector<std::uint8_t> bytes = file->StructureBytes();
  ASSERT_GT(bytes.size(), 255u);
  auto* copy = new TDatenDatei(defs);
  copy->SetName("Neu_Datei");
  copy->SetDatabaseName("TESTDB");
  copy->SetTableName("KUNDEN2");
  // The stream hands the bytes to the component as it reads it.
  struct Feed : vcl::TFiler {
    std::span<const std::uint8_t> data;
    void DefineProperty(std::string_view, const std::function<void(vcl::TReader&)>&,
                        const std::function<void(vcl::TWriter&)>&, bool) override {}
    void DefineBinaryProperty(std::string_view name, const std::function<void(std::span<const std::uint8_t>)>& read,
                              const std::function<void(std::vector<std::uint8_t>&)>&, bool) override {
      if (name == "StrucTable") read(data);
    }
  } feed;
  feed.data = bytes;
  copy->DefineProperties(feed);
  std::string asked;
  for (bool yes : {false, true}) {
    kv::TDataFile::ConfirmHook = [&](const std::string& q) {
      asked = q;
      return yes;
    };
    if (!yes) {
      EXPECT_NE(ErrorText([&] { copy->SetActive(true); }).find("konnte nicht gesetzt werden"), std::string::npos);
      copy->DefineProperties(feed);
    } else {
      copy->SetActive(true);
    }
  }
  kv::TDataFile::ConfirmHook = nullptr;
  EXPECT_NE(asked.find("existiert nicht."), std::string::npos);
  EXPECT_TRUE(copy->Active());
  const db::TableDef made = Db().DescribeTable("KUNDEN2");
  ASSERT_NE(made.PrimaryIndex(), nullptr);
  EXPECT_EQ(made.PrimaryIndex()->fields, std::vector<std::string>{"NR"});
  EXPECT_NE(made.FindIndex("NR"), nullptr);
}

}  // namespace

namespace {

TEST_P(DataFile, StructureFromGivesTheBufferTheFieldsOfTheTable) {
  kv::PlugFieldHelpers();
  auto* target = Buffer(defs, "Leer", {});
  target->SetOrder("StrukturVon Kunden_Datei");
  const auto& set = target->DataSet();
  ASSERT_EQ(set.FieldCount(), 3);
  EXPECT_EQ(set.Field(1).Name(), "NAME");
  EXPECT_EQ(set.Field(1).Size(), 30);
  EXPECT_EQ(set.Field(2).Type(), db::ftFloat);
  EXPECT_EQ(target->DataFileName(), "kunden_datei");
}

TEST_P(DataFile, AliasToPathAndTryOpen) {
  EXPECT_EQ(kv::AliasToPath("C:\\DATEN"), "C:\\DATEN");
  EXPECT_EQ(kv::AliasToPath(""), "");
  EXPECT_EQ(kv::AliasToPath("TESTDB"), dir + "\\");
  EXPECT_TRUE(kv::TryOpenDataSet(*file));
  auto* missing = new TDatenDatei(defs);
  missing->SetName("Fehlt_Datei");
  missing->SetDatabaseName("TESTDB");
  missing->SetTableName("GIBTSNICHT");
  EXPECT_FALSE(kv::TryOpenDataSet(*missing));
}

TEST_P(DataFile, CalculatedFieldsFollowTheRecordAndVisibleFieldsShapeTheView) {
  vcl::TStringList virtualLines, formulas, visible;
  virtualLines.Add("DOPPELT;num;0");
  virtualLines.Add("TITEL;alpha;40");
  formulas.Add("DOPPELT={UMSATZ}*2");
  formulas.Add("TITEL=\"Nr. \" + {NR}");
  visible.Add("TITEL;'Titel'");
  visible.Add("NR");
  file->SetVirtualFields(&virtualLines);
  file->SetFormulas(&formulas);
  file->SetVisibleFields(&visible);
  file->SetActive(true);
  const auto& calc = file->CalculatedFields();
  EXPECT_DOUBLE_EQ(calc.FieldByName("DOPPELT").AsFloat(), 2);
  EXPECT_EQ(calc.FieldByName("TITEL").AsText(), "Nr. 1");
  file->SetOrder("Nächster");
  EXPECT_DOUBLE_EQ(calc.FieldByName("DOPPELT").AsFloat(), 4);
  const kv::DisplayFieldList& view = file->DisplayFields();
  ASSERT_EQ(view.size(), 5u);
  EXPECT_EQ(view[0].name, "TITEL");
  EXPECT_EQ(view[0].label, "Titel");
  EXPECT_TRUE(view[0].calculated);
  EXPECT_EQ(view[1].name, "NR");
  EXPECT_FALSE(view[2].visible);

  auto* plain = new TDatenDatei(defs);  // without VisibleFields: they describe every field
  plain->SetDatabaseName("TESTDB");
  plain->SetTableName("KUNDEN");
  plain->SetActive(true);
  ASSERT_EQ(plain->VisibleFields()->Count(), 3);
  EXPECT_EQ(plain->VisibleFields()->Get(1), "NAME;\"NAME\";\"\";\"\";30");
}

// A reopen over the same columns shows what the first open built; a new VisibleFields list
// or another table is applied at the next open.
TEST_P(DataFile, AReopenShowsTheFieldsOfTheListAndTableItFinds) {
  vcl::TStringList visible;
  visible.Add("UMSATZ;'Umsatz'");
  file->SetVisibleFields(&visible);
  file->SetActive(true);
  file->SetActive(false);
  file->SetActive(true);
  ASSERT_EQ(file->DisplayFields().size(), 3u);
  EXPECT_EQ(file->DisplayFields()[0].label, "Umsatz");
  EXPECT_FALSE(file->DisplayFields()[1].visible);

  file->SetActive(false);
  visible.Clear();
  visible.Add("NAME");
  visible.Add("FEHLT");  // stale: rewritten to every field
  file->SetVisibleFields(&visible);
  file->SetActive(true);
  EXPECT_EQ(file->DisplayFields()[0].name, "NR");
  EXPECT_TRUE(file->DisplayFields()[2].visible);
  ASSERT_EQ(file->VisibleFields()->Count(), 3);
  // A list rewritten at the open builds nothing again at the reopens after it.
  const std::uint64_t built = file->DisplaySerial();
  for (int i = 0; i < 3; ++i) {
    file->SetActive(false);
    file->SetActive(true);
  }
  EXPECT_EQ(file->DisplaySerial(), built);
  EXPECT_EQ(file->VisibleFields()->Get(0), "NR;\"NR\";\"\";\"\";11");
  ASSERT_EQ(file->DisplayFields().size(), 3u);
  EXPECT_TRUE(file->DisplayFields()[2].visible);
  file->VisibleFields()->Put(0, "NR;'Nummer'");
  file->SetActive(false);
  file->SetActive(true);
  EXPECT_NE(file->DisplaySerial(), built);
  EXPECT_EQ(file->DisplayFields()[0].label, "Nummer");

  db::TableDef other;
  other.name = "ARTIKEL";
  other.fields = {{"ANR", db::ftInteger}, {"BEZ", db::ftString, 20}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"ANR"};
  other.indexes = {primary};
  Db().CreateTable(other);
  file->SetActive(false);
  file->VisibleFields()->Clear();
  file->SetTableName("ARTIKEL");
  file->SetActive(true);
  ASSERT_EQ(file->DisplayFields().size(), 2u);
  EXPECT_EQ(file->DisplayFields()[1].name, "BEZ");
  EXPECT_EQ(file->VisibleFields()->Get(1), "BEZ;\"BEZ\";\"\";\"\";20");
}

// VisibleFields and VirtualFields written again between a close and the open, as a card
// writes its browser's fields at every fresh sheet: the same lines keep what was built, a
// changed line, another count or other calculated fields are built anew.
TEST_P(DataFile, ListsWrittenAgainAreBuiltAnewOnlyWhenTheirLinesChanged) {
  struct Case {
    const char* name;
    std::vector<std::string> visible, virtuals;
    bool rebuilt;
    std::string firstLabel;
    std::size_t fields;
  };
  const std::vector<std::string> shown = {"NR;'Nummer'", "NAME;'Kunde'", "UMSATZ;'Umsatz'"};
  const std::vector<Case> cases = {
      {"the same lines", shown, {}, false, "Nummer", 3},
      {"one label changed", {"NR;'Nr.'", "NAME;'Kunde'", "UMSATZ;'Umsatz'"}, {}, true, "Nr.", 3},
      {"a line fewer", {"NR;'Nummer'", "NAME;'Kunde'"}, {}, true, "Nummer", 3},
      {"a calculated field more", shown, {"DOPPELT;num;0"}, true, "Nummer", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TStringList visible, virtuals;
    for (const std::string& line : shown) visible.Add(line);
    file->SetVisibleFields(&visible);
    file->SetVirtualFields(&virtuals);
    file->SetActive(true);
    const std::vector<std::string> built = vcl::LinesOf(*file->VisibleFields());
    const std::uint64_t serial = file->DisplaySerial();
    file->SetActive(false);
    file->VisibleFields()->Clear();
    for (const std::string& line : c.visible) file->VisibleFields()->Add(line);
    for (const std::string& line : c.virtuals) file->VirtualFields()->Add(line);
    file->SetActive(true);
    EXPECT_EQ(file->DisplaySerial() != serial, c.rebuilt);
    ASSERT_EQ(file->DisplayFields().size(), c.fields);
    EXPECT_EQ(file->DisplayFields()[0].label, c.firstLabel);
    EXPECT_EQ(file->CalculatedFields().FieldCount(), static_cast<int>(c.virtuals.size()));
    if (!c.rebuilt) {
      EXPECT_EQ(vcl::LinesOf(*file->VisibleFields()), built);
    }
    file->SetActive(false);
  }
}

// A stale list is rewritten to describe every field in the order of the definitions, with
// what the lines before the stale one gave their fields (a shown format for numbers only).
TEST_P(DataFile, AStaleListIsRewrittenWithWhatItsLinesGave) {
  vcl::TStringList visible;
  visible.Add("UMSATZ;'Umsatz';'';'#,##0.00';12");
  visible.Add("NAME;'Kunde';'>';'##';25");
  visible.Add("FEHLT");
  file->SetVisibleFields(&visible);
  file->SetActive(true);
  ASSERT_EQ(file->VisibleFields()->Count(), 3);
  EXPECT_EQ(file->VisibleFields()->Get(0), "NR;\"NR\";\"\";\"\";11");
  EXPECT_EQ(file->VisibleFields()->Get(1), "NAME;\"Kunde\";\">\";\"\";25");
  EXPECT_EQ(file->VisibleFields()->Get(2), "UMSATZ;\"Umsatz\";\"\";\"#,##0.00\";12");
  const kv::DisplayFieldList& view = file->DisplayFields();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[0].name, "NR");
  EXPECT_EQ(view[2].displayFormat, "#,##0.00");
  for (const kv::DisplayField& f : view) EXPECT_TRUE(f.visible) << f.name;
}

// The selected field is the one its name spells in what the file shows now: in another
// spelling, after a switch to a table whose fields lie elsewhere, after a reopen, and gone.
TEST_P(DataFile, TheSelectedFieldIsFoundInWhatTheFileShowsNow) {
  db::TableDef other;
  other.name = "ORTE";
  other.fields = {{"ORT", db::ftString, 20}, {"NAME", db::ftString, 20}, {"NR", db::ftInteger}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  other.indexes = {primary};
  Db().CreateTable(other);
  Db().ExecSql("INSERT INTO ORTE VALUES ('Bonn', 'Anderer', 7)");
  file->SetActive(true);
  file->SetOrder("Erster");
  file->SetField("NAME");
  EXPECT_EQ(file->FieldText(), "Kunde 1");
  file->SetField("name");
  EXPECT_EQ(file->FieldText(), "Kunde 1");
  file->SetField("NR");
  EXPECT_EQ(file->FieldValue(), 1);
  file->SetField("NAME");
  file->SetActive(false);
  file->SetTableName("ORTE");
  file->SetActive(true);
  file->SetOrder("Erster");
  EXPECT_EQ(file->FieldText(), "Anderer");
  file->SetField("NR");
  EXPECT_EQ(file->FieldValue(), 7);
  file->SetField("ORT");
  EXPECT_EQ(file->FieldText(), "Bonn");
  file->SetActive(false);
  file->SetTableName("KUNDEN");
  file->SetActive(true);
  file->SetOrder("Letzter");
  file->SetField("NAME");
  EXPECT_EQ(file->FieldText(), "Kunde 2000");
  file->SetField("ORT");
  EXPECT_EQ(ErrorText([&] { (void)file->FieldText(); }), "Feld 'ORT' nicht gefunden");
  file->SetField("NR");
  EXPECT_EQ(file->FieldValue(), 2000);
}

// The name stays set while the statements change: each one's columns are where it finds it.
TEST_P(DataFile, ANameSetOnceIsFoundInEveryStatementThatFollows) {
  file->SetActive(true);
  file->SetField("NR");
  file->SetOrder("Letzter");
  EXPECT_EQ(file->FieldValue(), 2000);
  const struct {
    const char* sql;
    const char* number;  // as FieldText gives it, or the error
  } cases[] = {
      {"SELECT NAME, NR FROM KUNDEN WHERE NR = 1500", "1500"},
      {"SELECT NAME FROM KUNDEN WHERE NR = 1500", "Feld 'NR' nicht gefunden"},
      {"SELECT UMSATZ, NAME, NR FROM KUNDEN WHERE NR = 1999", "1999"},
      {"SELECT NR, UMSATZ FROM KUNDEN WHERE NR = 3", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    file->SetSQLSelect(c.sql);
    file->SetField("NR");
    std::string text;
    const std::string error = ErrorText([&] { text = file->FieldText(); });
    EXPECT_EQ(error.empty() ? text : error, c.number);
  }
}

namespace {

// The spellings of a name in upper and lower case letters, up to most.
std::vector<std::string> Spellings(const std::string& name, std::size_t most) {
  std::vector<std::string> all;
  for (std::size_t bits = 0; bits < (std::size_t{1} << name.size()) && all.size() < most; ++bits) {
    std::string spelled = name;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (bits >> i & 1) spelled[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(spelled[i])));
    all.push_back(spelled);
  }
  return all;
}

}  // namespace

// Names set in turn on every row, in more spellings than the file keeps at once, in one
// order and then the other after a switch to a statement whose columns lie elsewhere: each
// read is of the field its name spells now, and the name reads back as set.
TEST_P(DataFile, NamesSetInTurnReadTheirFieldsOnEveryRow) {
  std::vector<std::string> names;
  const std::vector<std::string> nr = Spellings("NR", 4), name = Spellings("NAME", 16), sales = Spellings("UMSATZ", 64);
  for (std::size_t i = 0; i < sales.size(); ++i) {
    names.push_back(sales[i]);
    if (i < name.size()) names.push_back(name[i]);
    if (i < nr.size()) names.push_back(nr[i]);
  }
  const auto walk = [&](const std::vector<std::string>& order, int limit) {
    std::vector<std::string> read;
    int rows = 0;
    for (file->SetOrder("Erster"); !file->EoF() && rows < limit; file->SetOrder("Nächster"), ++rows) {
      for (const std::string& name : order) {
        file->SetField(name);
        EXPECT_EQ(file->Field(), name);
        read.push_back(kv::AsciiLower(name) == "name" ? file->FieldText() : std::to_string(static_cast<int>(file->FieldValue())));
      }
      file->SetField(order.front());  // the first again: the walk's next round starts from it
    }
    return read;
  };
  const auto expected = [&](const std::vector<std::string>& order, std::initializer_list<int> rows) {
    std::vector<std::string> values;
    for (int nr : rows)
      for (const std::string& name : order) values.push_back(kv::AsciiLower(name) == "name" ? "Kunde " + std::to_string(nr) : std::to_string(nr));
    return values;
  };
  file->SetActive(true);
  EXPECT_EQ(walk(names, 3), expected(names, {1, 2, 3}));
  const std::vector<std::string> reversed(names.rbegin(), names.rend());
  file->SetSQLSelect("SELECT UMSATZ, NAME, NR FROM KUNDEN WHERE NR >= 1000 ORDER BY NR DESC");
  EXPECT_EQ(walk(reversed, 10), expected(reversed, {2000, 1999, 1500, 1000}));
  file->SetSQLSelect("SELECT NAME FROM KUNDEN WHERE NR = 3");
  file->SetField("NAME");
  EXPECT_EQ(file->FieldText(), "Kunde 3");
  file->SetField("nr");
  EXPECT_EQ(ErrorText([&] { (void)file->FieldValue(); }), "Feld 'nr' nicht gefunden");
  file->SetField("Name");
  EXPECT_EQ(file->FieldText(), "Kunde 3");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataFile, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

// A module switching a file off and on again through the services, as cards do to read their
// tables afresh.
class DataFileSwitchedByModule : public DataFile {
protected:
  void SetUp() override {
    DataFile::SetUp();
    if (IsSkipped()) return;
    vcl::Application().Initialize();
    kv::PlugPropertyServices();
  }
  void Switch(bool on) { s.SetBoolProperty("active", kv::HandleOfComponent(file), on ? 1 : 0); }
  int Current() { return file->Table()->FieldByName("NR").AsInt(); }
  // Whether another program may open the table for itself alone now.
  bool OthersMayOpenAlone() {
    const std::unique_ptr<db::Session> other = NewSession();
    db::TableCursor alone(*other, "TESTDB", "KUNDEN");
    alone.SetExclusive(true);
    try {
      alone.Open(false);
    } catch (const db::DbError& e) {
      if (e.Code() != db::DbErrorCode::TableLocked) throw;
      return false;
    }
    return true;
  }

  kvtest::CleanServices clean;
  const kv4::ServiceTable& s = kv::ServiceEntries();
};

// The name a module sets is its own to change or free after the call: the file reads the
// field it named, and gives that name back.
TEST_P(DataFileSwitchedByModule, TheFieldNameIsTakenAsItStoodAtTheCall) {
  Switch(true);
  kv4::Component* handle = kv::HandleOfComponent(file);
  const struct {
    const char* name;
    const char* between;  // set from the same bytes in between
    const char* text;
  } cases[] = {{"NAME", "NR", "Kunde 1"}, {"NR", "NAME", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto name = std::make_unique<char[]>(8);
    std::strcpy(name.get(), c.name);
    s.SetProperty("field", handle, name.get());
    std::strcpy(name.get(), c.between);
    s.SetProperty("field", handle, name.get());
    std::strcpy(name.get(), c.name);
    s.SetProperty("field", handle, name.get());
    std::strcpy(name.get(), c.between);
    EXPECT_STREQ(s.GetProperty("field", handle), c.name);
    EXPECT_STREQ(s.GetProperty("fieldtext", handle), c.text);
    name.reset();
    EXPECT_STREQ(s.GetProperty("fieldtext", handle), c.text);
    s.SetProperty("field", handle, "UMSATZ");
    EXPECT_EQ(s.GetFloatProperty("fieldvalue", handle), 1);
  }
}

// Texts read through the services as the file shows them: a text, an empty (NULL) one, whole
// and broken numbers; each result stays as read while the file steps on and more are read.
TEST_P(DataFileSwitchedByModule, FieldTextsReadThroughTheServicesStayAsRead) {
  Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (4, NULL, 2.5)");
  Switch(true);
  kv4::Component* handle = kv::HandleOfComponent(file);
  std::vector<const char*> read;
  for (int row = 0; row < 4 && !file->EoF(); ++row, s.SetProperty("order", handle, "Nächster"))
    for (const char* name : {"NAME", "NR", "UMSATZ"}) {
      s.SetProperty("field", handle, name);
      read.push_back(s.GetProperty("fieldtext", handle));
    }
  const std::vector<std::string> expected = {"Kunde 1", "1", "1", "Kunde 2", "2", "2",
                                             "Kunde 3", "3", "3", "",        "4", "2,5"};
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_STREQ(read[i], expected[i].c_str()) << i;
}

TEST_P(DataFileSwitchedByModule, OffAndOnAgainReadsTheRowsAsTheyAreNow) {
  Switch(true);
  EXPECT_EQ(Current(), 1);
  Switch(false);
  EXPECT_FALSE(file->Active());
  EXPECT_EQ(file->Table(), nullptr);
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& elsewhere = other->OpenDatabase("TESTDB");
  elsewhere.ExecSql("DELETE FROM KUNDEN WHERE NR = 1");
  elsewhere.ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (5, 'Neu')");
  Switch(true);
  ASSERT_TRUE(file->Active());
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Numbers(), (NumberList{"2", "3", "5", "1000", "1500", "1999", "2000"}));
  // The range and index set while it was off apply as after any open.
  Switch(false);
  file->SetRange("1000 1999");
  Switch(true);
  EXPECT_EQ(Current(), 1000);
  EXPECT_EQ(Numbers(), (NumberList{"1000", "1500", "1999"}));
}

// Switched off and on again and again, as every new sheet of a card does: each switch-on
// stands on the first row as it is stored then, whatever moved the file or changed the table
// since the last one, by this program or another.
TEST_P(DataFileSwitchedByModule, EverySwitchOnStandsOnTheFirstRowAsItIsNow) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    int first;
    const char* name;
  };
  const std::unique_ptr<db::Session> other = NewSession();
  db::Database& elsewhere = other->OpenDatabase("TESTDB");
  const Case cases[] = {
      {"nothing", [] {}, 1, "Kunde 1"},
      {"another program renames it", [&] { elsewhere.ExecSql("UPDATE KUNDEN SET NAME = 'Anders' WHERE NR = 1"); }, 1,
       "Anders"},
      {"another program adds one before it",
       [&] { elsewhere.ExecSql("INSERT INTO KUNDEN (NR, NAME) VALUES (0, 'Null')"); }, 0, "Null"},
      {"this program deletes it", [&] { Db().ExecSql("DELETE FROM KUNDEN WHERE NR = 0"); }, 1, "Anders"},
      {"the file moves on", [&] { file->SetOrder("Nächster"); }, 1, "Anders"},
      {"a key search finds nothing",
       [&] {
         buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(4711));
         file->SetOrder("FindeKey KundenSatz");
       },
       1, "Anders"},
      {"another program renames it while the file stands elsewhere",
       [&] {
         file->SetOrder("Letzter");
         elsewhere.ExecSql("UPDATE KUNDEN SET NAME = 'Zuletzt' WHERE NR = 1");
       },
       1, "Zuletzt"},
  };
  Switch(true);
  for (const Case& c : cases) {
    Switch(false);
    Switch(true);  // read as now: what follows is against this read
    c.meanwhile();
    Switch(false);
    Switch(true);
    ASSERT_TRUE(file->Active()) << c.what;
    EXPECT_EQ(Current(), c.first) << c.what;
    EXPECT_EQ(file->Table()->FieldByName("NAME").AsText(), c.name) << c.what;
    EXPECT_TRUE(file->Table()->Bof()) << c.what;
  }
}

// Switched off, the table is let go of before any other service that may reach a component
// runs, or by the message loop when the module's handler ends there; a direct switch lets go
// of it at once.
TEST_P(DataFileSwitchedByModule, ASwitchedOffTableIsLetGoOfBeforeAnythingElseRuns) {
  Switch(true);
  EXPECT_FALSE(OthersMayOpenAlone());
  Switch(false);
  EXPECT_FALSE(OthersMayOpenAlone());  // held for the module's next call
  EXPECT_EQ(s.GetBoolProperty("active", kv::HandleOfComponent(file)), 0);
  EXPECT_TRUE(OthersMayOpenAlone());

  // Services that read variables or work on their arguments alone keep it held.
  Switch(true);
  Switch(false);
  EXPECT_EQ(std::string(s.FloatToStr(1.5)), "1,5");
  EXPECT_EQ(std::string(s.SubStr("Kunde", 1, 3)), "Kun");
  EXPECT_EQ(s.Round(2.5), 3);
  s.FreeResult();
  EXPECT_FALSE(OthersMayOpenAlone());
  EXPECT_EQ(s.GetBoolProperty("active", kv::HandleOfComponent(file)), 0);
  EXPECT_TRUE(OthersMayOpenAlone());

  Switch(true);
  Switch(false);
  EXPECT_FALSE(OthersMayOpenAlone());
  vcl::Application().ProcessMessages();
  EXPECT_TRUE(OthersMayOpenAlone());

  Switch(true);
  file->SetActive(false);
  EXPECT_TRUE(OthersMayOpenAlone());
}

// Another table named while it was off is the one opened.
TEST_P(DataFileSwitchedByModule, AnotherTableNamedMeanwhileIsOpened) {
  Items({{7, 1}, {7, 2}});
  Switch(true);
  Switch(false);
  file->SetTableName("POSTEN");
  Switch(true);
  ASSERT_TRUE(file->Active());
  EXPECT_EQ(file->Table()->TableName(), "POSTEN");
  EXPECT_EQ(file->Table()->FieldByName("POS").AsInt(), 1);
  EXPECT_TRUE(OthersMayOpenAlone());
}

INSTANTIATE_TEST_SUITE_P(Drivers, DataFileSwitchedByModule, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
