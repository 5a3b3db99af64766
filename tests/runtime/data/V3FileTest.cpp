#include "data/v3/V3File.h"

#include "runtime/data/V3CustomerFile.h"
#include "runtime/data/V3TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kv::v3::fixture;

std::string Padded(const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); }

class V3File : public ::testing::Test {
protected:
  TempFiles files;
  kv::TKv3DB db;

  void OpenCustomers(std::size_t ambBlockSize = 64) {
    db.SetDataBaseName(files.Save("kunden.dat", WriteFile(CustomerFileContent(ambBlockSize))));
    ASSERT_TRUE(db.OpenFile()) << db.Kv3ErrorText();
    db.SetDefinition(CustomerDefinition());
  }

  // NR and NAME (trimmed) of the current record.
  std::string Current() const {
    const auto& values = db.FieldValues();
    std::string name = values.at(1);
    name.erase(name.find_last_not_of(' ') + 1);
    return values.at(0) + " " + name;
  }

  std::vector<std::string> ScanRest() {
    std::vector<std::string> seen;
    for (int guard = 0; guard < 100; ++guard) {
      EXPECT_TRUE(db.ReadNext()) << db.Kv3ErrorText();
      if (db.Eof()) return seen;
      seen.push_back(Current());
    }
    ADD_FAILURE() << "no end of file";
    return seen;
  }
};

TEST_F(V3File, ReadsEveryRecordInNameOrderWithoutASearch) {
  OpenCustomers();
  EXPECT_EQ(db.RecordCount(), 9);
  const std::vector<std::string> expected = {"8 ABEL",       "123 MEIER",    "7 MEIERHOFER",
                                             "99 MEISTER",   "45 MÜLLER",    "9000 SCHMIDT",
                                             "12 SCHMIDT",   "300 SCHMIDT",  "-5 ZANDER"};
  EXPECT_EQ(ScanRest(), expected);
  EXPECT_TRUE(db.Eof());
  EXPECT_FALSE(db.Found());
  EXPECT_EQ(db.RecordReadCount(), 9);
}

TEST_F(V3File, DecodesFieldsByTheDefinition) {
  OpenCustomers();
  ASSERT_TRUE(db.FindKey("name", "MEIER"));
  ASSERT_TRUE(db.Found());
  EXPECT_TRUE(db.Unique());
  const std::vector<std::string> expected = {"123", Padded("MEIER", 20), "-1234,50", "2,5", "0,5",
                                             Padded("KÖLN", 10)};
  EXPECT_EQ(db.FieldValues(), expected);

  ASSERT_TRUE(db.FindKey("NAME", "M\x9ALLER"));
  const std::vector<std::string> muller = {"45", Padded("MÜLLER", 20), "123456,78", "0,0", "0,0",
                                           Padded("KÖLN", 10)};
  EXPECT_EQ(db.FieldValues(), muller);
}

TEST_F(V3File, AlphaKeyIsPaddedWithBlanksAndCompared) {
  OpenCustomers();
  ASSERT_TRUE(db.FindKey("NAME", "MEIER"));
  EXPECT_TRUE(db.Found());
  ASSERT_TRUE(db.FindKey("NAME", "meier"));
  EXPECT_FALSE(db.Found());
  EXPECT_FALSE(db.Unique());
}

TEST_F(V3File, MissingKeyStandsBeforeTheNearestGreaterKey) {
  OpenCustomers();
  const std::pair<const char*, const char*> cases[] = {
      {"MEIERA", "7 MEIERHOFER"}, {"MEIES", "99 MEISTER"}, {"MEIERX", "99 MEISTER"},
      {"B", "123 MEIER"},         {"A", "8 ABEL"},         {"SCHMIDTCHEN", "-5 ZANDER"},
      {"S", "9000 SCHMIDT"},      {"MEISZ", "45 MÜLLER"},  {"ABELX", "123 MEIER"},
  };
  for (const auto& [key, next] : cases) {
    ASSERT_TRUE(db.FindKey("NAME", key)) << key;
    EXPECT_FALSE(db.Found()) << key;
    ASSERT_TRUE(db.ReadNext()) << key;
    EXPECT_TRUE(db.Found()) << key;
    EXPECT_EQ(Current(), next) << key;
  }
  ASSERT_TRUE(db.FindKey("NAME", "zz"));
  EXPECT_FALSE(db.Found());
  EXPECT_TRUE(db.Eof());
  ASSERT_TRUE(db.ReadNext());
  EXPECT_TRUE(db.Eof());
}

