// Internal to the dialogs: the toolkit windows (qt/QtDialogs.cpp) and the hooks.
#pragma once

#include "vcl/Dialogs.h"

namespace vcl {

TModalResult ShowMessageBox(const MessageDlgRequest& request);
std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);
// One file pattern of a filter as the toolkit's dialog matches it: "*.*" matches every
// file, letters match either case ("*.txt" gives "*.[tT][xX][tT]").
std::string ToolkitFilePattern(std::string_view pattern);

}  // namespace vcl
