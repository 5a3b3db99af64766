#include "core/KeywordList.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"

#include <functional>
#include <sstream>
#include <tuple>

using datatest::ErrorText;

namespace {

using datatest::Flags;

// Customers 1 Meier, 2 Meier Hans, 3 Schmidt, 4 Zander; a data file over them, the customer
// buffer and the system form's flag variables; the services reached through the table.
class RecordServices : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    kv::PlugVariableServices();
    kv::PlugRecordServices();
    kv::ResetRecordServices();
    const CustomerFile customers = SetUpCustomerFile();
    file = customers.file;
    buffer = customers.buffer;
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  Flags Now() { return {Var("gefunden"), Var("eindeutig"), Var("mehrdeutig")}; }
  bool Var(const char* name) { return s.GetBoolField(name) != 0; }
  void Key(int nr, const std::string& name) {
    buffer->DataSet().FieldByName("NR").SetValue(nr ? db::Value::Int(nr) : db::Value());
    buffer->DataSet().FieldByName("NAME").SetText(name);
  }
  void Read(const char* mode) { s.KVRead(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), mode); }
  void Write(const char* mode) { s.KVWrite(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), mode); }
  std::string Name() { return buffer->DataSet().FieldByName("NAME").AsText(); }
  std::string Current() { return file->Table()->FieldByName("NAME").AsText(); }

  kvtest::CleanServices clean;
  const kv4::ServiceTable& s = kv::ServiceEntries();
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
};

TEST_P(RecordServices, KeySearchFlagsByCase) {
  struct Case {
    const char* index;
    int nr;
    const char* name;
    Flags flags;
    const char* bufferAfter;  // the buffer's NAME after the read
    const char* cursorAfter;  // the table's current record
  };
  const Case cases[] = {
      {"", 3, "", {true, true, false}, "Schmidt", "Schmidt"},                // exact key, unique index
      {"NAME", 0, "Schm", {true, false, true}, "Schm", "Schmidt"},           // prefix of the nearest key
      {"NAME", 0, "Meier", {true, false, true}, "Meier", "Meier"},           // a longer key follows
      {"NAME", 0, "Zander", {true, true, false}, "Zander", "Zander"},        // found as the last record
      {"", 4, "", {true, true, false}, "Zander", "Zander"},                  // the last by number
      {"NAME", 0, "Xaver", {false, false, false}, "Xaver", "Zander"},        // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + std::to_string(c.nr) + " " + c.name);
    file->SetIndexName(c.index);
    Key(c.nr, c.name);
    Read(" ");
    EXPECT_EQ(Now(), c.flags);
    EXPECT_EQ(Name(), c.bufferAfter);
    EXPECT_EQ(Current(), c.cursorAfter);
  }
}

TEST_P(RecordServices, StepsOnFromAnAmbiguousSearchAndRoundTheEnd) {
  file->SetIndexName("NAME");
  Key(0, "Schm");
  Read(" ");
  Read("N");  // takes the record the nearest-key search reached
  EXPECT_EQ(Name(), "Schmidt");
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  Read("N");
  EXPECT_EQ(Name(), "Zander");
  EXPECT_TRUE(Var("gefunden"));
  Read("N");  // past the last record
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_FALSE(Var("eindeutig"));
  Read("N");  // not unique: takes the current record again
  EXPECT_EQ(Name(), "Zander");
  EXPECT_TRUE(Var("gefunden"));
  Read("N");  // starts again at the first
  EXPECT_EQ(Name(), "Meier");
  EXPECT_TRUE(Var("gefunden"));
  Read("P");  // the first record was reached by moving to the beginning: round to the last
  EXPECT_EQ(Name(), "Zander");
  EXPECT_TRUE(Var("gefunden"));
  Read("P");
  EXPECT_EQ(Name(), "Schmidt");
}

// What decides ambiguity is the record after the one found: a longer text on a text index,
// the same value on an index of numbers that is not unique; a unique whole number needs none.
TEST_P(RecordServices, AmbiguityComesFromTheRecordAfterTheOneFound) {
  db::IndexDef byTurnover;
  byTurnover.name = "UMSATZ";
  byTurnover.fields = {"UMSATZ"};
  Db().AddIndex("KUNDEN", byTurnover);
  AddCustomer(5, "Adam", 20);
  struct Case {
    const char* index;
    int nr;
    const char* name;
    double umsatz;
    Flags flags;
    const char* cursorAfter;
  };
  const Case cases[] = {
      {"NAME", 0, "meier", 0, {true, false, true}, "Meier"},           // other case, a longer key follows
      {"NAME", 0, "Meier Hans", 0, {true, true, false}, "Meier Hans"}, // the next begins otherwise
      {"UMSATZ", 0, "", 20, {true, false, true}, "Meier Hans"},        // the same number follows
      {"UMSATZ", 0, "", 30, {true, true, false}, "Schmidt"},
      {"", 2, "", 0, {true, true, false}, "Meier Hans"},               // unique whole number
      {"", 5, "", 0, {true, true, false}, "Adam"},                     // ... and the last of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + std::to_string(c.nr) + " " + c.name);
    file->SetIndexName(c.index);
    Key(c.nr, c.name);
    buffer->DataSet().FieldByName("UMSATZ").SetValue(db::Value::Float(c.umsatz));
    Read(" ");
    EXPECT_EQ(Now(), c.flags);
    EXPECT_EQ(Current(), c.cursorAfter);
  }
}

