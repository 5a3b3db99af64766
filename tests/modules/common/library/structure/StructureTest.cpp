// The table-structure compare's reading of live columns and descriptions, and the statement
// lines it builds, without a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/structure/Structure.h"

namespace {

using kvlib::structure::StructureDiff;
using Lines = std::vector<std::string>;

// The field size counts one more than the column's length: "alpha" 31 gives varchar(30) and 2
// gives varchar(1). Size 1 would leave varchar(0), so it has no type. The size plays no part for
// the decimal rows, where 8 and 34 both give decimal(16,2). The word is matched in its exact case:
// "Zahl" is mapped, "zahl" is not.
TEST(TableStructure, LiveColumnTypesFollowTheMapWithFieldSizeLessOne) {
  struct Case {
    const char* word;
    int size;
    const char* column;  // nullptr: outside the map
  };
  const Case cases[] = {
      {"Zahl", 4, "Integer"},          {"alpha", 31, "varchar(30)"},   {"alpha", 2, "varchar(1)"},
      {"W\xE4hrung", 8, "decimal(16,2)"}, {"BCD", 34, "decimal(16,2)"}, {"Datum", 4, "Date"},
      {"Wahrheit", 2, "BOOLEAN"},      {"Memo", 0, "Blob(10,1)"},      {"Graphik", 0, "Blob(10,5)"},
      {"num", 8, "Float"},             {"DatumZeit", 8, "Timestamp"},  {"Zeit", 4, "Time"},
      {"", 0, nullptr},                {"Bytes", 10, nullptr},         {"alpha", 1, nullptr},
      {"zahl", 4, nullptr},
  };
  for (const Case& c : cases) {
    const auto type = kvlib::structure::LiveColumnType(c.word, c.size);
    if (c.column == nullptr) {
      EXPECT_FALSE(type) << c.word;
    } else {
      // An ASSERT, since the next line dereferences type and must not run when it holds nothing.
      ASSERT_TRUE(type) << c.word;
      EXPECT_EQ(*type, c.column) << c.word;
    }
  }
}

// The whole line has to fit: text after a complete type refuses it, as in "A Integer; drop table
// X". Blanks may repeat before the type and may stand inside the brackets, but the count of
// numbers must be exact, so decimal(16) and decimal(16,2,1) both fail. A varchar length of 0 or
// 256 is refused, and 99999999999 must not wrap round into a valid length.
TEST(TableStructure, DescriptionLinesNeedANameABlankAndATypeOfTheMap) {
  struct Case {
    const char* line;
    bool valid;
  };
  const Case cases[] = {
      {"KU_D_NAME varchar(30)", true},   {"KU_D_NAME varchar( 8)", true}, {"ku_d_nr Integer", true},
      {"A decimal(16,2)", true},         {"A Blob(10,1)", true},          {"A Blob(10,5)", true},
      {"A BOOLEAN", true},               {"A Timestamp", true},           {"A  Date", true},
      {"KU_D_NAME", false},              {"", false},                     {" Integer", false},
      {"A varchar(0)", false},           {"A varchar(256)", false},       {"A varchar(30", false},
      {"A Blob(10,3)", false},           {"A Money", false},              {"A Integer; drop table X", false},
      {"A-B Integer", false},            {"A varchar(99999999999)", false}, {"A Integer(3)", false},
      {"A decimal( 16 , 2 )", true},     {"A decimal(16,2,1)", false},    {"A decimal(16)", false},
      {"A Blob(10,1,5)", false},         {"A Blob(10)", false},           {"A varchar(30,2)", false},
      {"A varchar(30,)", false},         {"A decimal(16,2,)", false},     {"A varchar()", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kvlib::structure::ValidDescriptionLine(c.line), c.valid) << c.line;
}

// A letter, then letters, digits and "_", as Firebird takes a name unquoted, 31 at most.
TEST(TableStructure, ColumnNamesAreAsciiLettersDigitsAndUnderscoreUpTo31) {
  struct Case {
    // A std::string and not a const char*, because the case "A\0B" has to arrive with all its 3
    // bytes; as a C string it would end at "A", which is a valid name.
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"A", true},                  {"ku_d_nr", true},          {"A1_", true},
      {std::string(31, 'N'), true}, {std::string(32, 'N'), false}, {"", false},
      {"1A", false},                {"_A", false},              {"A B", false},
      {"A\tB", false},              {"A\x01", false},           {"A\x7F", false},
      {"A\r", false},               {std::string("A\0B", 3), false}, {"L\xE4nge", false},
      {"\xC4", false},              {"A-B", false},             {"A;", false},
      {"A\"", false},               {"z9", true},               {"Z", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kvlib::structure::ValidColumnName(c.name), c.valid) << c.name;
    // The same name in front of a type must get the same verdict, which ties the line check to the
    // name rule. The empty name becomes " Integer" and fails for its leading blank.
    EXPECT_EQ(kvlib::structure::ValidDescriptionLine(c.name + " Integer"), c.valid) << c.name;
  }
}

// KU_D_NAME is in both lists and grows from 20 to 30, so it is widened. KU_D_alt stands only in
// the live list and is dropped, KU_D_Ort and KU_D_PLZ only in the description and are added in its
// order.
TEST(TableStructure, NamesMatchInAnyCaseAddsKeepTheirTextDropsAreUpperCased) {
  const Lines live = {"KU_D_NUMMER Integer", "KU_D_NAME varchar(20)", "KU_D_alt varchar(5)"};
  const Lines description = {"ku_d_nummer Integer", "KU_D_NAME varchar(30)", "KU_D_Ort varchar(30)",
                             "KU_D_PLZ varchar(5)"};
  // The live columns come first and the description second; exchanged, the adds would become drops
  // and the drops adds.
  const StructureDiff diff = kvlib::structure::Compare(live, description);
  EXPECT_EQ(diff.add, (Lines{"KU_D_Ort varchar(30)", "KU_D_PLZ varchar(5)"}));
  EXPECT_EQ(diff.drop, (Lines{"KU_D_ALT VARCHAR(5)"}));
  EXPECT_EQ(diff.widen, (Lines{"KU_D_NAME varchar(30)"}));
  // A statement is a list of lines: the head, then one line per column, with the comma leading
  // each line from the second column on.
  EXPECT_EQ(kvlib::structure::WidenStatement("KU_DATEI", diff.widen),
            (Lines{"Alter Table KU_DATEI", " alter KU_D_NAME type varchar(30)"}));
  EXPECT_EQ(kvlib::structure::AddStatement("KU_DATEI", diff.add),
            (Lines{"Alter Table KU_DATEI", " add KU_D_Ort varchar(30)", ", add KU_D_PLZ varchar(5)"}));
  // Only the name goes into the statement: of "KU_D_ALT VARCHAR(5)" the type is left out.
  EXPECT_EQ(kvlib::structure::DropStatement("KU_DATEI", diff.drop), (Lines{"Alter Table KU_DATEI", " drop KU_D_ALT"}));
  // DropStatement upper-cases the names itself and does not depend on Compare having done so: "a
  // x" gives A.
  EXPECT_EQ(kvlib::structure::DropStatement("T", {"a x", "b y"}), (Lines{"Alter Table T", " drop A", ", drop B"}));
  // Umlauts match in any case too; a name that is only a prefix of another is another.
  const StructureDiff umlauts = kvlib::structure::Compare({"KU_D_L\xE4nge varchar(5)", "KU_D_\xFC Integer", "KU_D_ORT Date"},
                                                {"ku_d_l\xC4NGE varchar(9)", "KU_D_\xDC Integer", "KU_D_\xFC" "ber Date",
                                                 "KU_D_OR Date"});
  EXPECT_EQ(umlauts.widen, (Lines{"ku_d_l\xC4NGE varchar(9)"}));
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the b and e of "ber" are hex digits.
  EXPECT_EQ(umlauts.add, (Lines{"KU_D_\xFC" "ber Date", "KU_D_OR Date"}));
  EXPECT_EQ(umlauts.drop, (Lines{"KU_D_ORT DATE"}));
}

// Columns are matched by name alone, so B renamed to C is one drop and one add. A type that
// differs under the same name, Integer against Float, gives neither.
TEST(TableStructure, ARenamedFieldIsDroppedAndAddedAndEqualTablesGiveNothing) {
  const StructureDiff renamed = kvlib::structure::Compare({"A Integer", "B Date"}, {"A Integer", "C Date"});
  EXPECT_EQ(renamed.add, (Lines{"C Date"}));
  EXPECT_EQ(renamed.drop, (Lines{"B DATE"}));
  const StructureDiff same = kvlib::structure::Compare({"A Integer", "B Date"}, {"a Float", "b Date"});
  EXPECT_TRUE(same.add.empty());
  EXPECT_TRUE(same.drop.empty());
}

// Widening needs a varchar with a single number on both sides and a greater length in the
// description. A (10 to 128) and E (5 to 6) qualify. B would shrink from 40 to 30, C and D change
// between text and Integer, and F and G have a second number on one side.
TEST(TableStructure, OnlyShorterTextFieldsAreWidened) {
  const StructureDiff diff = kvlib::structure::Compare(
      {"A varchar(10)", "B varchar(40)", "C Integer", "D varchar(5)", "E varchar(5)", "F varchar(5,1)",
       "G varchar(5)"},
      {"a varchar(128)", "B varchar(30)", "C varchar(50)", "D Integer", "E varchar( 6)", "F varchar(9)",
       "G varchar(9,1)"});
  EXPECT_EQ(diff.widen, (Lines{"a varchar(128)", "E varchar( 6)"}));
  // The column name is upper-cased here while the type is taken over as written, down to the blank
  // in "varchar( 6)".
  EXPECT_EQ(kvlib::structure::WidenStatement("T", diff.widen),
            (Lines{"Alter Table T", " alter A type varchar(128)", ", alter E type varchar( 6)"}));
  // A differing column that cannot be widened is left alone; since its name matches, it must not
  // turn up as an add or a drop.
  EXPECT_TRUE(diff.add.empty());
  EXPECT_TRUE(diff.drop.empty());
}

// The key is made of the first keyCount fields of the description, held between one and the number
// of fields: 0 still gives PA_D_SCHLUESSEL, and 9 gives all three.
TEST(TableStructure, CreateNamesThePrimaryKeyAndEachKeyFieldGetsItsIndex) {
  const Lines description = {"PA_D_SCHLUESSEL varchar(20)", "pa_d_kunde Integer", "PA_D_NAME varchar(30)"};
  struct Case {
    int keyCount;
    const char* primary;
    Lines keys;
  };
  const Case cases[] = {{2, ",PRIMARY KEY (PA_D_SCHLUESSEL, PA_D_KUNDE)", {"PA_D_SCHLUESSEL", "PA_D_KUNDE"}},
                        {0, ",PRIMARY KEY (PA_D_SCHLUESSEL)", {"PA_D_SCHLUESSEL"}},
                        {9, ",PRIMARY KEY (PA_D_SCHLUESSEL, PA_D_KUNDE, PA_D_NAME)",
                         {"PA_D_SCHLUESSEL", "PA_D_KUNDE", "PA_D_NAME"}}};
  for (const Case& c : cases) {
    // Column lines keep the case of the description, so pa_d_kunde stays as it is, while the
    // PRIMARY KEY clause names the same field in upper case.
    EXPECT_EQ(kvlib::structure::CreateStatement("PA_DATEI", description, c.keyCount),
              (Lines{"Create Table PA_DATEI (", " PA_D_SCHLUESSEL varchar(20)", ", pa_d_kunde Integer",
                     ", PA_D_NAME varchar(30)", c.primary, ")"}));
    // KeyNames has to limit the count just as the clause does, or the fields to be indexed would
    // differ from those of the primary key.
    EXPECT_EQ(kvlib::structure::KeyNames(description, c.keyCount), c.keys);
  }
  // The index bears the name of its field. It is unique here because UniqueKeyField accepts
  // PA_D_SCHLUESSEL; PA_D_KUNDE below gets a plain one.
  EXPECT_EQ(kvlib::structure::IndexStatement("PA_DATEI", "PA_D_SCHLUESSEL"),
            (Lines{"Create Unique Index PA_D_SCHLUESSEL", " on PA_DATEI", " (PA_D_SCHLUESSEL)"}));
  EXPECT_EQ(kvlib::structure::IndexStatement("PA_DATEI", "PA_D_KUNDE"),
            (Lines{"Create Index PA_D_KUNDE", " on PA_DATEI", " (PA_D_KUNDE)"}));
}

// The whole name decides, in any case. A familiar ending is not enough: AK_D_NUMMER, the bare
// _POSSCHLUESSEL and PROTAB_NUMMER2 are all refused.
TEST(TableStructure, UniqueIndexesOnlyForTheFieldsThatIdentifyARowAlone) {
  for (const char* name : {"FA_D_NUMMER", "KU_D_NUMMER", "LI_D_NUMMER", "SE_D_NUMMER", "BE_D_NUMMER", "GU_D_NUMMER",
                           "PROTAB_NUMMER", "FA_D_POSSCHLUESSEL", "an_d_posschluessel", "BE_D_POSSCHLUESSEL",
                           "PA_D_SCHLUESSEL"})
    EXPECT_TRUE(kvlib::structure::UniqueKeyField(name)) << name;
  for (const char* name : {"KU_D_SUCHKODE", "AK_D_NUMMER", "FA_D_ART", "_POSSCHLUESSEL", "PROTAB_NUMMER2"})
    EXPECT_FALSE(kvlib::structure::UniqueKeyField(name)) << name;
}

// A dot in first place does not cut, since that would leave an empty table name: ".db" stays
// ".db".
TEST(TableStructure, TableNamesAreCutAtTheFirstDot) {
  EXPECT_EQ(kvlib::structure::TableWithoutExtension("PR_STATI.db"), "PR_STATI");
  EXPECT_EQ(kvlib::structure::TableWithoutExtension("PR_Feld.db"), "PR_Feld");
  EXPECT_EQ(kvlib::structure::TableWithoutExtension("FA_DATEI"), "FA_DATEI");
  EXPECT_EQ(kvlib::structure::TableWithoutExtension(".db"), ".db");
}

// "\r\n" counts as one line end, so no empty line appears between A and B, and the end after the
// last line opens no further one. An empty text gives no lines at all, not one empty line.
TEST(TableStructure, MemoTextsSplitAtEveryLineEnd) {
  EXPECT_EQ(kvlib::structure::TextLines("A Integer\r\nB Date\nC Time\rD Float\r\n"),
            (Lines{"A Integer", "B Date", "C Time", "D Float"}));
  EXPECT_TRUE(kvlib::structure::TextLines("").empty());
}

// Windows-1252 upper case at the edges of the letter runs and for its four odd pairs.
TEST(TableStructure, UpperCaseOfWindows1252) {
  struct Case {
    unsigned char c;
    unsigned char upper;
  };
  // 0xF7 lies among the small letters but is the division sign, and 0xDF (sharp s) has no single
  // capital in this code page, so both stay as they are.
  const Case cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'`', '`'},   {'{', '{'},   {'A', 'A'},   {'0', '0'},   {'_', '_'},
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0x8A, 0x8A}, {0x9F, 0x9F}, {0x9B, 0x9B},
      {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7}, {0xDF, 0xDF}, {0xDE, 0xDE}, {0xC0, 0xC0}, {0x00, 0x00},
  };
  for (const Case& c : cases) {
    const std::string one(1, static_cast<char>(c.c));
    EXPECT_EQ(kvlib::structure::Upper(one), std::string(1, static_cast<char>(c.upper))) << static_cast<int>(c.c);
    // LineName upper-cases the text before the first blank. The 0x00 case also shows that a zero
    // byte does not end the name.
    EXPECT_EQ(kvlib::structure::LineName(one + "x y"), std::string(1, static_cast<char>(c.upper)) + "X") << static_cast<int>(c.c);
  }
  EXPECT_EQ(kvlib::structure::Upper("gr\xFC\xDF"), "GR\xDC\xDF");
}

