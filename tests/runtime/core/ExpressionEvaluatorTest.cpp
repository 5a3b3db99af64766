#include "core/ExpressionEvaluator.h"

#include "core/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ArithmeticCase {
  const char* text;
  long double value;
  bool ok;
};

// Results are read back from 15-digit texts, so an expected value written with those digits
// is met exactly; the tolerance only absorbs the last bit of the conversion.
void ExpectArithmetic(const ArithmeticCase& c) {
  bool ok = !c.ok;
  const long double value = kv::EvaluateArithmetic(c.text, ok);
  const long double tolerance = 1e-17L * std::max(1.0L, std::fabs(c.value));
  EXPECT_LE(std::fabs(value - c.value), tolerance) << '"' << c.text << "\" gives " << static_cast<double>(value);
  EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
}

// The message a text raises, or "(nothing raised)".
template <class Evaluate>
std::string RaisedBy(Evaluate evaluate) {
  try {
    evaluate();
  } catch (const kv::RuntimeError& e) {
    return e.what();
  }
  return "(nothing raised)";
}

std::string ArithmeticRaises(const std::string& text) {
  return RaisedBy([&] {
    bool ok = false;
    (void)kv::EvaluateArithmetic(text, ok);
  });
}

std::string ConditionRaises(const std::string& text) {
  return RaisedBy([&] { (void)kv::EvaluateCondition(text); });
}

std::string Nested(int depth, const std::string& core) {
  return std::string(static_cast<std::size_t>(depth), '(') + core + std::string(static_cast<std::size_t>(depth), ')');
}

