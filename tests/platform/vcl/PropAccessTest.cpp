/*
 * Reads and writes the published properties of a TBox by name, as text and as typed values, and
 * checks what is left afterwards. The box is created with a TTestForm as its owner, because
 * component references and event handlers given by name are looked up through that form. Refused
 * names and values come back as EPropertyError, in several tests with the exact German wording.
 * The last part looks at the property table of the class and at string lists.
 */
#include "vcl/PropAccess.h"

#include <gtest/gtest.h>

#include "TestComponents.h"

namespace {

using namespace vcltest;

// The path may lead through an object with a dot, as in Font.Name. The pointers refer to literals,
// so nothing has to be freed.
struct TextCase {
  const char* path;
  const char* text;      // written
  const char* readBack;  // read afterwards
};

TEST(PropAccess, EveryKindReadsAndWritesAsText) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  // The form owns both boxes and frees them. They need names because Buddy is written and read as
  // the name of a component.
  auto* box = new TBox(&form);
  box->SetName("Box1");
  auto* other = new TBox(&form);
  other->SetName("Box2");
  // The cases run in order on one box, so an empty text clears what the line before it set.
  // Numbers may be hexadecimal, $10 being 16, and a colour with a name is read back by it: 255 is
  // pure red, hence clRed. Ratio accepts a point or a comma and gives a comma.
  const TextCase cases[] = {
      {"Width", "120", "120"},
      {"width", "$10", "16"},
      {"Color", "clRed", "clRed"},
      {"Color", "clbtnface", "clBtnFace"},
      {"Color", "$00102030", "$00102030"},
      {"Color", "255", "clRed"},
      {"Align", "baClient", "baClient"},
      {"Visible", "false", "False"},
      {"Options", "[boShadow, boRound]", "[boShadow,boRound]"},
      {"Options", "[]", "[]"},
      {"Ratio", "1,5", "1,5"},
      {"Ratio", "0.25", "0,25"},
      {"Caption", "Übersicht", "Übersicht"},
      {"Accel", "#9", "#9"},
      {"Accel", "x", "x"},
      {"Big", "9000000000", "9000000000"},
      {"Font.Name", "Arial", "Arial"},
      {"Font.Style", "[fsBold]", "[fsBold]"},
      {"Font.Color", "clNavy", "clNavy"},
      {"Font.Charset", "ANSI_CHARSET", "ANSI_CHARSET"},
      {"Buddy", "Box2", "Box2"},
      {"Buddy", "", ""},
      {"OnClick", "CompClick", "CompClick"},
      {"OnClick", "", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " = " + c.text);
    SetPropText(*box, c.path, c.text);
    EXPECT_EQ(GetPropText(*box, c.path), c.readBack);
  }
  // A property that holds an object reads as its class name in brackets.
  EXPECT_EQ(GetPropText(*box, "Font"), "(TFont)");
  EXPECT_EQ(GetPropText(*box, "Items"), "(TStringList)");
}

TEST(PropAccess, WrongValuesAndNamesRaiseGermanMessages) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  // Each value fails for its own reason: no number, a name from outside the enumeration, one
  // unknown member beside a valid one, a second comma, an unknown colour, a missing component, and
  // an object that can't be set from text.
  const std::pair<const char*, const char*> bad[] = {
      {"Width", "abc"}, {"Align", "alClient"}, {"Options", "[boBorder, boNothing]"},
      {"Ratio", "1,2,3"}, {"Color", "clNoColour"}, {"Buddy", "Nobody"}, {"Font", "Arial"},
  };
  for (auto [path, text] : bad) {
    SCOPED_TRACE(path);
    try {
      SetPropText(*box, path, text);
      // Reached only if nothing was thrown. FAIL returns from the test and throws nothing itself,
      // so the handler below can't swallow it.
      FAIL();
    } catch (const EPropertyError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Ungültiger Eigenschaftswert")) << e.what();
    }
  }
  try {
    // A property without a setter has a message of its own, whatever the value.
    SetPropText(*box, "Kind", "x");
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_STREQ(e.what(), "Eigenschaft kann nur gelesen werden");
  }
  try {
    GetPropText(*box, "Foo");
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_STREQ(e.what(), "Eigenschaft Foo von TBox existiert nicht");
  }
  EXPECT_THROW(SetPropText(*box, "OnClick", "NoSuchMethod"), EPropertyError);
  // CompKey has another signature than a notify event.
  EXPECT_THROW(SetPropText(*box, "OnClick", "CompKey"), EPropertyError);
}

TEST(PropAccess, EventBoundByNameCallsTheFormsMethod) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  SetPropText(*box, "OnClick", "compclick");
  EXPECT_EQ(box->m_onClick.MethodName(), "CompClick");  // the published spelling
  // Fires the event with the box as sender. The form records it, which proves that the name led to
  // a method of this form object.
  box->m_onClick(box);
  ASSERT_EQ(form.clicks.size(), 1u);
  EXPECT_EQ(form.clicks[0], box);
  TMethod m = GetMethodProp(*box, "OnClick");
  EXPECT_EQ(m.data, &form);
  EXPECT_EQ(m.name, "CompClick");
}

