// The update's reading of live columns, descriptions and TOV.INI lines, and the statement
// lines it builds, without a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Structure.h"
#include "base/DateTime.h"

namespace {

using tovupd::StructureDiff;
using Lines = std::vector<std::string>;

// A text field's live size counts one more than its column holds, so alpha with 31 gives
// varchar(30) and with 2 gives varchar(1). At 1 the column would be varchar(0), so there is no
// type. The fixed types take nothing from the size: BCD with 34 and W\xE4hrung with 8 both give
// decimal(16,2). The words match in exact case, which is why "zahl" is outside the map though
// "Zahl" is in it.
TEST(UpdateStructure, LiveColumnTypesFollowTheMapWithFieldSizeLessOne) {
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
    const auto type = tovupd::LiveColumnType(c.word, c.size);
    if (c.column == nullptr) {
      EXPECT_FALSE(type) << c.word;
    } else {
      // An ASSERT, because the next line dereferences the optional; it ends the whole test, so the
      // rows after a missing type are not checked.
      ASSERT_TRUE(type) << c.word;
      EXPECT_EQ(*type, c.column) << c.word;
    }
  }
}

// A line passes only as a whole: name, blank, type and nothing after it, so a second statement
// behind a semicolon is refused. Blanks inside the parentheses are allowed, as in varchar( 8) and
// decimal( 16 , 2 ).
TEST(UpdateStructure, DescriptionLinesNeedANameABlankAndATypeOfTheMap) {
  struct Case {
    const char* line;
    bool valid;
  };
  // The lengths at both ends: varchar(0) and varchar(256) fail, and 99999999999, which does not
  // fit 32 bits, must fail too and not wrap round to a small length. The number of arguments has
  // to fit the type exactly, and a trailing comma counts as an error.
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
  for (const Case& c : cases) EXPECT_EQ(tovupd::ValidDescriptionLine(c.line), c.valid) << c.line;
}

TEST(UpdateStructure, NamesMatchInAnyCaseAddsKeepTheirTextDropsAreUpperCased) {
  const Lines live = {"KU_D_NUMMER Integer", "KU_D_NAME varchar(20)", "KU_D_alt varchar(5)"};
  const Lines description = {"ku_d_nummer Integer", "KU_D_NAME varchar(30)", "KU_D_Ort varchar(30)",
                             "KU_D_PLZ varchar(5)"};
  // Lines pair by name alone. KU_D_NUMMER is on both sides, KU_D_NAME grows from 20 to 30,
  // KU_D_Ort and KU_D_PLZ are only described, and KU_D_alt is only live.
  const StructureDiff diff = tovupd::Compare(live, description);
  EXPECT_EQ(diff.add, (Lines{"KU_D_Ort varchar(30)", "KU_D_PLZ varchar(5)"}));
  // The upper case covers the type as well as the name, which does no harm because DropStatement
  // takes just the name from the line.
  EXPECT_EQ(diff.drop, (Lines{"KU_D_ALT VARCHAR(5)"}));
  EXPECT_EQ(diff.widen, (Lines{"KU_D_NAME varchar(30)"}));
  // Each statement is a list of lines that make one SQL statement when joined. The first field
  // follows a blank and later ones a comma, so a list of any length stays well formed.
  EXPECT_EQ(tovupd::WidenStatement("KU_DATEI", diff.widen),
            (Lines{"Alter Table KU_DATEI", " alter KU_D_NAME type varchar(30)"}));
  EXPECT_EQ(tovupd::AddStatement("KU_DATEI", diff.add),
            (Lines{"Alter Table KU_DATEI", " add KU_D_Ort varchar(30)", ", add KU_D_PLZ varchar(5)"}));
  EXPECT_EQ(tovupd::DropStatement("KU_DATEI", diff.drop), (Lines{"Alter Table KU_DATEI", " drop KU_D_ALT"}));
  // The statement upper-cases the names itself and does not rely on Compare having done so.
  EXPECT_EQ(tovupd::DropStatement("T", {"a x", "b y"}), (Lines{"Alter Table T", " drop A", ", drop B"}));
  // Umlauts match in any case too; a name that is only a prefix of another is another.
  const StructureDiff umlauts = tovupd::Compare({"KU_D_L\xE4nge varchar(5)", "KU_D_\xFC Integer", "KU_D_ORT Date"},
                                                {"ku_d_l\xC4NGE varchar(9)", "KU_D_\xDC Integer", "KU_D_\xFC" "ber Date",
                                                 "KU_D_OR Date"});
  // 9 is more than 5, so the pair is widened, and the line keeps the description's spelling. The
  // pair \xFC and \xDC, both Integer, matches and appears in none of the three lists.
  EXPECT_EQ(umlauts.widen, (Lines{"ku_d_l\xC4NGE varchar(9)"}));
  // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
  // the b and e of "ber" would be read as part of it.
  EXPECT_EQ(umlauts.add, (Lines{"KU_D_\xFC" "ber Date", "KU_D_OR Date"}));
  EXPECT_EQ(umlauts.drop, (Lines{"KU_D_ORT DATE"}));
}

