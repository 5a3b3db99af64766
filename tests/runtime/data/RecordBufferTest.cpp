#include "core/KeywordList.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/QueryDataSet.h"
#include "data/RecordBuffer.h"
#include "data/TableBytes.h"
#include "runtime/data/RecordFixture.h"

#include "db/DataNotices.h"
#include "db/QueryCursor.h"
#include "db/TableCursor.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TSatz;

namespace {

class RecordBuffer : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
};

TEST_F(RecordBuffer, BuildsFieldsFromTypeWordsAndSkipsUnknownOnes) {
  TSatz* b = Buffer(defs, "Satz1", {"A;ALPHA;10;", "N;num;0;1,5", "Z;Zahl;0;7", "W;Wahrheit;0;Falsch",
                                    "T;Text;10;", "D;Datum;0;29.02.2000", "M;Memo;0;x;y"});
  auto& set = b->DataSet();
  ASSERT_EQ(set.FieldCount(), 6);
  EXPECT_EQ(set.Field(0).Type(), db::ftString);
  EXPECT_EQ(set.Field(0).Size(), 10);
  EXPECT_TRUE(set.Field(0).IsNull());
  EXPECT_DOUBLE_EQ(set.FieldByName("n").AsFloat(), 1.5);
  EXPECT_EQ(set.FieldByName("Z").AsInt(), 7);
  EXPECT_EQ(set.FieldByName("W").AsText(), "Falsch");
  EXPECT_EQ(set.FindField("T"), nullptr);
  EXPECT_EQ(set.FieldByName("D").AsText(), "29.02.2000");
  EXPECT_EQ(set.FieldByName("M").AsText(), "x");  // a default ends at its ";"
  EXPECT_EQ(ErrorText([&] { set.FieldByName("fehlt"); }), "Feld 'fehlt' nicht gefunden");
}

TEST_F(RecordBuffer, AutoTrimDropsTrailingBlanksOfStrings) {
  TSatz* b = Buffer(defs, "Satz1", {"A;alpha;20;"});
  b->SetAutoTrim(true);
  b->SetField("A");
  b->SetFieldText("Meier   ");
  EXPECT_EQ(b->FieldText(), "Meier");
  b->SetAutoTrim(false);
  b->SetFieldText("Meier   ");
  EXPECT_EQ(b->FieldText(), "Meier   ");
}

// Bound controls follow a buffer by its field notices: every way a value is set tells them.
TEST_F(RecordBuffer, EveryValueSetTellsItsField) {
  TSatz* b = Buffer(defs, "Satz1", {"A;alpha;20;", "N;num;0;", "Z;Zahl;0;"});
  b->SetAutoTrim(true);
  auto& set = b->DataSet();
  struct Heard : db::DataListener {
    std::vector<int> fields;
    void DataChanged(int fieldNo) override { fields.push_back(fieldNo); }
  } heard;
  set.Notices().Add(&heard);
  struct Case {
    const char* field;
    db::Value value;
    int fieldNo;
  };
  const Case cases[] = {
      {"A", db::Value::Text("Meier"), 0},   {"A", db::Value::Text("Meier  "), 0}, {"A", db::Value::Int(7), 0},
      {"A", db::Value(), 0},                {"N", db::Value::Float(1.5), 1},      {"N", db::Value::Text("2,5"), 1},
      {"Z", db::Value::Int(3), 2},          {"Z", db::Value::Float(4.4), 2},
  };
  for (const Case& c : cases) {
    heard.fields.clear();
    set.FieldByName(c.field).SetValue(c.value);
    EXPECT_EQ(heard.fields, std::vector<int>{c.fieldNo}) << c.field << " " << c.value.AsText();
  }
  set.Notices().Remove(&heard);
}

TEST_F(RecordBuffer, StackGivesBackTheNewestRecordFirst) {
  TSatz* b = Buffer(defs, "Satz1", {"A;alpha;10;", "N;num;0;"});
  b->SetField("A");
  for (const char* text : {"eins", "zwei"}) {
    b->SetFieldText(text);
    b->SetOrder("SchreibeStack");
  }
  EXPECT_EQ(b->StackCount(), 2);
  b->SetFieldText("drei");
  b->SetOrder("LeseStack");
  EXPECT_EQ(b->FieldText(), "zwei");
  b->SetOrder("readstack");
  EXPECT_EQ(b->FieldText(), "eins");
  EXPECT_EQ(ErrorText([&] { b->SetOrder("LeseStack"); }), "Kein Satz im Stack");
  EXPECT_EQ(ErrorText([&] { b->SetStackCount(3); }), "Diese Eigenschaft kann nur gelesen werden");
}

TEST_F(RecordBuffer, ReadStackWithDataSetGlobalReachesFieldsOfTheSameName) {
  TSatz* a = Buffer(defs, "Satz1", {"KNR;alpha;10;"});
  TSatz* other = Buffer(sys, "Satz2", {"KNR;alpha;10;"});
  a->SetField("KNR");
  a->SetFieldText("4711");
  a->SetOrder("writestack");
  a->SetFieldText("");
  a->SetOrder("readstack");
  other->SetField("KNR");
  EXPECT_EQ(other->FieldText(), "4711");
}

