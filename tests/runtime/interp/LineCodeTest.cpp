/*
 * Drives InterpretLines with short statement lists and checks the text returned, the index
 * reached, the fields stored and the messages raised. A statement is a letter and a number, with
 * its operands on the lines after it. The fixture supplies one record buffer with a field of each
 * kind, and Run feeds the lines in. Line number, source file, budget, call depth and stop mark
 * live in global state, so SetUp resets them and a test sets its special values before it calls
 * Run.
 */
#include "interp/LineCode.h"

#include <gtest/gtest.h>

#include "data/FieldFormulas.h"
#include "data/FieldHelpers.h"
#include "data/SystemCalls.h"
#include "interp/Locals.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Forms.h"

namespace {

// A component of the printer's class and one of another class, each with a text property.
template <const char* kClass>
class TTitled : public vcl::TComponent {
public:
  KV_CLASS(TTitled)
  using TComponent::TComponent;
  std::string Titel() const { return m_titel; }
  void SetTitel(const std::string& titel) { m_titel = titel; }

private:
  std::string m_titel;
};
template <const char* kClass>
const vcl::TMetaClass& TTitled<kClass>::StaticClass() {
  // The static belongs to one instantiation, so the two class names get separate metaclasses,
  // although the property and its accessors are written only once.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TTitled<kClass>, vcl::TComponent>(kClass).Props(
      {vcl::Prop("Titel", &TTitled<kClass>::Titel, &TTitled<kClass>::SetTitel)});
  return meta;
}
// These are named arrays because a string literal can't be a template argument.
constexpr char kPrinterClass[] = "TKVPrinter";
constexpr char kOtherClass[] = "TTitelTraeger";

using datatest::ErrorText;
using Lines = std::vector<std::string>;

class LineCode : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    // The width 10 of V_TEXT matters: the test of part assignments writes up to that limit and
    // past it.
    buffer = Buffer(defs, "Speicher1",
                    {"V_TEXT;alpha;10;", "V_NR;Zahl;0;", "V_OK;Wahrheit;0;", "V_BETRAG;num;0;", "V_DATUM;Datum;0;"});
    // State left by an earlier test, such as a used-up budget or a raised depth, would otherwise
    // end the next run.
    kv::TheLineCodeState() = {};
    kv::SetStopMark(false);
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { shown.push_back(text); });
  }
  void TearDown() override {
    // The box handler captures this fixture, so it must be gone before the fixture is destroyed.
    vcl::Application().SetExceptionBox(nullptr);
    kv::SetStopMark(false);
    RecordFixture::TearDown();
  }
  std::string Run(const Lines& lines, const Lines* arguments = nullptr, std::size_t start = 0) {
    std::string result;
    std::size_t index = start;
    // The index goes in as the start line and comes back as the line where the run ended. When
    // InterpretLines throws, lastIndex keeps its previous value.
    kv::InterpretLines(*defs, lines, result, arguments, index);
    lastIndex = index;
    return result;
  }
  std::string Field(const char* name) { return buffer->DataSet().FieldByName(name).AsText(); }

  kv::TSatz* buffer = nullptr;
  std::size_t lastIndex = 0;
  std::vector<std::string> shown;
};

// A false condition continues at its own index + n; "j" jumps to an absolute line.
TEST_F(LineCode, ConditionsAndJumps) {
  Lines lines(20, "x_0");
  lines[0] = "j_10";
  lines[10] = "v_5";
  lines[11] = "1=2";
  lines[12] = "l_1";
  lines[13] = "$resultat$";
  lines[14] = "\"falsch\"";
  lines[15] = "l_1";
  lines[16] = "$resultat$";
  lines[17] = "\"fuenfzehn\"";
  lines[18] = "z_0";
  EXPECT_EQ(Run(lines), "\"fuenfzehn\"");
  EXPECT_EQ(lastIndex, 18u);

  lines[11] = "2=2";  // true: behind the condition line
  lines[15] = "z_0";
  EXPECT_EQ(Run(lines, nullptr, 10), "\"falsch\"");

  const Lines jump = {"j_4", "l_1", "$resultat$", "\"nein\"", "W_9", "#t#", "z_0"};
  // The jump skips the assignment, so the result is still the empty text. W_9 at index 4 is true
  // and goes on behind its condition, at 6.
  EXPECT_EQ(Run(jump), "\"\"");
  EXPECT_EQ(lastIndex, 6u);
}

TEST_F(LineCode, DeclarationsTakeOneArgumentEach) {
  const Lines lines = {"D_2", "vinteger",   "a", "b", "D_1", "vinteger", "c", "D_1", "vinteger", "summe",
                       "l_1", "$summe$", "$a$+$b$+$c$", "l_1", "$resultat$", "$summe$", "z_0"};
  const Lines arguments = {"7"};
  // An argument belongs to a D statement, not to a name: D_2 gives 7 to both a and b, D_1 finds
  // none left and c becomes 0, so the sum is 7+7+0.
  EXPECT_EQ(Run(lines, &arguments), "\"14\"");  // c and summe got the empty text
  // Declaring resultat replaces the predefined text result by an integer, so the answer has no
  // quotes. The underscore in the argument is a minus sign.
  const Lines replaced = {"D_1", "vinteger", "resultat", "z_0"};
  const Lines five = {"_5"};
  EXPECT_EQ(Run(replaced, &five), "-5");
  // Names are compared without regard to case, so a and A collide.
  const Lines twice = {"D_1", "vinteger", "a", "D_1", "vstring", "A", "z_0"};
  EXPECT_EQ(ErrorText([&] { Run(twice); }), "Stringliste erlaubt keine Duplikate");
}

