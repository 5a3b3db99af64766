// What an edit takes: masks in the class library's syntax (fields, the toolkit's spelling,
// the text of a masked edit, a masked edit on its widget) and a forced character case.
#include <gtest/gtest.h>

#include "vcl/EditMask.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

TEST(EditMask, FieldsSplitAtTheLastTwoSemicolons) {
  struct Row {
    const char* text;
    const char* mask;
    bool save;
    char blank;
  } rows[] = {
      {"!99/99/0000;1;_", "!99/99/0000", true, '_'},
      {"00000;0;*", "00000", false, '*'},
      {"LL\\;00;1; ", "LL\\;00", true, ' '},
      {"000", "000", true, '_'},
      {"000;0", "000", false, '_'},
      {"", "", true, '_'},
  };
  for (const Row& r : rows) {
    EditMaskParts p = ParseEditMask(r.text);
    EXPECT_EQ(p.mask, r.mask) << r.text;
    EXPECT_EQ(p.saveLiterals, r.save) << r.text;
    EXPECT_EQ(p.blank, r.blank) << r.text;
  }
}

TEST(EditMask, TranslatesToTheToolkitsMaskCharacters) {
  struct Row {
    const char* ours;
    const char* qt;
  } rows[] = {
      {"!99/99/0000;1;_", "00.00.9999;_"},   // optional and required digits swap letters
      {"00:00;1;_", "99:99;_"},
      {">LL<ll<>Aa;1;_", ">AA<aa!Nn;_"},
      {"Cc#;1;*", "Xx#;*"},
      {"\\A-0;1;_", "\\A-9;_"},               // a literal that is a mask character of Qt
      {"D_9;0;_", "\\D 0;_"},                 // "D" is literal for us, "_" a blank
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(EditMaskToQt(r.ours), r.qt) << r.ours;
}

TEST(EditMask, TextOfTheShownCharactersKeepsOrDropsLiterals) {
  EXPECT_EQ(MaskedText("!99/99/0000;1;_", "12.0_.2026"), "12.0 .2026");
  EXPECT_EQ(MaskedText("!99/99/0000;0;_", "12.05.2026"), "12052026");
  EXPECT_EQ(MaskedText(">LL-000;1;*", "AB-1**"), "AB-1  ");
  EXPECT_EQ(MaskedText("", "frei"), "frei");
}

TEST(EditMask, MaskedEditShowsTheMaskAndTakesTypedTextWithItsLiterals) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  SetPropText(*edit, "EditMask", "!99/99/0000;1;_");
  EXPECT_EQ(GetPropText(*edit, "EditMask"), "!99/99/0000;1;_");
  form.Show();
  TypeIntoWidget(*edit, "24122026");
  EXPECT_EQ(edit->Text(), "24.12.2026");
  EXPECT_EQ(ProbeWidget(*edit).text, "24.12.2026");

  edit->SetEditMask("00000;0;_");
  edit->SetText("");
  TypeIntoWidget(*edit, "12a3");  // a letter is refused where a digit is wanted
  EXPECT_EQ(edit->Text(), "123  ");
  edit->SetText("80331");
  EXPECT_EQ(ProbeWidget(*edit).text, "80331");
}

TEST(EditCharCase, TypedAndSetTextTakesTheCase) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetText("Müller");
  int changes = 0;
  edit->OnChange() = TNotifyEvent([&](TObject*) { ++changes; });
  SetPropText(*edit, "CharCase", "ecUpperCase");
  EXPECT_EQ(edit->Text(), "MÜLLER");
  EXPECT_EQ(changes, 1);
  form.Show();
  TypeIntoWidget(*edit, "straße öde");
  EXPECT_EQ(edit->Text(), "STRAßE ÖDE");  // "ß" has no capital in the code page
  EXPECT_EQ(ProbeWidget(*edit).text, "STRAßE ÖDE");
  edit->SetCharCase(ecLowerCase);
  EXPECT_EQ(edit->Text(), "straße öde");
  EXPECT_EQ(GetPropText(*edit, "CharCase"), "ecLowerCase");
}

}  // namespace