// The cache after a buffer's structure changed: names that went have no field left, new ones
// are found, each name's fields in form, buffer and field order with the last as representative,
// and the generation moves on with every clear.
TEST_F(RecordBuffer, FieldCacheFollowsAStructureThatChanged) {
  TSatz* first = Buffer(defs, "Erster", {"KNR;alpha;10;", "NAME;alpha;20;"});
  TSatz* second = Buffer(defs, "Zweiter", {"KNR;alpha;10;"});
  TSatz* system = Buffer(sys, "Dritter", {"knr;alpha;10;", "ORT;alpha;20;"});
  kv::FieldCache& cache = kv::TheFieldCache();
  cache.Clear();
  struct Expected {
    const char* name;
    std::vector<TSatz*> buffers;  // the owners of the name's fields, in order
  };
  const auto check = [&](const std::vector<Expected>& all) {
    for (const Expected& e : all) {
      SCOPED_TRACE(e.name);
      const kv::FieldCache::Entry& entry = cache.Lookup(e.name);
      ASSERT_EQ(entry.fields.size(), e.buffers.size());
      for (std::size_t i = 0; i < e.buffers.size(); ++i) EXPECT_EQ(&entry.fields[i]->DataSet(), &e.buffers[i]->DataSet());
      EXPECT_EQ(entry.representative, entry.fields.empty() ? nullptr : entry.fields.back());
      EXPECT_EQ(entry.buffer, e.buffers.empty() ? nullptr : e.buffers.back());
    }
  };
  check({{"Knr", {first, second, system}}, {"NAME", {first}}, {"ort", {system}}, {"PLZ", {}}});
  const std::uint64_t before = cache.Generation();
  first->SetFieldDescLines({"PLZ;alpha;5;", "KNR;alpha;10;"});
  EXPECT_GT(cache.Generation(), before);
  check({{"KNR", {first, second, system}}, {"NAME", {}}, {"plz", {first}}, {"ORT", {system}}});
  second->SetFieldDescLines({"NAME;alpha;20;"});
  check({{"KNR", {first, system}}, {"NAME", {second}}, {"PLZ", {first}}, {"ORT", {system}}});
  // A rebuild with nothing changed, then buffers gone and new ones in their places: each
  // build holds the fields of the buffers there are, in their order.
  cache.Clear();
  check({{"KNR", {first, system}}, {"NAME", {second}}, {"PLZ", {first}}, {"ORT", {system}}});
  delete first;
  check({{"KNR", {system}}, {"NAME", {second}}, {"PLZ", {}}, {"ORT", {system}}});
  TSatz* fourth = Buffer(defs, "Vierter", {"ORT;alpha;20;", "KNR;alpha;10;"});
  check({{"KNR", {fourth, system}}, {"NAME", {second}}, {"PLZ", {}}, {"ORT", {fourth, system}}});
  delete second;
  TSatz* fifth = Buffer(defs, "Fuenfter", {"NAME;alpha;20;"});
  check({{"KNR", {fourth, system}}, {"NAME", {fifth}}, {"ORT", {fourth, system}}});
  delete system;
  check({{"KNR", {fourth}}, {"NAME", {fifth}}, {"ORT", {fourth}}});
}

// Field, FieldText and FieldValue: the field a name found stays the answer only while the
// buffer's fields stay; a rebuild that moves it, changes its type or drops it is seen.
TEST_F(RecordBuffer, TheNamedFieldFollowsARebuildOfTheFields) {
  TSatz* b = Buffer(defs, "Satz", {"KNR;alpha;10;", "NAME;alpha;20;"});
  b->SetField("name");
  b->SetFieldText("Meier");
  b->SetField("KNR");
  b->SetFieldText("4711");
  struct Read {
    const char* field;
    std::string text;
  };
  const auto check = [&](const std::vector<Read>& reads) {
    for (const Read& r : reads) {
      SCOPED_TRACE(r.field);
      b->SetField(r.field);
      EXPECT_EQ(b->FieldText(), r.text);
    }
  };
  check({{"NAME", "Meier"}, {"Name", "Meier"}, {"knr", "4711"}, {"name", "Meier"}});
  b->SetFieldDescLines({"UMSATZ;num;0;", "NAME;alpha;20;", "KNR;Zahl;0;"});
  b->SetField("knr");
  b->SetFieldValue(12);
  b->SetField("umsatz");
  b->SetFieldValue(2.5);
  b->SetField("NAME");
  b->SetFieldText("Schulze");
  check({{"name", "Schulze"}, {"KNR", "12"}, {"Umsatz", "2,5"}});
  b->SetField("KNR");
  EXPECT_DOUBLE_EQ(b->FieldValue(), 12);
  b->SetFieldDescLines({"KNR;alpha;10;"});
  b->SetField("NAME");
  EXPECT_EQ(ErrorText([&] { (void)b->FieldText(); }), "Feld 'NAME' nicht gefunden");
  EXPECT_EQ(ErrorText([&] { b->SetFieldText("x"); }), "Feld 'NAME' nicht gefunden");
  b->SetField("knr");
  EXPECT_EQ(b->FieldText(), "");
}