TEST_F(V3File, EqualKeysAreFoundAmbiguousAndReadInListOrder) {
  for (std::size_t blockSize : {64u, 2u, 1u}) {
    db.SetDataBaseName(files.Save("kunden" + std::to_string(blockSize) + ".dat",
                                  WriteFile(CustomerFileContent(blockSize))));
    ASSERT_TRUE(db.CloseFile());
    ASSERT_TRUE(db.OpenFile());
    db.SetDefinition(CustomerDefinition());
    ASSERT_TRUE(db.FindKey("NAME", "SCHMIDT"));
    EXPECT_TRUE(db.Found());
    EXPECT_FALSE(db.Unique());
    EXPECT_EQ(db.RecordReadCount(), 0);
    const std::vector<std::string> expected = {"9000 SCHMIDT", "12 SCHMIDT", "300 SCHMIDT", "-5 ZANDER"};
    EXPECT_EQ(ScanRest(), expected) << blockSize;
  }
}

TEST_F(V3File, NumericKeyWithoutCommaIsSearchedAsTheNumber) {
  OpenCustomers();
  const std::pair<const char*, const char*> found[] = {{"123", "123 MEIER"}, {"7", "7 MEIERHOFER"},
                                                       {"-5", "-5 ZANDER"},  {"9000", "9000 SCHMIDT"},
                                                       {"300,0", "300 SCHMIDT"}};
  for (const auto& [key, record] : found) {
    ASSERT_TRUE(db.FindKey("NR", key)) << key;
    EXPECT_TRUE(db.Found()) << key;
    EXPECT_TRUE(db.Unique()) << key;
    EXPECT_EQ(Current(), record) << key;
  }
  ASSERT_TRUE(db.FindKey("NR", "100"));
  EXPECT_FALSE(db.Found());
  ASSERT_TRUE(db.ReadNext());
  EXPECT_EQ(Current(), "123 MEIER");
}

TEST_F(V3File, NumericIndexOrdersNegativeNumbersFirst) {
  OpenCustomers();
  ASSERT_TRUE(db.FindKeyByNumber(db.IndexNumber("NR"), ""));
  const std::vector<std::string> expected = {"-5 ZANDER",   "7 MEIERHOFER", "8 ABEL",      "12 SCHMIDT",
                                             "45 MÜLLER",   "99 MEISTER",   "123 MEIER",   "300 SCHMIDT",
                                             "9000 SCHMIDT"};
  EXPECT_EQ(ScanRest(), expected);
}

TEST_F(V3File, KeyFieldBehindNumericAndArrayFieldsIsFound) {
  OpenCustomers();
  EXPECT_EQ(db.IndexNumber("ort"), 3);
  ASSERT_TRUE(db.FindKey("ORT", "BONN"));
  EXPECT_TRUE(db.Found());
  EXPECT_FALSE(db.Unique());
  const std::vector<std::string> expected = {"7 MEIERHOFER", "12 SCHMIDT", "-5 ZANDER", "8 ABEL"};
  std::vector<std::string> seen = ScanRest();
  seen.resize(4);
  EXPECT_EQ(seen, expected);
}

