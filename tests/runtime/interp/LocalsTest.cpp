/*
 * Checks the variables of line code: a TLocaleObject is made from a type name and a text,
 * TextToLocal assigns by type, and LocalToText gives the value back as text. LocalList keeps them
 * under names that ignore case, and CreateLocals ties such a list to a form until the form is
 * deleted.
 */
#include "interp/Locals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/data/RecordFixture.h"
#include "vcl/Classes.h"

namespace {

using datatest::ErrorText;

TEST(Locals, TextToLocalByType) {
  struct Case {
    const char* type;
    const char* text;
    const char* expected;  // LocalToText afterwards
  };
  // The empty text gives 0 for an integer and #f# for a boolean. The unknown type vzahl is
  // accepted but reads back as an empty text, unlike an empty vstring, which keeps its quotes.
  const Case cases[] = {
      {"vinteger", "_5", "-5"},
      {"vinteger", "7.6", "8"},
      {"vinteger", "6*7", "42"},
      {"vinteger", "", "0"},
      {"vboolean", "#t#", "#t#"},
      {"vboolean", "", "#f#"},
      {"vboolean", "2>1", "#t#"},
      {"vstring", "\"ab\"+\"cd\"", "\"abcd\""},
      {"vstring", "abc", "\"abc\""},
      {"vstring", "\"\"", "\"\""},
      {"vextended", "_1,5", "-1,5"},
      {"vextended", "1/4", "0,25"},
      {"vzahl", "17", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    kv::TLocaleObject local(c.type, c.text);
    EXPECT_EQ(kv::LocalToText(local), c.expected);
  }
}

TEST(Locals, DateTimeKeepsItsValueOnAnEmptyText) {
  kv::TLocaleObject local("vdatetime", "\"24.12.2026 18:30:00\"");
  const std::string text = kv::LocalToText(local);
  EXPECT_EQ(text, "24.12.2026 18:30:00");
  // Unlike an integer, which becomes 0, a date keeps its old value on an empty text.
  kv::TextToLocal(local, "");
  EXPECT_EQ(kv::LocalToText(local), text);
}

TEST(Locals, AnIntegerOutsideThirtyTwoBitsIsRefused) {
  kv::TLocaleObject local("vinteger", "1");
  // The largest 32-bit integer is 2147483647. The refusal must come before the store, so the old 1
  // remains.
  EXPECT_NE(ErrorText([&] { kv::TextToLocal(local, "3000000000"); }), "");
  EXPECT_EQ(local.IntValue(), 1);
}

TEST(Locals, ALocalWithoutCellIgnoresAssignments) {
  kv::TLocaleObject local("vwas", "\"x\"");
  EXPECT_FALSE(local.HasCell());
  EXPECT_EQ(local.ValueAddress(), nullptr);
  kv::TextToLocal(local, "5");
  EXPECT_EQ(kv::LocalToText(local), "");
}

TEST(Locals, ProcedureLocalsAreSortedAndRefuseASecondName) {
  kv::LocalList list(true);
  list.Add("resultat", std::make_unique<kv::TLocaleObject>("vstring", ""));
  list.Add("Menge", std::make_unique<kv::TLocaleObject>("vinteger", "3"));
  EXPECT_EQ(ErrorText([&] { list.Add("MENGE", std::make_unique<kv::TLocaleObject>("vinteger", "")); }),
            "Stringliste erlaubt keine Duplikate");
  ASSERT_NE(list.Find("menge"), nullptr);
  EXPECT_EQ(list.Find("menge")->IntValue(), 3);
  // Replace may change the type as well: the text variable becomes an integer in the same entry,
  // so the count stays 2.
  list.Replace("RESULTAT", std::make_unique<kv::TLocaleObject>("vinteger", "9"));
  EXPECT_EQ(kv::LocalToText(*list.Find("resultat")), "9");
  EXPECT_EQ(list.Count(), 2u);
}

TEST(Locals, FormLocalsComeFromTheirLinesAndDieWithTheForm) {
  auto* form = new vcl::TComponent(nullptr);
  // Only lines with a type and a name create a variable; kaputt has no name and the last line is
  // empty, so two remain.
  kv::CreateLocals(*form, {"vboolean ende .", "vinteger zaehler", "kaputt", ""});
  kv::LocalList* locals = kv::FormLocalsOf(form);
  ASSERT_NE(locals, nullptr);
  EXPECT_EQ(locals->Count(), 2u);
  ASSERT_NE(locals->Find("ENDE"), nullptr);
  EXPECT_EQ(locals->Find("ende")->TypeName(), "vboolean");
  delete form;
  // The old address must find nothing, or a new component placed there would inherit these
  // variables.
  EXPECT_EQ(kv::FormLocalsOf(form), nullptr);
}

TEST(Locals, AStringCellIsABoundedBufferReadBack) {
  kv::TLocaleObject local("vstring", "abc");
  char* cell = local.StringCell(8);
  const std::string written = "neuer Text";
  // Nine bytes go in: the 8 asked for and the one behind them, where the terminator would stand.
  // Reading back therefore can't rely on a terminator and must stop after 8, giving "neuer Te".
  std::copy(written.begin(), written.begin() + 9, cell);  // the function fills it to the last byte
  local.ReadBackStringCell();
  EXPECT_EQ(local.StringValue(), "neuer Te");
}

}  // namespace