TEST_F(RecordBuffer, ClearFieldsSetsNumbersToZeroBooleansFalseAndStringsEmpty) {
  for (bool global : {false, true}) {
    SCOPED_TRACE(global);
    kv::SetDataSetGlobal(global);
    TSatz* a = Buffer(defs, global ? "G1" : "L1", {"N;num;0;3", "W;Wahrheit;0;Wahr", "A;alpha;5;abc"});
    TSatz* b = Buffer(sys, global ? "G2" : "L2", {"N;num;0;3"});
    kv::ClearFieldCache();
    a->SetOrder("LöscheFeldInhalte");
    EXPECT_DOUBLE_EQ(a->DataSet().FieldByName("N").AsFloat(), 0);
    EXPECT_FALSE(a->DataSet().FieldByName("N").IsNull());
    EXPECT_EQ(a->DataSet().FieldByName("W").AsText(), "Falsch");
    EXPECT_EQ(a->DataSet().FieldByName("A").AsText(), "");
    EXPECT_EQ(b->DataSet().FieldByName("N").AsText(), global ? "0" : "3");
  }
}

// A clear after a clear: the fields set in between are cleared again, whatever they were set
// to (a number's -0 and 0 as an integer too), the others stay cleared, and the record is
// heard once each time.
TEST_F(RecordBuffer, ClearFieldsAgainClearsWhatWasSetSince) {
  kv::SetDataSetGlobal(false);
  TSatz* a = Buffer(defs, "Wieder", {"N;num;0;3", "W;Wahrheit;0;Wahr", "A;alpha;5;abc", "Z;Zahl;0;7", "M;Memo;0;m"});
  struct Heard : db::DataListener {
    int records = 0;
    void DataChanged(int fieldNo) override { records += fieldNo < 0 ? 1 : 0; }
  } heard;
  a->DataSet().Notices().Add(&heard);
  const auto field = [&](const char* name) -> kv::TMemField& { return a->DataSet().FieldByName(name); };
  const struct {
    const char* name;
    db::Value value;
  } cases[] = {{"N", db::Value::Float(2.5)}, {"N", db::Value::Float(-0.0)}, {"N", db::Value::Int(0)},
               {"W", db::Value::Bool(true)}, {"A", db::Value::Text("x")},   {"Z", db::Value::Int(0)},
               {"M", db::Value::Text("y")},  {"", db::Value()}};
  a->SetOrder("LöscheFeldInhalte");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.name) field(c.name).SetValue(c.value);
    heard.records = 0;
    a->SetOrder("LöscheFeldInhalte");
    EXPECT_EQ(heard.records, 1);
    EXPECT_EQ(field("N").Value().kind(), db::Value::Kind::Float);
    EXPECT_EQ(field("N").AsFloat(), 0);
    EXPECT_FALSE(std::signbit(field("N").AsFloat()));
    EXPECT_EQ(field("W").AsText(), "Falsch");
    EXPECT_TRUE(field("A").IsNull());
    EXPECT_TRUE(field("Z").IsNull());
    EXPECT_TRUE(field("M").IsNull());
  }
  a->DataSet().Notices().Remove(&heard);
  kv::SetDataSetGlobal(true);
}

// Each clear reaches the fields as they are then: a buffer's new fields, a buffer made since
// with a field of the same name, and DataSetGlobal as it is now.
TEST_F(RecordBuffer, ClearFieldsReachesTheFieldsAsTheyAreNow) {
  kv::SetDataSetGlobal(true);
  TSatz* a = Buffer(defs, "Erster", {"N;num;0;3"});
  const auto number = [](TSatz* b, const char* name) { return b->DataSet().FieldByName(name).AsText(); };
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_EQ(number(a, "N"), "0");
  a->DataSet().FieldByName("N").SetValue(db::Value::Float(5));
  TSatz* b = Buffer(sys, "Zweiter", {"N;num;0;4"});
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_EQ(number(a, "N"), "0");
  EXPECT_EQ(number(b, "N"), "0");
  a->SetFieldDescLines({"N;num;0;3", "K;Zahl;0;9", "A;alpha;5;abc"});
  EXPECT_EQ(number(a, "K"), "9");
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_TRUE(a->DataSet().FieldByName("K").IsNull());
  EXPECT_EQ(number(a, "A"), "");
  kv::SetDataSetGlobal(false);
  b->DataSet().FieldByName("N").SetValue(db::Value::Float(4));
  a->DataSet().FieldByName("N").SetValue(db::Value::Float(6));
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_EQ(number(a, "N"), "0");
  EXPECT_EQ(number(b, "N"), "4");
  kv::SetDataSetGlobal(true);
}

