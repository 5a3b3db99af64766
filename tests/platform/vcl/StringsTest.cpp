#include "vcl/Strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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
