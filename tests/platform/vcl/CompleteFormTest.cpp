// One form with nested panels, a notebook with pages, a menu, a radio group, event bindings
// and string lists: text to binary and back, the widgets it makes, and how it looks.
#include <gtest/gtest.h>

#include <filesystem>

#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

// A form whose handler records the name of each sender, so that events shows which components
// fired, how often and in what order.
class TKundenForm : public TForm {
public:
  KV_CLASS(TKundenForm)
  explicit TKundenForm(TComponent* owner) : TForm(owner) {}
  // The cast is unchecked and relies on the sender being a TComponent, as the button, radio group
  // and menu item here are.
  void Handle(TObject* sender) { events.push_back(static_cast<TComponent*>(sender)->Name()); }
  std::vector<std::string> events;
};

// The method table links the handler names in the form text to member functions, so a line such as
// OnClick = SuchenClick can be bound while loading. All three names lead to Handle; the sender's
// name tells them apart. The static is built on the first call and serves every later one.
const TMetaClass& TKundenForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKundenForm, TForm>("TKundenForm").Methods({
      Method("SuchenClick", &TKundenForm::Handle),
      Method("AnredeClick", &TKundenForm::Handle),
      Method("EndeClick", &TKundenForm::Handle),
  });
  return meta;
}

// The text must stay exactly as the writer produces it, with the same property order, indentation
// and quoting, because the round trip compares it as a whole string. Menu = Hauptmenue names a
// component that comes later, so loading has to resolve a forward reference. The two TTabPage
// objects carry no name and are reached through the notebook's Page(index).
constexpr const char* kKundenForm =
    "object Kunden: TKundenForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 420\n"
    "  Height = 300\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -12\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Style = []\n"
    "  Menu = Hauptmenue\n"
    "  Caption = 'Kundenkartei'\n"
    "  object Hauptmenue: TMainMenu\n"
    "    Left = 360\n"
    "    Top = 8\n"
    "    object Datei: TMenuItem\n"
    "      Caption = '&Datei'\n"
    "      object Ende: TMenuItem\n"
    "        Caption = '&Beenden'\n"
    "        OnClick = EndeClick\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Kopf: TPanel\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 420\n"
    "    Height = 50\n"
    "    Align = alTop\n"
    "    TabOrder = 0\n"
    "    object Titel: TLabel\n"
    "      Left = 8\n"
    "      Top = 16\n"
    "      Width = 120\n"
    "      Height = 16\n"
    "      Font.Charset = DEFAULT_CHARSET\n"
    "      Font.Color = clNavy\n"
    "      Font.Height = -13\n"
    "      Font.Name = 'Arial'\n"
    "      Font.Style = [fsBold]\n"
    "      ParentFont = False\n"
    "      Caption = 'Kundensuche'\n"
    "    end\n"
    "    object Innen: TPanel\n"
    "      Left = 200\n"
    "      Top = 5\n"
    "      Width = 210\n"
    "      Height = 40\n"
    "      Color = clYellow\n"
    "      TabOrder = 0\n"
    "      BevelOuter = bvLowered\n"
    "      object Suchen: TButton\n"
    "        Left = 120\n"
    "        Top = 8\n"
    "        Width = 80\n"
    "        Height = 25\n"
    "        OnClick = SuchenClick\n"
    "        TabOrder = 0\n"
    "        Caption = '&Suchen'\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Buch: TTabbedNotebook\n"
    "    Left = 8\n"
    "    Top = 58\n"
    "    Width = 400\n"
    "    Height = 200\n"
    "    TabOrder = 1\n"
    "    TabFont.Charset = DEFAULT_CHARSET\n"
    "    TabFont.Color = clBtnText\n"
    "    TabFont.Height = -11\n"
    "    TabFont.Name = 'MS Sans Serif'\n"
    "    TabFont.Style = []\n"
    "    object TTabPage\n"
    "      Left = 4\n"
    "      Top = 24\n"
    "      Caption = 'Adresse'\n"
    "      object NameFeld: TEdit\n"
    "        Left = 8\n"
    "        Top = 8\n"
    "        Width = 180\n"
    "        Height = 24\n"
    "        TabOrder = 0\n"
    "        MaxLength = 30\n"
    "        Text = 'Müller'\n"
    "      end\n"
    "      object Anrede: TRadioGroup\n"
    "        Left = 200\n"
    "        Top = 8\n"
    "        Width = 180\n"
    "        Height = 80\n"
    "        OnClick = AnredeClick\n"
    "        TabOrder = 1\n"
    "        TabStop = True\n"
    "        Caption = 'Anrede'\n"
    "        ItemIndex = 1\n"
    "        Items.Strings = (\n"
    "          'Herr'\n"
    "          'Frau'\n"
    "          'Firma')\n"
    "      end\n"
    "    end\n"
    "    object TTabPage\n"
    "      Left = 4\n"
    "      Top = 24\n"
    "      Caption = 'Notizen'\n"
    "      object Notiz: TMemo\n"
    "        Left = 8\n"
    "        Top = 8\n"
    "        Width = 370\n"
    "        Height = 130\n"
    "        TabOrder = 0\n"
    "        Lines.Strings = (\n"
    "          'Erste Zeile'\n"
    "          'Zweite Zeile')\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