TEST_F(V3File, IndexNamesAndNumbers) {
  OpenCustomers();
  std::vector<std::string> names = {"stale"};
  db.GetIndexNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"NR", "NAME", "ORT"}));
  EXPECT_EQ(db.IndexNumber("NAME"), 1);
  EXPECT_EQ(db.IndexNumber("Nr"), 2);
  EXPECT_EQ(db.IndexNumber("BETRAG"), 0);
  EXPECT_EQ(db.IndexCount(), 3);
}

TEST_F(V3File, IndexNumberOutsideTheFileSelectsIndexOne) {
  OpenCustomers();
  for (int number : {0, 4, -1, 60}) {
    ASSERT_TRUE(db.FindKeyByNumber(number, "ABEL")) << number;
    EXPECT_TRUE(db.Found()) << number;
  }
  ASSERT_TRUE(db.FindKey("BETRAG", "ABEL"));
  EXPECT_TRUE(db.Found());
}

TEST_F(V3File, ReadModeOffWalksTheIndexWithoutReadingRecords) {
  OpenCustomers();
  db.SetReadMode(false);
  ASSERT_TRUE(db.FindKeyByNumber(1, ""));
  int steps = 0;
  while (db.ReadNext() && !db.Eof() && steps < 100) ++steps;
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(db.RecordReadCount(), 0);
}

TEST_F(V3File, WithoutDefinitionTheRecordIsOneConvertedValue) {
  FileContent content;
  content.records = {Alpha("Gr\x94\xe1" "e", 8), Concat({Alpha("AB", 2), Bytes{0}, Alpha("C", 1)})};
  content.indexes = {{0, 2}};
  db.SetDataBaseName(files.Save("text.dat", WriteFile(content)));
  ASSERT_TRUE(db.OpenFile());
  db.SetConvMode(true);
  EXPECT_FALSE(db.ConvMode());
  db.SetConvMode(false);
  ASSERT_TRUE(db.ReadNext());
  EXPECT_TRUE(db.FieldValues().empty());
  kv::TKv3DB converting;
  converting.SetDataBaseName(db.DataBaseName());
  ASSERT_TRUE(converting.OpenFile());
  ASSERT_TRUE(converting.ReadNext());
  EXPECT_EQ(converting.FieldValues(), (std::vector<std::string>{"AB"}));
  ASSERT_TRUE(converting.ReadNext());
  EXPECT_EQ(converting.FieldValues(), (std::vector<std::string>{"Größe   "}));
}

TEST_F(V3File, DefinitionIsTakenOnlyWhileOpen) {
  db.SetDefinition(CustomerDefinition());
  EXPECT_EQ(db.ErrorCode(), kv::Kv3NotOpen);
  EXPECT_TRUE(db.FieldDefs().empty());
  EXPECT_FALSE(db.ReadNext());
  EXPECT_EQ(db.Kv3ErrorText(), "File not opend");
  EXPECT_FALSE(db.FindKey("NAME", "ABEL"));
  EXPECT_EQ(db.ErrorCode(), kv::Kv3NotOpen);
  EXPECT_EQ(db.RecordCount(), 0);
}

TEST_F(V3File, OpenAndCloseSetActive) {
  db.SetDataBaseName(files.Save("kunden.dat", WriteFile(CustomerFileContent())));
  db.SetActive(true);
  EXPECT_TRUE(db.Active());
  EXPECT_TRUE(db.OpenFile());
  EXPECT_EQ(db.ErrorCode(), kv::Kv3NoError);
  db.SetActive(false);
  EXPECT_FALSE(db.Active());
  EXPECT_TRUE(db.CloseFile());
}

struct OpenCase {
  const char* what;
  std::size_t keep;         // bytes of the customer file kept (0: all)
  int patchAt;              // -1: none
  std::uint16_t patchWord;
  std::uint16_t error;
  const char* text;
};

