/*
 * Writes component trees to the binary stream and reads them back, first intact and then with
 * unknown names, bad values, cuts, damaged bytes and extreme nesting. MakeForm supplies a form
 * with many kinds of value, and Dump turns a tree into text so that two trees can be compared.
 * Small faulty streams are written as form text and converted by Stream. Classes must be
 * registered before a stream is read; MakeForm does so itself, and tests that do without it call
 * RegisterTestClasses.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "vcl/Filer.h"
#include "vcl/PropAccess.h"
#include "vcl/ResourceRecord.h"
#include "vcl/TextForm.h"

namespace {

using namespace vcltest;

// Every component of a root with its parent and every published property as text, in
// the order a stream holds them.
std::string Dump(TComponent& c, TComponent& root, int depth = 0) {
  std::string out(static_cast<std::size_t>(depth) * 2, ' ');
  out += c.ClassName() + " " + c.Name();
  if (TComponent* p = c.GetParentComponent()) out += " in " + p->Name();
  out += ":";
  for (const PropInfo* p : c.ClassType().Properties()) {
    // Properties that hold an object, such as a font, have no useful text of their own; for boxes
    // their contents are added below. References to other components stay in, as a round trip must
    // restore them.
    if (p->kind == TypeKind::Class && !p->componentReference) continue;
    out += " " + p->name + "=" + GetPropText(c, p->name);
  }
  auto* box = dynamic_cast<TBox*>(&c);
  if (box) {
    out += " Font=" + GetPropText(c, "Font.Name") + "/" + GetPropText(c, "Font.Height") + "/" +
           GetPropText(c, "Font.Style");
    out += " Items=" + box->Items()->CommaText();
    out += " Columns=" + std::to_string(box->Columns()->Count());
    for (int i = 0; i < box->Columns()->Count(); ++i)
      out += "," + GetPropText(*box->Columns()->Items(i), "Title") + ":" +
             GetPropText(*box->Columns()->Items(i), "Width");
    out += " Blob=" + std::to_string(box->Blob().size());
  }
  out += " DesignInfo=" + std::to_string(c.DesignInfo()) + "\n";
  // Passing the root lets it report components without a parent too, so the ticker appears in the
  // dump. Each level is indented by two more spaces.
  c.GetChildren([&](TComponent& child) { out += Dump(child, root, depth + 1); }, &root);
  return out;
}

// A form with nested boxes and every kind of value the stream has.
std::unique_ptr<TTestForm> MakeForm() {
  RegisterTestClasses();
  auto form = std::make_unique<TTestForm>(nullptr);
  form->SetName("Form1");
  form->SetCaption("Kundenübersicht");
  form->SetWidth(423);
  form->SetHeight(282);
  form->Font()->SetName("Arial");
  form->Font()->SetHeight(-13);
  // Bound by method name, because the name is what the stream stores and looks up again on
  // reading.
  SetPropText(*form, "OnClick", "FormClick");

  // The form owns every component made here and frees them with itself, while SetParent alone
  // decides the nesting in the stream.
  auto* panel = new TBox(form.get());
  panel->SetName("Panel1");
  panel->SetParent(form.get());
  panel->SetAlign(baTop);
  panel->SetColor(clAqua);
  panel->SetOptions({boShadow, boRound});
  panel->SetVisible(false);
  panel->SetRatio(2.75);
  // Too large for 32 bits, so the stream has to carry a 64-bit integer.
  panel->SetBig(-5000000000);
  panel->SetAccel('\t');
  panel->Font()->SetStyle({fsBold, fsItalic});
  // The items cover strings that are hard to store: quotes, an empty string, a line break, and 300
  // characters, more than the 255 that a one-byte length can count.
  panel->Items()->Add("eins");
  panel->Items()->Add("zwei 'zitiert'");
  panel->Items()->Add("");
  panel->Items()->Add("Zeile\r\nmit Umbruch");
  panel->Items()->Add(std::string(300, 'x'));
  // Includes a zero byte and values above 0x7F, which must come back as raw bytes and not as text.
  panel->Blob() = {0, 1, 2, 0xFF, 0x80};
  auto* col = static_cast<TColumn*>(panel->Columns()->Add());
  col->SetTitle("Nummer");
  col->SetWidth(40);
  // The second column keeps its defaults, so it has to survive as an item even with nothing set on
  // it.
  panel->Columns()->Add();

  auto* button = new TBox(form.get());
  button->SetName("Button1");
  button->SetParent(panel);
  button->SetCaption("&OK");
  button->SetWidth(75);
  SetPropText(*button, "OnClick", "CompClick");

  auto* inner = new TBox(form.get());
  inner->SetName("Inner");
  inner->SetParent(panel);
  inner->SetBuddy(button);  // a reference backwards
  panel->SetBuddy(inner);   // and forwards

  auto* loose = new TTicker(form.get());  // no parent: written among the root's own
  loose->SetName("Timer1");
  loose->SetInterval(250);
  // Two 16-bit numbers in one integer, 20 in the upper half and 10 in the lower, which makes
  // 1310730.
  loose->SetDesignInfo((20 << 16) | 10);
  return form;
}

TEST(ComponentStream, WrittenAndReadBackEqualsTheOriginal) {
  auto form = MakeForm();
  std::vector<std::uint8_t> bytes = WriteComponentStream(*form);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TPF0");

  std::unique_ptr<TComponent> copy(ReadComponentStream(bytes));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ClassName(), "TTestForm");
  EXPECT_EQ(Dump(*copy, *copy), Dump(*form, *form));
  // Writing the copy again catches differences that Dump does not show, such as object properties
  // it leaves out.
  EXPECT_EQ(WriteComponentStream(*copy), bytes);
}

TEST(ComponentStream, ReadingIntoAnExistingRootResolvesReferencesAndEvents) {
  auto form = MakeForm();
  auto bytes = WriteComponentStream(*form);
  TTestForm target(nullptr);
  // The components are read into a form on the stack, which stays the caller's, so the result is
  // not taken over for deletion.
  ReadComponentStream(bytes, &target);
  EXPECT_EQ(target.Name(), "Form1");
  auto* panel = static_cast<TBox*>(target.FindComponent("Panel1"));
  auto* button = static_cast<TBox*>(target.FindComponent("Button1"));
  auto* inner = static_cast<TBox*>(target.FindComponent("Inner"));
  ASSERT_TRUE(panel && button && inner);
  EXPECT_EQ(button->Parent(), panel);
  EXPECT_EQ(button->Owner(), &target);
  EXPECT_EQ(panel->Buddy(), inner);
  EXPECT_EQ(inner->Buddy(), button);
  // Calling the event proves that the name from the stream was bound to a method of this target
  // and not merely kept as text.
  button->m_onClick(button);
  ASSERT_EQ(target.clicks.size(), 1u);
  EXPECT_EQ(target.clicks[0], button);
  EXPECT_EQ(button->m_onClick.MethodName(), "CompClick");
}

TEST(ComponentStream, LoadedRunsOnceAfterEveryPropertyIsRead) {
  auto form = MakeForm();
  auto bytes = WriteComponentStream(*form);
  std::unique_ptr<TComponent> copy(ReadComponentStream(bytes));
  for (int i = 0; i < copy->ComponentCount(); ++i) {
    auto* box = dynamic_cast<TBox*>(copy->Components(i));
    if (!box) continue;
    EXPECT_EQ(box->LoadedCount(), 1) << box->Name();
    // Loaded saw the final caption, so it ran after the property had been read.
    EXPECT_EQ(box->CaptionAtLoaded(), box->Caption());
    EXPECT_FALSE(box->ComponentState().Contains(csLoading));
    EXPECT_FALSE(box->ComponentState().Contains(csReading));
  }
}

TEST(ComponentStream, ResourceRecordFramesTheStream) {
  auto form = MakeForm();
  auto record = WriteComponentResource(*form);
  ResourceRecord r = ReadResourceRecord(record);
  EXPECT_EQ(r.name, "FORM1");
  // The size counts the whole record with its header, while data holds the component stream alone.
  EXPECT_EQ(r.size, record.size());
  EXPECT_EQ(record[0], 0xFF);
  EXPECT_EQ(record[1], 10);
  std::vector<std::uint8_t> stream(r.data.begin(), r.data.end());
  EXPECT_EQ(stream, WriteComponentStream(*form));
  std::unique_ptr<TComponent> copy(ReadComponentResource(record, nullptr, {}));
  EXPECT_EQ(Dump(*copy, *copy), Dump(*form, *form));
  // Truncated anywhere, the record says so instead of reading on.
  for (std::size_t n = 0; n < 16; ++n)
    EXPECT_THROW(ReadResourceRecord(std::span(record).first(n)), EReadError) << n;
}

// Turns form text into a binary stream without checking names against registered classes, so an
// unknown class or property comes up only when the stream is read. The tests rely on this and call
// it outside their try blocks.
std::vector<std::uint8_t> Stream(std::string_view text) { return ObjectTextToBinary(text); }

TEST(ComponentStream, UnknownPropertyNamesTheClassAndTheProperty) {
  RegisterTestClasses();
  auto bytes = Stream(
      "object Form1: TTestForm\n"
      "  object Box1: TBox\n"
      "    Wobble = 3\n"
      "  end\n"
      "end\n");
  try {
    std::unique_ptr<TComponent> c(ReadComponentStream(bytes));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Fehler beim Lesen von Box1.Wobble: Eigenschaft Wobble von TBox existiert nicht");
  }
}

TEST(ComponentStream, UnknownPropertiesCanBeCollectedAndSkipListDropsItsOwn) {
  RegisterTestClasses();
  auto bytes = Stream(
      "object Form1: TTestForm\n"
      "  Ctl3D = False\n"
      "  object Box1: TBox\n"
      "    Wobble = (\n"
      "      1\n"
      "      'a')\n"
      "    Font.Pitchy = fpFixed\n"
      "    Caption = 'danach'\n"
      "  end\n"
      "end\n");
  std::vector<std::string> unknown;
  // Handing over a list makes unknown properties an entry in it instead of an error. The reader
  // still has to step over each value, here a whole list, to find the next property.
  std::unique_ptr<TComponent> c(ReadComponentStream(bytes, nullptr, {&unknown}));
  // Ctl3D is dropped without an entry, and a property inside the font is listed with its path
  // under the class of the component, TBox.
  EXPECT_EQ(unknown, (std::vector<std::string>{"TBox.Wobble", "TBox.Font.Pitchy"}));
  // Caption follows the unknown values, so its arrival shows that the skipping ended at the right
  // byte.
  EXPECT_EQ(static_cast<TBox*>(c->FindComponent("Box1"))->Caption(), "danach");
}

TEST(ComponentStream, UnregisteredClassFailsClearly) {
  RegisterTestClasses();
  auto bytes = Stream("object Form1: TTestForm\n  object X: TNotThere\n  end\nend\n");
  TTestForm target(nullptr);
  try {
    ReadComponentStream(bytes, &target);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Klasse TNotThere nicht gefunden");
  }
}

TEST(ComponentStream, BadValuesNameThePropertyPath) {
  RegisterTestClasses();
  // Each line converts to a stream without trouble but does not fit its property; beside it stands
  // the path that the message must name, down to the part inside Font.
  const std::pair<const char*, const char*> cases[] = {
      {"Align = alClient", "Box1.Align"},
      {"Width = 'breit'", "Box1.Width"},
      {"Options = [boNothing]", "Box1.Options"},
      {"Font.Color = clNoColour", "Box1.Font.Color"},
      {"OnClick = NoSuchHandler", "Box1.OnClick"},
      {"Kind = 'x'", "Box1.Kind"},
      {"Buddy = 5", "Box1.Buddy"},
  };
  for (auto [line, where] : cases) {
    SCOPED_TRACE(line);
    std::string text = std::string("object Form1: TTestForm\n  object Box1: TBox\n    ") + line + "\n  end\nend\n";
    auto bytes = Stream(text);
    try {
      std::unique_ptr<TComponent> c(ReadComponentStream(bytes));
      FAIL();
    } catch (const EReadError& e) {
      // Only the start of the message is fixed, because the reason after the colon differs from
      // case to case.
      EXPECT_TRUE(std::string(e.what()).starts_with(std::string("Fehler beim Lesen von ") + where + ": "))
          << e.what();
    }
  }
}

TEST(ComponentStream, TruncatedAtEveryOffsetFailsWithAGermanErrorAndNoLeak) {
  auto form = MakeForm();
  auto bytes = WriteComponentStream(*form);
  // The full length is left out since that stream reads without error; every shorter one, the
  // empty one included, must fail.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    try {
      std::unique_ptr<TComponent> c(ReadComponentStream(cut));
      // ADD_FAILURE records the offset and lets the loop go on, where FAIL would end the test at
      // the first bad cut.
      ADD_FAILURE() << "read a stream cut at " << n;
    } catch (const EReadError& e) {
      // The reported position must not lie beyond the end of the cut stream.
      EXPECT_LE(e.Offset(), n);
      EXPECT_TRUE(std::string(e.what()).find("Stream-Lesefehler") != std::string::npos ||
                  std::string(e.what()).find("Ungültig") != std::string::npos)
          << e.what();
    }
  }
}

TEST(ComponentStream, TruncatedIntoAnExistingRootLeavesWhatWasReadUsable) {
  auto form = MakeForm();
  auto bytes = WriteComponentStream(*form);
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3));
  TTestForm target(nullptr);
  EXPECT_THROW(ReadComponentStream(cut, &target), EReadError);
  EXPECT_GT(target.ComponentCount(), 0);
  // A read that breaks off must still clear the loading state, or the components left in the form
  // would go on behaving as if half read.
  for (int i = 0; i < target.ComponentCount(); ++i) EXPECT_FALSE(target.Components(i)->IsLoading());
}

// One damage value a test, so the six run side by side.
class ComponentStreamDamage : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(ComponentStreamDamage, DamagedBytesNeverCrash) {
  auto form = MakeForm();
  auto bytes = WriteComponentStream(*form);
  // Every byte in turn set to a value that changes lengths and value types: each stream is
  // read to a component or refused with the stream's own errors, never anything else.
  const std::uint8_t v = GetParam();
  int read = 0, refused = 0;
  // Starts at 4 to leave the signature TPF0 intact; with that damaged, the rest of the stream
  // would not be tested.
  for (std::size_t i = 4; i < bytes.size(); ++i) {
    auto damaged = bytes;
    damaged[i] = v;
    try {
      std::unique_ptr<TComponent> c(ReadComponentStream(damaged));
      EXPECT_NE(c, nullptr) << "byte " << i << " = " << int{v};
      ++read;
    } catch (const EFilerError&) {
      ++refused;
    } catch (const EComponentError&) {
      ++refused;
    }
  }
  // Most changes break a length or a value type; some only change a value.
  EXPECT_GT(refused, 0);
  // Together with the check above, this fails a reader that refuses everything as well as one that
  // accepts everything.
  EXPECT_GT(read, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, ComponentStreamDamage,
                         ::testing::Values(std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0x0E},
                                           std::uint8_t{0x7F}, std::uint8_t{0xF7}, std::uint8_t{0xFF}),
                         [](const ::testing::TestParamInfo<std::uint8_t>& info) {
                           static const char* const kHex = "0123456789ABCDEF";
                           // Test names may hold only letters, digits and underscores, so the
                           // value is written as two hex digits: 0xF7 gives F from the upper four
                           // bits and 7 from the lower, hence xF7.
                           return std::string("x") + kHex[info.param >> 4] + kHex[info.param & 15];
                         });

TEST(ComponentStream, DeepNestingIsRefusedNotOverflowed) {
  // An unknown property whose value is a list inside a list inside ...
  std::vector<std::uint8_t> bytes = {'T', 'P', 'F', '0', 4, 'T', 'B', 'o', 'x', 4, 'D', 'e', 'e', 'p', 1, 'X'};
  // After the signature come the class TBox, the name Deep and the property X, each with its
  // length in front. Every 0x01 then opens another list and none is closed, so a reader that
  // recurses without a limit would run out of stack.
  bytes.insert(bytes.end(), 100000, 0x01);
  RegisterTestClasses();
  // With a list to collect it, the unknown X is no error in itself; the reader goes on to skip its
  // value and so reaches the nesting limit.
  std::vector<std::string> unknown;
  try {
    std::unique_ptr<TComponent> c(ReadComponentStream(bytes, nullptr, {&unknown}));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Field(), "Verschachtelungstiefe");
  }
  try {
    // The conversion to text walks the same nested value and must keep a limit as well.
    ObjectBinaryToText(bytes);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Field(), "Verschachtelungstiefe");
  }
}

TEST(ComponentStream, ReferenceToAnotherFormWaitsUntilThatFormExists) {
  RegisterTestClasses();
  TTestForm holderForm(nullptr);
  auto bytes = Stream(
      "object Form1: TTestForm\n  object Box1: TBox\n    Buddy = Other.Target\n  end\nend\n");
  // The form Other does not exist yet; the read still succeeds, and the reference stays null until
  // it can be resolved.
  ReadComponentStream(bytes, &holderForm);
  auto* box = static_cast<TBox*>(holderForm.FindComponent("Box1"));
  EXPECT_EQ(box->Buddy(), nullptr);

  TTestForm other(nullptr);
  other.SetName("Other");
  auto* target = new TBox(&other);
  target->SetName("Target");
  // The function is asked for the first part of the path, Other; Target is then looked up within
  // the form it returns.
  SetFindGlobalComponent([&](std::string_view name) -> TComponent* {
    return name == "Other" ? &other : nullptr;
  });
  // Tries the waiting references again, now that the form can be found.
  GlobalFixupReferences();
  EXPECT_EQ(box->Buddy(), target);
  // The function refers to a local variable, so it has to be taken out before this test ends and
  // other is gone.
  SetFindGlobalComponent(nullptr);
}

}  // namespace