// Looking ahead leaves the found record current: stepping goes on from it, and from the
// last record past the end.
TEST_P(RecordServices, SteppingGoesOnFromTheRecordFound) {
  file->SetIndexName("NAME");
  Key(0, "Meier");
  Read(" ");
  ASSERT_EQ(Now(), (Flags{true, false, true}));
  Read("N");  // not unique: takes the record found
  EXPECT_EQ(Name(), "Meier");
  Read("N");
  EXPECT_EQ(Name(), "Meier Hans");
  Read("N");
  EXPECT_EQ(Name(), "Schmidt");

  Key(0, "Zander");
  Read(" ");
  ASSERT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_FALSE(file->EoF());
  Read("N");
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_EQ(Current(), "Zander");

  Key(0, "Zander");
  Read(" ");
  Read("P");
  EXPECT_EQ(Name(), "Schmidt");
  EXPECT_TRUE(Var("gefunden"));
}

// A record another cursor or program wrote after a search is seen by the step that follows
// and by the next search, and a key it makes ambiguous reads so.
TEST_P(RecordServices, SearchesAndStepsSeeWhatOthersWroteMeanwhile) {
  file->SetIndexName("NAME");
  Key(0, "Schmidt");
  Read(" ");
  ASSERT_EQ(Now(), (Flags{true, true, false}));
  {
    db::TableCursor other(*session, "TESTDB", "KUNDEN");
    other.Open();
    other.Append();
    other.SetFieldByName("NR", db::Value::Int(6));
    other.SetFieldByName("NAME", db::Value::Text("Schmidt Anna"));
    other.Post();
  }
  Read("N");
  EXPECT_EQ(Name(), "Schmidt Anna");
  Key(0, "Schmidt");
  Read(" ");
  EXPECT_EQ(Now(), (Flags{true, false, true}));

  Key(0, "Meier Hans");
  Read(" ");
  ASSERT_EQ(Now(), (Flags{true, true, false}));
  NewSession()->OpenDatabase("TESTDB").ExecSql("INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (7, 'Meier Hans Peter', 70)");
  Read("N");
  EXPECT_EQ(Name(), "Meier Hans Peter");
  file->SetIndexName("");
  Key(7, "");
  Read(" ");
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(Name(), "Meier Hans Peter");
}

// A text key: writes by key append a new one and update an existing one, plain writes
// append, and each is found again by its key.
TEST_P(RecordServices, AppendsAndSearchesOnATextKey) {
  db::TableDef def;
  def.name = "ARTIKEL";
  def.fields = {{"ARTNR", db::ftString, 10}, {"BEZ", db::ftString, 30}, {"PREIS", db::ftFloat}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"ARTNR"};
  def.indexes = {primary};
  Db().CreateTable(def);
  auto* articles = new kv::TDatenDatei(defs);
  articles->SetName("Artikel_Datei");
  articles->SetDatabaseName("TESTDB");
  articles->SetTableName("ARTIKEL");
  auto* article = Buffer(defs, "ArtikelSatz", {"ARTNR;alpha;10;", "BEZ;alpha;30;", "PREIS;num;0;"});
  const auto set = [&](const char* nr, const char* bez, double preis) {
    article->DataSet().FieldByName("ARTNR").SetText(nr);
    article->DataSet().FieldByName("BEZ").SetText(bez);
    article->DataSet().FieldByName("PREIS").SetValue(db::Value::Float(preis));
  };
  const auto write = [&](const char* mode) {
    s.KVWrite(kv::HandleOfComponent(articles), kv::HandleOfComponent(article), mode);
  };
  const auto read = [&](const char* mode) {
    s.KVRead(kv::HandleOfComponent(articles), kv::HandleOfComponent(article), mode);
  };
  set("A-100", "Schraube", 0.5);
  write(" ");
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_TRUE(Var("eindeutig"));
  set("B-200", "Mutter", 0.25);
  write("");
  EXPECT_FALSE(Var("EingabeEnde"));
  set("A-1", "Scheibe", 0.1);
  write(" ");
  set("A-100", "Schraube M8", 0.75);
  write(" ");  // the key is there: updated
  EXPECT_EQ(articles->RecordCount(), 3);

  struct Case {
    const char* key;
    Flags flags;
    const char* bez;     // read into the buffer when unique
    const char* cursor;  // the table's current record
  };
  const Case cases[] = {
      {"A-100", {true, true, false}, "Schraube M8", "A-100"},
      {"B-200", {true, true, false}, "Mutter", "B-200"},  // the last key
      {"A-1", {true, false, true}, "", "A-1"},            // "A-100" follows
      {"A", {true, false, true}, "", "A-1"},              // a prefix only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    set(c.key, "", 0);
    read(" ");
    EXPECT_EQ(Now(), c.flags);
    EXPECT_EQ(article->DataSet().FieldByName("BEZ").AsText(), c.bez);
    EXPECT_EQ(articles->Table()->FieldByName("ARTNR").AsText(), c.cursor);
  }
  set("A-100", "", 0);
  read(" ");
  EXPECT_EQ(article->DataSet().FieldByName("PREIS").AsFloat(), 0.75);
}

