// The pop-up window form of a host window (TGUIWindow, right to left on request) and the
// scroll box of a panel (TGUIScrollBox, which destroys what it owns before itself).
#pragma once

#include "vcl/Forms.h"
#include "vcl/ScrollBox.h"

namespace kv {

class TGUIWindow : public vcl::TForm {
public:
  KV_CLASS(TGUIWindow)
  explicit TGUIWindow(vcl::TComponent* owner) : vcl::TForm(owner) {}
  // Right-aligned, right-to-left reading and the scroll bar on the left.
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v) { SetRightToLeft(v); }
  // The host window it shows: origin column and row, width (the host's plus 2) and depth.
  int HostX = 0, HostY = 0, HostWidth = 0, HostHeight = 0;
};

class TGUIScrollBox : public vcl::TScrollBox {
public:
  KV_CLASS(TGUIScrollBox)
  explicit TGUIScrollBox(vcl::TComponent* owner) : vcl::TScrollBox(owner) {}
  ~TGUIScrollBox() override { DestroyComponents(); }
};

}  // namespace kv