TEST(TableStructure, IniKeysByComparedLengthAndValuePosition) {
  struct Case {
    const char* line;
    const char* key;
    // The most characters the value may have, the key not counted: with 30, the value
    // ABC...0123456789 ends after 0123.
    std::size_t length;
    bool asRead;
    const char* value;  // nullptr: no match
  };
  // Blanks around a value are removed. A key with nothing after it is a match with an empty value,
  // unlike no match. The key must begin the line, so " MANDANT=X" is not found.
  const Case cases[] = {
      {"mandant=Meier & Co", "MANDANT=", 60, true, "Meier & Co"},
      {"aliasshare=tovtest", "ALIASSHARE=", 30, false, "TOVTEST"},
      {"DATABASE=  SQL-INTERBASE  ", "DATABASE=", 60, false, "SQL-INTERBASE"},
      {"SHARE_DIR=", "SHARE_DIR=", 60, false, ""},
      {"ALIASSHARE=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ALIASSHARE=", 30, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
      {" MANDANT=X", "MANDANT=", 60, true, nullptr},
      {"ALIASSHAR", "ALIASSHARE=", 30, false, nullptr},
  };
  for (const Case& c : cases) {
    const std::string upper = kvlib::structure::Upper(c.line);
    // The key is looked for in the upper-case copy and the value taken from the second text at the
    // same position. That works because Upper changes bytes one for one and keeps the length.
    const auto value = kvlib::structure::IniValue(upper, c.asRead ? std::string(c.line) : upper, c.key, c.length);
    if (c.value == nullptr) {
      EXPECT_FALSE(value) << c.line;
    } else {
      ASSERT_TRUE(value) << c.line;
      EXPECT_EQ(*value, c.value) << c.line;
    }
  }
}

}  // namespace
