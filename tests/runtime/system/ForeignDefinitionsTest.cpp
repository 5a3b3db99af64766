/*
 * Checks how "LadeDefinition" brings the components of other form files into the form definitions,
 * and how "LöscheDefinition" removes them. Each loaded file gets a group box, found again by the
 * file's path in lower case; the components belong to definitions, and the controls among them lie
 * in the group. The tests write form text as binary files into a scratch directory, run the
 * command and then look at owners, parents, tags and the two lists of reported messages. Most of
 * them turn on name clashes and on files that are missing or damaged.
 */
#include "system/ForeignDefinitions.h"

#include <gtest/gtest.h>

#include "SystemCommandsFixture.h"
#include "base/AnsiCase.h"

namespace {

using systest::SystemCommands;

// The panel's bounds and caption are spelled out so that a reload can show which of them come from
// the file. The timer has no parent window and so behaves differently from the controls when the
// group is deleted.
constexpr const char* kCustomers =
    "object fremd: TKVDialogForm\n"
    "  object KUNDEN: TPanel\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    Width = 50\n"
    "    Height = 30\n"
    "    Caption = 'erste'\n"
    "  end\n"
    "  object e_fremd: TEdit\n"
    "  end\n"
    "  object t_fremd: TTimer\n"
    "  end\n"
    "end\n";

// Uses the name KUNDEN again under another form name; the caption tells which file a panel came
// from.
constexpr const char* kOtherCustomers =
    "object anders: TKVDialogForm\n"
    "  object KUNDEN: TPanel\n"
    "    Caption = 'zweite'\n"
    "  end\n"
    "end\n";

class ForeignDefinitions : public SystemCommands {
protected:
  // The text is turned into the binary stream format before it is written. Returns the full path,
  // ready to be put into a command.
  std::string WriteDefinition(const std::string& name, const char* text) {
    const std::vector<std::uint8_t> bytes = vcl::ObjectTextToBinary(text);
    return scratch.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Groups are looked up by the path in lower case, and the messages quote it that way too.
  static std::string Lower(const std::string& text) { return base::AnsiLowerCase(text); }
  template <class T = vcl::TControl>
  T* Definition(const char* name) {
    // Null means either that no such component exists or that it has another type. The timer is no
    // control, so the tests fetch it with FindComponent directly.
    return dynamic_cast<T*>(definitions->FindComponent(name));
  }
  // Counts the group boxes that definitions owns; the result equals the number of loaded files as
  // long as the form has no group boxes of its own.
  int Groups() {
    int count = 0;
    for (int i = 0; i < definitions->ComponentCount(); ++i)
      if (dynamic_cast<vcl::TGroupBox*>(definitions->Components(i))) ++count;
    return count;
  }
};

// Owner and parent differ here: the panel is found in definitions by name, but its parent is the
// group. The foreign tag is set on the timer as well, though it lies in no group.
TEST_F(ForeignDefinitions, AFileGoesIntoAGroupCaptionedWithItsPath) {
  const std::string path = WriteDefinition("Kunden.def", kCustomers);
  Order("LadeDefinition " + path);
  vcl::TGroupBox* group = kv::FindDefinitionGroup(*definitions, Lower(path));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Name(), "FremdDefinition1");
  EXPECT_EQ(group->Parent(), definitions);
  auto* customers = Definition<vcl::TPanel>("KUNDEN");
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(customers->Tag(), kv::kForeignDefinitionTag);
  EXPECT_EQ(customers->Parent(), group);
  EXPECT_EQ(customers->Left(), 10);
  EXPECT_EQ(Definition("e_fremd")->Parent(), group);
  EXPECT_EQ(definitions->FindComponent("t_fremd")->Tag(), kv::kForeignDefinitionTag);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "kunden"), customers) << "programs find it by name";
  EXPECT_TRUE(errorBox.empty());
  EXPECT_TRUE(messageBox.empty());
}

// A reload takes the caption from the file but keeps the place and size the panel had on the form:
// the file says 10, 20, 50, 30, yet 100, 110, 40, 45 remain. The equal component count shows that
// the old components were freed. The pointer first is therefore invalid after the second load.
TEST_F(ForeignDefinitions, LoadingTheSameFileTwiceReplacesItsComponentsInPlace) {
  const std::string path = WriteDefinition("kunden.def", kCustomers);
  Order("LadeDefinition " + path);
  auto* first = Definition<vcl::TPanel>("KUNDEN");
  first->SetBounds(100, 110, 40, 45);
  first->SetCaption("geändert");
  const int components = definitions->ComponentCount();

  Order("LadeDefinition " + path);
  EXPECT_EQ(Groups(), 1);
  EXPECT_EQ(definitions->ComponentCount(), components);
  auto* second = Definition<vcl::TPanel>("KUNDEN");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), "erste") << "the file's component, not the old one";
  EXPECT_EQ(second->Left(), 100);
  EXPECT_EQ(second->Top(), 110);
  EXPECT_EQ(second->Width(), 40);
  EXPECT_EQ(second->Height(), 45);
  EXPECT_EQ(second->Parent(), kv::FindDefinitionGroup(*definitions, Lower(path)));
  EXPECT_TRUE(messageBox.empty());
}

