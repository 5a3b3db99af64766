#include "core/PropertyServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "support/FakeLayers.h"
#include "vcl/DesignIntf.h"
#include "vcl/Graphics.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

kv4::Component* Handle(vcl::TComponent& c) { return reinterpret_cast<kv4::Component*>(&c); }

class PropertyServices : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  PropertyServices() {
    kv::PlugPropertyServices();
    form->SetName("Maske");
    panel->SetName("Rahmen");
    panel->SetParent(form.get());
    edit->SetName("Text1");
    edit->SetParent(form.get());
    edit->SetBounds(0, 0, 100, 20);
  }

  template <class Fn>
  static std::string FailureOf(Fn fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "keine Ausnahme";
  }

  kvtest::CleanServices clean;
  kv4::ServiceTable& bodies = kv::ServiceBodies();
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TWinControl* panel = new vcl::TWinControl(form.get());
  vcl::TEdit* edit = new vcl::TEdit(form.get());
};

TEST_F(PropertyServices, WidthAndHeightFromFloatsRoundHalvesToEven) {
  struct Case {
    const char* property;
    double value;
    int expected;
  };
  for (const Case& c : {Case{"width", 10.5, 10}, Case{"width", 11.5, 12}, Case{"Height", 2.5, 2},
                        Case{"height", 3.5, 4}, Case{"width", 7.4, 7}}) {
    bodies.SetFloatProperty(c.property, Handle(*edit), c.value);
    EXPECT_EQ(bodies.GetIntProperty(c.property, Handle(*edit)), c.expected) << c.property << " " << c.value;
    EXPECT_EQ(bodies.GetFloatProperty(c.property, Handle(*edit)), c.expected);
  }
}

TEST_F(PropertyServices, GermanNamesAndValuesGoThroughTheBinding) {
  bodies.SetProperty("Beschriftung", Handle(*form), "Kunden");
  EXPECT_EQ(form->Caption(), "Kunden");
  bodies.SetProperty("Sichtbar", Handle(*edit), "Falsch");
  EXPECT_FALSE(edit->Visible());
  // A published name reads in German; a German name is bound and read as the class has it.
  EXPECT_STREQ(bodies.GetProperty("visible", Handle(*edit)), "Falsch");
  EXPECT_STREQ(bodies.GetProperty("Sichtbar", Handle(*edit)), "False");
  EXPECT_STREQ(bodies.GetProperty("text", Handle(*edit)), "");
}

TEST_F(PropertyServices, NestedPathsReachIntoSubObjects) {
  bodies.SetProperty("Font_Grösse", Handle(*edit), "14");
  EXPECT_EQ(edit->Font()->Size(), 14);
  EXPECT_STREQ(bodies.GetProperty("font_size", Handle(*edit)), "14");
  const kv::BoundProperty bound = kv::BindPropertyByName(form.get(), "Font_Grösse^Text1");
  EXPECT_EQ(bound.GetValue(), "14");
}

TEST_F(PropertyServices, PathsThatOnlyEditorsReachBindTheirEditor) {
  bodies.SetProperty("Font_Style_fsBold", Handle(*edit), "True");
  EXPECT_TRUE(edit->Font()->Style().Contains(vcl::fsBold));
  EXPECT_STREQ(bodies.GetProperty("font_style_fsbold", Handle(*edit)), kv::TranslateToGerman("True").c_str());
  EXPECT_EQ(kv::BindPropertyByName(form.get(), "Font_Style_fsItalic^Text1").GetValue(), "False");
}

TEST_F(PropertyServices, ValuesPassThroughThePropertyEditors) {
  struct Shouting : vcl::TPropertyEditor {
    using vcl::TPropertyEditor::TPropertyEditor;
    std::string GetValue() override { return "LAUT"; }
  };
  vcl::RegisterPropertyEditor("TCaption", vcl::TEdit::StaticClass(), "Text", vcl::EditorClass<Shouting>());
  edit->SetText("leise");
  EXPECT_STREQ(bodies.GetProperty("Font_Name", Handle(*edit)), "MS Sans Serif");
  EXPECT_EQ(kv::BindPropertyByName(form.get(), "Text^Text1").GetValue(), "LAUT");
  vcl::ClearPropertyEditors();
  EXPECT_EQ(kv::BindPropertyByName(form.get(), "Text^Text1").GetValue(), "leise");
}

