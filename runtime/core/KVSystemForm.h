// TKVSystemForm: the run-time's hidden timer form "KVSystemForm", created at start-up and
// kept for the whole run. Its one control, the disabled timer "Timer", serves the waits of
// the system calls: a wait enables it, and its event disables it again.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace kv {

class TKVSystemForm : public vcl::TForm {
public:
  KV_CLASS(TKVSystemForm)
  explicit TKVSystemForm(vcl::TComponent* owner);

  vcl::TTimer& Timer() const { return *m_timer; }
  void TimerTimer(vcl::TObject* sender);

private:
  vcl::TTimer* m_timer = nullptr;
};

}  // namespace kv
