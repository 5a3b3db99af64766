// The stream vocabulary that start-up registers.
#include "core/StartUp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vcl/Classes.h"

namespace {

TEST(RegisterStreamClasses, RegistersWhatExistsAndListsTheRest) {
  kv::RegisterStreamClasses();
  const std::vector<std::string> missing = kv::MissingStreamClasses();
  auto isMissing = [&](const char* name) { return std::find(missing.begin(), missing.end(), name) != missing.end(); };
  for (const char* present : {"TEdit", "TButton", "TListBox", "TMemo", "TTimer", "TPanel"}) {
    EXPECT_NE(vcl::GetClass(present), nullptr) << present;
    EXPECT_FALSE(isMissing(present)) << present;
  }
  for (const char* absent : {"TKVSystem", "TDataFile", "TSatz", "TGrid"}) EXPECT_TRUE(isMissing(absent)) << absent;
}

}  // namespace
