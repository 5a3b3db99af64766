// The component finder over forms owned by a root.
#include "core/Finder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "vcl/StdCtrls.h"

namespace {

class FinderTest : public ::testing::Test {
protected:
  void SetUp() override {
    finder = new kv::TFinder(nullptr);
    root = new vcl::TForm(nullptr);
    finder->SetRoot(root);
    first = AddForm("fa_kartei");
    second = AddForm("fa_bliste");
    firstEdit = AddEdit(first, "t_satzzaehler");
    secondEdit = AddEdit(second, "t_satzzaehler");
    AddEdit(second, "e_nur_hier");
  }
  void TearDown() override {
    delete finder;
    delete root;
  }
  vcl::TForm* AddForm(const char* name) {
    auto* form = new vcl::TForm(root);
    form->SetName(name);
    return form;
  }
  vcl::TEdit* AddEdit(vcl::TForm* form, const char* name) {
    auto* edit = new vcl::TEdit(form);
    edit->SetName(name);
    return edit;
  }

  kv::TFinder* finder = nullptr;
  vcl::TForm* root = nullptr;
  vcl::TForm* first = nullptr;
  vcl::TForm* second = nullptr;
  vcl::TEdit* firstEdit = nullptr;
  vcl::TEdit* secondEdit = nullptr;
};

TEST_F(FinderTest, OwnerPrefixLooksWithinThatFormOnly) {
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_bliste___t_satzzaehler"), secondEdit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "FA_KARTEI___T_SATZZAEHLER"), firstEdit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_kartei___e_nur_hier"), nullptr);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_fehlt___t_satzzaehler"), nullptr);
}

TEST_F(FinderTest, BareNameFindsTheFirstFormsComponentAndStaysCached) {
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), firstEdit);
  first->SetComponentIndex(1);  // the cache still answers with the first hit
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), firstEdit);
  finder->ClearNameCache();
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), secondEdit);
}

TEST_F(FinderTest, DollarMarksFormNamesAndStartComponent) {
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "$e_nur_hier$"), finder->FindComponentByPath(nullptr, "e_nur_hier"));
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "FA_BLISTE"), second);
  EXPECT_EQ(finder->FindComponentByPath(second, "t_satzzaehler"), secondEdit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, ""), nullptr);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "$$"), nullptr);
}

TEST_F(FinderTest, FreeingACachedComponentEmptiesTheCache) {
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), firstEdit);
  EXPECT_EQ(finder->CachedNames(), 1u);
  delete firstEdit;
  EXPECT_EQ(finder->CachedNames(), 0u);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), secondEdit);
  delete first;  // a whole form with the cached component's neighbours
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), secondEdit);
  delete second;
  EXPECT_EQ(finder->CachedNames(), 0u);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "t_satzzaehler"), nullptr);
}

TEST_F(FinderTest, DefinitionsFormIsMadeOnlyWhenMissing) {
  vcl::TCustomForm* made = finder->GetDefinitionsForm();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Definitionen");
  EXPECT_EQ(finder->Tag(), 1000);
  EXPECT_EQ(finder->GetDefinitionsForm(), made);
  AddEdit(static_cast<vcl::TForm*>(made), "v_ende");
  EXPECT_NE(finder->FindDefinitionComponent("$v_ende$"), nullptr);
  EXPECT_EQ(finder->FindComponentOnForms("e_nur_hier"), second->FindComponent("e_nur_hier"));
  EXPECT_EQ(finder->FindFormByName("fa_kartei"), first);
}

// A name that no form holds is remembered as missing, and every way a component of that
// name can come about after the miss finds it at the next lookup.
TEST_F(FinderTest, MissingNamesAreFoundOnceAComponentOfThatNameAppears) {
  struct Case {
    const char* path;
    std::function<vcl::TComponent*()> appear;
  };
  const std::vector<Case> cases = {
      {"fa_neu___e_feld", [this] { return AddEdit(AddForm("fa_neu"), "e_feld"); }},
      {"fa_kartei___e_spaeter", [this] { return AddEdit(first, "e_spaeter"); }},
      {"e_umbenannt",
       [this] {
         vcl::TEdit* edit = AddEdit(second, "e_vorher");
         edit->SetName("E_Umbenannt");
         return edit;
       }},
      {"fa_bliste___e_gewandert",
       [this] {
         auto* edit = new vcl::TEdit(nullptr);
         edit->SetName("e_gewandert");
         second->InsertComponent(edit);
         return edit;
       }},
      {"fa_umbenannt",
       [this] {
         vcl::TForm* form = AddForm("fa_vorher");
         form->SetName("fa_umbenannt");
         return form;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(finder->FindComponentByPath(nullptr, c.path), nullptr);
    EXPECT_EQ(finder->FindComponentByPath(nullptr, c.path), nullptr);  // now known as missing
    vcl::TComponent* appeared = c.appear();
    EXPECT_EQ(finder->FindComponentByPath(nullptr, c.path), appeared);
  }
}

TEST_F(FinderTest, AComponentThatLeavesItsFormIsMissingAgain) {
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_bliste___e_nur_hier"), second->FindComponent("e_nur_hier"));
  vcl::TComponent* edit = second->FindComponent("e_nur_hier");
  second->RemoveComponent(edit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_bliste___e_nur_hier"), nullptr);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "e_nur_hier"), nullptr);
  first->InsertComponent(edit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "e_nur_hier"), edit);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "fa_kartei___e_nur_hier"), edit);
}

}  // namespace