// A clear tells each data set it reached once of the whole record, the cleared values in
// place when it is heard; a buffer it did not reach hears nothing, and a buffer whose
// controls were off before stays off until they are switched on.
TEST_F(RecordBuffer, ClearFieldsTellsEachBufferReachedOnceOfItsRecord) {
  kv::SetDataSetGlobal(true);
  TSatz* a = Buffer(defs, "Erster", {"N;num;0;3", "A;alpha;5;abc", "K;Zahl;0;9"});
  TSatz* b = Buffer(sys, "Zweiter", {"N;num;0;4", "X;alpha;5;x"});
  TSatz* c = Buffer(sys, "Dritter", {"Y;alpha;5;y"});
  struct Heard : db::DataListener {
    TSatz* buffer = nullptr;
    std::vector<int> fields;
    std::vector<std::string> valuesHeard;
    void DataChanged(int fieldNo) override {
      fields.push_back(fieldNo);
      valuesHeard.push_back(buffer->DataSet().Field(0).AsText());
    }
  };
  Heard heardA, heardB, heardC;
  heardA.buffer = a;
  heardB.buffer = b;
  heardC.buffer = c;
  a->DataSet().Notices().Add(&heardA);
  b->DataSet().Notices().Add(&heardB);
  c->DataSet().Notices().Add(&heardC);
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_EQ(heardA.fields, std::vector<int>{-1});
  EXPECT_EQ(heardA.valuesHeard, std::vector<std::string>{"0"});
  EXPECT_EQ(heardB.fields, std::vector<int>{-1});
  EXPECT_EQ(heardB.valuesHeard, std::vector<std::string>{"0"});
  EXPECT_TRUE(heardC.fields.empty());
  EXPECT_EQ(b->DataSet().FieldByName("X").AsText(), "x");
  for (Heard* h : {&heardA, &heardB}) h->fields.clear();
  b->SetOrder("BedienelementeAbschalten");
  a->SetOrder("LöscheFeldInhalte");
  EXPECT_EQ(heardA.fields, std::vector<int>{-1});
  EXPECT_TRUE(heardB.fields.empty());
  b->SetOrder("BedienelementeAnschalten");
  EXPECT_EQ(heardB.fields, std::vector<int>{-1});
  a->DataSet().Notices().Remove(&heardA);
  b->DataSet().Notices().Remove(&heardB);
  c->DataSet().Notices().Remove(&heardC);
}

TEST_F(RecordBuffer, StackClearAndControlWordsInGermanAndEnglish) {
  struct Words {
    const char *writeStack, *readStack, *clearFields, *disable, *enable;
  };
  const Words languages[] = {
      {"SchreibeStack", "LeseStack", "LöscheFeldInhalte", "BedienelementeAbschalten", "BedienelementeAnschalten"},
      {"writestack", "readstack", "clearfields", "disablecontrols", "enablecontrols"},
  };
  int n = 0;
  for (const Words& w : languages) {
    SCOPED_TRACE(w.writeStack);
    TSatz* b = Buffer(defs, "Worte" + std::to_string(++n), {"A;alpha;10;", "N;num;0;"});
    kv::ClearFieldCache();
    b->DataSet().FieldByName("A").SetText("alt");
    b->DataSet().FieldByName("N").SetValue(db::Value::Float(4));
    b->SetOrder(w.writeStack);
    b->SetOrder(w.clearFields);
    EXPECT_EQ(b->DataSet().FieldByName("A").AsText(), "");
    EXPECT_DOUBLE_EQ(b->DataSet().FieldByName("N").AsFloat(), 0);
    b->SetOrder(w.readStack);
    EXPECT_EQ(b->DataSet().FieldByName("A").AsText(), "alt");
    EXPECT_DOUBLE_EQ(b->DataSet().FieldByName("N").AsFloat(), 4);
    EXPECT_EQ(b->StackCount(), 0);
    b->SetOrder(w.disable);
    EXPECT_TRUE(b->DataSet().ControlsDisabled());
    b->SetOrder(w.enable);
    EXPECT_FALSE(b->DataSet().ControlsDisabled());
  }
}

TEST_F(RecordBuffer, VisibleFieldsShapeTheBuffersView) {
  kv::PlugFieldHelpers();
  TSatz* b = Buffer(defs, "Ansicht", {"A;alpha;10;", "N;num;0;"});
  vcl::TStringList lines;
  lines.Add("N;'Menge';'';'0.00';8");
  b->SetVisibleFields(&lines);
  ASSERT_EQ(b->DisplayFields().size(), 2u);
  EXPECT_EQ(b->DisplayFields()[0].name, "N");
  EXPECT_EQ(b->DisplayFields()[0].displayFormat, "0.00");
  EXPECT_FALSE(b->DisplayFields()[1].visible);
  lines.Clear();
  lines.Add("FEHLT");
  b->SetVisibleFields(&lines);  // stale: rewritten to describe both fields
  EXPECT_EQ(b->VisibleFields()->Count(), 2);
  EXPECT_TRUE(b->DisplayFields()[1].visible);
}

