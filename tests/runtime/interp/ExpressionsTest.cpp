/*
 * Checks how the references in a line code expression are replaced by the texts of their values
 * before the expression is evaluated. The fixture fills a record buffer and a list of procedure
 * locals, and a scope ties the locals to a stub for procedure calls. ValueText returns the line
 * after replacement, while ConditionValue also evaluates it. The stub records the lines it is
 * given, so a test can tell whether a call was made and with which arguments.
 */
#include "interp/Expressions.h"

#include <gtest/gtest.h>

#include "core/ExpressionEvaluator.h"
#include "interp/Locals.h"
#include "runtime/data/RecordFixture.h"

namespace {

using datatest::ErrorText;

class Expressions : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    // BETRAG_ID_3_4 gives the array BETRAG its size of 3 by 4. Element [2,3] is (2-1)*4+3 = 7,
    // held in BETRAG_I7, while [1,1] is the field BETRAG itself.
    buffer = Buffer(defs, "Speicher1",
                    {"KUNDE;alpha;20;", "V_NAME;alpha;20;", "BETRAG;num;0;", "BETRAG_ID_3_4;Zahl;0;", "BETRAG_I7;num;0;",
                     "V_NR;Zahl;0;", "V_OK;Wahrheit;0;", "V_BOESE;alpha;40;"});
    Set("KUNDE", "Meier");
    Set("V_NAME", "KUNDE");
    Set("BETRAG", "1,5");
    Set("BETRAG_I7", "7");
    buffer->DataSet().FieldByName("V_OK").SetValue(db::Value::Bool(true));
    locals.Add("menge", std::make_unique<kv::TLocaleObject>("vinteger", "21"));
    locals.Add("feldname", std::make_unique<kv::TLocaleObject>("vstring", "kunde"));
    locals.Add("text", std::make_unique<kv::TLocaleObject>("vstring", "abcdef"));
    scope.locals = &locals;
    scope.call = [this](const std::vector<std::string>& lines) {
      calls.push_back(lines);
      return std::string("\"R\"");
    };
  }
  void Set(const char* name, const char* text) { buffer->DataSet().FieldByName(name).SetText(text); }
  std::string Value(const std::string& line) { return kv::ValueText(scope, line); }

  kv::TSatz* buffer = nullptr;
  kv::LocalList locals{true};
  kv::ExpressionScope scope;
  std::vector<std::vector<std::string>> calls;
};

TEST_F(Expressions, ReferencesBecomeValueTexts) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Some literals are split after the marker because a hex escape would take a following b as a
  // further digit. The substring form has a start counted from 1 and a length: (2,3) of abcdef is
  // bcd. An @ inside a quoted text leaves @feldname@ unreplaced, whereas a quoted $ does not stop
  // $menge$.
  const Case cases[] = {
      {"$menge$*2", "21*2"},
      {"@feldname@", "\"Meier\""},
      {"\xB0" "betrag[2,3]" "\xB0", "7"},
      {"\xB0" "betrag[1,1]" "\xB0", "1,5"},
      {"\xA7text\xA7(2,3)", "\"bcd\""},
      {"\xA7kunde\xA7(1,3)", "\"Mei\""},
      {"\"a@b\"+@feldname@", "\"a@b\"+@feldname@"},
      {"\"$\"+$menge$", "\"$\"+21"},
      {"$v_ok$", "#t#"},
      {"$v_nr$+1", "0+1"},
      {"$kunde$", "\"Meier\""},
      {"\x0Fsin(0)\x0F+1", "sin(0)+1"},
      {"\x0F(2)\x0F", "(2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Value(c.line), c.expected);
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Expressions, AConditionEvaluatesAfterThePasses) {
  EXPECT_TRUE(kv::ConditionValue(scope, "$menge$*2=42"));
  EXPECT_TRUE(kv::ConditionValue(scope, "@v_name@=\"Meier\""));
  EXPECT_FALSE(kv::ConditionValue(scope, "$v_ok$#a#($menge$<3)"));
}

TEST_F(Expressions, AnIndirectionThroughAFieldNamesTheVariableItHolds) {
  EXPECT_EQ(Value("@v_name@"), "\"Meier\"");
  // V_NAME holds KUNDE. As a value the reference goes on to the content of KUNDE; in this operand
  // it stops at the name.
  EXPECT_EQ(kv::EvaluateOperand(scope, "Beschriftung^@v_name@"), "Beschriftung^KUNDE");
  EXPECT_EQ(ErrorText([&] { Value("@betrag@"); }), "Feld \"BETRAG\" ist nicht alphanumerisch");
  EXPECT_EQ(ErrorText([&] { Value("@fehlt@"); }), "Feld \"FEHLT\" nicht gefunden");
}

TEST_F(Expressions, ASelfReferringIndirectionIsStopped) {
  // The local holds a reference to itself, so each replacement brings back the same text until a
  // limit ends it with an exception.
  locals.Add("a", std::make_unique<kv::TLocaleObject>("vstring", "@a@"));
  EXPECT_NE(ErrorText([&] { Value("@a@"); }).find("Zu viele Indirektionen"), std::string::npos);
}

TEST_F(Expressions, ACallGetsItsArgumentLinesAndItsResultIsFinal) {
  EXPECT_EQ(Value("\x0Fsumme(1;\"a;b\";$menge$)\x0F"), "\"R\"");
  ASSERT_EQ(calls.size(), 1u);
  // A semicolon splits the arguments except inside quotes, so "a;b" stays one line.
  EXPECT_EQ(calls[0], (std::vector<std::string>{"$summe$", "1", "\"a;b\"", "21"}));  // "$" ran before the call
}

// Values a field holds never act as markers: no call, no property, no second variable.
TEST_F(Expressions, MarkersInsideAFieldsValueStayText) {
  const char* held[] = {"\x0F" "boese()" "\x0F", "\xB4" "Caption^Speicher1" "\xB4", "$kunde$", "\xA7kunde\xA7(1,2)"};
  for (const char* text : held) {
    SCOPED_TRACE(text);
    Set("V_BOESE", text);
    // If the inserted text were scanned again, the held $kunde$ would turn into "Meier".
    EXPECT_EQ(Value("$v_boese$"), "\"" + std::string(text) + "\"");
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(Expressions, ReferenceErrorsNameTheVariable) {
  EXPECT_EQ(ErrorText([&] { Value("$fehlt$"); }), "Feld FEHLT nicht gefunden");
  EXPECT_EQ(ErrorText([&] { Value("\xB0" "fehlt[1]" "\xB0"); }), "Feld FEHLT nicht gefunden");
  EXPECT_EQ(ErrorText([&] { Value("\xA7" "fehlt" "\xA7(1,1)"); }), "Feld FEHLT nicht gefunden");
  // An index computed from a local: element 2 of 3 x 4, which the buffer lacks.
  EXPECT_EQ(ErrorText([&] { Value("\xB0" "betrag[1,$menge$-19]" "\xB0"); }), "Feld BETRAG_I2 nicht gefunden");
}

TEST_F(Expressions, FormLocalsFollowTheProcedureLocals) {
  kv::CreateLocals(*defs, {"vinteger menge", "vinteger zaehler"});
  kv::TextToLocal(*kv::FormLocalsOf(defs)->Find("zaehler"), "5");
  // menge is in both lists, and the procedure's 21 wins over the form's 99; zaehler is only in the
  // form's list.
  kv::TextToLocal(*kv::FormLocalsOf(defs)->Find("menge"), "99");
  scope.form = defs;
  EXPECT_EQ(Value("$zaehler$+$menge$"), "5+21");
}

}  // namespace