// Nothing links B to C, so a rename cannot be told from a drop and an add, and the values of the
// old column go with it.
TEST(UpdateStructure, ARenamedFieldIsDroppedAndAddedAndEqualTablesGiveNothing) {
  const StructureDiff renamed = tovupd::Compare({"A Integer", "B Date"}, {"A Integer", "C Date"});
  EXPECT_EQ(renamed.add, (Lines{"C Date"}));
  EXPECT_EQ(renamed.drop, (Lines{"B DATE"}));
  // A is Integer on one side and Float on the other; a changed type alone neither adds nor drops
  // the field.
  const StructureDiff same = tovupd::Compare({"A Integer", "B Date"}, {"a Float", "b Date"});
  EXPECT_TRUE(same.add.empty());
  EXPECT_TRUE(same.drop.empty());
}

// A pair is widened when both sides are varchar with a single number and the described one is
// larger. A goes from 10 to 128 and E from 5 to 6. B would shrink from 40 to 30, C and D change
// between text and number, and F and G have a second number on one side, so these five stay.
TEST(UpdateStructure, OnlyShorterTextFieldsAreWidened) {
  const StructureDiff diff = tovupd::Compare(
      {"A varchar(10)", "B varchar(40)", "C Integer", "D varchar(5)", "E varchar(5)", "F varchar(5,1)",
       "G varchar(5)"},
      {"a varchar(128)", "B varchar(30)", "C varchar(50)", "D Integer", "E varchar( 6)", "F varchar(9)",
       "G varchar(9,1)"});
  EXPECT_EQ(diff.widen, (Lines{"a varchar(128)", "E varchar( 6)"}));
  // The name is upper-cased here, a becoming A, while the type text is passed on as described,
  // with its inner blank.
  EXPECT_EQ(tovupd::WidenStatement("T", diff.widen),
            (Lines{"Alter Table T", " alter A type varchar(128)", ", alter E type varchar( 6)"}));
  // The fields that are not widened still count as present by name, so they must not turn up as
  // added or dropped.
  EXPECT_TRUE(diff.add.empty());
  EXPECT_TRUE(diff.drop.empty());
}

TEST(UpdateStructure, CreateNamesThePrimaryKeyAndEachKeyFieldGetsItsIndex) {
  const Lines description = {"PA_D_SCHLUESSEL varchar(20)", "pa_d_kunde Integer", "PA_D_NAME varchar(30)"};
  struct Case {
    int keyCount;
    const char* primary;
    Lines keys;
  };
  // The key count is held between 1 and the number of description lines: 0 still names the first
  // field, and 9 on three lines names all three.
  const Case cases[] = {{2, ",PRIMARY KEY (PA_D_SCHLUESSEL, PA_D_KUNDE)", {"PA_D_SCHLUESSEL", "PA_D_KUNDE"}},
                        {0, ",PRIMARY KEY (PA_D_SCHLUESSEL)", {"PA_D_SCHLUESSEL"}},
                        {9, ",PRIMARY KEY (PA_D_SCHLUESSEL, PA_D_KUNDE, PA_D_NAME)",
                         {"PA_D_SCHLUESSEL", "PA_D_KUNDE", "PA_D_NAME"}}};
  for (const Case& c : cases) {
    // Column lines keep the description's case, as in pa_d_kunde, but the key clause upper-cases
    // its names.
    EXPECT_EQ(tovupd::CreateStatement("PA_DATEI", description, c.keyCount),
              (Lines{"Create Table PA_DATEI (", " PA_D_SCHLUESSEL varchar(20)", ", pa_d_kunde Integer",
                     ", PA_D_NAME varchar(30)", c.primary, ")"}));
    // The names follow the same limits as the clause. A count of 0 gives one name here, yet the
    // program test expects no index for such a table, so this list alone does not decide whether
    // indexes are made.
    EXPECT_EQ(tovupd::KeyNames(description, c.keyCount), c.keys);
  }
  // The index bears the name of its field, and UniqueKeyField decides on the word Unique: yes for
  // PA_D_SCHLUESSEL, no for PA_D_KUNDE.
  EXPECT_EQ(tovupd::IndexStatement("PA_DATEI", "PA_D_SCHLUESSEL"),
            (Lines{"Create Unique Index PA_D_SCHLUESSEL", " on PA_DATEI", " (PA_D_SCHLUESSEL)"}));
  EXPECT_EQ(tovupd::IndexStatement("PA_DATEI", "PA_D_KUNDE"),
            (Lines{"Create Index PA_D_KUNDE", " on PA_DATEI", " (PA_D_KUNDE)"}));
}