TEST_F(PropertyServices, ParentOwnerAndComponentType) {
  EXPECT_STREQ(bodies.GetProperty("parent", Handle(*edit)), "Maske");
  EXPECT_STREQ(bodies.GetProperty("OWNER", Handle(*edit)), "Maske");
  {
    kvtest::FakeLayers<> layers;
    layers.lookUp = [this](vcl::TComponent*, std::string_view name) -> vcl::TComponent* {
      return name == "Rahmen" ? static_cast<vcl::TComponent*>(panel) : nullptr;
    };
    bodies.SetProperty("parent", Handle(*edit), "Rahmen");
  }
  EXPECT_EQ(edit->Parent(), panel);
  EXPECT_STREQ(bodies.GetProperty("componenttype", Handle(*edit)), "Bearbeite");  // "Edit", in German
}

TEST_F(PropertyServices, AnEventTheComponentDoesNotPublishReadsEmpty) {
  EXPECT_STREQ(bodies.GetProperty("OnGibtEsNicht", Handle(*edit)), "");
}

TEST_F(PropertyServices, FailuresCarryTheirMessages) {
  EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty("left", nullptr); }), "Komponente nicht vorhanden.");
  EXPECT_EQ(FailureOf([&] { bodies.SetIntProperty("Beschriftungx", Handle(*edit), 1); }),
            "Eigenschaft \"BESCHRIFTUNGX\" von Komponente TEXT1 nicht gefunden.");
  EXPECT_EQ(FailureOf([&] { bodies.GetBoolProperty("size", Handle(*edit)); }),
            "Eigenschaft \"GRÖSSE\" von Komponente TEXT1 nicht gefunden.");
  EXPECT_EQ(FailureOf([&] { (void)kv::BindPropertyByName(form.get(), "caption^Meldung"); }),
            "Komponente \"MELDUNG\" nicht gefunden");
  EXPECT_EQ(FailureOf([&] { (void)kv::BindPropertyByName(form.get(), "Text1"); }),
            "Eigenschaft \"\" von \"TEXT1\" nicht gefunden");
  EXPECT_EQ(FailureOf([&] { (void)kv::BindPropertyByName(form.get(), "Farbe_Nix^Text1"); }),
            "Eigenschaft \"FARBE\" von \"TEXT1\" nicht gefunden");
  // A keyword without a German word is named as it is, not as an empty text.
  EXPECT_EQ(FailureOf([&] { (void)kv::BindPropertyByName(form.get(), "ComponentCount^Text1"); }),
            "Eigenschaft \"COMPONENTCOUNT\" von \"TEXT1\" nicht gefunden");
  EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty("componentcount", Handle(*edit)); }),
            "Eigenschaft \"COMPONENTCOUNT\" von Komponente TEXT1 nicht gefunden.");
}

// Published properties that can only be read.
class TZaehler : public vcl::TComponent {
public:
  KV_CLASS(TZaehler)
  explicit TZaehler(vcl::TComponent* owner) : vcl::TComponent(owner) {}
  int Stand() const { return 7; }
  std::string Marke() const { return "fest"; }
};

const vcl::TMetaClass& TZaehler::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TZaehler, vcl::TComponent>("TZaehler").Props({
      vcl::Prop("Stand", &TZaehler::Stand, nullptr),
      vcl::Prop("Marke", &TZaehler::Marke, nullptr),
  });
  return meta;
}