TEST_F(LineCode, UnknownLettersAreSkippedAndTheEndOfTheLinesEnds) {
  // L_7 only records the line number for messages, and Q_1 is passed over. There is no z_0:
  // running off the end is a normal end.
  const Lines lines = {"L_7", "Q_1", "l_1", "$resultat$", "\"ab\"+\"cd\""};
  EXPECT_EQ(Run(lines), "\"abcd\"");
  EXPECT_EQ(kv::TheLineCodeState().lineNumber, 7);
}

TEST_F(LineCode, FaultsNameTheSourceFileAndLine) {
  kv::TheLineCodeState().sourceFile = "C:\\KV\\TEST.FRM";
  // Faults of the statement itself name the statement, file and line. The last two cases come from
  // looking up a name and arrive without a place, even though the source file is set. A relative
  // target counts from the condition's own index: v_-9 at index 1 gives 1 - 9 = -8.
  const struct {
    Lines lines;
    const char* message;
  } cases[] = {
      {{"L_12", "l_1", "$resultat$"}, "Anweisung \"l_1\": Operand 2 fehlt (C:\\KV\\TEST.FRM, Zeile 12)"},
      {{"L_3", "j_99"}, "Anweisung \"j_99\": Sprung nach Zeile 99 außerhalb der Prozedur (C:\\KV\\TEST.FRM, Zeile 3)"},
      {{"L_4", "j_x"}, "Anweisung \"j_x\" hat keine gültige Nummer (C:\\KV\\TEST.FRM, Zeile 4)"},
      {{"L_5", "v_-9", "#f#"}, "Anweisung \"v_-9\": Sprung nach Zeile -8 außerhalb der Prozedur (C:\\KV\\TEST.FRM, Zeile 5)"},
      {{"l_1", "nichts", "1"}, "Name, Eigenschaft oder Komponente nicht gefunden"},
      {{"l_1", "$v_fehlt$", "1"}, "Feld V_FEHLT nicht gefunden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    EXPECT_EQ(ErrorText([&] { Run(c.lines); }), c.message);
  }
}

TEST_F(LineCode, TheStopMarkEndsTheLoop) {
  kv::SetStopMark(true);
  EXPECT_EQ(Run({"l_1", "$resultat$", "\"x\""}), "\"\"");
  // The mark is looked at before the first statement, so nothing is assigned and the index stays
  // at the start.
  EXPECT_EQ(lastIndex, 0u);
}

TEST_F(LineCode, AStatementBudgetEndsAnEndlessLoop) {
  // j_0 jumps to itself, so only the budget can end this run.
  kv::TheLineCodeState().budget = 1000;
  EXPECT_EQ(ErrorText([&] { Run({"j_0"}); }), "Anweisungsbudget erschöpft");
}

TEST_F(LineCode, AssignmentsStoreByFieldType) {
  const struct {
    const char* field;
    const char* value;
    const char* expected;
  } cases[] = {
      {"v_text", "\"Meier\"", "Meier"},
      {"v_text", "6*7", "42"},
      {"v_text", "x", "x"},
      {"v_text", "abc", "abc"},
      {"v_nr", "7.6", "8"},
      {"v_nr", "abc", ""},
      {"v_ok", "3>2", "Wahr"},
      {"v_betrag", "1/4", "0,25"},
      {"v_betrag", "", ""},
      {"v_datum", "\"24.12.2026\"", "24.12.2026"},
      {"v_datum", "\"\"", ""},
  };
  // The cases share one record, so their order counts: abc must clear the 8 that 7.6 left in V_NR,
  // and the empty texts must clear the amount and the date stored before them.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    Run({"l_1", std::string("$") + c.field + "$", c.value, "z_0"});
    EXPECT_EQ(Field(c.field), c.expected);
  }
}

