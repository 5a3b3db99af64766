// Streams written as a descendent of an ancestor form: only what differs, inherited
// components marked, and the ancestor's stream plus this one reading back to the same form.
#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"

namespace {

using namespace vcl;

// Each test starts from two separate readings of this one form text, changes one of them and keeps
// the other as the ancestor to compare with. The changed form is written relative to that
// ancestor, and the result is checked either as text or by reading it over a third copy. Because
// both copies begin equal, whatever appears in the descendent stream comes from the changes the
// test made.
constexpr const char* kAncestor =
    "object Kunden: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Caption = 'Kunden'\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  object Oben: TPanel\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 300\n"
    "    Height = 41\n"
    "    TabOrder = 0\n"
    "    object OK: TButton\n"
    "      Left = 8\n"
    "      Top = 8\n"
    "      Width = 75\n"
    "      Height = 25\n"
    "      Caption = 'OK'\n"
    "      TabOrder = 0\n"
    "    end\n"
    "  end\n"
    "  object Unten: TPanel\n"
    "    Left = 0\n"
    "    Top = 150\n"
    "    Width = 300\n"
    "    Height = 41\n"
    "    TabOrder = 1\n"
    "  end\n"
    "end\n";

class DescendentStream : public ::testing::Test {
protected:
  // The reader looks classes up by the names in the stream, so they are registered before the
  // first read. TLabel does not occur in the ancestor text, but a test adds one and reads it back.
  void SetUp() override {
    RegisterClasses({&TForm::StaticClass(), &TPanel::StaticClass(), &TButton::StaticClass(), &TLabel::StaticClass()});
    ancestor.reset(ReadComponentStream(ObjectTextToBinary(kAncestor)));
    form.reset(ReadComponentStream(ObjectTextToBinary(kAncestor)));
  }
  // Two independent trees: a change to form never reaches ancestor.
  std::unique_ptr<TComponent> ancestor, form;
};

TEST_F(DescendentStream, OnlyDifferencesAreWrittenAndInheritedComponentsAreMarked) {
  auto& f = static_cast<TForm&>(*form);
  static_cast<TButton*>(f.FindComponent("OK"))->SetCaption("Weiter");
  f.Font()->SetStyle({fsBold});
  // The form owns the label, so nothing deletes it here. Owner and parent differ: the parent set
  // below decides where it is nested in the text, which is inside "Oben".
  auto* label = new TLabel(&f);
  label->SetName("Hinweis");
  label->SetParent(static_cast<TPanel*>(f.FindComponent("Oben")));
  label->SetBounds(100, 12, 40, 13);
  label->SetCaption("Neu");

  // "Oben" has no changed property of its own and appears only as the path to its changed button
  // and new label. Of the font, just the style differs, so its name and height stay out.
  EXPECT_EQ(ObjectBinaryToText(WriteDescendentStream(f, *ancestor)),
            "inherited Kunden: TForm\n"
            "  Font.Style = [fsBold]\n"
            "  inherited Oben: TPanel\n"
            "    inherited OK: TButton\n"
            "      Caption = 'Weiter'\n"
            "    end\n"
            "    object Hinweis: TLabel\n"
            "      Left = 100\n"
            "      Top = 12\n"
            "      Width = 40\n"
            "      Height = 13\n"
            "      Caption = 'Neu'\n"
            "    end\n"
            "  end\n"
            "end\n");  // "Unten" is unchanged and left out
}

TEST_F(DescendentStream, AValueBackAtItsDefaultIsWrittenSinceTheAncestorDiffers) {
  auto& f = static_cast<TForm&>(*form);
  // Comparing with the default alone would drop an empty caption, and the reader would then keep
  // the ancestor's 'OK'.
  static_cast<TButton*>(f.FindComponent("OK"))->SetCaption("");
  std::string text = ObjectBinaryToText(WriteDescendentStream(f, *ancestor));
  EXPECT_NE(text.find("      Caption = ''\n"), std::string::npos) << text;
}

TEST_F(DescendentStream, AncestorThenDescendentReadsBackTheSameForm) {
  auto& f = static_cast<TForm&>(*form);
  static_cast<TButton*>(f.FindComponent("OK"))->SetCaption("Weiter");
  static_cast<TPanel*>(f.FindComponent("Unten"))->SetHeight(60);
  auto* label = new TLabel(&f);
  label->SetName("Hinweis");
  label->SetParent(&f);
  label->SetCaption("Neu");
  std::vector<std::uint8_t> descendent = WriteDescendentStream(f, *ancestor);

  std::unique_ptr<TComponent> again(ReadComponentStream(ObjectTextToBinary(kAncestor)));
  // Passing an existing root applies the stream onto it. Both forms are then written in full, so
  // values the descendent left out are compared too.
  ReadComponentStream(descendent, again.get());
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*again)), ObjectBinaryToText(WriteComponentStream(f)));
}

}  // namespace