// Writes and deletes by key search the primary index. A second index over exactly its
// fields searches the same when it compares alike, so the file may stay on it; one that
// ignores case would find "A-1" for "a-1", which the primary key keeps apart.
TEST_P(RecordServices, KeyWritesAndDeletesOnAnIndexOverThePrimaryKeySearchAsThePrimary) {
  db::TableDef def;
  def.name = "ARTIKEL";
  def.fields = {{"ARTNR", db::ftString, 10}, {"BEZ", db::ftString, 30}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"ARTNR"};
  db::IndexDef same;
  same.name = "ARTNR_GLEICH";
  same.fields = {"ARTNR"};
  db::IndexDef folded = same;
  folded.name = "ARTNR_OHNE";
  folded.caseInsensitive = true;
  def.indexes = {primary, same, folded};
  Db().CreateTable(def);
  auto* articles = new kv::TDatenDatei(defs);
  articles->SetName("Artikel_Datei");
  articles->SetDatabaseName("TESTDB");
  articles->SetTableName("ARTIKEL");
  auto* article = Buffer(defs, "ArtikelSatz", {"ARTNR;alpha;10;", "BEZ;alpha;30;"});
  const auto set = [&](const char* nr, const char* bez) {
    article->DataSet().FieldByName("ARTNR").SetText(nr);
    article->DataSet().FieldByName("BEZ").SetText(bez);
  };
  const auto bez = [&](const char* nr) {
    db::TableCursor rows(*session, "TESTDB", "ARTIKEL");
    rows.Open();
    return rows.FindKey({db::Value::Text(nr)}) ? rows.FieldByName("BEZ").AsText() : std::string("(fehlt)");
  };
  struct Case {
    const char* index;
    const char* op;  // "W" a write by key, "D" a delete by key
    const char* key;
    bool found;
    int count;  // rows afterwards
    const char* upper;  // BEZ of "A-1" afterwards
  };
  const Case cases[] = {
      {"ARTNR_GLEICH", "W", "A-1", true, 1, "neu"},    // updated
      {"ARTNR_GLEICH", "W", "a-1", false, 2, "alt"},   // another key
      {"ARTNR_GLEICH", "D", "A-1", true, 0, "(fehlt)"},
      {"ARTNR_OHNE", "W", "A-1", true, 1, "neu"},
      {"ARTNR_OHNE", "W", "a-1", false, 2, "alt"},     // not "A-1" without case
      {"ARTNR_OHNE", "D", "a-1", false, 1, "alt"},     // nothing of that key
      {"ARTNR_OHNE", "D", "A-1", true, 0, "(fehlt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.op + " " + c.key);
    articles->SetActive(false);
    Db().ExecSql("DELETE FROM ARTIKEL");
    Db().ExecSql("INSERT INTO ARTIKEL (ARTNR, BEZ) VALUES ('A-1', 'alt')");
    articles->SetActive(true);
    articles->SetIndexName(c.index);
    set(c.key, "neu");
    if (std::string(c.op) == "W") {
      s.KVWrite(kv::HandleOfComponent(articles), kv::HandleOfComponent(article), " ");
      EXPECT_EQ(Var("gefunden"), c.found);
      EXPECT_TRUE(Var("eindeutig"));
    } else {
      s.KVDelete(kv::HandleOfComponent(articles), kv::HandleOfComponent(article), " ");
      EXPECT_EQ(Var("gefunden"), c.found);
    }
    EXPECT_EQ(articles->RecordCount(), c.count);
    EXPECT_EQ(bez("A-1"), c.upper);
    EXPECT_EQ(articles->IndexName(), c.index);
  }
}

TEST_P(RecordServices, WriteUpdatesAnExistingKeyAndAppendsANewOne) {
  Key(2, "");
  Read(" ");
  buffer->DataSet().FieldByName("NAME").SetText("Meier Johann");
  Write(" ");
  EXPECT_TRUE(Var("eindeutig"));
  EXPECT_FALSE(Var("EingabeEnde"));
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(2)}));
  EXPECT_EQ(Current(), "Meier Johann");

  auto* narrow = Buffer(defs, "KurzSatz", {"NR;Zahl;0;9", "NAME;alpha;30;Neu"});
  s.KVWrite(kv::HandleOfComponent(file), kv::HandleOfComponent(narrow), " ");
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_TRUE(Var("eindeutig"));
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(9)}));
  EXPECT_EQ(Current(), "Neu");
  EXPECT_FALSE(file->Table()->FieldByName("UMSATZ").IsNull());  // floating-point fields start at 0
  EXPECT_EQ(file->RecordCount(), 5);
}