TEST_F(RecordBuffer, OrderWordsAndTheirFailures) {
  TSatz* b = Buffer(defs, "Satz1", {"A;alpha;10;x"});
  b->SetOrder("BedienelementeAbschalten");
  EXPECT_TRUE(b->DataSet().ControlsDisabled());
  b->SetOrder("enablecontrols");
  EXPECT_FALSE(b->DataSet().ControlsDisabled());
  b->SetOrder("null A");
  EXPECT_TRUE(b->DataSet().FieldByName("A").IsNull());
  EXPECT_EQ(ErrorText([&] { b->SetOrder("null B"); }), "Feld 'B' nicht gefunden");
  EXPECT_EQ(ErrorText([&] { b->SetOrder("Quatsch"); }), "unbekannter Befehl");
}

TEST_F(RecordBuffer, FieldCacheListsEveryFieldAndTakesTheLastAsRepresentative) {
  TSatz* a = Buffer(defs, "Satz1", {"KNR;alpha;10;"});
  TSatz* b = Buffer(defs, "Satz2", {"knr;alpha;10;"});
  TSatz* c = Buffer(sys, "Speicher", {"Knr;alpha;10;"});
  std::vector<kv::TMemField*> list;
  kv::TMemField* rep = kv::TheFieldCache().GetFieldsByName("KNR", &list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(&list[0]->DataSet(), &a->DataSet());
  EXPECT_EQ(&list[1]->DataSet(), &b->DataSet());
  EXPECT_EQ(rep, &c->DataSet().Field(0));
  EXPECT_EQ(kv::TheFieldCache().GetFieldsByName("gibtsnicht"), nullptr);
  // A new structure drops the cached fields.
  c->SetFieldDescLines({"ANDERS;alpha;3;"});
  EXPECT_EQ(kv::TheFieldCache().GetFieldsByName("knr"), &b->DataSet().Field(0));
}

// Names asked through one buffer whose text changes between the asks (as a module builds
// them), in any case, and again after a clear that freed the entries of very many names: each
// ask gives the fields of the name it spells now.
TEST_F(RecordBuffer, FieldCacheAnswersEachNameAsItIsSpelledNow) {
  TSatz* a = Buffer(defs, "Satz1", {"KNR;alpha;10;", "NAME;alpha;20;"});
  TSatz* b = Buffer(sys, "Speicher", {"name;alpha;20;", "ORT;alpha;20;"});
  kv::FieldCache& cache = kv::TheFieldCache();
  struct Case {
    const char* name;
    std::vector<TSatz*> buffers;
  };
  const std::vector<Case> cases = {{"KNR", {a}}, {"knr", {a}}, {"Name", {a, b}}, {"ORT", {b}}, {"ort", {b}},
                                   {"NAME", {a, b}}, {"PLZ", {}}, {"", {}}, {"KNR", {a}}};
  const auto check = [&] {
    std::string spelled;
    for (int round = 0; round < 3; ++round)
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spelled.assign(c.name);
        const kv::FieldCache::Entry& entry = cache.Lookup(spelled);
        ASSERT_EQ(entry.fields.size(), c.buffers.size());
        for (std::size_t i = 0; i < c.buffers.size(); ++i)
          EXPECT_EQ(&entry.fields[i]->DataSet(), &c.buffers[i]->DataSet());
      }
  };
  check();
  for (int n = 0; n < 70000; ++n) EXPECT_EQ(cache.GetFieldsByName("fehlt" + std::to_string(n)), nullptr);
  cache.Clear();
  check();
  b->SetFieldDescLines({"KNR;alpha;10;"});
  const kv::FieldCache::Entry& knr = cache.Lookup("knr");
  ASSERT_EQ(knr.fields.size(), 2u);
  EXPECT_EQ(knr.representative, &b->DataSet().Field(0));
  EXPECT_TRUE(cache.Lookup("ORT").fields.empty());
}

// A variable's name with '$' marks is the plain name's; the same bytes asked as a field's
// name are that spelling's, however the two asks follow each other on one buffer.
TEST_F(RecordBuffer, FieldCacheDropsMarksOnlyForVariables) {
  TSatz* a = Buffer(defs, "Satz1", {"KNR;alpha;10;", "A$B;alpha;10;"});
  TSatz* b = Buffer(sys, "Speicher", {"AB;alpha;20;", "knr;alpha;20;"});
  kv::FieldCache& cache = kv::TheFieldCache();
  struct Case {
    const char* name;
    bool variable;
    std::vector<TSatz*> buffers;
  };
  const std::vector<Case> cases = {{"$knr", true, {a, b}}, {"$knr", false, {}},       {"a$b", true, {b}},
                                   {"a$b", false, {a}},    {"A$B", true, {b}},        {"$KNR$", false, {}},
                                   {"$KNR$", true, {a, b}}, {"ab", false, {b}},       {"$a$b$", true, {b}}};
  std::string spelled;
  for (int round = 0; round < 3; ++round)
    for (std::size_t n = 0; n < cases.size(); ++n) {
      // Every order of the asks: forwards, backwards, then each twice in a row.
      const Case& c = cases[round == 1 ? cases.size() - 1 - n : n];
      for (int again = 0; again < (round == 2 ? 2 : 1); ++again) {
        SCOPED_TRACE(std::string(c.name) + (c.variable ? " as a variable" : " as a field"));
        spelled.assign(c.name);
        const kv::FieldCache::Entry& entry = c.variable ? cache.LookupVariable(spelled) : cache.Lookup(spelled);
        ASSERT_EQ(entry.fields.size(), c.buffers.size());
        for (std::size_t i = 0; i < c.buffers.size(); ++i)
          EXPECT_EQ(&entry.fields[i]->DataSet(), &c.buffers[i]->DataSet());
      }
    }
}

