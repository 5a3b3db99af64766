#include "data/VariableServices.h"

#include "core/ServiceTable.h"
#include "core/SystemComponent.h"
#include "vcl/PropAccess.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"

#include <cstring>

using datatest::ErrorText;

namespace {

class VariableServices : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    kv::PlugVariableServices();
    a = Buffer(defs, "Speicher1", {"V_NR;Zahl;0;", "V_BETRAG;num;0;", "V_TEXT;alpha;20;", "V_DATUM;Datum;0;"});
    b = Buffer<kv::TSpeicher>(sys, "SystemMemory", {"V_NR;Zahl;0;", "gefunden;Wahrheit;0;Falsch"});
  }
  kvtest::CleanServices clean;
  kv::TSatz* a = nullptr;
  kv::TSpeicher* b = nullptr;
  const kv4::ServiceTable& s = kv::ServiceEntries();
};

TEST_F(VariableServices, AWriteReachesEveryFieldAndAReadTakesTheRepresentative) {
  s.SetIntField("v_nr", 42);
  EXPECT_EQ(a->DataSet().FieldByName("V_NR").AsInt(), 42);
  EXPECT_EQ(b->DataSet().FieldByName("V_NR").AsInt(), 42);
  b->DataSet().FieldByName("V_NR").SetValue(db::Value::Int(7));
  EXPECT_EQ(s.GetIntField("V_NR"), 7);  // the system form's field was found last
  s.SetBoolField("Gefunden", 5);
  EXPECT_EQ(s.GetBoolField("gefunden"), 1);
  EXPECT_STREQ(s.GetCharField("$gefunden"), "Wahr");
}

TEST_F(VariableServices, TextAssignmentByFieldType) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"V_NR", "6*7", "42"},         {"V_NR", "abc", ""},          {"V_NR", "2,5", "2"},
      {"V_BETRAG", "1,5+1", "2,5"},  {"V_TEXT", "Müller", "Müller"}, {"V_DATUM", "29.02.2000", "29.02.2000"},
      {"V_DATUM", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.text);
    s.SetCharField(c.name, c.text);
    EXPECT_STREQ(s.GetCharField(c.name), c.expected);
  }
}

TEST_F(VariableServices, GetIntCutsTheFractionTowardsZero) {
  s.SetFloatField("V_BETRAG", -2.7);
  EXPECT_EQ(s.GetIntField("V_BETRAG"), -2);
  EXPECT_DOUBLE_EQ(s.GetFloatField("V_BETRAG"), -2.7);
}

TEST_F(VariableServices, AnUnknownNameRaisesItsUpperCaseName) {
  EXPECT_EQ(ErrorText([&] { s.GetIntField("v_fehlt"); }), "Feld \"V_FEHLT\" nicht gefunden");
  EXPECT_EQ(ErrorText([&] { s.SetIntField("v_fehlt", 1); }), "Feld \"V_FEHLT\" nicht gefunden");
}

// The protocol as a module sees it, switched through the System component.
TEST_F(VariableServices, HandleExceptionsDecidesBetweenZeroAndARaise) {
  kv::TKVSystem system(defs);
  system.SetName("System");
  vcl::SetPropText(system, "HandleExceptions", "True");
  EXPECT_EQ(s.GetIntField("NIX"), 0);
  EXPECT_EQ(vcl::GetPropText(system, "ExceptionMessage"), "Feld \"NIX\" nicht gefunden");
  EXPECT_EQ(s.GetCharField("nix"), nullptr);
  EXPECT_DOUBLE_EQ(s.GetFloatField("nix"), 0.0);

  vcl::SetPropText(system, "HandleExceptions", "False");
  EXPECT_EQ(vcl::GetPropText(system, "ExceptionMessage"), "Feld \"NIX\" nicht gefunden");  // only on empties it
  try {
    s.GetIntField("NIX");
    FAIL() << "no exception";
  } catch (const kv4::ServiceError& e) {
    EXPECT_STREQ(e.what(), "Feld \"NIX\" nicht gefunden");
  }
  vcl::SetPropText(system, "HandleExceptions", "True");
  EXPECT_EQ(vcl::GetPropText(system, "ExceptionMessage"), "");
}

}  // namespace