// Loads a fresh form from the text for each test, so clicks and selections in one test do not show
// in another.
class CompleteForm : public ::testing::Test {
protected:
  void SetUp() override {
    // The reader finds classes by name, so each class used in the text has to be registered before
    // the stream is read. This runs again for every test, which is fine because registering the
    // same class twice is no error.
    RegisterClasses({&TKundenForm::StaticClass(), &TPanel::StaticClass(), &TLabel::StaticClass(),
                     &TButton::StaticClass(), &TTabbedNotebook::StaticClass(), &TTabPage::StaticClass(),
                     &TEdit::StaticClass(), &TRadioGroup::StaticClass(), &TMemo::StaticClass(),
                     &TMainMenu::StaticClass(), &TMenuItem::StaticClass()});
    // The text becomes a binary stream and the stream becomes components; root takes ownership of
    // the result.
    root.reset(ReadComponentStream(ObjectTextToBinary(kKundenForm)));
    // The unchecked cast holds as long as the first line of the text names TKundenForm.
    form = static_cast<TKundenForm*>(root.get());
  }
  template <class T>
  T& Find(const char* name) {
    // The form owns nested components as well, so a control deep in a panel or page is found
    // directly on it. A missing name and a component of another type both give null here and end
    // in the same exception, since a reference needs an object.
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    if (!c) throw std::runtime_error(std::string("missing ") + name);
    return *c;
  }
  std::unique_ptr<TComponent> root;
  // Points into root and does not own; it is valid only as long as root holds the form.
  TKundenForm* form = nullptr;
};

TEST_F(CompleteForm, TextToBinaryAndBackIsIdenticalAndSoIsTheLoadedFormWrittenAgain) {
  std::vector<std::uint8_t> binary = ObjectTextToBinary(kKundenForm);
  // This round trip goes from text to binary and back without components. The next one goes
  // through the loaded form and so also proves that reading lost no property.
  EXPECT_EQ(ObjectBinaryToText(binary), kKundenForm);
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(*form)), kKundenForm);
}

