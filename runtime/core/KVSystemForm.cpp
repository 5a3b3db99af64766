#include "core/KVSystemForm.h"

namespace kv {

const vcl::TMetaClass& TKVSystemForm::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TKVSystemForm, vcl::TForm>("TKVSystemForm");
  return meta;
}

TKVSystemForm::TKVSystemForm(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("KVSystemForm");
  SetCaption("KVSystemForm");
  SetVisible(false);
  m_timer = new vcl::TTimer(this);
  m_timer->SetName("Timer");
  m_timer->SetEnabled(false);
  m_timer->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject* sender) { TimerTimer(sender); }));
}

void TKVSystemForm::TimerTimer(vcl::TObject*) { m_timer->SetEnabled(false); }

}  // namespace kv
