/*
 * Tests TKVFiler against real files in a temporary directory. A test stores bytes, opens the
 * component with a name and a mode, sends commands through SetOrder, and then checks Buffer, Pos
 * and CharCount or the bytes on disk. Errors arrive in two ways: commands and setters raise them,
 * while a failed activation goes to the application's exception box, whose messages the fixture
 * collects in shown.
 */
#include "core/KeywordList.h"
#include "data/Filer.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TKVFiler;

namespace {

class Filer : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters in place, so dir may be taken from
    // pattern only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kvfiler-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { shown.push_back(m); });
    owner = std::make_unique<vcl::TComponent>(nullptr);
    filer = new TKVFiler(owner.get());
    filer->SetName("PuffER_DATEI");
  }
  // The owner goes first because it deletes filer with it, before the directory is removed. The
  // exception box is cleared because its lambda holds this fixture's address. The error code
  // overload keeps a failed removal from throwing.
  void TearDown() override {
    owner.reset();
    vcl::Application().SetExceptionBox(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name = "daten.txt") const { return dir + "/" + name; }
  void Store(const std::string& bytes, const std::string& name = "daten.txt") const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Stored(const std::string& name = "daten.txt") const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The name has to be set before activation, since an active component refuses a new one. On
  // failure the last box message explains why.
  void Open(const std::string& mode, const std::string& name = "daten.txt") {
    filer->SetKVFileName(Path(name));
    filer->SetFileMode(mode);
    filer->SetActive(true);
    ASSERT_TRUE(filer->Active()) << (shown.empty() ? "" : shown.back());
  }

  std::string dir;
  std::vector<std::string> shown;
  std::unique_ptr<vcl::TComponent> owner;
  TKVFiler* filer = nullptr;
};

// One command of a reading run and what Buffer and Pos hold after it; a command "=<n>" sets Pos.
struct ReadStep {
  const char* order;
  std::string buffer;
  int pos;
};
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<ReadStep> steps;
};

