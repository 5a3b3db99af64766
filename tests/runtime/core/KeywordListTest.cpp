#include "core/KeywordList.h"

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/Errors.h"
#include "core/StrUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lists as the build ships them (block A), loaded once for the tests that need them.
class ShippedList : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
};

struct Translation {
  std::string word;
  std::string expected;
};

TEST_F(ShippedList, TranslatesGermanToEnglishIgnoringCase) {
  const Translation cases[] = {
      {"FindePassenden", "gotonearest"},
      {"findepassenden", "gotonearest"},
      {"FINDEPASSENDEN", "gotonearest"},
      {"LÖSCHEFELDINHALTE", "clearfields"},  // umlauts fold too
      {"Vorheriger", "prior"},               // later line of "previous Vorheriger"
      {"SichereDatei", "savetofile"},
      {"BrichAb", "terminate"},
      {"DateiName", "KVFileName"},
      {"FehlerMeldung", "ExceptionMessage"},
      {"BeiAufklappen", "onexpand"},
      {"AllesLöschen", "clear"},
      {"Leeren", "Clear"},  // the English word as its own line writes it
      {"ctl", "ctl"},       // an English word is no German key: unchanged
      {"xyz", "xyz"},
      {"XyZ", "XyZ"},       // not found: the case as given
      {"", ""},
      {"Wahr", "True"},
      {"Falsch", "False"},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::TranslateToEnglish(c.word), c.expected) << c.word;
}

TEST_F(ShippedList, TranslatesEnglishToGerman) {
  const Translation cases[] = {
      {"clear", "Leeren"},  // "clear AllesLöschen", later "Clear Leeren": the later value
      {"CLEAR", "Leeren"},
      {"ctl", ""},          // one-word line
      {"ToolBarStyle", ""},
      {"AvailCount", "Anzahl"},  // "AvailCount Anzahl vorhanden": the third word is ignored
      {"onclick", "BeiKlick"},
      {"onsized", "NachGrössenänderung"},
      {"DataFile", "KVDatenDatei"},
      {"KVFiler", "Datei"},
      {"xyz", "xyz"},
      {"XyZ", "XyZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::TranslateToGerman(c.word), c.expected) << c.word;
}

// The dialog component reports its result as the German word of the result code's English
// name, and property value lists are shown in German: these must come back as modules expect.
TEST_F(ShippedList, GivesTheDialogWordsModulesCompareWith) {
  const Translation cases[] = {
      {"mrNone", "daKeine"}, {"mrOK", "daOK"},           {"mrCancel", "daAbbruch"},
      {"mrAbort", "daAbbrechen"}, {"mrRetry", "daWiederhole"}, {"mrIgnore", "daIgnoriere"},
      {"mrYes", "daJa"},     {"mrNo", "daNein"},         {"mrAll", "daAlle"},
      {"mtWarning", "mdWarnung"}, {"mtConfirmation", "mdBest\xE4tigung"},
      {"MessageDialog", "MeldungsDialog"}, {"SaveDialog", "SpeichernUnterDialog"},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::TranslateToGerman(c.word), c.expected) << c.word;
}

TEST_F(ShippedList, HoldsEveryEnglishWordOnceBesideItsStatedRepeats) {
  const std::string bytes = ReadBytes(KV_KEYWORD_BLOCK_FILE);
  const auto lines = kv::SplitListLines(bytes);
  std::set<std::string> english;
  std::vector<std::string> repeats;
  for (const auto line : lines) {
    const std::string word(line.substr(0, line.find(' ')));
    if (!english.insert(base::AnsiLowerCase(word)).second) repeats.push_back(word);
  }
  EXPECT_EQ(english.size(), 1749u);
  EXPECT_EQ(repeats, (std::vector<std::string>{"Clear", "HideSession", "ScreenWidth"}));
  EXPECT_EQ(kv::TranslationLists().EnglishToGerman().Size(), 1749u);
}

TEST_F(ShippedList, IsWindows1252WithCrLf) {
  const std::string bytes = ReadBytes(KV_KEYWORD_BLOCK_FILE);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
    }
  }
  EXPECT_NE(bytes.find("delete L\xF6sche\r\n"), std::string::npos);  // "ö" is one byte
}