TEST_F(V3File, OpenFailuresReportTheReadersErrors) {
  FileMap map;
  const Bytes good = WriteFile(CustomerFileContent(), map);
  const OpenCase cases[] = {
      {"wrong id", 0, 2, 0x1234, kv::Kv3HeaderId, "wrong HDR ID"},
      {"short header", 41, -1, 0, kv::Kv3HeaderRead, "can not read HDR"},
      {"empty file", 0, -2, 0, kv::Kv3HeaderRead, "can not read HDR"},
      {"table cut", map.kinPosition + 3, -1, 0, kv::Kv3KinRead, "Error reading KIN"},
      {"table outside", 0, 16, 0xFFFF, kv::Kv3KinSeek, "Error seek KIN"},
      {"descriptor cut", map.kinPosition + 6 + 8 + 5, -1, 0, kv::Kv3DescriptorRead, "Error reading KINAct"},
  };
  for (const OpenCase& c : cases) {
    Bytes bytes = good;
    if (c.keep != 0) bytes.resize(c.keep);
    if (c.patchAt == -2) bytes.clear();
    if (c.patchAt >= 0) PutWord(bytes, static_cast<std::size_t>(c.patchAt), c.patchWord);
    kv::TKv3DB reader;
    reader.SetDataBaseName(files.Save("damaged.dat", bytes));
    EXPECT_FALSE(reader.OpenFile()) << c.what;
    EXPECT_FALSE(reader.Active()) << c.what;
    EXPECT_EQ(reader.RecordCount(), 0) << c.what;
    EXPECT_EQ(reader.ErrorCode(), c.error) << c.what;
    EXPECT_EQ(reader.Kv3ErrorText(), c.text) << c.what;
  }
  kv::TKv3DB reader;
  reader.SetDataBaseName(files.Path("missing.dat"));
  EXPECT_FALSE(reader.OpenFile());
  EXPECT_EQ(reader.Kv3ErrorText(), "File not exists");
  reader.SetDataBaseName(files.Path(""));
  EXPECT_FALSE(reader.OpenFile());
  EXPECT_EQ(reader.Kv3ErrorText(), "can not open file in readonly mode");
}

TEST_F(V3File, ErrorTextsOfUnusedAndUnknownCodes) {
  EXPECT_EQ(kv::Kv3ErrorText(0), "No Error");
  EXPECT_EQ(kv::Kv3ErrorText(2), "File already open");
  EXPECT_EQ(kv::Kv3ErrorText(60), "Converterror !");
  EXPECT_EQ(kv::Kv3ErrorText(99), "Database changed !");
  EXPECT_EQ(kv::Kv3ErrorText(8), "unknown Error !");
  EXPECT_EQ(kv::Kv3ErrorText(65535), "unknown Error !");
}

TEST_F(V3File, SecModeRepositionsAfterAnotherProgramChangedTheFile) {
  OpenCustomers();
  db.SetSecMode(true);
  ASSERT_TRUE(db.FindKey("NAME", "MEIER"));
  ASSERT_TRUE(db.ReadNext());
  EXPECT_EQ(Current(), "7 MEIERHOFER");
  {
    std::fstream file(db.DataBaseName(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(40);
    file.put('\x07');
  }
  EXPECT_FALSE(db.ReadNext());
  EXPECT_EQ(db.ErrorCode(), kv::Kv3RecordChanged);
  EXPECT_EQ(db.Kv3ErrorText(), "Error reading next record - repos datarecord");
  EXPECT_TRUE(db.Found());
  EXPECT_EQ(Current(), "99 MEISTER");
  ASSERT_TRUE(db.ReadNext());
  EXPECT_EQ(Current(), "45 MÜLLER");
}

TEST_F(V3File, ChangeCounterIsIgnoredWithoutSecMode) {
  OpenCustomers();
  ASSERT_TRUE(db.FindKey("NAME", "MEIER"));
  {
    std::fstream file(db.DataBaseName(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(40);
    file.put('\x07');
  }
  ASSERT_TRUE(db.ReadNext());
  EXPECT_EQ(Current(), "7 MEIERHOFER");
}

}  // namespace