TEST_P(RecordServices, AWriteAfterAnotherProgramChangedTheRecordFailsThroughTheFlags) {
  Key(3, "");
  Read(" ");
  auto other = NewSession();
  other->OpenDatabase("TESTDB").ExecSql("UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 3");
  buffer->DataSet().FieldByName("NAME").SetText("Schmitz");
  Write(" ");
  EXPECT_EQ(kv::ExceptionMessage(), "Daten sind ungleich");
  EXPECT_FALSE(Var("eindeutig"));
  EXPECT_TRUE(Var("mehrdeutig"));
  EXPECT_TRUE(Var("EingabeEnde"));
  file->Table()->Refresh();
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(3)}));
  EXPECT_EQ(Current(), "Schmidt");
}

// Runs a change once, at the cursor's first record notice: in a write by key that is when
// the search has found the record, before the record is written.
class OnceAfterTheSearch : private db::DataListener {
public:
  OnceAfterTheSearch(db::TableCursor& cursor, std::function<void()> change)
      : m_cursor(cursor), m_change(std::move(change)) {
    m_cursor.Notices().Add(this);
  }
  OnceAfterTheSearch(const OnceAfterTheSearch&) = delete;
  OnceAfterTheSearch& operator=(const OnceAfterTheSearch&) = delete;
  ~OnceAfterTheSearch() { m_cursor.Notices().Remove(this); }
  bool Ran() const { return !m_change; }

private:
  void DataChanged(int fieldNo) override {
    if (fieldNo < 0 && m_change) std::exchange(m_change, nullptr)();
  }

  db::TableCursor& m_cursor;
  std::function<void()> m_change;
};

// What another program does to the record between the search of a write by key and the
// write itself, or holds locked: the write sees the record as it is stored then.
TEST_P(RecordServices, AWriteByKeySeesWhatAnotherProgramDidAfterItsSearch) {
  auto other = NewSession();
  db::Database& theirs = other->OpenDatabase("TESTDB");
  struct Case {
    const char* what;
    bool readFirst;      // the buffer was read from the record (its values compared)
    bool narrow;         // the buffer has NR and NAME only
    const char* change;  // the other program's, after the search
    bool lockFirst;      // the other program holds the record in Edit
    const char* error;   // the write's exception message, empty when it wrote
    const char* stored;  // NAME|UMSATZ of record 3 afterwards, "" when it is gone
    int posts;           // how often an OnPostRecord handler runs
  };
  const Case cases[] = {
      {"nothing meanwhile", true, false, "", false, "", "Neu|30", 1},
      {"a field the buffer leaves alone", false, true, "UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 3", false, "", "Neu|99", 1},
      {"a field of a buffer read before", true, false, "UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 3", false,
       "Daten sind ungleich", "Schmidt|99", 0},
      {"a field of a buffer not read", false, false, "UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 3", false, "", "Neu|0", 1},
      {"the record deleted", true, false, "DELETE FROM KUNDEN WHERE NR = 3", false,
       "Tabelle \"KUNDEN\": Datensatz wurde von einem anderen Benutzer gelöscht", "", 0},
      {"the record locked", true, false, "", true, "Tabelle \"KUNDEN\": Datensatz ist von einem anderen Benutzer gesperrt",
       "Schmidt|30", 0},
  };
  auto* narrow = Buffer(defs, "SchmalSatz", {"NR;Zahl;0;", "NAME;alpha;30;"});
  int posts = 0;
  for (const bool handler : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (handler ? ", with OnPostRecord" : ""));
      posts = 0;
      file->m_onPostRecord = handler ? vcl::TNotifyEvent([&](vcl::TObject*) { ++posts; }) : vcl::TNotifyEvent();
      theirs.ExecSql("DELETE FROM KUNDEN WHERE NR = 3");
      theirs.ExecSql("INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (3, 'Schmidt', 30)");
      kv::TSatz* writer = c.narrow ? narrow : buffer;
      writer->DataSet().FieldByName("NR").SetValue(db::Value::Int(3));
      if (c.readFirst) s.KVRead(kv::HandleOfComponent(file), kv::HandleOfComponent(writer), " ");
      writer->DataSet().FieldByName("NAME").SetText("Neu");
      if (!c.narrow && !c.readFirst) writer->DataSet().FieldByName("UMSATZ").SetValue(db::Value());
      db::TableCursor holder(*other, "TESTDB", "KUNDEN");
      if (c.lockFirst) {
        holder.Open();
        ASSERT_TRUE(holder.FindKey({db::Value::Int(3)}));
        holder.Edit();
      }
      file->SetActive(true);
      kv::SetExceptionMessage("");
      {
        OnceAfterTheSearch hook(*file->Table(), [&] {
          if (c.change[0]) theirs.ExecSql(c.change);
        });
        s.KVWrite(kv::HandleOfComponent(file), kv::HandleOfComponent(writer), " ");
        EXPECT_TRUE(hook.Ran());
      }
      EXPECT_EQ(kv::ExceptionMessage(), c.error);
      EXPECT_EQ(Var("eindeutig"), c.error[0] == '\0');
      EXPECT_EQ(Var("EingabeEnde"), c.error[0] != '\0');
      if (c.lockFirst) holder.Cancel();
      file->Table()->Refresh();
      std::string stored;
      if (file->Table()->FindKey({db::Value::Int(3)}))
        stored = Current() + "|" + std::to_string(static_cast<int>(file->Table()->FieldByName("UMSATZ").AsFloat()));
      EXPECT_EQ(stored, c.stored);
      EXPECT_EQ(file->RecordCount(), c.stored[0] ? 4 : 3);  // nothing appended in its place
      EXPECT_EQ(posts, handler ? c.posts : 0);
    }
  }
}