TEST(ExpressionEvaluator, ArithmeticFollowsPrecedenceAndSigns) {
  const ArithmeticCase cases[] = {
      {"1+2*3", 7, true},       {"(1+2)*3", 9, true},   {"10/2/5", 1, true},
      {"2*-3", -6, true},       {"-5+3", -2, true},     {"5-3", 2, true},
      {"2--3", 5, true},        {"10-2*3", 4, true},    {"2*3-1", 5, true},
      {"1,5+1.5", 3, true},     {" 2 * 3 ", 6, true},   {"\"4\"+1", 5, true},
      {"3*12,5*(1-10/100)", 33.75L, true},              {"1E20*10", 1e21L, true},
      {"1/3", 0.333333333333333L, true},                {"2*1E-5", 2e-5L, true},
      // Every intermediate result is written back with 15 significant digits.
      {"1/3*3", 0.999999999999999L, true},              {"0,1+0,2", 0.3L, true},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

TEST(ExpressionEvaluator, PowerIsComputedWithRealExponents) {
  const ArithmeticCase cases[] = {
      {"2'3", 8, true},     {"2'1", 2, true},    {"2'0", 1, true},       {"2'10", 1024, true},
      {"2'-1", 0.5L, true}, {"4'0,5", 2, true},  {"2'0,5", 1.4142135623731L, true},
      {"0'0", 1, true},     {"2*3'2", 18, true}, {"(1+1)'(1+2)", 8, true},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

TEST(ExpressionEvaluator, FunctionsApplyToTheGroupBehindTheirName) {
  const ArithmeticCase cases[] = {
      {"wrz(16)+abs(-2)", 6, true}, {"int(2,7)", 2, true},   {"int(-2,7)", -2, true},
      {"fra(2,5)", 0.5L, true},     {"sin(0)", 0, true},     {"cos(0)", 1, true},
      {"exp(0)", 1, true},          {"ln_(1)", 0, true},     {"art(0)", 0, true},
      {"sin(1E30)", 0, true},       {"cos(1E30)", 0, true},  {"abs(2-5)*2", 6, true},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

// A minus in front of a function or of a group whose value is negative is still a subtraction.
TEST(ExpressionEvaluator, SubtractionOfFunctionsAndNegativeGroups) {
  const ArithmeticCase cases[] = {
      {"5-abs(-2)", 3, true},      {"5-(0-5)", 10, true},  {"2*-(0-3)", 6, true},
      {"5-abs(-2)-1", 2, true},    {"-(0-3)", 3, true},    {"10-wrz(16)", 6, true},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

TEST(ExpressionEvaluator, TextsThatDoNotConvertAreNotOk) {
  const ArithmeticCase cases[] = {
      {"12abc", 12, false}, {"", 0, false},      {"   ", 0, false},    {"abc", 0, false},
      {"A+B", 0, false},    {"12abc*2", 24, false}, {"1E99999", 0, false}, {"-", 0, false},
      {"5-", 5, false},     {"1,2,3", 1.2L, false},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

TEST(ExpressionEvaluator, HugeNumbersKeepTheExtendedRange) {
  const std::string fourHundredDigits = "1" + std::string(400, '0');
  const ArithmeticCase cases[] = {
      {"1E4000*10", 1e4001L, true},
      {fourHundredDigits.c_str(), 1e400L, true},
      {"1E-4000*1E-4000", 0, true},
      {"100000000000000*100", 1e16L, true},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
  EXPECT_EQ(ArithmeticRaises("9E4931*10"), "Gleitkommaüberlauf");
}

TEST(ExpressionEvaluator, MalformedArithmeticEndsWithTheRulesResult) {
  const ArithmeticCase cases[] = {
      {"((((", 0, false},  {")", 0, false},  {"1+2)", 3, false}, {"2+(3", 2, false},
      {"()", 0, true},     {"*5", 0, true},  {"5*", 0, true},    {"+", 0, true},
      {"1++2", 3, true},   {"--", 0, true},  {"'", 1, true},     {"(()", 0, false},
  };
  for (const auto& c : cases) ExpectArithmetic(c);
}

TEST(ExpressionEvaluator, ArithmeticErrorsRaiseTheirMessages) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"4/0", "Division durch Null"},
      {"5/", "Division durch Null"},
      {"1/(2-2)", "Division durch Null"},
      {"wrz(-1)", "Ungültige Gleitkommaoperation"},
      {"ln_(-1)", "Ungültige Gleitkommaoperation"},
      {"(0-8)'0,5", "Ungültige Gleitkommaoperation"},
      {"ln_(0)", "Gleitkommadivision durch Null"},
      {"0'-1", "Gleitkommadivision durch Null"},
      {"exp(100000)", "Gleitkommaüberlauf"},
      {"1E4000*1E4000", "Gleitkommaüberlauf"},
      {"10'5000", "Gleitkommaüberlauf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArithmeticRaises(c.text), c.message) << c.text;
}

TEST(ExpressionEvaluator, DeepNestingIsRefusedNotOverflowed) {
  ExpectArithmetic({Nested(100, "1+2").c_str(), 3, true});
  EXPECT_EQ(ArithmeticRaises(Nested(10000, "1")), "Ausdruck ist zu tief verschachtelt");
  ExpectArithmetic({std::string(10000, '(').c_str(), 0, false});
  ExpectArithmetic({std::string(10000, ')').c_str(), 0, false});
  EXPECT_EQ(ConditionRaises(Nested(10000, "1<2")), "Ausdruck ist zu tief verschachtelt");
  EXPECT_TRUE(kv::EvaluateCondition(Nested(100, "1<2")));
}

TEST(ExpressionEvaluator, LongFlatSumsReduce) {
  std::string sum = "1";
  for (int i = 1; i < 1000; ++i) sum += "+1";
  ExpectArithmetic({sum.c_str(), 1000, true});
}

TEST(ExpressionEvaluator, ConditionsGiveTruthValues) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"3<5", true},
      {"\"abc\"<\"abd\"", true},
      {"\"Abc\"=\"abc\"", false},
      {"1=1 #o# 1=2 #a# 1=2", true},
      {"#n# 1=2", true},
      {"(1<2)#a#(2<3)", true},
      {"1<5 #o# 2>3", true},
      {"\"a\"<b", true},
      {"\"WAHR\"", true},
      {"\"Falsch\"", false},
      {"#t#=#t#", true},
      {"#t#<>#f#", true},
      {"#t#", true},
      {"#f#", false},
      {"5<>5", false},
      {"5<=5", true},
      {"5>=6", false},
      {"(1+2)*3=9", true},
      {"2*3>5", true},
      {"1,5=1.5", true},
      {"\"ü\">\"z\"", true},
      {"\"\"=\"   \"", true},
      {"1<", false},
      {"=", true},
      {"wrz(16)=4", true},
      {"abs(0-2)>1 #a# 1=1", true},
      {"\"Müller\"=\"Müller\"#a#5>3", true},
      // The blank before "#a#" stays with the string operand: "Müller " is not "Müller".
      {"\"Müller\"=\"Müller\" #a# 5>3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::EvaluateCondition(c.text), c.value) << c.text;
}

TEST(ExpressionEvaluator, DatesCompareAsDates) {
  EXPECT_TRUE(kv::EvaluateCondition("01.02.1999>02.01.1999"));
  EXPECT_TRUE(kv::EvaluateCondition("31.12.1999<01.01.2000"));
  EXPECT_TRUE(kv::EvaluateCondition("24.12.1999=24.12.1999"));
  EXPECT_FALSE(kv::EvaluateCondition("12.03.2001 12:30:00=12.03.2001"));
  // Quoted dates are strings; both sides become their day numbers and compare as texts.
  EXPECT_TRUE(kv::EvaluateCondition("\"24.12.1999\"<\"01.01.2000\""));
  EXPECT_EQ(ConditionRaises("24.12.1999<\"01.01.2000\""), "Typen nicht miteinander vereinbar");
}

TEST(ExpressionEvaluator, ConditionErrorsRaiseTheirMessages) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"3=\"3\"", "Typen nicht miteinander vereinbar"},
      {"#t#=1", "Typen nicht miteinander vereinbar"},
      {"(1<2) #a# (2<3)", "\"#T# \" ergibt keinen Wahrheitswert"},
      {"5", "\"5\" ergibt keinen Wahrheitswert"},
      {"abc", "\"ABC\" ergibt keinen Wahrheitswert"},
      {"", "\"\" ergibt keinen Wahrheitswert"},
      {"((((", "\"((((\" ergibt keinen Wahrheitswert"},
      {")", "\")\" ergibt keinen Wahrheitswert"},
      {"äb", "\"ÄB\" ergibt keinen Wahrheitswert"},
      {"1/0=1", "\"1/0\" ist kein gültiger Gleitkommawert oder Name existiert nicht"},
      {"12abc<3", "\"12abc\" ist kein gültiger Gleitkommawert oder Name existiert nicht"},
      {"3< 4x", "\" 4x\" ist kein gültiger Gleitkommawert oder Name existiert nicht"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConditionRaises(c.text), c.message) << c.text;
}

TEST(ExpressionEvaluator, LongLogicChainsReduce) {
  std::string chain = "1=2";
  for (int i = 0; i < 100; ++i) chain += " #o# 1=2";
  EXPECT_FALSE(kv::EvaluateCondition(chain));
  EXPECT_TRUE(kv::EvaluateCondition(chain + " #o# 2=2"));
}

TEST(ExpressionEvaluator, CompareOperandsCutsBothOperandsAndTheOperator) {
  std::string text = "\"abc\"<\"abd\"";
  kv::ComparedOperands c = kv::CompareOperands(text, 6, 1);
  EXPECT_EQ(c.kind, kv::OperandKind::String);
  EXPECT_EQ(c.left, "abc");
  EXPECT_EQ(c.right, "abd");
  EXPECT_EQ(c.insertAt, 1);
  EXPECT_EQ(text, "");

  text = "#t##a# 10>=2,5 ";
  c = kv::CompareOperands(text, 10, 2);
  EXPECT_EQ(c.kind, kv::OperandKind::Numeric);
  EXPECT_EQ(c.left, "10");
  EXPECT_EQ(c.right, "2,5");
  EXPECT_EQ(c.insertAt, 7);
  EXPECT_EQ(text, "#t##a#");

  // The scan stops inside a marker; the marker gets its "#" back.
  text = "#t#=#f#";
  c = kv::CompareOperands(text, 4, 1);
  EXPECT_EQ(c.kind, kv::OperandKind::String);
  EXPECT_EQ(c.left, "#t#");
  EXPECT_EQ(c.right, "#f#");
  EXPECT_EQ(text, "");

  // Quoted comparison characters belong to the operand.
  text = "\"a<b\"=\"a<b\"";
  c = kv::CompareOperands(text, 6, 1);
  EXPECT_EQ(c.left, "a<b");
  EXPECT_EQ(c.right, "a<b");

  text = "=";
  c = kv::CompareOperands(text, 1, 1);
  EXPECT_EQ(c.kind, kv::OperandKind::Numeric);
  EXPECT_EQ(c.left, "0");
  EXPECT_EQ(c.right, "0");
}

TEST(ExpressionEvaluator, FindOutsideQuotesSkipsQuotedOccurrences) {
  const struct {
    const char* op;
    const char* text;
    int position;
  } cases[] = {
      {"=", "\"a=b\"=c", 6}, {"=", "\"a=b\"", 0},          {"#a#", "#t##a##t#", 4},
      {"<>", "1<5 #o# 2>3", 0}, {"<", "1<5 #o# 2>3", 2}, {"=", "", 0},
      {"=", "\"\"=", 3},     {"=", "\"=", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::FindOutsideQuotes(c.op, c.text), c.position) << c.op << " in " << c.text;
}

TEST(ExpressionEvaluator, FindMathFunctionKnowsNineLowerCaseNames) {
  const char* names[] = {"sin", "cos", "wrz", "abs", "art", "exp", "fra", "int", "ln_"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(kv::FindMathFunction(names[i]), i + 1) << names[i];
  for (const char* other : {"SIN", "Abs", "ln", "sqr", "", "sinx"}) EXPECT_EQ(kv::FindMathFunction(other), 0) << other;
}

TEST(ExpressionEvaluator, BoolToMarkerWritesTheValueTexts) {
  EXPECT_EQ(kv::BoolToMarker(true), "#t#");
  EXPECT_EQ(kv::BoolToMarker(false), "#f#");
}

}  // namespace

namespace {

// Texts made of the evaluator's own characters in random order: every one ends with a value
// or a RuntimeError, never with another exception, a sanitizer report or a hang.
TEST(ExpressionEvaluator, RandomTextsEndWithAValueOrAMessage) {
  const std::string alphabet = "0123456789,.()()+-*/'<>=#aontf\" sinwrzabsln_E";
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int values = 0, messages = 0;
  const auto message = [&](const kv::RuntimeError& e, const std::string& text) {
    EXPECT_STRNE(e.what(), "") << text;
    ++messages;
  };
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const std::size_t length = next() % 40;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[(next() >> 8) % alphabet.size()];
    try {
      bool ok = false;
      (void)kv::EvaluateArithmetic(text, ok);
      ++values;
    } catch (const kv::RuntimeError& e) {
      message(e, text);
    }
    try {
      (void)kv::EvaluateCondition(text);
      ++values;
    } catch (const kv::RuntimeError& e) {
      message(e, text);
    }
  }
  EXPECT_GT(values, 0);
  EXPECT_GT(messages, 0);
}

}  // namespace
