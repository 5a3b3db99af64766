// TBevel, TImage, TRadioGroup and TSplitter: tables, streams, widgets and events.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

class TChoiceForm : public TForm {
public:
  KV_CLASS(TChoiceForm)
  explicit TChoiceForm(TComponent* owner) : TForm(owner) {}
  void ArtClick(TObject* sender) { chosen.push_back(static_cast<TRadioGroup*>(sender)->ItemIndex()); }
  std::vector<int> chosen;
};

const TMetaClass& TChoiceForm::StaticClass() {
  static const TMetaClass meta =
      MetaClassOf<TChoiceForm, TForm>("TChoiceForm").Methods({Method("ArtClick", &TChoiceForm::ArtClick)});
  return meta;
}

constexpr const char* kChoiceForm =
    "object Auswahl: TChoiceForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Caption = 'Auswahl'\n"
    "  object Art: TRadioGroup\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 185\n"
    "    Height = 105\n"
    "    Caption = 'Kartenart'\n"
    "    Columns = 2\n"
    "    ItemIndex = 1\n"
    "    Items.Strings = (\n"
    "      'öffentlich'\n"
    "      'privat'\n"
    "      'dringend')\n"
    "    TabOrder = 0\n"
    "    OnClick = ArtClick\n"
    "  end\n"
    "  object Linie: TBevel\n"
    "    Left = 8\n"
    "    Top = 120\n"
    "    Width = 280\n"
    "    Height = 2\n"
    "    Shape = bsTopLine\n"
    "  end\n"
    "end\n";

class ExtControls : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterClasses({&TChoiceForm::StaticClass(), &TRadioGroup::StaticClass(), &TBevel::StaticClass(),
                     &TImage::StaticClass(), &TSplitter::StaticClass(), &TPanel::StaticClass()});
  }
};

TEST_F(ExtControls, RadioGroupFromAStreamShowsItsLinesAndChoice) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kChoiceForm)));
  auto& form = static_cast<TChoiceForm&>(*root);
  auto* art = static_cast<TRadioGroup*>(form.FindComponent("Art"));
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->ItemIndex(), 1);  // given before the lines, kept
  EXPECT_TRUE(form.chosen.empty());  // reading is no click
  form.Show();
  Application().ProcessMessages();
  WidgetState s = ProbeWidget(*art);
  EXPECT_EQ(s.text, "Kartenart");
  EXPECT_EQ(s.items, (std::vector<std::string>{"öffentlich", "privat", "dringend"}));
  EXPECT_EQ(s.itemIndex, 1);

  SelectInWidget(*art, 2);
  EXPECT_EQ(art->ItemIndex(), 2);
  EXPECT_EQ(form.chosen, (std::vector<int>{2}));
  art->SetItemIndex(-1);
  EXPECT_EQ(ProbeWidget(*art).itemIndex, -1);
  EXPECT_EQ(form.chosen, (std::vector<int>{2, -1}));

  std::string written = ObjectBinaryToText(WriteComponentStream(form));
  EXPECT_EQ(written.find("ItemIndex"), std::string::npos);  // -1 is the default
  EXPECT_NE(written.find("Columns = 2"), std::string::npos);
  EXPECT_NE(written.find("Shape = bsTopLine"), std::string::npos);
  EXPECT_EQ(written.find("    Style ="), std::string::npos);
  std::unique_ptr<TComponent> again(ReadComponentStream(ObjectTextToBinary(written)));
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*again)), written);
}

TEST_F(ExtControls, RadioGroupItemIndexStaysWithinTheLines) {
  TRadioGroup group(nullptr);
  group.Items()->SetText("a\r\nb\r\n");
  struct Row {
    int set, expected;
  } rows[] = {{0, 0}, {1, 1}, {2, 1}, {-1, -1}, {-5, -1}, {99, 1}};
  for (const Row& r : rows) {
    SetOrdProp(group, "ItemIndex", r.set);
    EXPECT_EQ(group.ItemIndex(), r.expected) << r.set;
  }
  group.Items()->Clear();
  EXPECT_EQ(group.ItemIndex(), -1);  // no line, no choice
}

TEST_F(ExtControls, BevelShapesAndStylesByName) {
  TBevel bevel(nullptr);
  EXPECT_EQ(GetPropText(bevel, "Shape"), "bsBox");
  EXPECT_EQ(GetPropText(bevel, "Style"), "bsLowered");
  SetPropText(bevel, "shape", "bsBottomLine");
  SetPropText(bevel, "Style", "bsRaised");
  EXPECT_EQ(bevel.Shape(), bsBottomLine);
  EXPECT_EQ(bevel.Style(), bsRaised);
  EXPECT_THROW(SetPropText(bevel, "Shape", "bsKreis"), EPropertyError);
  EXPECT_EQ(bevel.Width(), 50);
}

TEST_F(ExtControls, ImageShowsItsPicture) {
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetParent(&form);
  image->Picture()->SetGraphic({GraphicKind::Bitmap, vcltest::MakeBmp(7, 5)});
  EXPECT_EQ(image->Width(), 105);  // no AutoSize: the size stays
  form.Show();
  Application().ProcessMessages();
  WidgetState s = ProbeWidget(*image);
  EXPECT_EQ(s.pictureWidth, 7);
  EXPECT_EQ(s.pictureHeight, 5);
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 7);
  EXPECT_EQ(ProbeWidget(*image).width, 7);
  image->Picture()->Clear();
  EXPECT_EQ(ProbeWidget(*image).pictureWidth, 0);
}

TEST_F(ExtControls, SplitterResizesTheControlAlignedBeforeIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* left = new TPanel(&form);
  left->SetParent(&form);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  auto* splitter = new TSplitter(&form);
  splitter->SetParent(&form);
  splitter->SetLeft(100);
  form.AlignControls();
  int moved = 0;
  splitter->OnMoved() = TNotifyEvent([&](TObject*) { ++moved; });
  ASSERT_EQ(splitter->ResizeControl(), left);
  EXPECT_EQ(splitter->Left(), 100);
  EXPECT_EQ(GetPropText(*splitter, "Cursor"), "crHSplit");
  EXPECT_EQ(GetPropText(*splitter, "Align"), "alLeft");

  splitter->MoveBy(40);
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(splitter->Left(), 140);
  splitter->MoveBy(-500);  // not below MinSize
  EXPECT_EQ(left->Width(), 30);
  EXPECT_EQ(moved, 2);
}

}  // namespace