// A record read into the buffer and changed by another program before the write: every kind
// of change to a field read is seen, a value written again as it was is none.
TEST_P(RecordServices, AWriteByKeyComparesEachFieldReadAsStored) {
  auto other = NewSession();
  db::Database& theirs = other->OpenDatabase("TESTDB");
  struct Case {
    const char* change;  // the other program's, after the buffer's read
    bool differs;
  };
  const Case cases[] = {
      {"UPDATE KUNDEN SET NAME = 'Schmidt', UMSATZ = 30 WHERE NR = 3", false},
      {"UPDATE KUNDEN SET NAME = 'SCHMIDT' WHERE NR = 3", true},
      {"UPDATE KUNDEN SET NAME = 'Schmidt ' WHERE NR = 3", true},
      {"UPDATE KUNDEN SET NAME = NULL WHERE NR = 3", true},
      {"UPDATE KUNDEN SET UMSATZ = NULL WHERE NR = 3", true},
      {"UPDATE KUNDEN SET UMSATZ = 30.0001 WHERE NR = 3", true},
      {"UPDATE KUNDEN SET UMSATZ = -30 WHERE NR = 3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    theirs.ExecSql("DELETE FROM KUNDEN WHERE NR = 3");
    theirs.ExecSql("INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (3, 'Schmidt', 30)");
    file->SetActive(true);
    file->Table()->Refresh();
    Key(3, "");
    Read(" ");
    ASSERT_EQ(Name(), "Schmidt");
    theirs.ExecSql(c.change);
    buffer->DataSet().FieldByName("NAME").SetText("Neu");
    kv::SetExceptionMessage("");
    Write(" ");
    EXPECT_EQ(kv::ExceptionMessage(), c.differs ? "Daten sind ungleich" : "");
    EXPECT_EQ(Var("eindeutig"), !c.differs);
    file->Table()->Refresh();
    ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(3)}));
    EXPECT_EQ(Current() == "Neu", !c.differs);
  }
}

