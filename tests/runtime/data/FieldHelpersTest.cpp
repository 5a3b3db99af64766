/*
 * Tests the field helpers on field lists and on records. The display tests build a list with
 * CreateDataSetFields, pass it to ApplyVisibleFields with text lines, and compare order,
 * visibility and texts. That call changes the list in place and may rewrite the lines too, so
 * tests keep copies of what they compare against. DescribeFields goes the other way, from fields
 * to lines, and serves as the measure for empty lists and unknown names. The formula tests run
 * assignment lines on freshly filled buffers and read the results as text.
 */
#include "data/FieldDisplay.h"
#include "data/FieldFormulas.h"
#include "data/FieldHelpers.h"
#include "data/RecordBuffer.h"
#include "runtime/data/RecordFixture.h"

using datatest::ErrorText;

namespace {

TEST(FieldTypeWords, ByTypeAndByWord) {
  EXPECT_EQ(db::FieldTypeName(db::ftAutoInc), "Zahl");
  EXPECT_EQ(db::FieldTypeName(db::ftBytes), "");
  EXPECT_EQ(db::FieldTypeCode("WÄHRUNG"), db::ftCurrency);
  EXPECT_EQ(db::FieldTypeCode("text"), db::ftUnknown);
}

// GENAU and ROH get no display field because of their types, and the calculated lines ZAHL and
// SONST drop out as well. Five fields remain, and the tests below index into them in this order:
// NR, NAME, BETRAG, SUMME, ANREDE.
kv::DisplayFieldList Customers() {
  return kv::CreateDataSetFields({{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"BETRAG", db::ftFloat},
                                  {"GENAU", db::ftBCD, 2}, {"ROH", db::ftBytes, 8}},
                                 {"SUMME;num;0", "ANREDE;alpha;40", "ZAHL;BCD;0", "SONST;Text;3"});
}

std::vector<std::string> Names(const kv::DisplayFieldList& fields, bool visibleOnly = false) {
  std::vector<std::string> out;
  for (const kv::DisplayField& f : fields)
    if (f.visible || !visibleOnly) out.push_back(f.name);
  return out;
}

TEST(FieldDisplay, FieldsForTypesWithAClassAndCalculatedOnesAfterThem) {
  const kv::DisplayFieldList fields = Customers();
  EXPECT_EQ(Names(fields), (std::vector<std::string>{"NR", "NAME", "BETRAG", "SUMME", "ANREDE"}));
  EXPECT_TRUE(fields[3].calculated);
  EXPECT_EQ(fields[4].size, 40);
  std::vector<std::string> lines;
  kv::DescribeFields(fields, lines);
  EXPECT_EQ(lines[1], "NAME;\"NAME\";\"\";\"\";30");
  EXPECT_EQ(lines[3], "SUMME;\"SUMME\";\"\";\"\";10");
}

TEST(FieldDisplay, LinesShowLabelMaskFormatWidthAndOrder) {
  kv::DisplayFieldList fields = Customers();
  std::vector<std::string> lines = {"BETRAG;'Betrag';'';'#,##0.00';12", "NAME", "ANREDE;\"Anrede\";\"\";\"xx\""};
  kv::ApplyVisibleFields(fields, lines);
  EXPECT_EQ(Names(fields, true), (std::vector<std::string>{"BETRAG", "NAME", "ANREDE"}));
  EXPECT_EQ(Names(fields).size(), 5u);  // the others hidden, not removed
  EXPECT_EQ(fields[0].label, "Betrag");
  EXPECT_EQ(fields[0].displayFormat, "#,##0.00");
  EXPECT_EQ(fields[0].displayWidth, 12);
  EXPECT_EQ(fields[1].label, "");   // "NAME" alone keeps label, mask and format
  EXPECT_EQ(fields[1].displayWidth, 30);
  EXPECT_EQ(fields[2].label, "Anrede");
  EXPECT_EQ(fields[2].displayFormat, "");  // a string field has no display format
  EXPECT_EQ(lines.size(), 3u);
}

// One unknown name cancels the selection and the order: although the NAME line is valid, all five
// fields are visible and the two lines are replaced by five that start with NR, not NAME.
TEST(FieldDisplay, AListNamingAMissingFieldIsRewrittenAndShowsEveryField) {
  kv::DisplayFieldList fields = Customers();
  std::vector<std::string> lines = {"NAME", "FEHLT;'weg'"};
  kv::ApplyVisibleFields(fields, lines);
  EXPECT_EQ(Names(fields, true).size(), 5u);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "NR;\"NR\";\"\";\"\";11");
}

