// The run-time's hidden system form "KVSystemForm": its only control is the timer "Timer",
// disabled at start, whose event disables it again. The wait of system call 107 runs on it.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace kv {

class TKVSystemForm : public vcl::TForm {
public:
  KV_CLASS(TKVSystemForm)
  explicit TKVSystemForm(vcl::TComponent* owner);
  ~TKVSystemForm() override;

  vcl::TTimer& Timer() const { return *m_timer; }
  void TimerTimer(vcl::TObject* sender);

private:
  vcl::TTimer* m_timer;
};

// The one instance: the one start-up created, else one made on first use that lives as
// long as the run-time.
TKVSystemForm& KVSystemForm();

}  // namespace kv