TEST_F(Filer, ReadsFieldByFieldUpToDelimitersAndCounts) {
  const std::string big(70000, 'x');
  // LeseBis stops in front of the delimiter and does not consume it: in "a;bc" it ends at 1, and
  // Lese 1 must step over the semicolon before the next field can be read. Without that step, a
  // second LeseBis returns nothing and stays put. In the big case the second read delivers the
  // remaining 70000 - 65535 = 4465 bytes.
  const ReadCase cases[] = {
      // The last byte without a delimiter is delivered, and the position ends behind it.
      {"last field without delimiter", "a;bc",
       {{"LeseBis ;", "a", 1}, {"Lese 1", ";", 2}, {"LeseBis ;", "bc", 4}, {"LeseBis ;", "", 4}}},
      {"same delimiter right away", "a;;b", {{"LeseBis ;", "a", 1}, {"LeseBis ;", "", 1}, {"Lese 1", ";", 2}}},
      {"English words", "k=v\r\n", {{"readuntil =", "k", 1}, {"read 1", "=", 2}, {"READUNTIL \r", "v", 3}}},
      {"comma as delimiter", "x,y", {{"LeseBis ,", "x", 1}}},
      {"no delimiter reads to the end", "abc;def", {{"LeseBis", "abc;def", 7}}},
      {"count past the end", "abcdef", {{"=4", "", 4}, {"Lese 10", "ef", 6}, {"Lese 10", "", 6}}},
      {"huge count allocates what the file holds", "abc", {{"Lese 2147483647", "abc", 3}}},
      {"negative count reads nothing", "abc", {{"Lese -5", "", 0}}},
      {"Buffer ends at a zero byte, Pos counts every byte", std::string("ab\0cd;x", 7),
       {{"LeseBis ;", "ab", 5}, {"=0", "", 0}, {"Lese 4", "ab", 4}}},
      {"position past the end", "abc", {{"=10", "", 10}, {"LeseBis ;", "", 10}, {"Lese 3", "", 10}}},
      {"at most 65,535 bytes", big, {{"LeseBis ;", big.substr(0, 65535), 65535}, {"LeseBis ;", big.substr(65535), 70000}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.bytes);
    Open("dmLesen");
    EXPECT_EQ(filer->CharCount(), static_cast<int>(c.bytes.size()));
    for (const ReadStep& step : c.steps) {
      SCOPED_TRACE(step.order);
      // The old text proves that a read yielding nothing really empties Buffer. Position steps
      // clear it by hand, so their empty expectation says nothing about SetPos.
      filer->SetBuffer("alt");
      if (step.order[0] == '=') {
        filer->SetPos(std::stoi(step.order + 1));
        filer->SetBuffer("");
      } else {
        filer->SetOrder(step.order);
      }
      EXPECT_EQ(filer->Buffer(), step.buffer);
      EXPECT_EQ(filer->Pos(), step.pos);
    }
    filer->SetActive(false);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(Filer, CreateWritesTheBufferWithoutLineEnd) {
  Open("dmKreieren");
  filer->SetBuffer("abc");
  filer->SetOrder("Schreibe");
  EXPECT_EQ(filer->Pos(), 3);
  EXPECT_EQ(filer->CharCount(), 3);
  filer->SetActive(false);
  EXPECT_EQ(Stored(), "abc");
  // Creating again replaces the file.
  Open("fmCreate");
  EXPECT_EQ(filer->CharCount(), 0);
  filer->SetActive(false);
  EXPECT_EQ(Stored(), "");
}

TEST_F(Filer, WriteModeKeepsTheFileAndReadWriteSwitchesDirection) {
  Store("abcdef");
  Open("dmSchreiben");
  filer->SetBuffer("XY");
  filer->SetOrder("Schreibe");
  EXPECT_EQ(ErrorText([&] { filer->SetOrder("Lese 1"); }), "Stream-Lesefehler");
  filer->SetActive(false);
  EXPECT_EQ(Stored(), "XYcdef");

  // Reading and writing share one position. Lese 2 leaves it at 2, so ZZ replaces cd and the next
  // read starts at 4. Writing at 8 in a file of 6 bytes fills the gap at 6 and 7 with zero bytes,
  // giving 9 in all.
  Open("dmLesenSchreiben");
  filer->SetOrder("Lese 2");
  EXPECT_EQ(filer->Buffer(), "XY");
  filer->SetBuffer("ZZ");
  filer->SetOrder("Schreibe");
  EXPECT_EQ(filer->Pos(), 4);
  EXPECT_EQ(filer->CharCount(), 6);
  filer->SetOrder("Lese 9");
  EXPECT_EQ(filer->Buffer(), "ef");
  filer->SetPos(8);
  filer->SetBuffer("!");
  filer->SetOrder("Schreibe");
  EXPECT_EQ(filer->CharCount(), 9);
  filer->SetActive(false);
  EXPECT_EQ(Stored(), std::string("XYZZef\0\0!", 9));
}

TEST_F(Filer, InactiveComponentAnswersMinusOneAndRefusesCommands) {
  EXPECT_EQ(filer->Pos(), -1);
  EXPECT_EQ(filer->CharCount(), -1);
  EXPECT_FALSE(filer->Active());
  // The command is unknown as well, yet the closed file is reported: that check comes first.
  EXPECT_EQ(ErrorText([&] { filer->SetOrder("Quatsch"); }), "Datei nicht geöffnet");
  EXPECT_EQ(ErrorText([&] { filer->SetPos(0); }), "Datei nicht geöffnet");
  // A missing file goes to the error box and the component stays inactive.
  filer->SetKVFileName(Path("fehlt.txt"));
  filer->SetActive(true);
  EXPECT_FALSE(filer->Active());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Datei " + Path("fehlt.txt") + " kann nicht geöffnet werden");
  EXPECT_FALSE(std::filesystem::exists(Path("fehlt.txt")));
}

TEST_F(Filer, RefusesWhatItCannotDo) {
  Store("abc");
  Open("dmLesen");
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* message;
  };
  const Case cases[] = {
      {"unknown command", [&] { filer->SetOrder("Quatsch 1"); }, "Befehl unbekannt"},
      {"count not a number", [&] { filer->SetOrder("Lese zwei"); }, "'zwei' ist kein gültiger Integerwert"},
      {"negative position", [&] { filer->SetPos(-1); }, "Position -1 liegt vor dem Dateianfang"},
      {"write to a read-only file", [&] { filer->SetOrder("Schreibe"); }, "Stream-Schreibfehler"},
      {"file name while active", [&] { filer->SetKVFileName("x.txt"); }, "Datei darf nicht aktiv sein"},
      {"unknown mode", [&] { filer->SetFileMode("dmLoeschen"); }, "ungültiger Dateimodus"},
      {"size", [&] { filer->SetCharCount(5); }, "ZeichenZahl einer Datei kann nur gelesen werden"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.act), c.message) << c.what;
  // None of the refused calls may have changed the mode, name, position or contents.
  EXPECT_EQ(filer->FileMode(), "dmLesen");
  EXPECT_EQ(filer->KVFileName(), Path());
  EXPECT_EQ(filer->Pos(), 0);
  EXPECT_EQ(Stored(), "abc");
}

TEST_F(Filer, FilesPastTwoGigabytesAreRefusedClearly) {
  {
    // The block creates an empty file and closes it, because resize_file needs an existing one.
    std::ofstream out(Path(), std::ios::binary);
  }
  std::filesystem::resize_file(Path(), (std::uintmax_t{1} << 31) + 10);  // sparse
  filer->SetKVFileName(Path());
  filer->SetActive(true);
  EXPECT_FALSE(filer->Active());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Datei " + Path() + " ist größer als 2 GB und kann nicht geöffnet werden");

  // The file is now one byte short of 2147483647, the largest int. Two more bytes would exceed it,
  // so the write is refused and the position stays; a single byte then fits exactly.
  std::filesystem::resize_file(Path(), 2147483647 - 1);
  Open("dmSchreiben");
  filer->SetPos(2147483647 - 1);
  filer->SetBuffer("ab");
  EXPECT_EQ(ErrorText([&] { filer->SetOrder("Schreibe"); }), "Datei " + Path() + " darf nicht größer als 2 GB werden");
  filer->SetBuffer("a");
  filer->SetOrder("Schreibe");
  EXPECT_EQ(filer->CharCount(), 2147483647);
}

}  // namespace
