// The text constant (Textkonstante.h).
#include "controls/Textkonstante.h"

#include "core/ComponentHelpers.h"

namespace kv {

const vcl::TMetaClass& TTextkonstante::StaticClass() {
  using T = TTextkonstante;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TLabel>("TTextkonstante").Props({
      vcl::Prop("Frame", &T::Frame, &T::SetFrame, vcl::Default{false}),
      vcl::Prop("RTL", &T::RTL, &T::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TTextkonstante::TTextkonstante(vcl::TComponent* owner) : vcl::TLabel(owner) {
  if (owner != nullptr) SetName(UniqueComponentName(owner, "Textkonstante"));
}

// A control read from a stream has no widget yet: its frame is drawn when the widget is made.
void TTextkonstante::SetFrame(bool v) {
  m_frame = v;
  ShowFrame();
}

void TTextkonstante::SetRTL(bool v) {
  m_rtl = v;
  ShowFrame();
}

}  // namespace kv