TEST(UpdateStructure, UniqueIndexesOnlyForTheFieldsThatIdentifyARowAlone) {
  for (const char* name : {"FA_D_NUMMER", "KU_D_NUMMER", "LI_D_NUMMER", "SE_D_NUMMER", "BE_D_NUMMER", "GU_D_NUMMER",
                           "PROTAB_NUMMER", "FA_D_POSSCHLUESSEL", "an_d_posschluessel", "BE_D_POSSCHLUESSEL",
                           "PA_D_SCHLUESSEL"})
    EXPECT_TRUE(tovupd::UniqueKeyField(name)) << name;
  // The ending _NUMMER is not enough, as AK_D_NUMMER shows, nor is a bare _POSSCHLUESSEL without a
  // table prefix. PROTAB_NUMMER2 shows that the whole name has to match, not its beginning.
  for (const char* name : {"KU_D_SUCHKODE", "AK_D_NUMMER", "FA_D_ART", "_POSSCHLUESSEL", "PROTAB_NUMMER2"})
    EXPECT_FALSE(tovupd::UniqueKeyField(name)) << name;
}

TEST(UpdateStructure, TableNamesAreCutAtTheFirstDot) {
  EXPECT_EQ(tovupd::TableWithoutExtension("PR_STATI.db"), "PR_STATI");
  EXPECT_EQ(tovupd::TableWithoutExtension("PR_Feld.db"), "PR_Feld");
  EXPECT_EQ(tovupd::TableWithoutExtension("FA_DATEI"), "FA_DATEI");
  // A dot in first place cuts nothing, since the table name would otherwise be empty.
  EXPECT_EQ(tovupd::TableWithoutExtension(".db"), ".db");
}

// A CR LF pair counts as one line end, and a lone LF or a lone CR as one each. The line end after
// the last line opens no further, empty line.
TEST(UpdateStructure, MemoTextsSplitAtEveryLineEnd) {
  EXPECT_EQ(tovupd::TextLines("A Integer\r\nB Date\nC Time\rD Float\r\n"),
            (Lines{"A Integer", "B Date", "C Time", "D Float"}));
  EXPECT_TRUE(tovupd::TextLines("").empty());
}

TEST(UpdateStructure, TheNinthCharacterOfTheDateTimeTellsATwoDigitYear) {
  EXPECT_TRUE(tovupd::TwoDigitYear("17.12.26 09:10:00"));
  EXPECT_FALSE(tovupd::TwoDigitYear("17.12.2026 09:10:00"));
  // With seven characters there is no ninth to read, so the length has to be checked before the
  // character.
  EXPECT_FALSE(tovupd::TwoDigitYear("17.12.2"));
}

