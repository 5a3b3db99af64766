#include "vcl/Strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;

TEST(StringList, TextJoinsWithCrLfAndSplitsEveryLineEnd) {
  TStringList list;
  list.SetText("a\r\nb\nc\rd");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
  list.SetText("x\r\n\r\ny\r\n");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[1], "");
}

// Lines kept apart from a string list, joined by the generic Text.
class PlainLines : public TStrings {
public:
  int Count() const override { return static_cast<int>(lines.size()); }
  std::string Get(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
  void Insert(int index, const std::string& s) override { lines.insert(lines.begin() + index, s); }
  void Delete(int index) override { lines.erase(lines.begin() + index); }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;
};

// A string list joins its lines as any list of lines does: each followed by CR LF.
TEST(StringList, TextIsTheLinesEachFollowedByCrLf) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {""}, {"a"}, {"", ""}, {"DB_D_DATEINAME varchar(25) not null", "", "x"}, {std::string(300, 'z'), "\r"}};
  for (const std::vector<std::string>& lines : cases) {
    TStringList list;
    PlainLines plain;
    std::string expected;
    for (const std::string& line : lines) {
      list.Add(line);
      plain.Add(line);
      expected += line + "\r\n";
    }
    EXPECT_EQ(list.Text(), expected) << lines.size();
    EXPECT_EQ(plain.Text(), expected) << lines.size();
    EXPECT_EQ(static_cast<const TStrings&>(list).Text(), expected) << lines.size();
  }
}

TEST(StringList, ValuesAndIndexOfIgnoreCaseOfUmlauts) {
  TStringList list;
  list.Add("Größe=10");
  list.Add("KUNDE=Müller");
  EXPECT_EQ(list.Values("GRÖSSE"), "");  // ß has no capital partner
  EXPECT_EQ(list.Values("gröSSe"), "");
  EXPECT_EQ(list.Values("GRÖße"), "10");
  EXPECT_EQ(list.Values("kunde"), "Müller");
  EXPECT_EQ(list.IndexOf("kunde=MÜLLER"), 1);
  list.SetValues("Kunde", "Meier");
  EXPECT_EQ(list[1], "Kunde=Meier");
  list.SetValues("Kunde", "");
  EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"b", "A", "c", "a"}) list.Add(s);
  EXPECT_EQ(list.CommaText(), "A,b,c");  // "a" is a duplicate of "A" and ignored
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("B"), EStringListError);
  EXPECT_THROW(list.Insert(0, "z"), EStringListError);
  int index = -1;
  EXPECT_TRUE(list.Find("C", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("bb", index));
  EXPECT_EQ(index, 2);
}

TEST(StringList, ObjectsTravelWithTheirLines) {
  TStringList list, owner;
  list.AddObject("x", &owner);
  list.Add("y");
  list.Move(0, 1);
  EXPECT_EQ(list.GetObject(1), &owner);
  EXPECT_EQ(list.IndexOfObject(&owner), 1);
  EXPECT_THROW(list.Get(2), EStringListError);
}

TEST(StringList, CommaTextQuotesWhereNeeded) {
  TStringList list;
  list.SetCommaText("eins, \"zwei drei\",\"vier\"\"x\",");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[1], "zwei drei");
  EXPECT_EQ(list[2], "vier\"x");
  EXPECT_EQ(list[3], "");
  EXPECT_EQ(list.CommaText(), "eins,\"zwei drei\",\"vier\"\"x\",\"\"");
}

TEST(StringList, FilesAreWindows1252Bytes) {
  auto path = std::filesystem::temp_directory_path() / "kv_vcl_strings_test.txt";
  TStringList list;
  list.Add("Übersicht");
  list.Add("€");
  list.SaveToFile(path.string());
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\xDC" "bersicht\r\n\x80\r\n");
  TStringList back;
  back.LoadFromFile(path.string());
  EXPECT_TRUE(back.Equals(list));
  std::filesystem::remove(path);
}

// A list assigned takes the other's lines with their objects, in the other's order, and is
// heard once; a sorted list sorts them and drops duplicates; a list of another kind and the
// list itself assign as well.
TEST(StringList, AssignTakesLinesAndObjectsAsOneChange) {
  TStringList owner, source;
  source.AddObject("b", &owner);
  source.Add("a");
  source.Add("B");
  TStringList list;
  list.Add("alt");
  int changes = 0;
  list.OnChange() = TNotifyEvent([&](TObject*) { ++changes; });
  const unsigned long generation = list.Generation();
  list.Assign(source);
  EXPECT_EQ(list.CommaText(), "b,a,B");
  EXPECT_EQ(list.GetObject(0), &owner);
  EXPECT_EQ(list.GetObject(1), nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_NE(list.Generation(), generation);
  list.Assign(list);
  EXPECT_EQ(list.CommaText(), "b,a,B");
  source.Put(1, "c");
  EXPECT_EQ(list.CommaText(), "b,a,B");  // a copy, not the other's lines
  TStringList sorted;
  sorted.SetSorted(true);
  sorted.Assign(source);
  EXPECT_EQ(sorted.CommaText(), "b,c");
  PlainLines plain;
  plain.lines = {"x", "y"};
  list.Assign(plain);
  EXPECT_EQ(list.CommaText(), "x,y");
  EXPECT_EQ(changes, 2);
  TStringList empty;
  list.Assign(empty);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(changes, 3);
}

TEST(StringList, ChangeEventFiresOncePerUpdate) {
  TStringList list;
  int changes = 0;
  list.OnChange() = TNotifyEvent([&](TObject*) { ++changes; });
  list.Add("a");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
}

}  // namespace
