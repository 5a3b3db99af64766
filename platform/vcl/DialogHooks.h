// Internal to the dialogs: the toolkit windows (qt/QtDialogs.cpp) and the hooks.
#pragma once

#include "vcl/Dialogs.h"

namespace vcl {

TModalResult ShowMessageBox(const MessageDlgRequest& request);
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

}  // namespace vcl
