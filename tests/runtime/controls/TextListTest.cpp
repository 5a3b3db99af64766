// The text list through the property binding: item properties and list commands.
#include <gtest/gtest.h>

#include "controls/TextList.h"
#include "runtime/controls/ControlsFixture.h"

namespace controlstest {
namespace {

// Sets items, selection and commands of a text list by property name, then checks them through the
// same names or directly on its lines. SetUp runs the base fixture first, because the list is
// created on that fixture's form, and each test starts with an empty list.
class TextList : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    list = Make<kv::TTextList>(form, "tl");
  }
  kv::TTextList* list = nullptr;
};

TEST_F(TextList, ItemsAreFoundCutAndIndexedWithoutCheck) {
  EXPECT_EQ(Get(*list, "EintragIndex"), "-1");
  EXPECT_EQ(Get(*list, "Eintrag"), "");
  Set(*list, "NeuerEintrag", "a");
  Set(*list, "NeuerEintrag", "b");
  // Writing the item text selects the line equal to it; a text not in the list clears the
  // selection to -1.
  Set(*list, "Eintrag", "b");
  EXPECT_EQ(Get(*list, "EintragIndex"), "1");
  Set(*list, "Eintrag", "fehlt");
  EXPECT_EQ(Get(*list, "EintragIndex"), "-1");
  Set(*list, "EintragIndex", "7");  // no range check
  EXPECT_EQ(Get(*list, "EintragIndex"), "7");
  EXPECT_EQ(Get(*list, "Eintrag"), "");
  // The count can only shrink the list: 5 and -1 leave both lines, 1 cuts the second.
  Set(*list, "EintragZahl", "5");
  EXPECT_EQ(list->Lines()->Count(), 2);
  Set(*list, "EintragZahl", "-1");
  EXPECT_EQ(list->Lines()->Count(), 2);
  Set(*list, "EintragZahl", "1");
  EXPECT_EQ(list->Lines()->Text(), "a\r\n");
}

TEST_F(TextList, OrderRunsListCommandsOnTheLines) {
  Set(*list, "NeuerEintrag", "x");
  Set(*list, "EintragIndex", "0");
  Set(*list, "Befehl", "leeren");
  EXPECT_EQ(Get(*list, "Befehl"), "leeren");
  EXPECT_EQ(Get(*list, "EintragZahl"), "0");
  EXPECT_ANY_THROW(Set(*list, "Befehl", "Unsinn"));
}

}  // namespace
}  // namespace controlstest
