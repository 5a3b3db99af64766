// TIDEContainer: the panel with which the design environment stands in for a non-visual
// component on a form. It is never shown at run time; the loader frees every one it reads.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TIDEContainer : public vcl::TPanel {
public:
  KV_CLASS(TIDEContainer)
  explicit TIDEContainer(vcl::TComponent* owner);
  ~TIDEContainer() override;

  vcl::TComponent* Component() const { return m_component; }
  void SetComponent(vcl::TComponent* component);
  vcl::TMemo* Memo() const { return m_memo; }
  void SetMemo(vcl::TMemo* memo);
  // What the container writes centred on itself: the represented component's name.
  std::string ShownText() const { return m_component ? m_component->Name() : std::string(); }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  vcl::TComponent* m_component = nullptr;
  vcl::TMemo* m_memo = nullptr;
};

}  // namespace kv
