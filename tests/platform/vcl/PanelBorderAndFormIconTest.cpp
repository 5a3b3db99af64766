// TPanel's single border and the form's icon: streams, properties by name and the widgets.
#include <gtest/gtest.h>

#include "TestImages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/PropAccess.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using namespace vcl;

// Serves both as input and as expected output. The round trips compare the whole text, so the
// order of the properties, the indentation and the final line break all count.
constexpr const char* kPanelForm =
    "object Rahmen: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  Caption = 'Rahmen'\n"
    "  object Tafel: TPanel\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 185\n"
    "    Height = 41\n"
    "    TabOrder = 0\n"
    "    BevelOuter = bvNone\n"
    "    BorderStyle = bsSingle\n"
    "    Caption = 'Tafel'\n"
    "  end\n"
    "end\n";

class PanelBorderAndFormIcon : public ::testing::Test {
protected:
  // The reader creates objects from the class names in the stream, so both classes must be
  // registered before a test reads one. This runs again for each test, so registering a class
  // twice has to be harmless.
  void SetUp() override { RegisterClasses({&TForm::StaticClass(), &TPanel::StaticClass()}); }
};

TEST_F(PanelBorderAndFormIcon, PanelBorderStyleStreamsAndShows) {
  // Converts between the two forms without creating a component. The check after it goes through
  // live objects, so a failure here points to the converters and one there to the properties.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(kPanelForm)), kPanelForm);
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kPanelForm)));
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*root)), kPanelForm);
  auto& form = static_cast<TForm&>(*root);
  // The form owns the panel, so this pointer is good only while root lives.
  auto* panel = static_cast<TPanel*>(form.FindComponent("Tafel"));
  EXPECT_EQ(panel->BorderStyle(), TBorderStyle::bsSingle);
  form.Show();
  Application().ProcessMessages();
  EXPECT_TRUE(ProbeWidget(*panel).singleBorder);
  EXPECT_EQ(ProbeWidget(*panel).text, "Tafel");
  // The widget exists by now, and no messages are processed before the next probe, so the setter
  // itself has to change the widget.
  panel->SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_FALSE(ProbeWidget(*panel).singleBorder);
}

// A panel shown without the line gets it when its style changes afterwards, at its size.
TEST_F(PanelBorderAndFormIcon, PanelShownWithoutBorderGetsItLater) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kPanelForm)));
  auto& form = static_cast<TForm&>(*root);
  auto* panel = static_cast<TPanel*>(form.FindComponent("Tafel"));
  // The stream asked for bsSingle. Taking it back before Show means the widget is first made
  // without a border.
  panel->SetBorderStyle(TBorderStyle::bsNone);
  form.Show();
  Application().ProcessMessages();
  EXPECT_FALSE(ProbeWidget(*panel).singleBorder);
  panel->SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_TRUE(ProbeWidget(*panel).singleBorder);
  // Resizing must neither lose the border nor add it to the size: the probe has to report the 120
  // given here.
  panel->SetBounds(8, 8, 120, 30);
  EXPECT_TRUE(ProbeWidget(*panel).singleBorder);
  EXPECT_EQ(ProbeWidget(*panel).width, 120);
  EXPECT_EQ(ProbeWidget(*panel).text, "Tafel");
}

TEST_F(PanelBorderAndFormIcon, PanelBorderStyleByNameAsText) {
  // Without owner, parent or widget, this covers the property alone, starting from its default.
  TPanel panel(nullptr);
  EXPECT_EQ(GetPropText(panel, "BorderStyle"), "bsNone");
  // Property name and value are both matched without regard to case, while reading gives the
  // declared spelling.
  SetPropText(panel, "borderstyle", "BSSINGLE");
  EXPECT_EQ(GetPropText(panel, "BorderStyle"), "bsSingle");
  // Only the two styles of a control's border, none of a window's.
  EXPECT_THROW(SetPropText(panel, "BorderStyle", "bsSizeable"), EPropertyError);
  // The refused write has left the earlier value in place.
  EXPECT_EQ(panel.BorderStyle(), TBorderStyle::bsSingle);
}

// A form whose icon the stream carries; written out by the writer, read back.
std::string IconFormText(const std::vector<std::uint8_t>& icon) {
  // The bytes are passed on as they are, so a test can also put something into the stream that is
  // no usable icon.
  TForm form(nullptr);
  form.SetName("Fenster");
  form.Icon()->SetBytes(icon);
  return ObjectBinaryToText(WriteComponentStream(form));
}

TEST_F(PanelBorderAndFormIcon, FormIconStreamsAndShowsOnTheWindow) {
  const std::vector<std::uint8_t> ico = vcltest::MakeIco(16, 16);
  std::string text = IconFormText(ico);
  EXPECT_NE(text.find("  Icon.Data = {\n"), std::string::npos);
  // 32 hex digits are the first 16 bytes. Comparing only the start keeps the search clear of line
  // breaks in longer data; the full bytes are compared after reading.
  EXPECT_NE(text.find(vcltest::Hex(ico).substr(0, 32)), std::string::npos);
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);

  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(text)));
  auto& form = static_cast<TForm&>(*root);
  EXPECT_EQ(form.Icon()->Bytes(), ico);
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(form)), text);
  form.Show();
  Application().ProcessMessages();
  // A snapshot that later changes of the form don't reach, which is why the test probes again
  // after Clear.
  WidgetState s = ProbeWidget(form);
  EXPECT_EQ(s.iconWidth, 16);
  EXPECT_EQ(s.iconHeight, 16);

  form.Icon()->Clear();
  EXPECT_EQ(ProbeWidget(form).iconWidth, 0);
  // An empty icon leaves no line at all. Searching for the bare word works because the form's name
  // doesn't contain it.
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(form)).find("Icon"), std::string::npos);
}

TEST_F(PanelBorderAndFormIcon, IconBytesTheToolkitCannotReadAreKeptUnchanged) {
  const std::vector<std::uint8_t> unknown{0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0xDE, 0xAD, 0xBE, 0xEF};
  std::string text = IconFormText(unknown);
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(text)));
  auto& form = static_cast<TForm&>(*root);
  EXPECT_EQ(form.Icon()->Bytes(), unknown);
  // Creates the window without showing it, which is enough for the icon to be applied.
  form.HandleNeeded();
  Application().ProcessMessages();
  EXPECT_EQ(ProbeWidget(form).iconWidth, 0);  // the window has no icon of its own
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(form)), text);
}

TEST_F(PanelBorderAndFormIcon, FormIconByNameIsAClassProperty) {
  TForm form(nullptr);
  EXPECT_EQ(GetPropText(form, "Icon"), "(TIcon)");
  // Lives on the stack, so the form may copy from it but must not keep or delete it.
  TIcon other;
  other.SetBytes(vcltest::MakeIco(32, 32));
  SetObjectProp(form, "Icon", &other);
  // The form keeps the icon object it already had; only the contents change.
  EXPECT_EQ(GetObjectProp(form, "Icon"), form.Icon());
  EXPECT_EQ(form.Icon()->Bytes(), other.Bytes());
  EXPECT_NE(form.Icon(), &other);  // assigned, not taken over
}

}  // namespace