// Pairs of names of one length that differ in one byte only, at every place of every length
// up to 33 bytes (long ones share their first and last eight bytes), asked by turns: each ask
// answers its own field, as a field's and as a variable's name.
TEST_F(RecordBuffer, FieldCacheTellsNamesApartByEveryByte) {
  std::vector<std::string> names;
  for (std::size_t length = 1; length <= 33; ++length)
    for (std::size_t at = 0; at < length; ++at)
      for (char c : {'A', 'B'}) {
        std::string name = "FA_D_POS" + std::string(33, 'M') + "SUMME_XY";
        name.erase(length > 16 ? 8 : length, name.size() - length);
        name[at] = c;
        names.push_back(name);
      }
  std::vector<std::string> desc;
  for (const std::string& name : names) desc.push_back(name + ";Zahl;0;");
  TSatz* a = Buffer(defs, "Satz1", desc);
  kv::FieldCache& cache = kv::TheFieldCache();
  std::string spelled;
  const auto check = [&](std::size_t n, bool variable) {
    spelled = names[n];
    const kv::FieldCache::Entry& entry = variable ? cache.LookupVariable(spelled) : cache.Lookup(spelled);
    ASSERT_EQ(entry.representative, &a->DataSet().Field(static_cast<int>(n))) << spelled;
  };
  for (bool variable : {true, false})
    for (int round = 0; round < 3; ++round)
      for (std::size_t n = 0; n + 1 < names.size(); n += 2) {
        check(n, variable);
        check(n + 1, variable);
        check(n, variable);
      }
}

// More names than the recent asks have room for, so that many share their places: each ask,
// in any order and by turns with another, answers its own field.
TEST_F(RecordBuffer, FieldCacheAnswersEveryNameOfManyThatShareTheirPlaces) {
  constexpr int kFields = 2500;
  std::vector<std::string> desc;
  for (int n = 0; n < kFields; ++n) desc.push_back("V_FELD" + std::to_string(n) + ";Zahl;0;");
  TSatz* a = Buffer(defs, "Satz1", desc);
  kv::FieldCache& cache = kv::TheFieldCache();
  std::string spelled;
  const auto check = [&](int n) {
    spelled = (n % 2 ? "v_feld" : "$V_FELD") + std::to_string(n);
    const kv::FieldCache::Entry& entry = cache.LookupVariable(spelled);
    ASSERT_EQ(entry.representative, &a->DataSet().Field(n)) << spelled;
  };
  for (int round = 0; round < 3; ++round)
    for (int n = 0; n < kFields; ++n) check(round == 1 ? kFields - 1 - n : n);
  // By turns: each name next to every one after it for a stretch.
  for (int n = 0; n < kFields; n += 7)
    for (int m = n + 1; m < std::min(kFields, n + 200); ++m) {
      check(n);
      check(m);
    }
}

