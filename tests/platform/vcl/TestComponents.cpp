// Tables of the test components.
#include "TestComponents.h"

#include <algorithm>

#include "vcl/Filer.h"

namespace vcl {
const EnumName kBoxAlignNames[4] = {{vcltest::baNone, "baNone"},
                                    {vcltest::baTop, "baTop"},
                                    {vcltest::baBottom, "baBottom"},
                                    {vcltest::baClient, "baClient"}};
const EnumName kBoxOptionNames[3] = {
    {vcltest::boBorder, "boBorder"}, {vcltest::boShadow, "boShadow"}, {vcltest::boRound, "boRound"}};
}  // namespace vcl

namespace vcltest {

const TMetaClass& TColumn::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TColumn, TCollectionItem>("TColumn").Props({
      Prop("Title", &TColumn::Title, &TColumn::SetTitle),
      Prop("Width", &TColumn::Width, &TColumn::SetWidth, Default{64}),
  });
  return meta;
}

const TMetaClass& TBox::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBox, TComponent>("TBox")
      .Props({
          Prop("Accel", &TBox::Accel, &TBox::SetAccel, Default{'A'}),
          Prop("Align", &TBox::Align, &TBox::SetAlign, Default{baNone}),
          Prop("Big", &TBox::Big, &TBox::SetBig, Default{0}),
          Prop("Buddy", &TBox::Buddy, &TBox::SetBuddy),
          Prop("Caption", &TBox::Caption, &TBox::SetCaption, TypeName{"TCaption"}),
          Prop("Color", &TBox::Color, &TBox::SetColor, Default{clBtnFace}),
          Prop("Columns", &TBox::Columns, &TBox::SetColumns),
          Prop("Font", &TBox::Font, &TBox::SetFont),
          Prop("Height", &TBox::Height, &TBox::SetHeight, Default{0}),
          Prop("Items", &TBox::Items, &TBox::SetItems),
          Prop("Kind", &TBox::Kind, nullptr),
          Prop("Options", &TBox::Options, &TBox::SetOptions, Default{TBoxOptions{boBorder}}),
          Prop("Ratio", &TBox::Ratio, &TBox::SetRatio),
          Prop("Visible", &TBox::Visible, &TBox::SetVisible, Default{true}),
          Prop("Width", &TBox::Width, &TBox::SetWidth, Default{0}),
          Event("OnClick", &TBox::m_onClick),
      })
      .Skip({{"Ctl3D", "Windows-3D-Rahmen; hier zeichnet die Oberfläche selbst"}});
  return meta;
}

const TMetaClass& TTicker::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTicker, TComponent>("TTicker").Props({
      Prop("Interval", &TTicker::Interval, &TTicker::SetInterval, Default{1000}),
  });
  return meta;
}

const TMetaClass& TTestForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTestForm, TBox>("TTestForm").Methods({
      Method("CompClick", &TTestForm::CompClick),
      Method("FormClick", &TTestForm::FormClick),
      Method("CompKey", &TTestForm::CompKey),
  });
  return meta;
}

TBox::TBox(TComponent* owner)
    : TComponent(owner),
      m_columns(std::make_unique<TCollection>(this, [](TCollection* c) { return std::make_unique<TColumn>(c); })) {}

TBox::~TBox() {
  Destroying();
  while (!m_children.empty()) delete m_children.back();
  SetParent(nullptr);
}

void TBox::SetParent(TBox* p) {
  if (p == m_parent) return;
  if (m_parent) std::erase(m_parent->m_children, this);
  m_parent = p;
  if (p) p->m_children.push_back(this);
}

void TBox::SetBuddy(TBox* b) {
  m_buddy = b;
  if (b) b->FreeNotification(this);
}

void TBox::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  if (op == opRemove && c == m_buddy) m_buddy = nullptr;
}

void TBox::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  if (root == this) TComponent::GetChildren(proc, root);
  for (TBox* c : m_children)
    if (c->Owner() == root) proc(*c);
}

void TBox::Loaded() {
  TComponent::Loaded();
  ++m_loadedCount;
  m_captionAtLoaded = m_caption;
}

void TBox::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Blob", [this](std::span<const std::uint8_t> d) { m_blob.assign(d.begin(), d.end()); },
      [this](std::vector<std::uint8_t>& out) { out = m_blob; }, !m_blob.empty());
}

void RegisterTestClasses() { RegisterClasses({&TBox::StaticClass(), &TTestForm::StaticClass(), &TTicker::StaticClass()}); }

}  // namespace vcltest