// What the System's DateTime gives under each date format, at the turns of the century: only
// a blank 9th character counts, so a short day or month moves a two-digit year past the test.
TEST(UpdateStructure, TheStartCheckReadsTheNinthCharacterOfEveryDateTimeFormat) {
  struct Case {
    const char* format;
    int year, month, day;
    const char* text;
    bool twoDigits;
  };
  // In "17.12.26 09:05:07" the ninth character is the blank. "5.1.26 9:05:07" has a colon there
  // and "5.01.26 09:05:07" a 0, so both pass as four-digit years. "30.06.49" ends after eight
  // characters.
  const Case cases[] = {
      {"dd.mm.yyyy hh:nn:ss", 2026, 12, 17, "17.12.2026 09:05:07", false},
      {"dd.mm.yy hh:nn:ss", 2026, 12, 17, "17.12.26 09:05:07", true},
      {"dd.mm.yy hh:nn:ss", 1999, 12, 31, "31.12.99 09:05:07", true},
      {"dd.mm.yy hh:nn:ss", 2000, 1, 1, "01.01.00 09:05:07", true},
      {"dd.mm.yy", 2049, 6, 30, "30.06.49", false},
      {"d.m.yy h:nn:ss", 2026, 1, 5, "5.1.26 9:05:07", false},
      {"d.mm.yy hh:nn:ss", 2026, 1, 5, "5.01.26 09:05:07", false},
      {"dd.mm.yy  hh:nn:ss", 2026, 1, 5, "05.01.26  09:05:07", true},
      {"yyyy-mm-dd hh:nn:ss", 2026, 12, 17, "2026-12-17 09:05:07", false},
      {"dd.mm.yyyy", 1900, 1, 1, "01.01.1900", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // A TDateTime holds days with the time as a fraction, so date and time can be added. The
    // one-digit hour, minute and second show the difference between h and hh.
    const base::TDateTime at = base::EncodeDate(c.year, c.month, c.day) + base::EncodeTime(9, 5, 7, 0);
    const std::string text = base::FormatDateTime(c.format, at);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tovupd::TwoDigitYear(text), c.twoDigits);
  }
  // The run-time's own DateTime has four digits, so the update goes on.
  EXPECT_FALSE(tovupd::TwoDigitYear(base::DateTimeToStr(base::Now())));
}

TEST(UpdateStructure, IniKeysByComparedLengthAndValuePosition) {
  struct Case {
    const char* line;
    const char* key;
    // Limits the value, not the line: of the 36 characters after ALIASSHARE= the first 30 remain,
    // up to the 3.
    std::size_t length;
    bool asRead;
    const char* value;  // nullptr: no match
  };
  // Blanks around a value are trimmed, but one before the key prevents the match. An empty value
  // is still a match and must differ from no match at all.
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
    const std::string upper = tovupd::Upper(c.line);
    // The key is looked for in the upper-cased line and the value taken from the second text at
    // the same position. That works because Upper replaces byte by byte and keeps the length.
    const auto value = tovupd::IniValue(upper, c.asRead ? std::string(c.line) : upper, c.key, c.length);
    if (c.value == nullptr) {
      EXPECT_FALSE(value) << c.line;
    } else {
      ASSERT_TRUE(value) << c.line;
      EXPECT_EQ(*value, c.value) << c.line;
    }
  }
  // \xDF has no upper-case form in this code page and stays.
  EXPECT_EQ(tovupd::Upper("gr\xFC\xDF"), "GR\xDC\xDF");
}

// Windows-1252 upper case at the edges of the letter runs and for its four odd pairs.
TEST(UpdateStructure, UpperCaseOfWindows1252) {
  struct Case {
    unsigned char c;
    unsigned char upper;
  };
  // Within the run from 0xE0 to 0xFE, 0xF7 is the division sign and has to stay, while its
  // neighbours move down by 0x20. 0xFF goes to 0x9F, outside that rule.
  const Case cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'`', '`'},   {'{', '{'},   {'A', 'A'},   {'0', '0'},   {'_', '_'},
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0x8A, 0x8A}, {0x9F, 0x9F}, {0x9B, 0x9B},
      {0xE0, 0xC0}, {0xFE, 0xDE}, {0xF7, 0xF7}, {0xDF, 0xDF}, {0xDE, 0xDE}, {0xC0, 0xC0}, {0x00, 0x00},
  };
  for (const Case& c : cases) {
    // Built from a count and a character, so that 0x00 gives a string of one byte and not an empty
    // one.
    const std::string one(1, static_cast<char>(c.c));
    EXPECT_EQ(tovupd::Upper(one), std::string(1, static_cast<char>(c.upper))) << static_cast<int>(c.c);
    // LineName ends at the first blank and uses the same upper case: 'a' gives "ax y" and so "AX".
    // A NUL in front must not end the name early.
    EXPECT_EQ(tovupd::LineName(one + "x y"), std::string(1, static_cast<char>(c.upper)) + "X") << static_cast<int>(c.c);
  }
}

}  // namespace
