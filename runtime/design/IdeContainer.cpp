// The stand-in panel of a non-visual component.
#include "design/IdeContainer.h"

namespace kv {

const vcl::TMetaClass& TIDEContainer::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TIDEContainer, vcl::TPanel>("TIDEContainer").Props({
      vcl::Prop("Component", &TIDEContainer::Component, &TIDEContainer::SetComponent),
      vcl::Prop("Memo", &TIDEContainer::Memo, &TIDEContainer::SetMemo, vcl::Stored<TIDEContainer>{false}),
  });
  return meta;
}

TIDEContainer::TIDEContainer(vcl::TComponent* owner) : vcl::TPanel(owner) { SetVisible(false); }

// The setters withdraw the free notifications, so that neither component reports to a panel that
// no longer exists.
TIDEContainer::~TIDEContainer() {
  SetComponent(nullptr);
  SetMemo(nullptr);
}

void TIDEContainer::SetComponent(vcl::TComponent* component) {
  if (m_component == component) return;
  // Only the component held at the moment may report its removal, so the old registration goes
  // before the new one is made. The caption comes last because ShownText reads m_component.
  if (m_component) m_component->RemoveFreeNotification(this);
  m_component = component;
  if (m_component) m_component->FreeNotification(this);
  SetCaption(ShownText());
}

void TIDEContainer::SetMemo(vcl::TMemo* memo) {
  if (m_memo == memo) return;
  if (m_memo) m_memo->RemoveFreeNotification(this);
  m_memo = memo;
  if (m_memo) m_memo->FreeNotification(this);
}

void TIDEContainer::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TPanel::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  // The pointers are cleared directly: the setters would call back into a component that is just
  // being removed. The two tests are independent, as one component can be both.
  if (component == m_component) {
    m_component = nullptr;
    SetCaption({});
  }
  if (component == m_memo) m_memo = nullptr;
}

}  // namespace kv
