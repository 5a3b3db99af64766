// Filter texts built from typed text: a value quoted as the SQL quoting writes it stays one
// value whatever it holds (quotes, doubled quotes, comments, German words, NUL, high bytes,
// 10,000 characters), so no filter shows a row it should not, on every driver.
#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "data/FilterExpression.h"
#include "db/SqlQuote.h"
#include "runtime/data/RecordFixture.h"

#include <algorithm>

namespace {

using Numbers = std::vector<std::string>;

// The names are the rows' NAME, row i + 1 holding names[i].
const std::vector<std::string> kNames = {
    "O'Brien", "x", "x\" or NAME <> \"x", "Müller und Sohn", "a''b", "wahr", "\"", "'", "-- kein Kommentar",
    "/* c */", "\xE4\xF6\xFC\xDF\x80\x8A\x9F\xFF", "x' oder NAME <> 'x", "Sagt \"ja\"", "falsch",
};

// A text in apostrophes with the apostrophes doubled: db::sql::Quote's form, NUL kept.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

class FilterQuoting : public datatest::DriverRecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    CreateCustomers();
    for (std::size_t i = 0; i < kNames.size(); ++i) AddCustomer(static_cast<int>(i + 1), kNames[i]);
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN");
    file->SetActive(true);
    file->SetFiltered(true);
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  Numbers Shown(const std::string& filter) {
    file->SetFilterText(filter);
    Numbers out;
    for (file->SetOrder("Erster"); !file->EoF(); file->SetOrder("Nächster")) {
      file->SetField("NR");
      out.push_back(file->FieldText());
    }
    return out;
  }
  // The rows whose name is (or, unequal, is not) the text without case, as the filter compares.
  static Numbers Named(const std::string& text, bool equal) {
    Numbers out;
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if ((base::AnsiLowerCase(kNames[i]) == base::AnsiLowerCase(text)) == equal) out.push_back(std::to_string(i + 1));
    return out;
  }

  kv::TDatenDatei* file = nullptr;
};

TEST_P(FilterQuoting, AQuotedValueFindsOnlyItsOwnRows) {
  std::vector<std::string> typed = kNames;
  for (const char* attack : {"x' or NAME <> 'x", "x\" or NAME <> \"x\" or NAME = \"", "' or ''='", "'' or 1=1 --",
                             "x' oder NAME <> 'x' und NR > '0", "o'brien", "\"\"", "x'' or ''1''=''1", "wahr' oder '1' = '1"})
    typed.emplace_back(attack);
  typed.push_back(std::string(10000, '\''));
  typed.push_back(std::string(10000, 'x'));
  typed.push_back(std::string("x\0' or NAME <> 'x", 17));
  for (const std::string& text : typed) {
    const std::string value = Quoted(text);
    if (text.find('\0') == std::string::npos) {
      ASSERT_EQ(value, db::sql::Quote(text));
    }
    const std::string shown = text.substr(0, 40);
    EXPECT_EQ(Shown("NAME = " + value), Named(text, true)) << shown;
    EXPECT_EQ(Shown("NAME <> " + value), Named(text, false)) << shown;
    Numbers either = Named(text, true);
    if (std::find(either.begin(), either.end(), "2") == either.end()) either.push_back("2");
    std::sort(either.begin(), either.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(Shown("NAME = " + value + " oder NR = 2"), either) << shown;
  }
  EXPECT_EQ(Shown("NAME = 'O''Brien'"), (Numbers{"1"}));
  EXPECT_EQ(Shown("NAME = \"Sagt \"\"ja\"\"\""), (Numbers{"13"}));
  // A text left open is refused, not read up to the next quote somewhere else.
  EXPECT_NE(datatest::ErrorText([&] { Shown("NAME = 'O''Brien"); }).find("Filter ungültig"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FilterQuoting, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