TEST(FieldDisplay, AWidthThatIsNoNumberIsAnError) {
  kv::DisplayFieldList fields = Customers();
  std::vector<std::string> lines = {"NAME;'Name';'';'';breit"};
  EXPECT_FALSE(ErrorText([&] { kv::ApplyVisibleFields(fields, lines); }).empty());
}

// Each line moves its field to the line's position, one after the other: blank lines keep
// their place, a field named twice ends where its last line puts it.
TEST(FieldDisplay, LinesOrderTheFieldsAsOneMovePerLine) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> order, visible;
  };
  // In the third case NAME goes to position 0, BETRAG to 1, then NAME to 2, which gives BETRAG,
  // NR, NAME. In the second, the blank line uses up position 0, so BETRAG lands at 1 behind the
  // hidden NR. The last case has seven lines for five fields: positions 5 and 6 lie past the end,
  // and SUMME simply stays last. Names match regardless of case, as nr shows.
  const Case cases[] = {
      {{"ANREDE", "nr"}, {"ANREDE", "NR", "NAME", "BETRAG", "SUMME"}, {"ANREDE", "NR"}},
      {{"", "BETRAG"}, {"NR", "BETRAG", "NAME", "SUMME", "ANREDE"}, {"BETRAG"}},
      {{"NAME", "BETRAG", "NAME"}, {"BETRAG", "NR", "NAME", "SUMME", "ANREDE"}, {"BETRAG", "NAME"}},
      {{"SUMME", "SUMME", "SUMME", "SUMME", "SUMME", "SUMME", "SUMME"},
       {"NR", "NAME", "BETRAG", "ANREDE", "SUMME"},
       {"SUMME"}},
  };
  for (const Case& c : cases) {
    kv::DisplayFieldList fields = Customers();
    std::vector<std::string> lines = c.lines;
    kv::ApplyVisibleFields(fields, lines);
    EXPECT_EQ(Names(fields), c.order) << c.lines.front();
    EXPECT_EQ(Names(fields, true), c.visible) << c.lines.front();
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(FieldDisplay, ABadWidthLeavesTheLinesBeforeItApplied) {
  kv::DisplayFieldList fields = Customers();
  std::vector<std::string> lines = {"ANREDE;'Anrede'", "NAME;'Name';'';'';breit"};
  EXPECT_FALSE(ErrorText([&] { kv::ApplyVisibleFields(fields, lines); }).empty());
  // ANREDE was moved and labelled before the second line raised, and nothing is rolled back; a
  // caller that needs the old list must copy it first.
  EXPECT_EQ(Names(fields), (std::vector<std::string>{"ANREDE", "NR", "NAME", "BETRAG", "SUMME"}));
  EXPECT_EQ(fields[0].label, "Anrede");
}

// A list without lines shows the fields as the lines describing them would, and so does a
// list naming a missing field once the lines before it are applied: the same fields, order,
// labels, masks, formats and widths as those lines read back, and the same lines.
TEST(FieldDisplay, NoLinesShowTheFieldsAsTheirDescriptionDoes) {
  struct Case {
    const char* what;
    std::vector<db::FieldDef> definitions;
    std::vector<std::string> virtualLines;
    std::vector<std::string> before;  // lines applied first (the state the fields are in)
    // Then the label, mask and format of BETRAG set to these (lines give no such texts).
    const char* label = "";
    const char* mask = "";
    const char* format = "";
  };
  const std::vector<db::FieldDef> plain = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"BETRAG", db::ftFloat},
                                           {"DATUM", db::ftDate}, {"NOTIZ", db::ftMemo}};
  // The later cases use names that a line cannot match plainly: NR and Nr differ in case alone, a
  // calculated name repeats a column, A;B contains the separator, one name is empty. The test asks
  // that both ways agree, not for a particular result.
  const Case cases[] = {
      {"plain", plain, {"SUMME;num;0"}, {}},
      {"moved and labelled", plain, {}, {"BETRAG;'Betrag';'';'#,##0.00';12", "NAME;'Name';'>aaa'"}},
      {"quote in a format", plain, {}, {"BETRAG"}, "", "", "0.00 \"EUR\""},
      {"quote in a label", plain, {}, {}, "Kunden's"},
      {"quote in a mask", plain, {}, {"NAME"}, "", "0\"0"},
      {"two of one name", {{"NR", db::ftInteger}, {"Nr", db::ftString, 5}, {"NAME", db::ftString, 30}}, {}, {}},
      {"calculated like a column", plain, {"name;alpha;10"}, {"NAME"}},
      {"a name with ;", {{"A;B", db::ftInteger}, {"NAME", db::ftString, 30}}, {}, {}},
      {"no name", {{"", db::ftInteger}, {"NAME", db::ftString, 30}}, {}, {}},
  };
  const auto same = [](const kv::DisplayFieldList& a, const kv::DisplayFieldList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const kv::DisplayField &x = a[i], &y = b[i];
      if (x.name != y.name || x.type != y.type || x.size != y.size || x.calculated != y.calculated ||
          x.definition != y.definition || x.visible != y.visible || x.label != y.label || x.editMask != y.editMask ||
          x.displayFormat != y.displayFormat || x.displayWidth != y.displayWidth)
        return false;
    }
    return true;
  };
  for (const Case& c : cases) {
    kv::DisplayFieldList fields = kv::CreateDataSetFields(c.definitions, c.virtualLines);
    if (!c.before.empty()) {
      std::vector<std::string> before = c.before;
      kv::ApplyVisibleFields(fields, before);
    }
    const bool tweaked = *c.label || *c.mask || *c.format;
    for (kv::DisplayField& f : fields)
      if (tweaked && f.name == "BETRAG") {
        f.label = c.label;
        f.editMask = c.mask;
        f.displayFormat = c.format;
      }
    kv::DisplayFieldList described = fields;
    std::vector<std::string> lines;
    kv::DescribeFields(described, lines);
    // ApplyVisibleFields may rewrite the list it gets, so the description is kept for the
    // comparisons below.
    const std::vector<std::string> describedLines = lines;
    // A text with a quote does not read back: the lines raise, and so must no lines.
    const std::string failure = ErrorText([&] { kv::ApplyVisibleFields(described, lines); });
    EXPECT_EQ(lines, describedLines) << c.what;

    // The empty list must end in the same error text, the same fields and the same written-out
    // lines as applying the description.
    std::vector<std::string> none;
    EXPECT_EQ(ErrorText([&] { kv::ApplyVisibleFields(fields, none); }), failure) << c.what;
    EXPECT_EQ(none, describedLines) << c.what;
    EXPECT_TRUE(same(fields, described)) << c.what;

    if (tweaked) continue;  // a state no lines make
    // Starts from new fields, so the earlier lines and the unknown name are handled in a single
    // call.
    kv::DisplayFieldList stale = kv::CreateDataSetFields(c.definitions, c.virtualLines);
    std::vector<std::string> missing = c.before;
    missing.push_back("FEHLT");
    kv::ApplyVisibleFields(stale, missing);
    EXPECT_EQ(missing, describedLines) << c.what;
    EXPECT_TRUE(same(stale, described)) << c.what;
  }
}