TEST_F(PropertyServices, PublishedPropertiesOfAnotherKindOrWithoutSetterAreRefused) {
  TZaehler counter(nullptr);
  const std::string wrongKind = "Eigenschaft Text hat nicht den verlangten Typ";
  const std::string readOnly = "Eigenschaft kann nur gelesen werden";
  struct Case {
    const char* what;
    std::function<void()> call;
    const std::string& message;
  };
  const Case cases[] = {
      {"SetIntProperty text", [&] { bodies.SetIntProperty("text", Handle(*edit), 1); }, wrongKind},
      {"GetIntProperty TEXT", [&] { bodies.GetIntProperty("TEXT", Handle(*edit)); }, wrongKind},
      {"SetBoolProperty Text", [&] { bodies.SetBoolProperty("Text", Handle(*edit), 1); }, wrongKind},
      {"GetBoolProperty text", [&] { bodies.GetBoolProperty("text", Handle(*edit)); }, wrongKind},
      {"SetIntProperty stand", [&] { bodies.SetIntProperty("stand", Handle(counter), 1); }, readOnly},
      {"SetBoolProperty Stand", [&] { bodies.SetBoolProperty("Stand", Handle(counter), 0); }, readOnly},
      {"SetProperty marke", [&] { bodies.SetProperty("marke", Handle(counter), "neu"); }, readOnly},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.call), c.message) << c.what;
  EXPECT_EQ(bodies.GetIntProperty("STAND", Handle(counter)), 7);
  EXPECT_EQ(bodies.GetBoolProperty("stand", Handle(counter)), 1);
  EXPECT_STREQ(bodies.GetProperty("marke", Handle(counter)), "fest");
  // Those the component takes reach it under any case of their names.
  bodies.SetProperty("TEXT", Handle(*edit), "Kunde 12");
  bodies.SetIntProperty("LEFT", Handle(*edit), 33);
  EXPECT_EQ(edit->Text(), "Kunde 12");
  EXPECT_EQ(edit->Left(), 33);
  EXPECT_STREQ(bodies.GetProperty("Text", Handle(*edit)), "Kunde 12");
  EXPECT_EQ(bodies.GetIntProperty("left", Handle(*edit)), 33);
}

// A text property whose setter sets another component's text through the services before it
// keeps its own value, as an Order word's event sets fields.
class TWeiter : public vcl::TComponent {
public:
  KV_CLASS(TWeiter)
  explicit TWeiter(vcl::TComponent* owner) : vcl::TComponent(owner) {}
  std::string Ziel() const { return m_ziel; }
  void SetZiel(const std::string& value) {
    if (next) kv::ServiceBodies().SetProperty(nextProperty, reinterpret_cast<kv4::Component*>(next), ("innen " + value).c_str());
    m_ziel = value;
  }
  vcl::TComponent* next = nullptr;
  const char* nextProperty = "text";

private:
  std::string m_ziel;
};

const vcl::TMetaClass& TWeiter::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TWeiter, vcl::TComponent>("TWeiter").Props({
      vcl::Prop("Ziel", &TWeiter::Ziel, &TWeiter::SetZiel),
  });
  return meta;
}

// Each setter gets the value it was given, also where one setter's work sets another text
// property on the way; values longer and shorter than the ones before.
TEST_F(PropertyServices, ASetterThatSetsATextInTurnKeepsItsOwnValue) {
  TWeiter outer(nullptr), middle(nullptr);
  outer.next = &middle;
  outer.nextProperty = "ziel";
  middle.next = edit;
  const char* const values[] = {"KUNDENNUMMER_UND_NAME_DES_KUNDEN", "kurz", "", "FA_D_ZAHLUNGSBEDINGUNGEN"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    bodies.SetProperty("ziel", Handle(outer), value);
    EXPECT_EQ(outer.Ziel(), value);
    EXPECT_EQ(middle.Ziel(), std::string("innen ") + value);
    EXPECT_EQ(edit->Text(), std::string("innen innen ") + value);
  }
  bodies.SetProperty("Ziel", Handle(middle), "allein gesetzt, ohne Weiterleitung");
  EXPECT_EQ(middle.Ziel(), "allein gesetzt, ohne Weiterleitung");
  EXPECT_EQ(outer.Ziel(), "FA_D_ZAHLUNGSBEDINGUNGEN");
  EXPECT_EQ(edit->Text(), "innen allein gesetzt, ohne Weiterleitung");
}