// A buffer read from one record and written with another key goes to that record, whose
// values are not compared; a record this program wrote before in its transaction is
// written again.
TEST_P(RecordServices, AWriteByKeyWithTheKeyChangedOrTwiceInATransaction) {
  Key(3, "");
  Read(" ");
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(2));
  buffer->DataSet().FieldByName("NAME").SetText("Schmidt Zwei");
  Write(" ");
  EXPECT_TRUE(Var("eindeutig"));
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(2)}));
  EXPECT_EQ(Current(), "Schmidt Zwei");
  EXPECT_EQ(file->Table()->FieldByName("UMSATZ").AsFloat(), 30);
  ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(3)}));
  EXPECT_EQ(Current(), "Schmidt");

  Db().StartTransaction(db::Isolation::ReadCommitted);
  for (const char* name : {"Erst", "Dann", "Zuletzt"}) {
    SCOPED_TRACE(name);
    Key(4, "");
    Read(" ");
    buffer->DataSet().FieldByName("NAME").SetText(name);
    Write(" ");
    EXPECT_TRUE(Var("eindeutig"));
    EXPECT_EQ(kv::ExceptionMessage(), "");
  }
  Db().Commit();
  auto other = NewSession();
  db::TableCursor theirs(*other, "TESTDB", "KUNDEN");
  theirs.Open();
  ASSERT_TRUE(theirs.FindKey({db::Value::Int(4)}));
  EXPECT_EQ(theirs.FieldByName("NAME").AsText(), "Zuletzt");
  EXPECT_EQ(file->RecordCount(), 4);
}

TEST_P(RecordServices, AKeyViolationOfAnAppendIsReportedAndWritesNothing) {
  Key(1, "Doppelt");
  Write("A");
  EXPECT_TRUE(Var("EingabeEnde"));
  EXPECT_FALSE(kv::ExceptionMessage().empty());
  EXPECT_EQ(file->RecordCount(), 4);
}

TEST_P(RecordServices, DeleteByKeyAndWithoutBuffer) {
  Key(2, "");
  s.KVDelete(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), " ");
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(file->RecordCount(), 3);
  Key(42, "");
  s.KVDelete(kv::HandleOfComponent(file), kv::HandleOfComponent(buffer), " ");
  EXPECT_FALSE(Var("gefunden"));
  EXPECT_TRUE(Var("EingabeEnde"));
  EXPECT_EQ(file->RecordCount(), 3);
  s.KVDelete(kv::HandleOfComponent(file), nullptr, " ");
  EXPECT_TRUE(Var("gefunden"));
  EXPECT_EQ(file->RecordCount(), 0);
}

// A handle that the module's binding left null is reported where a record service gets it;
// a null record for KVDelete empties the table, and says so.
TEST_P(RecordServices, NullHandlesAreReportedWhereTheyAreUsed) {
  const std::string noFile = "Komponente nicht vorhanden: keine Datendatei.";
  const std::string noRecord = "Komponente nicht vorhanden: kein Satz.";
  EXPECT_EQ(ErrorText([&] { s.KVRead(nullptr, kv::HandleOfComponent(buffer), " "); }), noFile);
  EXPECT_EQ(ErrorText([&] { s.KVRead(kv::HandleOfComponent(file), nullptr, " "); }), noRecord);
  EXPECT_EQ(ErrorText([&] { s.KVRead(kv::HandleOfComponent(file), nullptr, "N"); }), noRecord);
  EXPECT_EQ(ErrorText([&] { s.KVWrite(nullptr, kv::HandleOfComponent(buffer), " "); }), noFile);
  EXPECT_EQ(ErrorText([&] { s.KVWrite(kv::HandleOfComponent(file), nullptr, " "); }), noRecord);
  EXPECT_EQ(ErrorText([&] { s.KVDelete(nullptr, nullptr, " "); }), noFile);
  EXPECT_EQ(ErrorText([&] { s.KVDelete(kv::HandleOfComponent(buffer), nullptr, " "); }), "Komponente ist keine Datendatei.");

  std::ostringstream log;
  auto* saved = std::clog.rdbuf(log.rdbuf());
  s.KVDelete(kv::HandleOfComponent(file), nullptr, " ");
  std::clog.rdbuf(saved);
  EXPECT_EQ(file->RecordCount(), 0);
  EXPECT_EQ(log.str(), "KVDelete ohne Satz: Tabelle \"KUNDEN\" in \"TESTDB\" wird geleert\n");
}

// A filter or a range decides which record follows the one found, and whether a key is
// there at all: the look-ahead and the whole-number key see only the rows they let through.
TEST_P(RecordServices, KeySearchesSeeOnlyTheRowsOfFilterAndRange) {
  struct Case {
    const char* index;
    const char* filter;
    const char* range;
    int nr;
    const char* name;
    Flags flags;
    const char* cursorAfter;
  };
  const Case cases[] = {
      {"NAME", "", "", 0, "Meier", {true, false, true}, "Meier"},            // "Meier Hans" follows
      {"NAME", "NR <> 2", "", 0, "Meier", {true, true, false}, "Meier"},     // ... filtered out
      {"NAME", "", "Meier Meier", 0, "Meier", {true, true, false}, "Meier"}, // ... out of range
      {"", "NR <> 3", "", 3, "", {false, false, false}, "Zander"},           // the key filtered out
      {"", "", "1 2", 4, "", {false, false, false}, "Meier Hans"},           // the key out of range
      {"", "", "1 2", 2, "", {true, true, false}, "Meier Hans"},             // the last of the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " [" + c.filter + "] [" + c.range + "] " + std::to_string(c.nr) + " " + c.name);
    file->SetIndexName(c.index);
    file->SetFilterText(c.filter);
    file->SetFiltered(c.filter[0] != '\0');
    file->SetRange(c.range);
    Key(c.nr, c.name);
    Read(" ");
    EXPECT_EQ(Now(), c.flags);
    EXPECT_EQ(Current(), c.cursorAfter);
    if (c.flags.eindeutig) {
      EXPECT_EQ(Name(), c.cursorAfter);
    }
    file->SetFiltered(false);
    file->SetRange("");
  }
}