// Files are loaded in the order of the list, so the panel from "zwei.def" replaces the one from
// "eins.def" and lies in the second group. No message appears, because the panel replaced is
// foreign itself.
TEST_F(ForeignDefinitions, TheLaterOfTwoFilesWithTheSameComponentWins) {
  const std::string one = WriteDefinition("eins.def", kCustomers);
  const std::string two = WriteDefinition("zwei.def", kOtherCustomers);
  Order("LadeDefinition " + one + " " + two);
  EXPECT_EQ(Groups(), 2);
  EXPECT_EQ(Definition<vcl::TPanel>("KUNDEN")->Caption(), "zweite");
  EXPECT_EQ(Definition("KUNDEN")->Parent()->Name(), "FremdDefinition2");
  EXPECT_TRUE(messageBox.empty());
}

// Tag 0 marks the edit as the form's own, so it is not replaced. The foreign edit gets a name made
// of its class and a number, "Edit1", and the user is told.
TEST_F(ForeignDefinitions, AnOwnComponentOfTheSameNameKeepsItAndTheForeignOneIsRenamed) {
  auto* own = new vcl::TEdit(definitions);
  own->SetName("e_fremd");
  own->SetParent(definitions);
  const std::string path = WriteDefinition("kunden.def", kCustomers);
  Order("LadeDefinition " + path);
  EXPECT_EQ(Definition("e_fremd"), own);
  EXPECT_EQ(own->Tag(), 0);
  auto* renamed = Definition<vcl::TEdit>("Edit1");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->Tag(), kv::kForeignDefinitionTag);
  ASSERT_EQ(messageBox.size(), 1u);
  EXPECT_EQ(messageBox[0], "Eine Komponente \"e_fremd\" existiert bereits.\r\nSie kann daher aus \"" + Lower(path) +
                               "\" nicht geladen werden.\r\nDarum wird sie wird jetzt als \"Edit1\" abgelegt");
}

TEST_F(ForeignDefinitions, ADamagedFileIsReportedAndLeavesTheFormAsItWas) {
  std::vector<std::uint8_t> bytes = vcl::ObjectTextToBinary(kCustomers);
  // Cutting the end leaves the beginning readable, so components may already exist when the error
  // comes; the count below shows that none are left over.
  bytes.resize(bytes.size() - 12);
  const std::string path = scratch.Write("kaputt.def", std::string(bytes.begin(), bytes.end()));
  const int components = definitions->ComponentCount();
  Order("LadeDefinition " + path);
  ASSERT_EQ(errorBox.size(), 1u);
  EXPECT_FALSE(errorBox[0].empty());
  EXPECT_EQ(definitions->ComponentCount(), components);
  EXPECT_EQ(Groups(), 0);
}

// The good file stands second in the list and must not be loaded once the first is missing.
TEST_F(ForeignDefinitions, AMissingFileIsReportedAndEndsTheList) {
  const std::string good = WriteDefinition("kunden.def", kCustomers);
  const std::string missing = scratch.Path("fehlt.def");
  Order("LadeDefinition " + missing + " " + good);
  EXPECT_EQ(messageBox, (std::vector<std::string>{"Datei " + Lower(missing) + " konnte nicht gefunden werden."}));
  EXPECT_EQ(Groups(), 0);
}

TEST_F(ForeignDefinitions, AFileMissingWhereNamedIsTakenFromTheDirectoryOfTheDefinitions) {
  WriteDefinition("kunden.def", kCustomers);
  // Only the directory of this name is used; the test does not create "projekt.frm" itself.
  definitions->SetFileName(scratch.Path("projekt.frm"));
  Order("LadeDefinition woanders/kunden.def");
  // The directory and the file name are joined with a backslash, and the group is registered under
  // that path, not under the one in the command.
  const std::string found = scratch.Path() + "\\kunden.def";
  ASSERT_EQ(messageBox.size(), 1u);
  EXPECT_EQ(messageBox[0], "Datei woanders/kunden.def konnte nicht gefunden werden.\r\nEs wurde eine Datei " +
                               scratch.Path() + "\\kunden.def gefunden, die verwendet wird.");
  EXPECT_NE(kv::FindDefinitionGroup(*definitions, Lower(found)), nullptr);
  EXPECT_NE(Definition("KUNDEN"), nullptr);
}

// Freeing the group takes the controls inside it along. The timer is only owned by definitions, so
// it stays, and a path that was never loaded changes nothing.
TEST_F(ForeignDefinitions, DeleteDefinitionFreesTheGroupWithItsControls) {
  const std::string path = WriteDefinition("kunden.def", kCustomers);
  Order("LadeDefinition " + path);
  Order("LöscheDefinition " + scratch.Path("nie.def"));  // never loaded: nothing
  EXPECT_EQ(Groups(), 1);
  Order("LöscheDefinition " + path);
  EXPECT_EQ(Groups(), 0);
  EXPECT_EQ(Definition("KUNDEN"), nullptr);
  EXPECT_EQ(Definition("e_fremd"), nullptr);
  EXPECT_NE(definitions->FindComponent("t_fremd"), nullptr) << "no control: stays";
}

}  // namespace
