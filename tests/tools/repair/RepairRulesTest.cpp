// The repair's own decisions: the column type of each field type word, the create statement
// with and without keys, and the error-file line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RepairRules.h"

namespace {

// One field type word with its field size. An empty column means that no column type may come back
// for the word.
struct TypeCase {
  const char* word;
  int fieldSize;
  std::optional<std::string> column;
};

// The update's map but "Money" for a currency field; BCD has a column, binary fields none.
TEST(RepairRules, ColumnTypeOfEachFieldType) {
  // An alpha field's size is one more than its varchar length: 31 gives varchar(30) and 2 gives
  // varchar(1), while 1 would leave no characters and so has no column. The currency word is
  // spelled with the single byte E4.
  const TypeCase cases[] = {
      {"Zahl", 4, "Integer"},          {"alpha", 31, "varchar(30)"},      {"alpha", 2, "varchar(1)"},
      {"alpha", 1, std::nullopt},      {"W\xE4hrung", 8, "Money"},        {"BCD", 34, "decimal(16,2)"},
      {"Datum", 4, "Date"},            {"Wahrheit", 2, "BOOLEAN"},        {"Memo", 0, "Blob(10,1)"},
      {"Graphik", 0, "Blob(10,5)"},    {"num", 8, "Float"},               {"DatumZeit", 8, "Timestamp"},
      {"Zeit", 4, "Time"},             {"", 0, std::nullopt},             {"Binär", 0, std::nullopt},
  };
  for (const TypeCase& c : cases) EXPECT_EQ(repair::ColumnType(c.word, c.fieldSize), c.column) << c.word;
}

struct CreateCase {
  int keyCount;
  // The statement is compared as a list of lines, so where it is split matters as much as its
  // text.
  std::vector<std::string> lines;
};

TEST(RepairRules, CreateStatementWithTheLeadingFieldsAsKey) {
  // Names arrive already quoted, with inner quotes doubled, and must appear unchanged in the
  // statement.
  const std::vector<repair::Column> columns = {
      {"\"NR\"", "Integer"}, {"\"POS\"", "Integer"}, {"\"NAME \"\"X\"\"\"", "varchar(30)"}};
  // The first line leaves the column list open. With no keys a lone ")" closes it; with keys the
  // last line is "))", closing first the key list and then the table.
  const CreateCase cases[] = {
      {0, {"create table XXXX$$ (\"NR\" Integer,\"POS\" Integer,\"NAME \"\"X\"\"\" varchar(30)", ")"}},
      {1, {"create table XXXX$$ (\"NR\" Integer,\"POS\" Integer,\"NAME \"\"X\"\"\" varchar(30)", ",primary Key (\"NR\"",
           "))"}},
      {2, {"create table XXXX$$ (\"NR\" Integer,\"POS\" Integer,\"NAME \"\"X\"\"\" varchar(30)",
           ",primary Key (\"NR\", \"POS\"", "))"}},
  };
  for (const CreateCase& c : cases)
    EXPECT_EQ(repair::CreateStatement(repair::kTempTable, columns, c.keyCount), c.lines) << c.keyCount;
  // The index takes the name of the column it covers, so the quoted name appears twice.
  EXPECT_EQ(repair::IndexStatement(repair::kTempTable, "\"POS\""), "create Index \"POS\" on XXXX$$ (\"POS\")");
  EXPECT_EQ(repair::CountStatement("\"A B\""), "select count  (*) as anzahl from \"A B\"");
}

TEST(RepairRules, TheTemporaryTableWhateverItsCaseAndExtension) {
  for (const char* name : {"XXXX$$", "xxxx$$", "Xxxx$$.db", "XXXX$$.DB"}) EXPECT_TRUE(repair::IsTempTable(name)) << name;
  // Near misses: one character short, one too many, a prefix, and the empty name.
  for (const char* name : {"XXXX$", "XXXX$$1", "A.XXXX$$", ""}) EXPECT_FALSE(repair::IsTempTable(name)) << name;
}

TEST(RepairRules, LinesOfTheLogAndOfTheErrorFile) {
  // The padding is part of the text: "Lesefehler:" plus five spaces and "Schreibefehler:" plus one
  // are both 16 characters, so the two kinds of line align.
  EXPECT_EQ(repair::ReadErrorLine(7, "kaputt", "T"), "Lesefehler:     - Satz Nr: 7  kaputt   T");
  EXPECT_EQ(repair::WriteErrorLine(12, "zu lang", "T"), "Schreibefehler: - Satz Nr: 12  zu lang   T");
  EXPECT_EQ(repair::TableTestLine("kaputt", 3, "T"), "kaputt im Satz : 3   T");
  // Unlike the log lines, this one carries its own line end and names no table.
  EXPECT_EQ(repair::ErrorFileLine("kaputt", 3), "kaputt 3\r\n");
  EXPECT_EQ(repair::InterruptedLine("weg", "T"), "Reparatur wurde durch Fehler: weg unterbrochen T");
}

}  // namespace
