// The host window and scroll box (GUIWin.h).
#include "host/gui/GUIWin.h"

namespace kv {

const vcl::TMetaClass& TGUIWindow::StaticClass() {
  using T = TGUIWindow;
  // Built once, on the first call, and returned by reference from then on, so the metaclass keeps
  // one address; RTL is published with its getter, its setter and the default false.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TForm>("TGUIWindow").Props({
      vcl::Prop("RTL", &T::RTL, &T::SetRTL, vcl::Default{false}),
  });
  return meta;
}

const vcl::TMetaClass& TGUIScrollBox::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TGUIScrollBox, vcl::TScrollBox>("TGUIScrollBox");
  return meta;
}

}  // namespace kv
