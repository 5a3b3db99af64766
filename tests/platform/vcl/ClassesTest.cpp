/*
 * Checks how components are named, found, owned and freed, how name lookup ignores case, and how
 * the class registry hands out classes. Boxes are created on the heap and belong to the owner
 * given to their constructor, which frees them, so a test deletes one by hand only to watch what
 * follows. SetBuddy points one box at another, and a Buddy that turns null shows that the news of
 * the target's end arrived. Tests that look up TBox in the registry call RegisterTestClasses
 * first.
 */
#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <unordered_map>

#include "vcl/NameCompare.h"

#include "TestComponents.h"

namespace {

using namespace vcltest;

TEST(Component, FindComponentIgnoresCaseAndKeepsOrder) {
  TTestForm form(nullptr);
  auto* a = new TBox(&form);
  a->SetName("KU_B_Ende");
  auto* b = new TBox(&form);
  b->SetName("Edit1");
  EXPECT_EQ(form.FindComponent("ku_b_ende"), a);
  EXPECT_EQ(form.FindComponent("EDIT1"), b);
  EXPECT_EQ(form.FindComponent("Edit2"), nullptr);
  EXPECT_EQ(form.FindComponent(""), nullptr);
  ASSERT_EQ(form.ComponentCount(), 2);
  EXPECT_EQ(form.Components(0), a);
  EXPECT_EQ(b->ComponentIndex(), 1);
  // Moving b from index 1 to 0 reorders the owner's list, so Components(0) changes from a to b.
  b->SetComponentIndex(0);
  EXPECT_EQ(form.Components(0), b);
}

// The maps of names find any spelling that SameName takes for the name, and no other.
TEST(NameCompare, MapsOfNamesFindWhatSameNameMatches) {
  struct Case {
    const char* stored;
    const char* looked;
    bool found;
  };
  // Only ASCII letters fold: the bytes C4 and E4 differ and do not match, while "\xC4nderung"
  // matches "\xC4NDERUNG" because its first byte is equal and only the ASCII letters change case.
  const Case kCases[] = {
      {"Caption", "caption", true},      {"Caption", "CAPTION", true},   {"ku_b_ende", "KU_B_Ende", true},
      {"Caption", "Captio", false},      {"Caption", "Captions", false}, {"\xC4nderung", "\xE4nderung", false},
      {"\xC4nderung", "\xC4NDERUNG", true}, {"Tag1", "tag1", true},    {"Tag1", "Tag2", false},
      {"", "", true},
  };
  for (const Case& c : kCases) {
    std::unordered_map<std::string, int, vcl::NameHash, vcl::NameEqual> names{{c.stored, 1}};
    // Looking up a string_view in a map keyed by std::string works without building a key only
    // while both NameHash and NameEqual are transparent.
    EXPECT_EQ(names.find(std::string_view(c.looked)) != names.end(), c.found) << c.stored << " / " << c.looked;
    EXPECT_EQ(vcl::SameName(c.stored, c.looked), c.found) << c.stored << " / " << c.looked;
    if (c.found) {
      // Names that compare equal must hash alike, or the map would search the wrong bucket and
      // miss the entry.
      EXPECT_EQ(vcl::NameHash{}(c.stored), vcl::NameHash{}(c.looked)) << c.stored;
    }
  }
}

TEST(Component, NamesMustBeIdentifiersAndUniqueInTheOwner) {
  TTestForm form(nullptr);
  auto* a = new TBox(&form);
  a->SetName("Button1");
  auto* b = new TBox(&form);
  try {
    b->SetName("BUTTON1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Eine Komponente mit der Bezeichnung BUTTON1 existiert bereits");
  }
  // A leading digit and a space are refused, while a leading underscore is accepted below.
  EXPECT_THROW(b->SetName("1abc"), EComponentError);
  EXPECT_THROW(b->SetName("a b"), EComponentError);
  b->SetName("_x9");
  EXPECT_EQ(b->Name(), "_x9");
  a->SetName("button1");  // renaming itself in another case is no conflict
  EXPECT_EQ(a->Name(), "button1");
}

TEST(Component, OwnershipMovesBetweenOwners) {
  TTestForm from(nullptr), to(nullptr);
  auto* box = new TBox(&from);
  box->SetName("Panel1");
  // InsertComponent also takes the box off its former owner's list, so that just one form frees
  // it.
  to.InsertComponent(box);
  EXPECT_EQ(box->Owner(), &to);
  EXPECT_EQ(from.ComponentCount(), 0);
  EXPECT_EQ(to.FindComponent("panel1"), box);
  // A name that the new owner already carries refuses the move and leaves it where it was.
  auto* clash = new TBox(&from);
  // The name is free again in the old form because box has left it; the conflict arises only on
  // the move.
  clash->SetName("Panel1");
  EXPECT_THROW(to.InsertComponent(clash), EComponentError);
  EXPECT_EQ(clash->Owner(), &from);
}

TEST(Component, OwnerFreesItsComponents) {
  auto* form = new TTestForm(nullptr);
  auto* a = new TBox(form);
  auto* inner = new TBox(a);  // owned by a, freed with it
  // Boxes on another form hear of each end.
  TTestForm other(nullptr);
  // The watchers belong to a form that outlives the delete, so their Buddy can still be read
  // afterwards.
  auto* watchA = new TBox(&other);
  auto* watchInner = new TBox(&other);
  watchA->SetBuddy(a);
  watchInner->SetBuddy(inner);
  delete form;
  EXPECT_EQ(watchA->Buddy(), nullptr);
  EXPECT_EQ(watchInner->Buddy(), nullptr);
}

TEST(Component, SiblingReferenceIsClearedWhenTheTargetIsFreed) {
  TTestForm form(nullptr);
  auto* a = new TBox(&form);
  auto* b = new TBox(&form);
  a->SetBuddy(b);
  delete b;
  EXPECT_EQ(a->Buddy(), nullptr);
}

TEST(Component, FreeNotificationReachesOtherForms) {
  TTestForm f1(nullptr);
  auto f2 = std::make_unique<TTestForm>(nullptr);
  auto* holder = new TBox(&f1);
  auto* target = new TBox(f2.get());
  holder->SetBuddy(target);
  f2.reset();  // frees target with its form
  EXPECT_EQ(holder->Buddy(), nullptr);
}

TEST(Component, FreeNotificationIsForgottenWhenTheListenerDiesFirst) {
  TTestForm f1(nullptr), f2(nullptr);
  auto* holder = new TBox(&f1);
  auto* target = new TBox(&f2);
  holder->SetBuddy(target);
  auto* other = new TBox(&f1);
  other->SetBuddy(target);
  delete holder;
  // The target keeps telling the listeners still alive, and the freed one no more: the
  // sanitizer build reports a call into it.
  auto* later = new TBox(&f1);
  later->SetBuddy(target);
  delete target;
  EXPECT_EQ(other->Buddy(), nullptr);
  EXPECT_EQ(later->Buddy(), nullptr);
}

TEST(Component, DesigningReachesOwnedComponents) {
  TTestForm form(nullptr);
  auto* a = new TBox(&form);
  auto* inner = new TBox(a);
  form.SetDesigning(true);
  EXPECT_TRUE(inner->IsDesigning());
  // With false as second argument the change stops at the form itself, so a keeps the state set
  // before.
  form.SetDesigning(false, false);
  EXPECT_FALSE(form.IsDesigning());
  EXPECT_TRUE(a->IsDesigning());
}

TEST(ClassRegistry, FindsRegisteredClassesByNameWithoutCase) {
  RegisterTestClasses();
  RegisterTestClasses();  // a second registration of the same classes is no error
  // Comparing addresses shows that the registry returns the class's own TMetaClass object and not
  // a copy.
  EXPECT_EQ(&FindClass("tbox"), &TBox::StaticClass());
  EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
  try {
    FindClass("TNoSuchThing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Klasse TNoSuchThing nicht gefunden");
  }
  TTestForm form(nullptr);
  TComponent* c = CreateComponent(FindClass("TBox"), &form);
  EXPECT_EQ(c->Owner(), &form);
  EXPECT_EQ(c->ClassName(), "TBox");
  EXPECT_TRUE(c->InheritsFrom(TComponent::StaticClass()));
}

TEST(ClassRegistry, AnotherClassUnderARegisteredNameIsRefused) {
  RegisterTestClasses();
  // Registering the same object twice is accepted, but a different TMetaClass under the taken name
  // is a conflict.
  TMetaClass impostor("TBox", &TComponent::StaticClass(), {});
  EXPECT_THROW(RegisterClass(impostor), EFilerError);
}

TEST(ClassRegistry, AbstractClassesCannotBeCreated) {
  EXPECT_THROW(CreateComponent(TStrings::StaticClass(), nullptr), EComponentError);
}

}  // namespace
