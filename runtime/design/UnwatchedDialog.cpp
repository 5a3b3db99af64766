#include "design/UnwatchedDialog.h"

#include "vcl/Dialogs.h"

namespace kv {

vcl::TModalResult ShowModalUnlessUnwatched(vcl::TCustomForm& dialog, const std::string& confirmButton) {
  // A script drives the shown dialog through the idle hook; without one it would wait forever.
  if (vcl::ModalDialogsAnswered() && !vcl::Application().HasOnIdle())
    if (const auto answer = vcl::AnswerModalDialog({"Dialog", dialog.Caption(), "", confirmButton}))
      return *answer ? vcl::mrOk : vcl::mrCancel;
  return dialog.ShowModal();
}

}  // namespace kv