// Keys that are no single whole number on a unique index: a number index with repeated
// values, a partial key of two fields, and a detail that sees only its master's rows.
TEST_P(RecordServices, KeySearchesOnRepeatedNumbersPartialKeysAndDetails) {
  db::TableDef def;
  def.name = "POSTEN";
  def.fields = {{"NR", db::ftInteger}, {"POS", db::ftInteger}, {"MENGE", db::ftInteger}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR", "POS"};
  db::IndexDef byAmount;
  byAmount.name = "MENGE";
  byAmount.fields = {"MENGE"};
  def.indexes = {primary, byAmount};
  Db().CreateTable(def);
  for (auto [nr, pos, menge] : {std::tuple{1, 1, 5}, {1, 2, 7}, {2, 1, 5}, {3, 1, 9}})
    Db().ExecSql("INSERT INTO POSTEN VALUES (?, ?, ?)", {db::Value::Int(nr), db::Value::Int(pos), db::Value::Int(menge)});
  auto* items = new kv::TDatenDatei(defs);
  items->SetName("Posten_Datei");
  items->SetDatabaseName("TESTDB");
  items->SetTableName("POSTEN");
  auto* item = Buffer(defs, "PostenSatz", {"NR;Zahl;0;", "POS;Zahl;0;", "MENGE;Zahl;0;"});
  struct Case {
    const char* index;
    int keyFields;   // the file's KeyFieldCount
    int master;      // the customer the items follow, 0: none
    int nr, pos, menge;
    Flags flags;
    const char* cursorAfter;  // NR/POS of the items' current record
  };
  const Case cases[] = {
      {"MENGE", 0, 0, 0, 0, 5, {true, false, true}, "1/1"},  // 5 again follows
      {"MENGE", 0, 0, 0, 0, 7, {true, true, false}, "1/2"},
      {"MENGE", 0, 0, 0, 0, 9, {true, true, false}, "3/1"},  // the last
      {"", 0, 0, 1, 2, 0, {true, true, false}, "1/2"},       // the whole key of two fields
      {"", 0, 0, 1, 3, 0, {false, false, false}, "2/1"},
      {"", 1, 0, 1, 2, 0, {true, true, false}, "1/1"},       // the first field: the first of it
      {"", 1, 0, 2, 0, 0, {true, true, false}, "2/1"},
      {"", 0, 1, 2, 1, 0, {false, false, false}, "1/2"},     // another customer's item
      {"", 0, 1, 1, 2, 0, {true, true, false}, "1/2"},
      {"", 0, 3, 3, 1, 0, {true, true, false}, "3/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + std::to_string(c.keyFields) + " " + std::to_string(c.master) + " " +
                 std::to_string(c.nr) + "/" + std::to_string(c.pos) + " " + std::to_string(c.menge));
    items->SetMasterSource("");
    items->SetActive(false);
    items->SetIndexName(c.index);
    items->SetKeyFieldCount(c.keyFields);
    if (c.master) {
      file->SetActive(true);
      ASSERT_TRUE(file->Table()->FindKey({db::Value::Int(c.master)}));
      file->RecordChanged();
      items->SetMasterFields("NR");
      items->SetMasterSource("Kunden_Datei");
    }
    item->DataSet().FieldByName("NR").SetValue(db::Value::Int(c.nr));
    item->DataSet().FieldByName("POS").SetValue(db::Value::Int(c.pos));
    item->DataSet().FieldByName("MENGE").SetValue(db::Value::Int(c.menge));
    s.KVRead(kv::HandleOfComponent(items), kv::HandleOfComponent(item), " ");
    EXPECT_EQ(Now(), c.flags);
    const db::TableCursor& t = *items->Table();
    EXPECT_EQ(std::to_string(t.FieldByName("NR").AsInt()) + "/" + std::to_string(t.FieldByName("POS").AsInt()), c.cursorAfter);
    if (c.flags.eindeutig) {
      EXPECT_EQ(item->DataSet().FieldByName("NR").AsText() + "/" + item->DataSet().FieldByName("POS").AsText(), c.cursorAfter);
    }
  }
}

// A whole-number key read again after another program changed or deleted its record reads
// the record as it is now.
TEST_P(RecordServices, AKeyReadAgainSeesWhatAnotherProgramChanged) {
  auto other = NewSession();
  db::Database& theirs = other->OpenDatabase("TESTDB");
  struct Case {
    const char* change;  // run by the other program before the read
    int nr;
    Flags flags;
    const char* name;  // the buffer's NAME after the read: kept when nothing is found
  };
  const Case cases[] = {
      {"", 3, {true, true, false}, "Schmidt"},
      {"UPDATE KUNDEN SET NAME = 'Schmitz' WHERE NR = 3", 3, {true, true, false}, "Schmitz"},
      {"DELETE FROM KUNDEN WHERE NR = 3", 3, {false, false, false}, "Schmitz"},
      {"INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (3, 'Neu', 1)", 3, {true, true, false}, "Neu"},
      {"DELETE FROM KUNDEN WHERE NR = 4", 4, {false, false, false}, "Neu"},  // the last key gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    if (c.change[0]) theirs.ExecSql(c.change);
    buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(c.nr));
    Read(" ");
    EXPECT_EQ(Now(), c.flags);
    EXPECT_EQ(Name(), c.name);
  }
}