// Every German word that the application modules and the run-time components write resolves
// to its English keyword, written in any case.
TEST_F(ShippedList, ResolvesEveryHarvestedGermanWord) {
  std::ifstream in(std::string(KV_TEST_DATA_DIR) + "/harvested-german-words.txt");
  ASSERT_TRUE(in) << "fixture missing";
  int words = 0;
  for (std::string utf8; std::getline(in, utf8);) {
    if (utf8.empty() || utf8[0] == '#') continue;
    const std::string line = base::Utf8ToCp1252(utf8);
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << utf8;
    const std::string german = line.substr(0, blank), english = line.substr(blank + 1);
    EXPECT_EQ(kv::TranslateToEnglish(german), english) << utf8;
    EXPECT_EQ(kv::TranslateToEnglish(base::AnsiUpperCase(german)), english) << utf8;
    EXPECT_EQ(kv::TranslateToEnglish(base::AnsiLowerCase(german)), english) << utf8;
    ++words;
  }
  EXPECT_GT(words, 300);
}

// The German event words of handler exports: the event's German word without "Bei".
TEST_F(ShippedList, GivesTheEventWordsOfHandlerExports) {
  const Translation cases[] = {
      {"onclick", "klick"},        {"onexit", "verlassen"},
      {"ontimer", "takt"},         {"onchange", "aenderung"},
      {"onkeydown", "tastedruecken"}, {"onresize", "groessenaenderung"},
      {"OnRequestRecord", "satznachfrage"},
  };
  for (const auto& c : cases) {
    const std::string german = kv::TranslateToGerman(c.word);
    ASSERT_EQ(base::AnsiLowerCase(german.substr(0, 3)), "bei") << c.word;
    EXPECT_EQ(base::AnsiLowerCase(kv::NameToIdentifier(german.substr(3))), c.expected) << c.word;
  }
}

TEST_F(ShippedList, CutsAndTranslatesTheOrderCommandWord) {
  std::string order = "FindePassenden PROTAB_Satz";
  EXPECT_EQ(kv::CutOrderCommand(order), "gotonearest");
  EXPECT_EQ(order, "PROTAB_Satz");
  order = "  Lesein Kunden_Satz";
  EXPECT_EQ(kv::CutOrderCommand(order), "readin");
  order = "Unbekannt x";
  EXPECT_EQ(kv::CutOrderCommand(order), "unbekannt");
}

// A loop sends the same Order texts again and again: each gives its own command and rest,
// every time, and after other lists are loaded the texts are translated by those.
TEST(KeywordList, RepeatedOrderTextsCutAlikeAndFollowANewLoad) {
  // Both cuts, the one in place and the one by views, give the same command and rest.
  const auto expectCut = [](const std::string& text, const std::string& command, const std::string& rest) {
    std::string order = text;
    EXPECT_EQ(kv::CutOrderCommand(order), command) << text;
    EXPECT_EQ(order, rest) << text;
    const kv::OrderCut cut = kv::CutOrder(text);
    EXPECT_EQ(cut.command, command) << text;
    EXPECT_EQ(cut.rest, rest) << text;
  };
  kv::LoadTranslationListsFromText("next N\xE4" "chster\r\nreadin LeseIn\r\n");
  const std::pair<const char*, std::pair<const char*, const char*>> orders[] = {
      {"N\xE4" "chster", {"next", ""}},       {"LeseIn KU_Satz", {"readin", "KU_Satz"}},
      {"N\xE4" "chster", {"next", ""}},       {"LeseIn PROTAB_Satz", {"readin", "PROTAB_Satz"}},
      {"LeseIn KU_Satz", {"readin", "KU_Satz"}}, {"Anderes x y", {"anderes", "x y"}},
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& [text, expected] : orders) expectCut(text, expected.first, expected.second);
  // More distinct texts than are kept, then the first again.
  for (int i = 0; i < 20; ++i) {
    std::string order = "LeseIn S" + std::to_string(i);
    EXPECT_EQ(kv::CutOrderCommand(order), "readin");
    EXPECT_EQ(order, "S" + std::to_string(i));
  }
  // Texts and command words longer than a kept cut holds, each asked in turn with a short one
  // of the same beginning.
  const std::string longRest(90, 'r');
  const std::string longWord(40, 'W');
  const std::pair<std::string, std::pair<std::string, std::string>> longOrders[] = {
      {"LeseIn " + longRest, {"readin", longRest}},
      {"LeseIn r", {"readin", "r"}},
      {longWord + " x", {std::string(40, 'w'), "x"}},
      {longWord.substr(0, 30) + " x", {std::string(30, 'w'), "x"}},
      {std::string(3, ' ') + "LeseIn   KU_Satz", {"readin", "KU_Satz"}},
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& [text, expected] : longOrders) expectCut(text, expected.first, expected.second);
  kv::LoadTranslationListsFromText("prior N\xE4" "chster\r\n");
  std::string order = "N\xE4" "chster";
  EXPECT_EQ(kv::CutOrderCommand(order), "prior");
  order = "LeseIn KU_Satz";
  EXPECT_EQ(kv::CutOrderCommand(order), "lesein");
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
}

