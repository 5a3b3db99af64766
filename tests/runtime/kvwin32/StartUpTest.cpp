// The stream vocabulary that start-up registers.
#include "kvwin32/StartUp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/Classes.h"

namespace {

TEST(RegisterStreamClasses, RegistersWhatExistsAndListsTheRest) {
  kv::RegisterStreamClasses();
  const std::vector<std::string> missing = kv::MissingStreamClasses();
  auto isMissing = [&](const char* name) { return std::find(missing.begin(), missing.end(), name) != missing.end(); };
  for (const char* present : {"TKVDialogForm", "TKVSystem", "TDataFile", "TDatenDatei", "TSatz", "TSpeicher", "TEdit",
                              "TButton", "TBitBtn", "TListBox", "TMemo", "TTimer", "TPanel", "TTabbedNotebook", "TGrid",
                              "TDialog", "TGUIEdit", "TGUIBtn", "TKVGUI", "TKVHostGui"}) {
    EXPECT_NE(vcl::GetClass(present), nullptr) << present;
    EXPECT_FALSE(isMissing(present)) << present;
  }
  // The vocabulary names classes this system does not have; they are listed, not registered.
  ASSERT_FALSE(missing.empty());
  for (const std::string& absent : missing) EXPECT_EQ(vcl::GetClass(absent), nullptr) << absent;
  // Not in the vocabulary: a stream naming the class library's plain form fails.
  EXPECT_EQ(vcl::GetClass("TForm"), nullptr);
}

}  // namespace