// The buffer's fields are found again by name after the table was made anew with its
// columns in another order, and after the buffer took another structure.
TEST_P(RecordServices, ReadsFollowATableMadeAnewAndABufferRestructured) {
  Key(2, "");
  Read(" ");
  ASSERT_EQ(Name(), "Meier Hans");
  file->SetActive(false);
  Db().DropTable("KUNDEN");
  db::TableDef def;
  def.name = "KUNDEN";
  def.fields = {{"NR", db::ftInteger}, {"UMSATZ", db::ftFloat}, {"ORT", db::ftString, 20}, {"NAME", db::ftString, 30}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  def.indexes = {primary};
  Db().CreateTable(def);
  Db().ExecSql("INSERT INTO KUNDEN (NR, UMSATZ, ORT, NAME) VALUES (2, 21, 'Bonn', 'Hans Meier')");
  Key(2, "");
  Read(" ");
  EXPECT_EQ(Now(), (Flags{true, true, false}));
  EXPECT_EQ(Name(), "Hans Meier");
  EXPECT_EQ(buffer->DataSet().FieldByName("UMSATZ").AsFloat(), 21);
  buffer->SetFieldDescLines({"NR;Zahl;0;", "ORT;alpha;20;", "NAME;alpha;30;"});
  Key(2, "");
  Read(" ");
  EXPECT_EQ(buffer->DataSet().FieldByName("ORT").AsText(), "Bonn");
  EXPECT_EQ(Name(), "Hans Meier");
}

// The flags are looked up once per state of the field cache: buffers made, restructured or
// gone in between are what the next read's flags reach, every field of the name.
TEST_P(RecordServices, FlagsReachTheFlagFieldsOfTheMomentAfterBuffersChange) {
  const auto flagsIn = [](kv::TSatz& b) {
    return Flags{b.DataSet().FieldByName("gefunden").AsBool(), b.DataSet().FieldByName("eindeutig").AsBool(),
                 b.DataSet().FieldByName("mehrdeutig").AsBool()};
  };
  Key(3, "");
  Read(" ");
  ASSERT_EQ(Now(), (Flags{true, true, false}));
  delete sys->FindComponent("SystemMemory");
  kv::TSatz* memory = Buffer<kv::TSpeicher>(sys, "SystemMemory", {"EingabeEnde;Wahrheit;0;Falsch", "mehrdeutig;Wahrheit;0;Falsch",
                                                                  "eindeutig;Wahrheit;0;Falsch", "gefunden;Wahrheit;0;Falsch"});
  kv::TSatz* second = Buffer(defs, "ZweiterSatz", {"gefunden;Wahrheit;0;Falsch", "eindeutig;Wahrheit;0;Falsch",
                                                   "mehrdeutig;Wahrheit;0;Falsch"});
  struct Step {
    int nr;
    Flags flags;
  };
  const Step steps[] = {{99, {false, false, false}}, {3, {true, true, false}}, {99, {false, false, false}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.nr);
    Key(step.nr, "");
    Read(" ");
    EXPECT_EQ(flagsIn(*memory), step.flags);
    EXPECT_EQ(flagsIn(*second), step.flags);
  }
  second->SetFieldDescLines({"gefunden;Wahrheit;0;Falsch"});
  Key(3, "");
  Read(" ");
  EXPECT_TRUE(second->DataSet().FieldByName("gefunden").AsBool());
  EXPECT_EQ(flagsIn(*memory), (Flags{true, true, false}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordServices, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