// Each test gets new buffers: Posten with MENGE 3, PREIS 2,5 and some empty fields, and Global
// with RABATT 10. In a formula {MENGE} reads the record, while $RABATT$ reads Global.
class Formulas : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    buffer = Buffer(defs, "Posten",
                    {"MENGE;num;0;3", "PREIS;num;0;2,5", "SUMME;num;0;", "STUECK;Zahl;0;", "NAME;alpha;20;Meier",
                     "ANREDE;alpha;40;", "VIEL;Wahrheit;0;", "LEER;num;0;"});
    Buffer(sys, "Global", {"RABATT;num;0;10"});
    kv::ClearFieldCache();
  }
  // Taking the lines by value lets tests pass a braced list and still gives AssignFieldValues a
  // vector of its own. The results land in buffer's data set, where Text reads them.
  void Assign(std::vector<std::string> lines) {
    kv::MemRecordDataSet record(buffer->DataSet());
    kv::AssignFieldValues(record, lines);
  }
  std::string Text(const char* name) { return buffer->DataSet().FieldByName(name).AsText(); }
  kv::TSatz* buffer = nullptr;
};

// Lines run in order and see earlier results: SUMME first becomes 3 * 2,5 = 7,5, and the last line
// subtracts 10 from that. Spaces in a target name are ignored, so S U M M E is SUMME.
TEST_F(Formulas, EachFieldTakesItsValueByItsKind) {
  Assign({"SUMME={MENGE}*{PREIS}", "STUECK = {PREIS}", "ANREDE=\"Herr \" + {NAME}", "VIEL={MENGE}>2",
          "S U M M E={SUMME}-$RABATT$+{LEER}"});
  EXPECT_EQ(Text("SUMME"), "-2,5");  // 7.5 - 10 + 0 (the empty number counts 0)
  EXPECT_EQ(Text("STUECK"), "2");    // 2.5 rounded to the even neighbour
  EXPECT_EQ(Text("ANREDE"), "Herr Meier");
  EXPECT_EQ(Text("VIEL"), "Wahr");
}