TEST(PropAccess, UnboundEventNamesTheMethodAndTheEvent) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  // The first message names the class of the form, as that is where the method is looked for; the
  // second names the event whose signature doesn't match.
  const std::pair<const char*, const char*> cases[] = {
      {"NoSuchMethod", "Methode NoSuchMethod von TTestForm nicht gefunden"},
      {"CompKey", "Methode CompKey passt nicht zum Ereignis OnClick"},
  };
  for (auto [method, message] : cases) {
    SCOPED_TRACE(method);
    try {
      SetPropText(*box, "OnClick", method);
      FAIL();
    } catch (const EPropertyError& e) {
      EXPECT_STREQ(e.what(), message);
    }
    // The event was empty before, and a failed binding must leave it so.
    EXPECT_FALSE(box->m_onClick);
  }
}

TEST(PropAccess, EventTableKeepsANameItWasGivenOnlyForAWhile) {
  // The string dies when the lambda returns, so the entry needs its own copy of the name. At 24
  // characters it is too long for the usual short string buffers, and a kept pointer would refer
  // to freed memory.
  PropInfo prop = [] {
    std::string name = "OnPassingThroughTheTable";  // on the heap, freed on return
    return Event(name.c_str(), &TBox::m_onClick);
  }();
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  try {
    // Provokes the error whose message contains the event's name, so the stored copy is really
    // read.
    prop.setMethod(*box, TMethod{&form, "CompKey"});
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_STREQ(e.what(), "Methode CompKey passt nicht zum Ereignis OnPassingThroughTheTable");
  }
  prop.setMethod(*box, TMethod{&form, "CompClick"});
  EXPECT_EQ(prop.getMethod(*box).name, "CompClick");
}

TEST(PropAccess, FloatIntoIntegerRoundsHalfToEven) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  // A value halfway between two integers goes to the even one: 10.5 gives 10 but 11.5 gives 12,
  // and -2.5 gives -2. 10.49 and 10.51 are not halfway and go to the nearest.
  const std::pair<long double, int> cases[] = {{10.5L, 10}, {11.5L, 12}, {-2.5L, -2}, {-3.5L, -4},
                                               {10.49L, 10}, {10.51L, 11}, {0.5L, 0}, {1.5L, 2}};
  for (auto [value, expected] : cases) {
    SetFloatProp(*box, "Width", value);
    EXPECT_EQ(box->Width(), expected) << static_cast<double>(value);
    SetFloatProp(*box, "Height", value);
    EXPECT_EQ(box->Height(), expected);
  }
  EXPECT_EQ(GetFloatProp(*box, "Height"), static_cast<long double>(box->Height()));
  // 0.125 is a power of two and therefore exact in every binary floating type, so narrowing loses
  // nothing.
  SetFloatProp(*box, "Ratio", 0.125L);
  EXPECT_DOUBLE_EQ(box->Ratio(), 0.125);
}

TEST(PropAccess, TypedAccessChecksTheKind) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  // Ordinal access covers several kinds: an enumeration by its value, a set by its bits, and a
  // Boolean as 0 or 1.
  SetOrdProp(*box, "Align", baTop);
  EXPECT_EQ(box->Align(), baTop);
  SetOrdProp(*box, "Options", TBoxOptions{boRound}.Bits());
  EXPECT_TRUE(box->Options().Contains(boRound));
  EXPECT_EQ(GetOrdProp(*box, "Visible"), 1);
  SetStrProp(*box, "Caption", "Hallo");
  EXPECT_EQ(GetStrProp(*box, "caption"), "Hallo");
  EXPECT_THROW(GetStrProp(*box, "Width"), EPropertyError);
  EXPECT_THROW(SetOrdProp(*box, "Caption", 1), EPropertyError);
  EXPECT_EQ(GetObjectProp(*box, "Font"), box->Font());
  // Buddy takes a component, which a font is not, so the class of the object is checked as well.
  EXPECT_THROW(SetObjectProp(*box, "Buddy", box->Font()), EPropertyError);
}

TEST(PropAccess, PropertiesEnumerateAncestorsFirstWithKinds) {
  const auto& props = TBox::StaticClass().Properties();
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(props.size(), 3u);
  EXPECT_EQ(props[0]->name, "Name");
  EXPECT_EQ(props[1]->name, "Tag");
  const PropInfo* color = TBox::StaticClass().FindProp("COLOR");
  ASSERT_NE(color, nullptr);
  // The kind is a plain integer; only the type name shows that it is a colour.
  EXPECT_EQ(color->kind, TypeKind::Integer);
  EXPECT_EQ(color->typeName, "TColor");
  EXPECT_EQ(TBox::StaticClass().FindProp("Align")->kind, TypeKind::Enumeration);
  EXPECT_EQ(TBox::StaticClass().FindProp("Options")->kind, TypeKind::Set);
  EXPECT_EQ(TBox::StaticClass().FindProp("Font")->kind, TypeKind::Class);
  EXPECT_TRUE(TBox::StaticClass().FindProp("Buddy")->componentReference);
  EXPECT_EQ(TBox::StaticClass().FindProp("OnClick")->kind, TypeKind::Method);
  EXPECT_TRUE(TBox::StaticClass().FindProp("Kind")->ReadOnly());
  // The values come in the order of their ordinals, so False has index 0.
  auto values = GetPropValues(*TBox::StaticClass().FindProp("Visible"));
  EXPECT_EQ(values, (std::vector<std::string>{"False", "True"}));
}

TEST(PropAccess, StringListTakesTheLinesOfAText) {
  TTestForm form(nullptr);
  auto* box = new TBox(&form);
  // Both kinds of line end are accepted, even mixed, and the last line needs none.
  SetPropText(*box, "Items", "eins\r\nzwei\nDrei");
  ASSERT_EQ(box->Items()->Count(), 3);
  EXPECT_EQ(box->Items()->Get(2), "Drei");
}

}  // namespace
