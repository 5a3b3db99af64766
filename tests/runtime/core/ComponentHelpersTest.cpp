#include "core/ComponentHelpers.h"

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

TEST(UniqueComponentName, SkipsNamesOfTheOwnerAndOfTheList) {
  vcl::TForm form(nullptr);
  (new vcl::TEdit(&form))->SetName("Edit1");
  (new vcl::TEdit(&form))->SetName("Edit2");
  EXPECT_EQ(kv::UniqueComponentName(&form, "Edit"), "Edit3");
  vcl::TStringList taken;
  taken.Add("edit3");
  EXPECT_EQ(kv::UniqueComponentName(&form, "Edit", &taken), "Edit4");
  EXPECT_EQ(kv::UniqueComponentName(nullptr, "Textkonstante"), "Textkonstante1");
}

TEST(WaitProcessingMessages, HandlesPendingMessagesEvenWithoutTime) {
  int delivered = 0;
  vcl::Application().SetOnMessage([&](std::uint32_t message, std::intptr_t, std::intptr_t, bool& handled) {
    if (message == 4711) ++delivered;
    handled = true;
  });
  vcl::Application().PostMessage(4711, 0, 0);
  kv::WaitProcessingMessages(0);
  vcl::Application().SetOnMessage(nullptr);
  EXPECT_EQ(delivered, 1);
}

}  // namespace
