/*
 * Keeps one system form whose timer switches itself off when it fires, so that code can start it
 * and wait until it is no longer enabled.
 */
#include "data/SystemForm.h"

namespace kv {

namespace {
TKVSystemForm* g_systemForm = nullptr;
}

const vcl::TMetaClass& TKVSystemForm::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TKVSystemForm, vcl::TForm>("TKVSystemForm");
  return meta;
}

TKVSystemForm::TKVSystemForm(vcl::TComponent* owner) : vcl::TForm(owner), m_timer(new vcl::TTimer(this)) {
  SetName("KVSystemForm");
  SetCaption("KVSystemForm");
  m_timer->SetName("Timer");
  m_timer->SetEnabled(false);
  m_timer->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject* sender) { TimerTimer(sender); }));
  // The first form created becomes the shared one; later ones leave it in place.
  if (!g_systemForm) g_systemForm = this;
}

TKVSystemForm::~TKVSystemForm() {
  // Only the shared form clears the pointer, so KVSystemForm() doesn't return a destroyed one.
  if (g_systemForm == this) g_systemForm = nullptr;
}

void TKVSystemForm::TimerTimer(vcl::TObject*) { m_timer->SetEnabled(false); }

TKVSystemForm& KVSystemForm() {
  if (!g_systemForm) {
    static TKVSystemForm* own = new TKVSystemForm(nullptr);  // lives as long as the run-time
    g_systemForm = own;
  }
  return *g_systemForm;
}

}  // namespace kv