// Names asked again and again of components of several classes in turn, in the spellings a
// module writes: each class answers with its own properties, and a name one class lacks
// stays missing on it after another class answered it.
TEST_F(PropertyServices, NamesAskedInTurnOfSeveralClassesAnswerEachItsOwn) {
  TZaehler counter(nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    bodies.SetIntProperty("maxlength", Handle(*edit), 10 + round);
    bodies.SetIntProperty("Left", Handle(*edit), 1 + round);
    bodies.SetIntProperty("left", Handle(*panel), 20 + round);
    bodies.SetIntProperty("LEFT", Handle(*form), 40 + round);
    EXPECT_EQ(bodies.GetIntProperty("MaxLength", Handle(*edit)), 10 + round);
    EXPECT_EQ(bodies.GetIntProperty("left", Handle(*edit)), 1 + round);
    EXPECT_EQ(bodies.GetIntProperty("Left", Handle(*panel)), 20 + round);
    EXPECT_EQ(bodies.GetIntProperty("left", Handle(*form)), 40 + round);
    EXPECT_EQ(bodies.GetIntProperty("stand", Handle(counter)), 7);
    EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty("maxlength", Handle(*panel)); }),
              "Eigenschaft \"MAXLÄNGE\" von Komponente RAHMEN nicht gefunden.");
    EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty("stand", Handle(*edit)); }),
              "Eigenschaft \"STAND\" von Komponente TEXT1 nicht gefunden.");
  }
  EXPECT_EQ(edit->MaxLength(), 12);
  EXPECT_EQ(panel->Left(), 22);
  EXPECT_EQ(form->Left(), 42);
}

// Every text property of the edit, asked in turn through the services in two spellings, so
// that many names share the look-up's slots: each answers what the property itself holds.
TEST_F(PropertyServices, EveryTextPropertyAskedInTurnAnswersItsOwnValue) {
  std::vector<const vcl::PropInfo*> texts;
  for (const vcl::PropInfo* prop : edit->ClassType().Properties())
    if (prop->kind == vcl::TypeKind::String && prop->getStr && prop->setStr && prop->name != "Name") texts.push_back(prop);
  ASSERT_GE(texts.size(), 3u);
  for (std::size_t i = 0; i < texts.size(); ++i)
    bodies.SetProperty(texts[i]->name.c_str(), Handle(*edit), ("Wert" + std::to_string(i)).c_str());
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i]->name);
      const std::string lower = base::AnsiLowerCase(texts[i]->name);
      EXPECT_EQ(std::string(bodies.GetProperty(lower.c_str(), Handle(*edit))), texts[i]->getStr(*edit));
      EXPECT_EQ(std::string(bodies.GetProperty(texts[i]->name.c_str(), Handle(*edit))), "Wert" + std::to_string(i));
    }
  }
}

// A name longer than the look-up keeps, and names alike in length and in their first, middle
// and last letters, each reach their own property or none.
TEST_F(PropertyServices, LongAndAlikeNamesAreNotTakenForEachOther) {
  const std::string longName(60, 'x');
  std::string longMissing = "Eigenschaft \"";
  longMissing.append(60, 'X').append("\" von Komponente TEXT1 nicht gefunden.");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty(longName.c_str(), Handle(*edit)); }), longMissing);
    bodies.SetIntProperty("Left", Handle(*edit), 5 + round);
    EXPECT_EQ(bodies.GetIntProperty("Left", Handle(*edit)), 5 + round);
    EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty("Lxft", Handle(*edit)); }),
              "Eigenschaft \"LXFT\" von Komponente TEXT1 nicht gefunden.");
    EXPECT_EQ(bodies.GetIntProperty("Left", Handle(*edit)), 5 + round);
  }
}