TEST_F(CompleteForm, LoadingMakesWidgetsWithParentsCaptionsGeometryAndFonts) {
  form->Show();
  // Pending events are handled before the widgets are probed.
  Application().ProcessMessages();
  auto& book = Find<TTabbedNotebook>("Buch");
  ASSERT_EQ(book.PageCount(), 2);

  // Positions count from the parent and not from the form: NameFeld lies at 8, 8 on its page
  // although the notebook itself starts at 8, 58. The panels have no caption in the text, so
  // theirs is expected to be empty.
  struct Row {
    const char* name;
    const TControl* parent;
    const char* text;
    int left, top, width, height;
  } rows[] = {
      {"Kopf", form, "", 0, 0, 420, 50},
      {"Titel", &Find<TPanel>("Kopf"), "Kundensuche", 8, 16, 120, 16},
      {"Innen", &Find<TPanel>("Kopf"), "", 200, 5, 210, 40},
      {"Suchen", &Find<TPanel>("Innen"), "&Suchen", 120, 8, 80, 25},
      {"Buch", form, "", 8, 58, 400, 200},
      {"NameFeld", book.Page(0), "Müller", 8, 8, 180, 24},
      {"Anrede", book.Page(0), "Anrede", 200, 8, 180, 80},
  };
  for (const Row& r : rows) {
    WidgetState s = ProbeWidget(Find<TControl>(r.name));
    EXPECT_TRUE(s.exists) << r.name;
    EXPECT_EQ(s.parent, r.parent) << r.name;
    EXPECT_EQ(s.text, r.text) << r.name;
    // Comparing the four numbers as one vector shows the whole geometry in a failure message.
    EXPECT_EQ((std::vector<int>{s.left, s.top, s.width, s.height}),
              (std::vector<int>{r.left, r.top, r.width, r.height}))
        << r.name;
  }
  WidgetState title = ProbeWidget(Find<TLabel>("Titel"));
  EXPECT_EQ(title.fontFamily, "Arial");
  // A negative Font.Height gives the pixel size without its sign: the label's own -13 becomes 13,
  // and the form's -12 becomes the 12 of the edit field below.
  EXPECT_EQ(title.fontPixelSize, 13);
  EXPECT_TRUE(title.bold);
  WidgetState name = ProbeWidget(Find<TEdit>("NameFeld"));
  EXPECT_EQ(name.fontPixelSize, 12);  // the form's font
  EXPECT_FALSE(name.bold);
  EXPECT_EQ(name.maxLength, 30);
  EXPECT_EQ(ProbeWidget(book).items, (std::vector<std::string>{"Adresse", "Notizen"}));
  EXPECT_EQ(ProbeWidget(Find<TRadioGroup>("Anrede")).itemIndex, 1);
  EXPECT_EQ(ProbeWidget(Find<TMemo>("Notiz")).text, "Erste Zeile\nZweite Zeile");
  // Only the top level of the menu shows in the bar; Ende lies inside Datei and is not listed.
  EXPECT_EQ(ProbeWidget(*form).menuBar, (std::vector<std::string>{"&Datei"}));
  EXPECT_EQ(ProbeWidget(*form).text, "Kundenkartei");
}

TEST_F(CompleteForm, EventsReachTheFormsMethodsFromTheWidgets) {
  form->Show();
  ClickWidget(Find<TButton>("Suchen"));
  // The text loads ItemIndex 1, so choosing 2 is a real change. The exact list of events below
  // also shows that loading the index called no handler.
  SelectInWidget(Find<TRadioGroup>("Anrede"), 2);
  Find<TMenuItem>("Ende").Click();
  EXPECT_EQ(form->events, (std::vector<std::string>{"Suchen", "Anrede", "Ende"}));
  EXPECT_EQ(Find<TRadioGroup>("Anrede").ItemIndex(), 2);
}

TEST_F(CompleteForm, OffscreenPictureShowsTheForm) {
  form->Show();
  auto path = std::filesystem::temp_directory_path() / "kv_vcl_kundenkartei.png";
  ASSERT_TRUE(RenderToPng(*form, path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  // The yellow inner panel shows at its place on the client area.
  std::unique_ptr<TBitmap> shot = CaptureWindowBitmap(*form, Rect(0, 0, 420, 300));
  // Innen covers x 200 to 409 and y 5 to 44 of the form, so this point lies 10 to the right and 20
  // down in it. The button starts at x 320 and does not cover it.
  EXPECT_EQ(shot->Canvas()->Pixel(210, 25), clYellow);
}

}  // namespace