TEST(KeywordList, LaterLineWinsAndTheFirstSpellingStays) {
  const auto list = kv::KeywordList::FromText(
      "previous Vorheriger\r\n"
      "prior Vorheriger\r\n"
      "clear AllesL\xF6schen\r\n"
      "Clear Leeren\r\n");
  EXPECT_EQ(list.ToEnglish("vorheriger"), "prior");
  EXPECT_EQ(list.ToGerman("previous"), "Vorheriger");
  EXPECT_EQ(list.ToGerman("clear"), "Leeren");
  EXPECT_EQ(list.ToEnglish("ALLESL\xD6SCHEN"), "clear");
  EXPECT_EQ(list.ToEnglish("leeren"), "Clear");
  EXPECT_EQ(list.EnglishToGerman().Size(), 3u);  // "clear" and "Clear" are one key
  EXPECT_EQ(list.GermanToEnglish().Size(), 3u);
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(KeywordList, SplitsLinesAtCrLfOrEither) {
  const LineCase cases[] = {
      {"crlf", "a A\r\nb B\r\n", {"a A", "b B"}},
      {"lf", "a A\nb B\n", {"a A", "b B"}},
      {"lone cr", "a A\rb B\r", {"a A", "b B"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"no final end", "a A\r\nb B", {"a A", "b B"}},
      {"empty lines kept", "a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"empty text", "", {}},
      {"zero byte ends the text", std::string("a A\r\nb\0B\r\nc C\r\n", 15), {"a A", "b"}},
      {"cut inside crlf", "a A\r", {"a A"}},
  };
  for (const auto& c : cases) {
    const auto got = kv::SplitListLines(c.text);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines) << c.name;
  }
}

TEST(KeywordList, TakesWordsAsTheTokenizerCutsThem) {
  const auto list = kv::KeywordList::FromText(
      "AvailCount Anzahl vorhanden\r\n"
      "  \"abort\", BrichAb.\r\n"
      "ctl\r\n"
      "edit:Bearbeite\r\n"
      "a\tb Tab\r\n");
  EXPECT_EQ(list.ToGerman("AvailCount"), "Anzahl");
  EXPECT_EQ(list.ToEnglish("vorhanden"), "vorhanden");
  EXPECT_EQ(list.ToEnglish("brichab."), "abort");  // the last token keeps its period
  EXPECT_EQ(list.ToGerman("ctl"), "");
  EXPECT_EQ(list.ToEnglish("ctl"), "ctl");
  EXPECT_EQ(list.ToGerman("edit"), "Bearbeite");  // a colon ends a word
  EXPECT_EQ(list.ToEnglish("Tab"), "a\tb");        // only blanks, commas and colons end words
}

TEST(KeywordList, LoadsWhatATruncatedOrJunkTextHolds) {
  std::string longWord(1 << 20, 'x');
  const auto list = kv::KeywordList::FromText("first Erster\r\n" + longWord + " Lang\r\nlast Letz");
  EXPECT_EQ(list.ToEnglish("erster"), "first");
  EXPECT_EQ(list.ToEnglish("lang"), longWord);
  EXPECT_EQ(list.ToEnglish("letz"), "last");  // last line without its end

  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::string junk(static_cast<std::size_t>(round * 37 % 4096), '\0');
    for (char& c : junk) c = static_cast<char>(byte(random));
    const auto junkList = kv::KeywordList::FromText(junk);
    for (const auto line : kv::SplitListLines(junk)) {
      (void)junkList.ToEnglish(line);
      (void)junkList.ToGerman(line);
    }
  }
}

class KeywordFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "kv_keywords_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path m_dir;
};