// Each integer property of the edit against names of its length that differ from it in one
// inner letter (second or last but one): asked in turn, the property answers and the other
// names stay missing.
TEST_F(PropertyServices, NamesDifferingInOneInnerLetterStayMissing) {
  std::size_t checked = 0;
  for (const vcl::PropInfo* prop : edit->ClassType().Properties()) {
    if (prop->kind != vcl::TypeKind::Integer || !prop->getOrd || prop->name.size() < 4) continue;
    const std::string& name = prop->name;
    for (const std::size_t at : {std::size_t{1}, name.size() - 2}) {
      std::string other = name;
      other[at] = '#';
      SCOPED_TRACE(name + " / " + other);
      const int value = static_cast<int>(prop->getOrd(*edit));
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(bodies.GetIntProperty(name.c_str(), Handle(*edit)), value);
        EXPECT_EQ(FailureOf([&] { bodies.GetIntProperty(other.c_str(), Handle(*edit)); }),
                  "Eigenschaft \"" + base::AnsiUpperCase(other) + "\" von Komponente TEXT1 nicht gefunden.");
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 8u);
}

// One name through several services in turn: what one service found and kept for a name is
// not taken by another service for its own kind, and a missing component stays an error after
// the name was found on another.
TEST_F(PropertyServices, AKeptNameServesEachServiceAsItsKindSays) {
  struct Step {
    const char* what;
    std::function<std::string()> call;
    std::string expected;
  };
  const std::string wrongKind = "Eigenschaft Text hat nicht den verlangten Typ";
  const auto text = [](const char* value) { return std::string(value); };
  const Step steps[] = {
      {"SetIntProperty left", [&] { return bodies.SetIntProperty("left", Handle(*edit), 12), std::string(); }, ""},
      {"GetIntProperty left", [&] { return std::to_string(bodies.GetIntProperty("left", Handle(*edit))); }, "12"},
      {"GetFloatProperty left", [&] { return std::to_string(bodies.GetFloatProperty("left", Handle(*edit))); },
       std::to_string(12.0)},
      {"GetBoolProperty left", [&] { return std::to_string(bodies.GetBoolProperty("left", Handle(*edit))); }, "1"},
      {"GetProperty left", [&] { return text(bodies.GetProperty("left", Handle(*edit))); }, "12"},
      {"GetIntProperty left, none", [&] { return FailureOf([&] { bodies.GetIntProperty("left", nullptr); }); },
       "Komponente nicht vorhanden."},
      {"SetBoolProperty visible", [&] { return bodies.SetBoolProperty("visible", Handle(*edit), 0), std::string(); },
       ""},
      {"GetProperty visible", [&] { return text(bodies.GetProperty("visible", Handle(*edit))); }, "Falsch"},
      {"SetProperty visible", [&] { return bodies.SetProperty("visible", Handle(*edit), "Wahr"), std::string(); }, ""},
      {"GetBoolProperty visible", [&] { return std::to_string(bodies.GetBoolProperty("visible", Handle(*edit))); },
       "1"},
      {"SetProperty text", [&] { return bodies.SetProperty("text", Handle(*edit), "Meier"), std::string(); }, ""},
      {"GetProperty text", [&] { return text(bodies.GetProperty("text", Handle(*edit))); }, "Meier"},
      {"GetIntProperty text", [&] { return FailureOf([&] { bodies.GetIntProperty("text", Handle(*edit)); }); },
       wrongKind},
      {"SetProperty text, none", [&] { return FailureOf([&] { bodies.SetProperty("text", nullptr, "x"); }); },
       "Komponente nicht vorhanden."},
      {"SetFloatProperty width", [&] { return bodies.SetFloatProperty("width", Handle(*edit), 80.5), std::string(); },
       ""},
      {"GetFloatProperty width", [&] { return std::to_string(bodies.GetFloatProperty("width", Handle(*edit))); },
       std::to_string(80.0)},
      {"GetIntProperty width", [&] { return std::to_string(bodies.GetIntProperty("width", Handle(*edit))); }, "80"},
  };
  for (int round = 0; round < 2; ++round)
    for (const Step& step : steps) EXPECT_EQ(step.call(), step.expected) << step.what << ", round " << round;
  EXPECT_EQ(edit->Left(), 12);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Text(), "Meier");
}

TEST_F(PropertyServices, NoComponentHoldsAnOleInterfaceHere) {
  EXPECT_EQ(bodies.GetOleControl(Handle(*edit)), 0);
  EXPECT_EQ(FailureOf([&] { bodies.GetOleControl(nullptr); }), "Komponente nicht vorhanden.");
}

TEST_F(PropertyServices, BooleansAreOneOrZero) {
  bodies.SetBoolProperty("visible", Handle(*edit), 7);
  EXPECT_EQ(bodies.GetBoolProperty("visible", Handle(*edit)), 1);
  bodies.SetBoolProperty("visible", Handle(*edit), 0);
  EXPECT_FALSE(edit->Visible());
}

TEST(IndexFieldName, NamesArrayElementsInRowOrder) {
  struct Case {
    const char* dimensions;
    const char* indices;
    const char* expected;
  };
  for (const Case& c : {Case{"3,4", "2,3,", "v_feld_i7"}, Case{"3,4", "1,1,", "v_feld"}, Case{"5", "2,", "v_feld_i2"},
                        Case{"5", "4", "v_feld"}, Case{"3,4", "3,4,", "v_feld_i12"}}) {
    EXPECT_EQ(kv::IndexFieldName("v_feld", c.dimensions, c.indices), c.expected) << c.dimensions << " / " << c.indices;
  }
}

}  // namespace