TEST_F(Formulas, TextsAreJoinedOutsideTheirQuotes) {
  Assign({"ANREDE=\"a\" + \"b\"", "NAME=\"x + y\" + \" z\""});
  EXPECT_EQ(Text("ANREDE"), "ab");
  EXPECT_EQ(Text("NAME"), "x + y z");
}

// The error leaves SUMME at 3 from the first line and ANREDE empty, because the third line is not
// reached. The name is reported in upper case, even for $fehlt$.
TEST_F(Formulas, AMissingReferenceEndsTheAssignmentAfterTheEarlierLines) {
  EXPECT_EQ(ErrorText([&] { Assign({"SUMME={MENGE}", "STUECK={XYZ}", "ANREDE=\"nie\""}); }), "Feld XYZ nicht gefunden");
  EXPECT_EQ(Text("SUMME"), "3");
  EXPECT_EQ(Text("ANREDE"), "");
  EXPECT_EQ(ErrorText([&] { Assign({"SUMME=$fehlt$"}); }), "Feld FEHLT nicht gefunden");
  Assign({"GIBTESNICHT={MENGE}"});  // a formula for no field takes nothing
}

// Strings are put in quotes, a true value becomes #t# and an empty number becomes 0.
TEST_F(Formulas, ExpandedReferencesAreValueTexts) {
  kv::MemRecordDataSet record(buffer->DataSet());
  buffer->DataSet().FieldByName("VIEL").SetValue(db::Value::Bool(true));
  EXPECT_EQ(kv::ExpandFieldReferences(record, "{NAME}/{MENGE}/{VIEL}/{LEER}/$RABATT$"), "\"Meier\"/3/#t#/0/10");
}

TEST(AliasToPath, PathsStayAndAliasesGiveTheirDirectory) {
  EXPECT_EQ(kv::AliasToPath("C:\\DATEN"), "C:\\DATEN");
  EXPECT_EQ(kv::AliasToPath(""), "");
}

}  // namespace