// A buffer, a customer table and a cursor on it.
class RecordCopy : public RecordBuffer {
protected:
  void SetUp() override {
    RecordBuffer::SetUp();
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    AddCustomer(2, "Müller und Sohn", 20);
    cursor = std::make_unique<db::TableCursor>(*session, "TESTDB", "KUNDEN");
    cursor->Open();
    buffer = Buffer(defs, "Satz1", {"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
  }
  void TearDown() override {
    cursor.reset();
    RecordBuffer::TearDown();
  }
  std::string Name() { return buffer->DataSet().FieldByName("NAME").AsText(); }

  std::unique_ptr<db::TableCursor> cursor;
  TSatz* buffer = nullptr;
};

TEST_F(RecordCopy, ReadsTheCurrentRecordAndWritesItBack) {
  cursor->First();
  kv::CursorDataSet table(*cursor);
  buffer->ReadRecordFrom(table, true);
  EXPECT_EQ(Name(), "Meier");
  buffer->DataSet().FieldByName("NAME").SetText("Schulze");
  EXPECT_TRUE(buffer->WriteRecordTo(table, true));
  cursor->First();
  EXPECT_EQ(cursor->FieldByName("NAME").AsText(), "Schulze");
}

// Row after row of a query the buffer's fields are matched once per open; a reopen with
// another select list is matched anew, by name.
TEST_F(RecordCopy, ReadsRowsOfAQueryAndFollowsItsFieldsAcrossReopens) {
  db::QueryCursor query(*session, "TESTDB");
  kv::QueryDataSet rows(query);
  query.SetSql("SELECT NR, NAME, UMSATZ FROM KUNDEN ORDER BY NR");
  query.Open();
  const std::vector<std::string> expected = {"Meier", "Müller und Sohn"};
  for (const std::string& name : expected) {
    buffer->ReadRecordFrom(rows, false);
    EXPECT_EQ(Name(), name);
    query.Next();
  }
  query.Close();
  query.SetSql("SELECT UMSATZ, NAME, NR FROM KUNDEN ORDER BY NR DESC");
  query.Open();
  buffer->ReadRecordFrom(rows, false);
  EXPECT_EQ(Name(), "Müller und Sohn");
  EXPECT_EQ(buffer->DataSet().FieldByName("NR").AsInt(), 2);
  EXPECT_DOUBLE_EQ(buffer->DataSet().FieldByName("UMSATZ").AsFloat(), 20);
  query.Close();
  query.SetSql("SELECT NR, NAME FROM KUNDEN");
  query.Open();
  EXPECT_NE(ErrorText([&] { buffer->ReadRecordFrom(rows, false); }), "");
}

TEST_F(RecordCopy, ACompareWriteAfterAnotherProgramChangedTheRecordFails) {
  cursor->First();
  kv::CursorDataSet table(*cursor);
  buffer->ReadRecordFrom(table, true);
  {
    db::Session other(config);
    other.OpenDatabase("TESTDB").ExecSql("UPDATE KUNDEN SET UMSATZ = 99 WHERE NR = 1");
  }
  buffer->DataSet().FieldByName("NAME").SetText("Schulze");
  EXPECT_EQ(ErrorText([&] { buffer->WriteRecordTo(table, true); }), "Daten sind ungleich");
  EXPECT_EQ(cursor->State(), db::CursorState::Browse);
  cursor->Refresh();
  EXPECT_EQ(cursor->FieldByName("NAME").AsText(), "Meier");
  EXPECT_EQ(Name(), "Schulze");  // the buffer keeps its values
  // Without the compare flag the same write goes through.
  buffer->ReadRecordFrom(table, false);
  EXPECT_TRUE(buffer->WriteRecordTo(table, false));
}

// A record deleted by another program meanwhile fails the compare write; the record after
// it keeps its values.
TEST_F(RecordCopy, ACompareWriteAfterAnotherProgramDeletedTheRecordFails) {
  cursor->First();
  kv::CursorDataSet table(*cursor);
  buffer->ReadRecordFrom(table, true);
  {
    db::Session other(config);
    other.OpenDatabase("TESTDB").ExecSql("DELETE FROM KUNDEN WHERE NR = 1");
  }
  buffer->DataSet().FieldByName("NAME").SetText("Schulze");
  EXPECT_NE(ErrorText([&] { buffer->WriteRecordTo(table, true); }), "");
  EXPECT_EQ(cursor->State(), db::CursorState::Browse);
  ASSERT_TRUE(cursor->FindKey({db::Value::Int(2)}));
  EXPECT_EQ(cursor->FieldByName("NAME").AsText(), "Müller und Sohn");
  EXPECT_EQ(cursor->RecordCount(), 1);
}

TEST_F(RecordCopy, WriteNullDecidesWhatAnEmptyNumberBecomes) {
  for (bool writeNull : {false, true}) {
    SCOPED_TRACE(writeNull);
    buffer->SetWriteNull(writeNull);
    cursor->Append();
    buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(writeNull ? 11 : 10));
    buffer->DataSet().FieldByName("UMSATZ").Clear();
    kv::CursorDataSet table(*cursor);
    ASSERT_TRUE(buffer->WriteRecordTo(table, false));
    ASSERT_TRUE(cursor->FindKey({db::Value::Int(writeNull ? 11 : 10)}));
    EXPECT_EQ(cursor->FieldByName("UMSATZ").IsNull(), writeNull);
  }
}

TEST_F(RecordCopy, NullAsBlanksAndExcludedFields) {
  cursor->First();
  kv::CursorDataSet blanks(*cursor, true);
  buffer->ReadRecordFrom(blanks, false);
  buffer->DataSet().FieldByName("NAME").Clear();
  buffer->DataSet().FieldByName("UMSATZ").SetValue(db::Value::Float(5));
  ASSERT_TRUE(buffer->WriteRecordTo(blanks, false, {"umsatz"}));
  cursor->First();
  EXPECT_EQ(cursor->FieldByName("NAME").AsText(), std::string(30, ' '));
  EXPECT_DOUBLE_EQ(cursor->FieldByName("UMSATZ").AsFloat(), 10);
}

// A table that refuses every post before it begins, as a data file's OnPostRecord may.
class RefusingTable : public kv::CursorDataSet {
public:
  using CursorDataSet::CursorDataSet;
  void Post() override {}
};

// Those who show the table hear of a buffer's write as of one record: the new record, then the
// posted one with the buffer's values, no field on its own; a refused post leaves them the
// record being written, told once.
TEST_F(RecordCopy, AWriteIsToldAsTheWholeRecord) {
  db::DataSource source;
  source.SetDataSet(cursor.get());
  std::vector<std::string> heard;
  source.OnDataChange = [&](int field) { heard.push_back(std::to_string(field) + ":" + cursor->FieldByName("NAME").AsText()); };
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(3));
  buffer->DataSet().FieldByName("NAME").SetText("Schulze");
  cursor->Append();
  kv::CursorDataSet table(*cursor);
  ASSERT_TRUE(buffer->WriteRecordTo(table, false));
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:", "-1:Schulze"}));
  EXPECT_EQ(cursor->RecordCount(), 3);

