// Every published property of every control, menu and form class, read and written by name
// as text and as a typed value: what is read can be written back unchanged, each kind has
// its typed access, and wrong names and values raise the German messages.
#include <gtest/gtest.h>

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/PaintBox.h"
#include "vcl/PropAccess.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace {

using namespace vcl;

// Runs two parameterised tests over a table of class descriptors, so one body of checks covers the
// published properties of each listed class. For each run the fixture builds a fresh host form
// and, on it, a subject of the class under test. The tests then walk the subject's own property
// list, so a newly published property is checked without a change here. The host also serves as
// the object on which event handler names are looked up, which is why it publishes a method.
class THostForm : public TForm {
public:
  KV_CLASS(THostForm)
  explicit THostForm(TComponent* owner) : TForm(owner) {}
  void Clicked(TObject*) {}
};

const TMetaClass& THostForm::StaticClass() {
  // The name given here is what the text form of an event property refers to: the tests write
  // "Clicked" and expect to read it back.
  static const TMetaClass meta =
      MetaClassOf<THostForm, TForm>("THostForm").Methods({Method("Clicked", &THostForm::Clicked)});
  return meta;
}

// Each entry yields one run of both tests; a class left out of this table is not covered.
const TMetaClass* const kClasses[] = {
    &TLabel::StaticClass(),      &TEdit::StaticClass(),           &TMemo::StaticClass(),
    &TButton::StaticClass(),     &TBitBtn::StaticClass(),         &TCheckBox::StaticClass(),
    &TRadioButton::StaticClass(), &TRadioGroup::StaticClass(),    &TGroupBox::StaticClass(),
    &TPanel::StaticClass(),      &TBevel::StaticClass(),          &TListBox::StaticClass(),
    &TComboBox::StaticClass(),   &TImage::StaticClass(),          &TSplitter::StaticClass(),
    &TTabbedNotebook::StaticClass(), &TScrollBox::StaticClass(),  &TPaintBox::StaticClass(),
    &TTimer::StaticClass(),      &TMainMenu::StaticClass(),       &TPopupMenu::StaticClass(),
    &TMenuItem::StaticClass(),   &TForm::StaticClass(),
};

class ControlProperties : public ::testing::TestWithParam<const TMetaClass*> {
protected:
  void SetUp() override {
    host.SetName("Host");
    const TMetaClass& meta = *GetParam();
    // For TForm the host is its own subject, so the run works on a THostForm and the class name in
    // messages is the host's.
    subject = &meta == &TForm::StaticClass() ? &host : CreateComponent(meta, &host);
    if (subject != &host) subject->SetName("Subject");
    // Subjects that are no TControl fail the cast and get no parent; the host is excluded because
    // it cannot be its own parent.
    if (auto* control = dynamic_cast<TControl*>(subject); control && subject != &host) control->SetParent(&host);
  }
  THostForm host{nullptr};
  TComponent* subject = nullptr;
};

// The same value written back as text and as its typed value leaves the property as it was.
// These classes publish no read-only property, as in the class library; one that appears
// must refuse writing with the German message.
TEST_P(ControlProperties, EveryPropertyGoesBackAsTextAndAsTypedValue) {
  for (const PropInfo* p : subject->ClassType().Properties()) {
    SCOPED_TRACE(subject->ClassName() + "." + p->name);
    // Read before any write, this text is the baseline for the comparisons below.
    std::string text = GetPropText(*subject, p->name);
    if (p->ReadOnly()) {
      try {
        SetPropText(*subject, p->name, text);
        ADD_FAILURE() << "read-only property written";
      } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Eigenschaft kann nur gelesen werden");
      }
      continue;
    }
    switch (p->kind) {
      case TypeKind::Class:
        if (p->componentReference) {
          SetPropText(*subject, p->name, text);
          EXPECT_EQ(GetPropText(*subject, p->name), text);
          // Clearing comes last, after the text round trip has used the original reference.
          SetObjectProp(*subject, p->name, nullptr);
          EXPECT_EQ(GetObjectProp(*subject, p->name), nullptr);
        } else {
          TObject* sub = GetObjectProp(*subject, p->name);
          // Fatal, unlike the other checks, because the next lines dereference the pointer.
          ASSERT_NE(sub, nullptr);
          EXPECT_TRUE(sub->InheritsFrom(p->ClassOf()));
          EXPECT_EQ(text, "(" + sub->ClassName() + ")");  // the object's own class: (TStringList)
        }
        break;
      case TypeKind::Method:
        EXPECT_EQ(text, "");
        // Clicked takes a single TObject*, so only events of this type are assigned it; the others
        // are just cleared.
        if (p->typeName == "TNotifyEvent") {
          SetPropText(*subject, p->name, "Clicked", &host);
          EXPECT_EQ(GetPropText(*subject, p->name), "Clicked");
          EXPECT_EQ(GetMethodProp(*subject, p->name).name, "Clicked");
        }
        SetMethodProp(*subject, p->name, TMethod{});
        EXPECT_EQ(GetPropText(*subject, p->name), "");
        break;
      case TypeKind::String:
        SetPropText(*subject, p->name, text);
        EXPECT_EQ(GetPropText(*subject, p->name), text);
        SetStrProp(*subject, p->name, GetStrProp(*subject, p->name));
        EXPECT_EQ(GetPropText(*subject, p->name), text);
        break;
      case TypeKind::Float:
        SetFloatProp(*subject, p->name, GetFloatProp(*subject, p->name));
        SetPropText(*subject, p->name, text);
        EXPECT_EQ(GetPropText(*subject, p->name), text);
        break;
      default: {  // ordinals: integers, characters, enumerations, sets
        // Each write is checked through the other access: the text write by the ordinal, the
        // ordinal write by the text.
        std::int64_t value = GetOrdProp(*subject, p->name);
        SetPropText(*subject, p->name, text);
        EXPECT_EQ(GetOrdProp(*subject, p->name), value);
        SetOrdProp(*subject, p->name, value);
        EXPECT_EQ(GetPropText(*subject, p->name), text);
        if (p->kind == TypeKind::Integer) {
          SetFloatProp(*subject, p->name, static_cast<long double>(value));
          EXPECT_EQ(GetOrdProp(*subject, p->name), value);
        }
        break;
      }
    }
  }
}

TEST_P(ControlProperties, WrongNamesAndValuesRaiseGermanMessages) {
  try {
    SetPropText(*subject, "Gibtsnicht", "1");
    ADD_FAILURE() << "unknown property written";
  } catch (const EPropertyError& e) {
    EXPECT_EQ(std::string(e.what()), "Eigenschaft Gibtsnicht von " + subject->ClassName() + " existiert nicht");
  }
  for (const PropInfo* p : subject->ClassType().Properties()) {
    // Only enumerations are tried, as a string property could accept this word as a value.
    if (p->ReadOnly() || p->kind != TypeKind::Enumeration) continue;
    SCOPED_TRACE(subject->ClassName() + "." + p->name);
    EXPECT_THROW(SetPropText(*subject, p->name, "keinWert"), EPropertyError);
  }
}

// Names each run after its class instead of an index, as in
// EachClass/ControlProperties.WrongNamesAndValuesRaiseGermanMessages/TEdit. GoogleTest requires
// these names to be unique, so a class may stand in the table only once.
std::string ClassNameOf(const ::testing::TestParamInfo<const TMetaClass*>& info) { return info.param->Name(); }

INSTANTIATE_TEST_SUITE_P(EachClass, ControlProperties, ::testing::ValuesIn(kClasses), ClassNameOf);

}  // namespace