// Fields go into a printer's property with their display texts, elsewhere plain.
TEST_F(LineCode, APrinterPropertyTakesTheFieldsDisplayTexts) {
  kv::PlugFieldHelpers();
  vcl::TStringList visible;
  // The format in the last part makes 1234.5 the display text 1.234,50; the date format below
  // shortens the year to two digits.
  visible.Add("V_BETRAG;'Betrag';'';'#,##0.00'");
  visible.Add("V_DATUM;'Datum';'';'dd.mm.yy'");
  buffer->SetVisibleFields(&visible);
  auto* printer = new TTitled<kPrinterClass>(defs);
  printer->SetName("Drucker1");
  auto* other = new TTitled<kOtherClass>(defs);
  other->SetName("Anderer1");
  Run({"l_1", "$v_betrag$", "1234.5", "l_1", "$v_datum$", "\"24.12.2026\"", "z_0"});
  const struct {
    const char* value;
    const char* printed;
    const char* plain;
  } cases[] = {{"$v_betrag$", "1.234,50", "1234,5"}, {"$v_datum$", "24.12.26", "24.12.2026"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Both assignments stand in one run, printer first, so a switch left on by the first would
    // show in the second component's title.
    Run({"l_1", "\xB4Titel^Drucker1\xB4", c.value, "l_1", "\xB4Titel^Anderer1\xB4", c.value, "z_0"});
    EXPECT_EQ(printer->Titel(), c.printed);
    EXPECT_EQ(other->Titel(), c.plain);
  }
  EXPECT_FALSE(kv::DisplayTextsOn()) << "the switch is off again after the statement";
  // The formulas of calculated fields see the same switch.
  kv::MemRecordDataSet record(buffer->DataSet());
  EXPECT_EQ(kv::ExpandFieldReferences(record, "{V_BETRAG}"), "1234,5");
  // The switch works for as long as this object lives, here to the end of the test; the same field
  // expanded plain just above.
  const kv::DisplayTextSwitch on;
  EXPECT_EQ(kv::ExpandFieldReferences(record, "{V_BETRAG}+$V_BETRAG$"), "1.234,50+1.234,50");
}

TEST_F(LineCode, APartOverwritesAndNeverWritesOutsideTheField) {
  // Positions count from 1. The text abc ends at 3, so writing at 5 fills position 4 with a blank.
  Run({"l_1", "$v_text$", "\"abc\"", "l_1", "\xA7v_text\xA7(5)", "\"XY\""});
  EXPECT_EQ(Field("V_TEXT"), "abc XY");
  Run({"D_1", "vstring", "s", "l_1", "$s$", "\"abcdef\"", "l_1", "\xA7s\xA7(2)", "\"ZZ\"", "l_1", "$resultat$",
       "$s$"});
  EXPECT_EQ(Run({"D_1", "vstring", "s", "l_1", "$s$", "\"abcdef\"", "l_1", "\xA7s\xA7(2)", "\"ZZ\"", "l_1",
                 "$resultat$", "$s$"}),
            "\"aZZdef\"");
  EXPECT_NE(ErrorText([&] { Run({"l_1", "\xA7v_text\xA7(0)", "\"X\""}); }), "");
  // Two characters from position 10 would need 11 places in a field of 10. The write is refused as
  // a whole, not cut, and the field keeps its old text.
  EXPECT_EQ(ErrorText([&] { Run({"l_1", "\xA7v_text\xA7(10)", "\"XY\""}); }),
            "Position 10 mit 2 Zeichen liegt außerhalb von Feld V_TEXT");
  EXPECT_EQ(Field("V_TEXT"), "abc XY");
}

TEST_F(LineCode, FormLocalsAreAssignedBeforeFields) {
  // The local has the name of a field on purpose: both the assignment and the reading must reach
  // the local, and the field stays empty.
  kv::CreateLocals(*defs, {"vinteger v_nr"});
  EXPECT_EQ(Run({"l_1", "$v_nr$", "5*5", "l_1", "$resultat$", "$v_nr$"}), "\"25\"");
  EXPECT_EQ(Field("V_NR"), "");
}

}  // namespace

namespace {

// Calls nest to a limit: a procedure calling itself ends with a message, never a crash.
TEST_F(LineCode, NestingEndsAtTheLimit) {
  // A run that starts at the limit is refused before its first statement, while one level below it
  // still works. The depth must be restored on the error path too, or each failed call would use
  // up a level for good.
  kv::TheLineCodeState().depth = kv::kMaxCallDepth;
  EXPECT_EQ(ErrorText([&] { Run({"z_0"}); }), "Prozeduraufrufe zu tief verschachtelt (ohne Datei, Zeile 0)");
  EXPECT_EQ(kv::TheLineCodeState().depth, kv::kMaxCallDepth) << "undone on the way out";
  kv::TheLineCodeState().depth = kv::kMaxCallDepth - 1;
  EXPECT_EQ(Run({"l_1", "$resultat$", "\"tief\""}), "\"tief\"");
  EXPECT_EQ(kv::TheLineCodeState().depth, kv::kMaxCallDepth - 1);
}

// Damaged lines end with a message of their own.
TEST_F(LineCode, DamagedLinesEndWithAMessage) {
  // Missing operands, unclosed references, a comparison of text with a number and a line number
  // beyond 32 bits. Only the presence of a message is checked, not its wording.
  const Lines damaged[] = {
      {"D_1"}, {"D_2", "vinteger", "a"}, {"l_1", "$a", "1"}, {"c_1"}, {"v_3", "\"a\"=1"},
      {"W_1", "\x0Fnix(\x0F"}, {"l_1", "$v_text$", "\xB0v_text[\xB0"}, {"L_99999999999"},
  };
  for (const Lines& lines : damaged) {
    SCOPED_TRACE(lines[0]);
    EXPECT_NE(ErrorText([&] { Run(lines); }), "");
  }
}

}  // namespace