  heard.clear();
  RefusingTable refusing(*cursor);
  buffer->DataSet().FieldByName("NR").SetValue(db::Value::Int(4));
  buffer->DataSet().FieldByName("NAME").SetText("Abel");
  cursor->Append();
  ASSERT_TRUE(buffer->WriteRecordTo(refusing, false));
  EXPECT_EQ(cursor->State(), db::CursorState::Insert);
  EXPECT_EQ(heard, (std::vector<std::string>{"-1:", "-1:Abel"}));
  cursor->Cancel();
  EXPECT_EQ(cursor->RecordCount(), 3);
}

// A write converts each value to its target field's type as the table is open now: after
// the table was made anew with other types, the same buffer's next write follows them.
TEST_F(RecordCopy, AWriteFollowsTheTargetsFieldTypesAcrossAReopen) {
  TSatz* texts = Buffer(defs, "Satz2", {"NR;alpha;10;", "NAME;alpha;30;", "UMSATZ;alpha;10;"});
  const auto write = [&](const char* nr, const char* umsatz) {
    texts->DataSet().FieldByName("NR").SetText(nr);
    texts->DataSet().FieldByName("NAME").SetText("Neu");
    texts->DataSet().FieldByName("UMSATZ").SetText(umsatz);
    cursor->Append();
    kv::CursorDataSet table(*cursor);
    ASSERT_TRUE(texts->WriteRecordTo(table, false));
  };
  write("0042", "7,5");
  ASSERT_TRUE(cursor->FindKey({db::Value::Int(42)}));
  EXPECT_DOUBLE_EQ(cursor->FieldByName("UMSATZ").AsFloat(), 7.5);
  cursor->Close();
  Db().ExecSql("DROP TABLE KUNDEN");
  db::TableDef def;
  def.name = "KUNDEN";
  def.fields = {{"NR", db::ftString, 10}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftString, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  def.indexes = {primary};
  Db().CreateTable(def);
  cursor->Open();
  write("0042", "7,5");
  ASSERT_TRUE(cursor->FindKey({db::Value::Text("0042")}));
  EXPECT_EQ(cursor->FieldByName("UMSATZ").AsText(), "7,5");
  // And back to the numbers of the first table.
  cursor->Close();
  Db().ExecSql("DROP TABLE KUNDEN");
  CreateCustomers();
  cursor->Open();
  write("0043", "1,25");
  ASSERT_TRUE(cursor->FindKey({db::Value::Int(43)}));
  EXPECT_DOUBLE_EQ(cursor->FieldByName("UMSATZ").AsFloat(), 1.25);
}

TEST_F(RecordCopy, AFieldTheTargetLacksFailsAndLeavesNoHalfWrittenRecord) {
  TSatz* wide = Buffer(defs, "Satz2", {"NR;Zahl;0;5", "FEHLT;alpha;3;x"});
  cursor->Append();
  kv::CursorDataSet table(*cursor);
  EXPECT_EQ(ErrorText([&] { wide->WriteRecordTo(table, false); }), "Feld 'FEHLT' nicht gefunden");
  EXPECT_EQ(cursor->State(), db::CursorState::Browse);
  EXPECT_FALSE(cursor->FindKey({db::Value::Int(5)}));
  EXPECT_EQ(ErrorText([&] { wide->ReadRecordFrom(table, false); }), "Feld 'FEHLT' nicht gefunden");
}

TEST_F(RecordCopy, ADataTableOfOurEngineGivesFieldDescLines) {
  std::vector<std::string> files;
  cursor.reset();
  session->CloseDatabase("TESTDB");
  const auto bytes = kv::DataTableBytes(dir + "/kv4.sqlite3");
  const kv::ConvertedTable t = kv::ConvertDataTable(bytes, files);
  // The first table of the file is taken: KUNDEN, its first record Meier.
  ASSERT_EQ(t.fieldDescLines.size(), 3u);
  EXPECT_EQ(t.fieldDescLines[0], "NR;Zahl;0;1");
  EXPECT_EQ(t.fieldDescLines[1], "NAME;alpha;30;Meier");
  for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  const std::vector<std::uint8_t> junk = {3, 0, 0, 0, 'a', 'b', 'c'};
  EXPECT_FALSE(ErrorText([&] { kv::ConvertDataTable(junk, files); }).empty());
}

}  // namespace