TEST_F(KeywordFile, LoadsTheListFromAFile) {
  const std::string name = (m_dir / "block").string();
  std::ofstream(name, std::ios::binary) << "gotonearest FindePassenden\r\nctl\r\n";
  kv::LoadTranslationLists(name);
  EXPECT_EQ(kv::TranslateToEnglish("findepassenden"), "gotonearest");
  EXPECT_EQ(kv::TranslateToGerman("CTL"), "");
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
}

TEST_F(KeywordFile, AFileThatCannotBeReadRaisesTheFileErrorAndKeepsTheLists) {
  kv::LoadTranslationListsFromText("gotonearest FindePassenden\r\n");
  const std::string missing = (m_dir / "fehlt.txt").string();
  try {
    kv::LoadTranslationLists(missing);
    FAIL() << "no error";
  } catch (const base::IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Datei " + missing + " kann nicht ge\xF6" "ffnet werden");
  }
  try {
    kv::LoadTranslationLists(m_dir.string());  // a directory opens but cannot be read
    FAIL() << "no error";
  } catch (const base::IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Fehler beim Lesen der Datei " + m_dir.string());
  }
  EXPECT_EQ(kv::TranslateToEnglish("FindePassenden"), "gotonearest");
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
}

TEST(NameToIdentifier, ReplacesUmlautsPeriodsHyphensAndBlanks) {
  const Translation cases[] = {
      {"Kunden-Nr. \xDC" "bersicht", "Kunden_Nr_uebersicht"},  // "Ü" becomes "ue"
      {"Gr\xF6\xDF" "e \xE4ndern", "Groesseaendern"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC", "aeoeueaeoeue"},
      {"fa_kartei", "fa_kartei"},
      {"hm_b_konzept", "hm_b_konzept"},
      {"a  b", "ab"},
      {"", ""},
      {"Stra\xDF" "e", "Strasse"},
  };
  for (const auto& c : cases) EXPECT_EQ(kv::NameToIdentifier(c.word), c.expected) << c.word;
}

// The identifier rule is defined as a chain of case-blind replacements; the one-pass form
// must agree with it on any text.
TEST(NameToIdentifier, AgreesWithTheReplacementChain) {
  const auto chain = [](std::string_view name) {
    std::string id = kv::ReplaceAllText(name, "\xE4", "ae");
    id = kv::ReplaceAllText(id, "\xF6", "oe");
    id = kv::ReplaceAllText(id, "\xFC", "ue");
    id = kv::ReplaceAllText(id, "\xDF", "ss");
    id = kv::ReplaceAllText(id, ".", "_");
    id = kv::ReplaceAllText(id, "-", "_");
    return kv::ReplaceAllText(id, " ", "");
  };
  const std::string alphabet = std::string("aAeEsS .-_\xE4\xC4\xF6\xD6\xFC\xDC\xDF\xFF\x9F", 20) + '\x01';
  std::mt19937 random(116);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string name(static_cast<std::size_t>(round % 13), ' ');
    for (char& c : name) c = alphabet[pick(random)];
    EXPECT_EQ(kv::NameToIdentifier(name), chain(name)) << name;
  }
}

TEST(TranslateText, ReturnsTheMessageUnchanged) {
  EXPECT_EQ(kv::TranslateText("unbekannter Befehl"), "unbekannter Befehl");
  EXPECT_EQ(kv::TranslateText(""), "");
}

}  // namespace
